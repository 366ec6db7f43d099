/*
 * Holds app-wide helpers on one object that lasts the whole process: the looks of tab and
 * navigation bars, the device's model name and advertising identifier, the reachability test and
 * the signed-in flag. Each bar helper takes a controller, returns at once on null and sets colours
 * on its bar; the helpers share only the two file-level colours. Setting the signed-in flag to
 * true also resets the notices manager, so its state starts afresh for each sign-in.
 */
#include "App/AppManager.h"

#include <QColor>
#include <QHash>

#include "App/NotifyManager.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBar.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Services/Reachability.h"

namespace {

// The main and pink bar colours used by the helpers below.
const QColor kMainColour(223, 33, 79);
const QColor kPinkColour(255, 119, 137);

}  // namespace

AppManager& AppManager::share() {
    // Allocated once on first use and never deleted, so no destruction order at exit can reach a
    // destroyed manager.
    static AppManager* instance = new AppManager();  // lives for the whole process
    return *instance;
}

// --- Bar looks -------------------------------------------------------------------

void AppManager::setTabBarColor(platform::TabBarController* tabBarController) {
    if (!tabBarController) {
        return;
    }
    QColor selected = kMainColour;
    // The selected-item tint is the main colour at 80% opacity.
    selected.setAlphaF(0.8f);
    tabBarController->tabBar().setTintColor(selected);
}

void AppManager::setNavigationBarColor(NavigationController* nav) {
    if (!nav) {
        return;
    }
    platform::NavigationBar& bar = nav->navigationBar();
    // Opaque variant: white title and buttons on the main colour, with the bar shown by passing
    // true as the second argument.
    bar.setTitleColor(Qt::white);
    bar.setTintColor(Qt::white);
    nav->setNavigationBarHidden(false, true);
    bar.setBarTintColor(kMainColour);
    bar.setTranslucent(false);
}

void AppManager::setNavigationBarColorTranslucent(NavigationController* nav) {
    if (!nav) {
        return;
    }
    platform::NavigationBar& bar = nav->navigationBar();
    bar.setTitleColor(Qt::white);
    // Translucent variant, also with a named 17-point title font. The bar is shown with false as
    // the second argument and made translucent before its tint is set.
    bar.setTitleFont(platform::Font::named(QStringLiteral("STHeitiTC-Light"), 17));
    bar.setTintColor(Qt::white);
    nav->setNavigationBarHidden(false, false);
    bar.setTranslucent(true);
    bar.setBarTintColor(kMainColour);
}

void AppManager::setNavigationBarColorPink(NavigationController* nav) {
    if (!nav) {
        return;
    }
    platform::NavigationBar& bar = nav->navigationBar();
    bar.setTitleColor(Qt::white);
    bar.setTintColor(Qt::white);
    // The pink variant leaves the bar's hidden state and title font as they are.
    bar.setBarTintColor(kPinkColour);
    bar.setTranslucent(false);
}

// --- Device ----------------------------------------------------------------------

