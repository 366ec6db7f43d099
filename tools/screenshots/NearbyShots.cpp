// People nearby in their states: the radar with members placed, its popup,
// the radar over the map after the first fix, and shake revealing a member.

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Session/UsersManager.h"
#include "Shots.h"
#include "ViewControllers/Nearby/NearByIIII.h"
#include "ViewControllers/Nearby/Nearby.h"
#include "ViewControllers/Nearby/Shake.h"

using namespace platform;

namespace {

// Besides the demo member, confirm is turned off on UsersManager before any nearby screen is made.
void signIn() {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session");
    member.avatar = QStringLiteral("/avatars/9.png");
    UsersManager::share().setUserOwner(member);
    UsersManager::share().setConfirm(false);
}

// Location usable, with a fix in Shanghai for every manager that starts.
std::vector<std::shared_ptr<FakeLocationProvider>>& useFakeLocation() {
    // The static list is cleared on each call, so it holds only providers made since the latest
    // call. The factory appends each one it builds, and the returned reference lets a shot reach
    // them later.
    static std::vector<std::shared_ptr<FakeLocationProvider>> made;
    made.clear();
    LocationProvider::setFactory([] {
        auto provider =
            std::make_shared<FakeLocationProvider>(LocationAuthorization::AuthorizedAlways);
        made.push_back(provider);
        return provider;
    });
    return made;
}

// A linear congruential step that starts from 0 once per process and drops the low 8 bits. The
// first call sets next to 12345 and returns 12345 >> 8 = 48. The state carries over from shot to
// shot, so a run gives the same values only in the same shot order.
quint32 counter() {
    static quint32 next = 0;
    next = next * 1103515245U + 12345U;
    return next >> 8;
}

std::shared_ptr<Nearby> radarWithMembers(ScreenDriver& driver) {
    signIn();
    useFakeLocation();
    auto screen = std::make_shared<Nearby>();
    // The random source is given before the screen is set as root, so any placement it makes from
    // then on uses the counter.
    screen->setRandomSource(counter);
    driver.setRoot(std::make_shared<NavigationController>(screen));
    // After 8.2 seconds the radar has members placed. Resetting the factory afterwards means
    // providers made later are no longer fakes.
    letTimePass(driver, 8.2);
    LocationProvider::resetFactory();
    return screen;
}

const ShotRegistrar kNearbyShots{{
    {QStringLiteral("nearby-radar-members"),
     [](ScreenDriver& driver) { radarWithMembers(driver); }},
    {QStringLiteral("nearby-radar-popup"),
     [](ScreenDriver& driver) {
         auto screen = radarWithMembers(driver);
         // The tap is skipped when no members were placed, and the shot still settles. Members are
         // found by the id "nearby.member." followed by the first member's uid.
         if (!screen->listGridTemp().empty()) {
             driver.tap(QStringLiteral("nearby.member.") +
                        screen->listGridTemp().front()->item.uid);
         }
         letTimePass(driver, 0.5);
     }},
    {QStringLiteral("nearby-map-radar"),
     [](ScreenDriver& driver) {
         signIn();
         auto& made = useFakeLocation();
         auto screen = std::make_shared<NearByIIII>();
         screen->setRandomSource(counter);
         driver.setRoot(std::make_shared<NavigationController>(screen));
         // The made list was filled while setRoot started the screen. Each fake provider gets the
         // Shanghai fix, and 12 seconds let the radar appear over the map.
         for (const auto& provider : made) {
             provider->deliver(31.2304, 121.4737);
         }
         letTimePass(driver, 12);
         LocationProvider::resetFactory();
     }},
    {QStringLiteral("shake-revealed"),
     [](ScreenDriver& driver) {
         // The shake screen gets no fake location, and the factory is left unchanged.
         signIn();
         auto screen = std::make_shared<Shake>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         letTimePass(driver, 0.2);
         driver.shake();
         letTimePass(driver, 2.6);
     }},
    {QStringLiteral("shake-detail"),
     [](ScreenDriver& driver) {
         signIn();
         auto screen = std::make_shared<Shake>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         // A short settle lets the screen appear before the shake. The 2.6 seconds after it are
         // long enough for a member to be revealed.
         letTimePass(driver, 0.2);
         driver.shake();
         letTimePass(driver, 2.6);
         // The revealed card is found by its id and tapped so its detail opens.
         driver.tap(QStringLiteral("shake.card"));
         letTimePass(driver, 0.5);
     }},
}};

}  // namespace
