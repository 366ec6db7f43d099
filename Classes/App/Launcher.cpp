#include "App/Launcher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <csignal>

#include "Platform/Window.h"
#include "Util/AppConfig.h"
#include "Util/Log.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int Launcher::run(int argc, char** argv) {
    const bool offscreen = !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velamor"));
    QApplication::setApplicationVersion(AppConfig::instance().shortVersion());

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Quit after this many seconds."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Write a PNG of the window here on quit."),
                      QStringLiteral("file")});
    parser.process(app);

    QString screenshot = parser.value(QStringLiteral("screenshot"));
    const bool onPlatformOffscreen = QApplication::platformName() == QLatin1String("offscreen");
    if (screenshot.isEmpty() && onPlatformOffscreen) {
        screenshot = QDir::current().filePath(QStringLiteral("velamor-screen.png"));
    }

    // The phone screen; the app object puts its screens into the root view.
    platform::Window window;
    window.makeKeyAndVisible();
    qCInfo(lcApp) << "service at" << AppConfig::instance().apiBaseUrl();

    auto finish = [&] {
        if (!screenshot.isEmpty()) {
            if (window.savePng(screenshot)) {
                qCInfo(lcApp).noquote()
                    << "wrote the window to" << QFileInfo(screenshot).absoluteFilePath();
            } else {
                qCWarning(lcApp).noquote() << "could not write" << screenshot;
            }
        }
        QApplication::quit();
    };

    if (parser.isSet(QStringLiteral("seconds"))) {
        QTimer::singleShot(int(parser.value(QStringLiteral("seconds")).toDouble() * 1000), &app,
                           finish);
    }
    std::signal(SIGINT, [](int) { g_interrupted = 1; });
    std::signal(SIGTERM, [](int) { g_interrupted = 1; });
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &app, [&] {
        if (g_interrupted) {
            interruptPoll.stop();
            finish();
        }
    });
    interruptPoll.start(100);
    return app.exec();
}