QString AppManager::getCurrentDeviceModel(const QVariant& /*ignored*/) {
    // Built once on the first call and shared afterwards.
    static const QHash<QString, QString> names = {
        {QStringLiteral("iPhone1,1"), QStringLiteral("iPhone 2G (A1203)")},
        {QStringLiteral("iPhone1,2"), QStringLiteral("iPhone 3G (A1241/A1324)")},
        {QStringLiteral("iPhone2,1"), QStringLiteral("iPhone 3GS (A1303/A1325)")},
        {QStringLiteral("iPhone3,1"), QStringLiteral("iPhone 4 (A1332)")},
        {QStringLiteral("iPhone3,2"), QStringLiteral("iPhone 4 (A1332)")},
        {QStringLiteral("iPhone3,3"), QStringLiteral("iPhone 4 (A1349)")},
        {QStringLiteral("iPhone4,1"), QStringLiteral("iPhone 4S")},
        {QStringLiteral("iPhone5,1"), QStringLiteral("iPhone 5 (A1428)")},
        {QStringLiteral("iPhone5,2"), QStringLiteral("iPhone 5 (A1429/A1442)")},
        {QStringLiteral("iPhone5,3"), QStringLiteral("iPhone 5c (A1456/A1532)")},
        {QStringLiteral("iPhone5,4"), QStringLiteral("iPhone 5c (A1507/A1516/A1526/A1529)")},
        {QStringLiteral("iPhone6,1"), QStringLiteral("iPhone 5s (A1453/A1533)")},
        {QStringLiteral("iPhone6,2"), QStringLiteral("iPhone 5s (A1457/A1518/A1528/A1530)")},
        {QStringLiteral("iPhone7,1"), QStringLiteral("iPhone 6 Plus")},
        {QStringLiteral("iPhone7,2"), QStringLiteral("iPhone 6")},
        {QStringLiteral("iPod1,1"), QStringLiteral("iPod Touch 1G (A1213)")},
        {QStringLiteral("iPod2,1"), QStringLiteral("iPod Touch 2G (A1288)")},
        {QStringLiteral("iPod3,1"), QStringLiteral("iPod Touch 3G (A1318)")},
        {QStringLiteral("iPod4,1"), QStringLiteral("iPod Touch 4G (A1367)")},
        {QStringLiteral("iPod5,1"), QStringLiteral("iPod Touch 5G (A1421/A1509)")},
        {QStringLiteral("iPad1,1"), QStringLiteral("iPad 1G (A1219/A1337)")},
        {QStringLiteral("iPad2,1"), QStringLiteral("iPad 2 (A1395)")},
        {QStringLiteral("iPad2,2"), QStringLiteral("iPad 2 (A1396)")},
        {QStringLiteral("iPad2,3"), QStringLiteral("iPad 2 (A1397)")},
        {QStringLiteral("iPad2,4"), QStringLiteral("iPad 2 (A1395+New Chip)")},
        {QStringLiteral("iPad2,5"), QStringLiteral("iPad Mini 1G (A1432)")},
        {QStringLiteral("iPad2,6"), QStringLiteral("iPad Mini 1G (A1454)")},
        {QStringLiteral("iPad2,7"), QStringLiteral("iPad Mini 1G (A1455)")},
        {QStringLiteral("iPad3,1"), QStringLiteral("iPad 3 (A1416)")},
        {QStringLiteral("iPad3,2"), QStringLiteral("iPad 3 (A1403)")},
        {QStringLiteral("iPad3,3"), QStringLiteral("iPad 3 (A1430)")},
        {QStringLiteral("iPad3,4"), QStringLiteral("iPad 4 (A1458)")},
        {QStringLiteral("iPad3,5"), QStringLiteral("iPad 4 (A1459)")},
        {QStringLiteral("iPad3,6"), QStringLiteral("iPad 4 (A1460)")},
        {QStringLiteral("iPad4,1"), QStringLiteral("iPad Air (A1474)")},
        {QStringLiteral("iPad4,2"), QStringLiteral("iPad Air (A1475)")},
        {QStringLiteral("iPad4,3"), QStringLiteral("iPad Air (A1476)")},
        {QStringLiteral("iPad4,4"), QStringLiteral("iPad Mini 2G (A1489)")},
        {QStringLiteral("iPad4,5"), QStringLiteral("iPad Mini 2G (A1490)")},
        {QStringLiteral("iPad4,6"), QStringLiteral("iPad Mini 2G (A1491)")},
        {QStringLiteral("i386"), QStringLiteral("iPhone Simulator")},
        {QStringLiteral("x86_64"), QStringLiteral("iPhone Simulator")},
    };
    const QString machine = platform::DeviceInfo::machineName();
    // A machine name missing from the table is returned unchanged, e.g. the identifier of a model
    // not listed.
    return names.value(machine, machine);
}

QString AppManager::idfaString() const {
    // Passed through from the platform on each call, with no caching.
    return platform::DeviceInfo::advertisingIdentifier();
}

bool AppManager::isConnectionAvailable() const {
    using platform::Reachability;
    // Every status other than NotReachable counts as connected.
    return Reachability::currentReachabilityStatus() != Reachability::Status::NotReachable;
}

void AppManager::setIsLogined(bool logined) {
    isLogined_ = logined;
    // Signing out leaves the notices manager as it is; only a sign-in resets it.
    if (logined) {
        NotifyManager::share().reset();
    }
}
