#include "App/Launcher.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "App/AppScreens.h"
#include "App/InstanceLock.h"
#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/QuitSignals.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Session/MediaCache.h"

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The window's first screen while the main storyboard has none.
class StartScreen : public platform::ViewController {
  public:
    void viewDidLoad() override {
        view()->setBackgroundColor(QColor(0xDF, 0x21, 0x4F));
        auto label = platform::View::make<platform::Label>(view()->bounds());
        label->setText(QStringLiteral("缘分"));
        label->setTextColor(Qt::white);
        label->setFont(platform::Font::systemFont(28));
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
        view()->addSubview(label);
    }
};

// Quits the application once the widget it watches has painted. The quit
// goes on the main queue ahead of the application's own first-frame notice
// (this filter, installed later, sees the paint first), so a start-up timed
// this way ends at the first paint, before the work that follows it.
class FirstPaintQuit : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // After this paint has been drawn.
            platform::MainQueue::instance().post([] { QApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};

// The data folders are made and kept to their owner here, once, before
// anything writes into them (asking for a folder makes it the first time).
void prepareFolders() {
    const AppConfig& config = AppConfig::instance();
    for (const QString& folder : {config.documentsPath(), config.cachesPath(), config.dataPath()}) {
        qCDebug(lcApp) << "data folder:" << folder;
    }
}

// Locks every folder of the app's own state (Launcher::lockedFolders); none
// when one is held by another copy, which the standard error is told.
std::vector<std::unique_ptr<InstanceLock>> lockOwnFolders() {
    std::vector<std::unique_ptr<InstanceLock>> locks;
    for (const QString& folder : Launcher::lockedFolders()) {
        locks.push_back(std::make_unique<InstanceLock>(folder));
        if (!locks.back()->tryLock()) {
            const QString message =
                QStringLiteral("velamor: %1. Only one copy can run at a time; this one exits.\n")
                    .arg(locks.back()->reason());
            std::fputs(message.toLocal8Bit().constData(), stderr);
            return {};
        }
    }
    return locks;
}

// libcurl brings librtmp along, and with it GnuTLS, which sets itself up
// (random pools, the system's PKCS #11 modules) the moment it loads unless
// told not to. Only RTMP would use it, which the app's transfers never
// speak, and librtmp sets GnuTLS up itself when it is used. Said before any
// thread starts: the environment is not to be changed once threads run.
void skipUnusedTlsSetUp() {
    if (!qEnvironmentVariableIsSet("GNUTLS_NO_IMPLICIT_INIT")) {
        qputenv("GNUTLS_NO_IMPLICIT_INIT", "1");
    }
}

}  // namespace

QStringList Launcher::lockedFolders() {
    const AppConfig& config = AppConfig::instance();
    QStringList folders{config.dataPath()};
    const QString documents = config.documentsPath();
    if (QFileInfo(documents).canonicalFilePath() !=
        QFileInfo(folders.front()).canonicalFilePath()) {
        folders << documents;
    }
    return folders;
}

QString Launcher::screenshotPath(const QString& asked, bool offscreen) {
    if (!asked.isEmpty() || !offscreen) {
        return asked;
    }
    return QDir(AppConfig::instance().dataPath()).filePath(QStringLiteral("velamor-screen.png"));
}

void Launcher::keepFilesPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}

int Launcher::run(int argc, char** argv) {
    keepFilesPrivate();
    skipUnusedTlsSetUp();
    const bool offscreen = !hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (offscreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Log::applyDebugSetting();
    QApplication::setApplicationName(QStringLiteral("velamor"));
    QApplication::setApplicationVersion(AppConfig::instance().shortVersion());
    prepareFolders();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Quit after this many seconds."),
                      QStringLiteral("n")});
    parser.addOption({QStringLiteral("quit-after-first-paint"),
                      QStringLiteral("Quit once the window has painted (start-up timing).")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Write a PNG of the window here on quit."),
                      QStringLiteral("file")});
    parser.process(app);

    // One copy of the app per folder of its own state, taken before anything
    // opens the store: a second copy would block the first one's main thread.
    const std::vector<std::unique_ptr<InstanceLock>> locks = lockOwnFolders();
    if (locks.empty()) {
        return kAlreadyRunningExitCode;
    }
    // Burn media a copy that crashed left behind (this copy has made none).
    MediaCache::clearStaleBurnFolders();

    const QString screenshot =
        screenshotPath(parser.value(QStringLiteral("screenshot")),
                       QApplication::platformName() == QLatin1String("offscreen"));

    // The window of the phone's screen size with the main storyboard's first
    // screen as its root (the start screen when the storyboard has none), and
    // the application object, run by the app's delegate, following the
    // window's focus and visibility. The window is attached before the first
    // screen loads, so work that screen defers to the first frame waits for it.
    AppScreens::registerAll();
    platform::KeyWindow window{QSizeF(platform::DeviceInfo::screenSize())};
    platform::Application& application = platform::Application::shared();
    application.attachWindow(window.window().widget());
    platform::StoryboardRegistry& registry = platform::StoryboardRegistry::shared();
    auto first = registry.instantiateInitial(registry.mainStoryboardName());
    window.setRootViewController(first ? first.value : std::make_shared<StartScreen>());
    std::unique_ptr<platform::ApplicationDelegate> delegate = platform::Application::makeDelegate();
    application.setDelegate(delegate.get());
    qCInfo(lcApp) << "service at" << AppConfig::instance().apiBaseUrl();
    application.launch(QVariantMap(), [&window] { window.makeKeyAndVisible(); });

    auto finish = [&] {
        if (!screenshot.isEmpty()) {
            if (window.window().savePng(screenshot, 1)) {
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
    FirstPaintQuit firstPaintQuit;
    if (parser.isSet(QStringLiteral("quit-after-first-paint"))) {
        window.window().widget()->installEventFilter(&firstPaintQuit);
    }
    QuitSignals quitSignals(finish);
    const int result = app.exec();
    application.attachWindow(nullptr);
    application.setDelegate(nullptr);
    return result;
}
