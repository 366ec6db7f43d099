// Writes a PNG of every screen the tool knows, at each phone size, into
// "<folder>/<width>x<height>/<name>.png" (default folder: ./screenshots):
// the shots the tool's files register (see Shots.h), then every scene and
// screen nib the app has registered. The stand-in service runs in the
// process with its demo data and the client is pointed at it.
//   screenshots [folder] [name-filter]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include "App/AppScreens.h"
#include "Core/AppConfig.h"
#include "DemoData.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Shots.h"
#include "StandinService.h"

using namespace platform;

namespace {

std::vector<Shot>& registered() {
    static std::vector<Shot> shots;
    return shots;
}

std::vector<Shot> registryShots() {
    std::vector<Shot> shots;
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    for (const auto& [storyboard, scene] : registry.registeredScenes()) {
        shots.push_back(
            {storyboard + QLatin1Char('-') + (scene.isEmpty() ? QStringLiteral("initial") : scene),
             [storyboard, scene](ScreenDriver& d) {
                 d.setRoot(StoryboardRegistry::shared().instantiate(storyboard, scene).value);
             }});
    }
    for (const QString& nib : registry.registeredScreenNibs()) {
        shots.push_back({QStringLiteral("nib-") + nib, [nib](ScreenDriver& d) {
                             auto screen = StoryboardRegistry::shared().loadScreenNib(nib).value;
                             d.setRoot(screen ? std::make_shared<NavigationController>(screen)
                                              : nullptr);
                         }});
    }
    return shots;
}

}  // namespace

void letTimePass(ScreenDriver& driver, double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.05) {
        driver.advance(0.05);
        QThread::msleep(5);
    }
}

ShotRegistrar::ShotRegistrar(std::vector<Shot> shots) {
    for (Shot& shot : shots)
        registered().push_back(std::move(shot));
}

const std::vector<Shot>& ShotRegistrar::all() {
    return registered();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTextStream out(stdout);

    standin::StandinService service(AppConfig::instance().signatureSalt());
    standin::installDemoData(service);
    if (!service.start(QStringLiteral("127.0.0.1"), 0)) {
        out << "screenshots: the stand-in service cannot listen" << Qt::endl;
        return 1;
    }
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service.baseUrl());

    AppScreens::registerAll();
    std::vector<Shot> shots = ShotRegistrar::all();
    for (Shot& shot : registryShots())
        shots.push_back(std::move(shot));

    int failures = 0;
    for (const QSize size : {QSize(320, 480), QSize(320, 568), QSize(375, 667)}) {
        const QString sizeFolder =
            folder + QStringLiteral("/%1x%2").arg(size.width()).arg(size.height());
        QDir().mkpath(sizeFolder);
        DeviceInfo::setScreenSize(size);
        for (const Shot& shot : shots) {
            if (!filter.isEmpty() && !shot.name.contains(filter))
                continue;
            ScreenDriver driver(size);
            driver.keyWindow().makeKeyAndVisible();
            shot.build(driver);
            letTimePass(driver, 1.0);
            const QString path = sizeFolder + QLatin1Char('/') + shot.name + QStringLiteral(".png");
            if (driver.savePng(path)) {
                out << "wrote " << path << Qt::endl;
            } else {
                out << "could not write " << path << Qt::endl;
                ++failures;
            }
            // The screen goes with its inputs; the keyboard they raised goes
            // down on the next turn of this driver's clock, not over the
            // next shot.
            driver.setRoot(nullptr);
            driver.advance(0.05);
        }
    }
    service.stop();
    return failures == 0 ? 0 : 1;
}
