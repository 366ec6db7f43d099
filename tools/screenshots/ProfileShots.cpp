// The member profile with and without photos, pulled into a stretch and
// scrolled under its red bar, and the report screen.
#include "Shots.h"

#include "Models/ModeSearchItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Profiles/Report.h"
#include "ViewControllers/Profiles/UserDetails2.h"

using namespace platform;

namespace {

// The profile of `uid` (the demo data answers 880102 without photos), with
// its table at `offsetY` once loaded.
void profile(ScreenDriver& driver, const QString& uid, double offsetY) {
    ModeSearchItem item;
    item.uid = uid;
    UsersManager::share().setSearchItem(item);
    auto screen = std::make_shared<UserDetails2>();
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    nav->pushViewController(screen, false);
    driver.setRoot(nav);
    letTimePass(driver, 1.5);
    screen->tableView()->setContentOffset(QPointF(0, offsetY));
    letTimePass(driver, 0.2);
}

const ShotRegistrar kShots{{
    {QStringLiteral("profile-with-photos"),
     [](ScreenDriver& driver) { profile(driver, QStringLiteral("880101"), -210); }},
    {QStringLiteral("profile-without-photos"),
     [](ScreenDriver& driver) { profile(driver, QStringLiteral("880102"), -210); }},
    {QStringLiteral("profile-mid-stretch"),
     [](ScreenDriver& driver) { profile(driver, QStringLiteral("880101"), -290); }},
    {QStringLiteral("profile-scrolled-red-bar"),
     [](ScreenDriver& driver) { profile(driver, QStringLiteral("880101"), 120); }},
    {QStringLiteral("profile-report"),
     [](ScreenDriver& driver) {
         auto report = std::make_shared<Report>();
         report->set_uid(QStringLiteral("880101"));
         auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
         nav->pushViewController(report, false);
         driver.setRoot(nav);
         letTimePass(driver, 0.5);
         report->btnClick(2);
     }},
}};

}  // namespace
