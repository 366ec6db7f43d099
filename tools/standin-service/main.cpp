// The stand-in service as a program: serves the demo answers under demo/ on
// 127.0.0.1 for the local run of the client.
//
//   standin-service [--port N] [--port-file FILE] [--demo DIR]
//
// See DemoData.h for what the demo folder holds.
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <csignal>

#include "Core/AppConfig.h"
#include "DemoData.h"
#include "StandinService.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("port-file"), QStringLiteral("Write the port here."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Folder of demo answers."),
                      QStringLiteral("dir"), standin::defaultDemoFolder()});
    parser.process(app);

    standin::StandinService service(AppConfig::instance().signatureSalt());
    const QString demo = parser.value(QStringLiteral("demo"));

    standin::installDemoData(service, demo);

    // Port 0, or a value that is not a number, which toInt turns into 0, asks for any free port.
    if (!service.start(QStringLiteral("127.0.0.1"), parser.value(QStringLiteral("port")).toInt())) {
        QTextStream(stderr) << "standin-service: cannot listen\n";
        return 1;
    }
    if (parser.isSet(QStringLiteral("port-file"))) {
        QFile file(parser.value(QStringLiteral("port-file")));
        // The actual port is written so another process can find it even when it was picked
        // freely. A failed open is ignored.
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(service.port()));
    }
    QTextStream(stdout) << "standin-service listening on " << service.baseUrl() << Qt::endl;

    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    // Counts the requests already printed, so each new one is printed only once per poll.
    int seen = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto requests = service.requests();
        for (; seen < requests.size(); ++seen) {
            const auto& r = requests[seen];
            // A refusal is noted only when a signature was sent and failed the check.
            QTextStream(stdout) << r.method << ' ' << r.rawPath
                                << (r.hasSignature && !r.signatureOk ? "  (signature refused)" : "")
                                << Qt::endl;
        }
    }
    service.stop();
    return 0;
}
