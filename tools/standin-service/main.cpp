// The stand-in service as a program: serves the demo answers under demo/ on
// 127.0.0.1 for the local run of the client.
//
//   standin-service [--port N] [--port-file FILE] [--demo DIR]
//
// demo/routes.json maps "METHOD /path" to a JSON file of the folder (or to an
// inline object); GET /avatars/<n>.png returns a generated avatar picture.
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>

#include <csignal>

#include "StandinService.h"
#include "Core/AppConfig.h"

namespace {

QByteArray avatarPng(int n) {
    static const QColor colours[] = {QColor("#df214f"), QColor("#f29c9f"), QColor("#6ec3c9"),
                                     QColor("#f8b551"), QColor("#8c97cb"), QColor("#89c997")};
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(colours[qAbs(n) % 6]);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QRectF(50, 28, 60, 60));     // head
    painter.drawEllipse(QRectF(24, 96, 112, 100));   // shoulders
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

volatile std::sig_atomic_t g_stop = 0;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("port-file"), QStringLiteral("Write the port here."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Folder of demo answers."),
                      QStringLiteral("dir"), QStringLiteral(STANDIN_DEMO_DIR)});
    parser.process(app);

    standin::StandinService service(AppConfig::instance().signatureSalt());
    const QString demo = parser.value(QStringLiteral("demo"));

    QFile routesFile(demo + QStringLiteral("/routes.json"));
    if (routesFile.open(QIODevice::ReadOnly)) {
        const QJsonObject routes = QJsonDocument::fromJson(routesFile.readAll()).object();
        for (auto it = routes.begin(); it != routes.end(); ++it) {
            const QString spec = it.key();
            const qsizetype space = spec.indexOf(QLatin1Char(' '));
            const QString method = spec.left(space);
            const QString path = spec.mid(space + 1);
            QByteArray body;
            if (it.value().isString()) {
                QFile file(demo + QLatin1Char('/') + it.value().toString());
                if (file.open(QIODevice::ReadOnly)) body = file.readAll();
            } else {
                body = QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact);
            }
            service.answer(method, path, standin::Reply::json(body));
        }
    }
    service.answerWith(QStringLiteral("GET"), QStringLiteral("/avatars/*"),
                       [](const standin::RecordedRequest& request) {
                           const int n = request.path.section(QLatin1Char('/'), -1)
                                             .section(QLatin1Char('.'), 0, 0)
                                             .toInt();
                           return standin::Reply::text(avatarPng(n), QStringLiteral("image/png"));
                       });
    service.setFallback(standin::Reply::json(QByteArrayLiteral("{\"error\":0}")));

    if (!service.start(QStringLiteral("127.0.0.1"), parser.value(QStringLiteral("port")).toInt())) {
        QTextStream(stderr) << "standin-service: cannot listen\n";
        return 1;
    }
    if (parser.isSet(QStringLiteral("port-file"))) {
        QFile file(parser.value(QStringLiteral("port-file")));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::number(service.port()));
    }
    QTextStream(stdout) << "standin-service listening on " << service.baseUrl() << Qt::endl;

    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    int seen = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto requests = service.requests();
        for (; seen < requests.size(); ++seen) {
            const auto& r = requests[seen];
            QTextStream(stdout) << r.method << ' ' << r.rawPath
                                << (r.hasSignature && !r.signatureOk ? "  (signature refused)" : "")
                                << Qt::endl;
        }
    }
    service.stop();
    return 0;
}
