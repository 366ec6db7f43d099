// The settings menu, the privacy switches, the about screen and the
// do-not-disturb switches.
#include "Core/AppConfig.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/WebView.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Discovery/SearchCell.h"
#include "ViewControllers/Tab5/About.h"
#include "ViewControllers/Tab5/Disturb.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserSetting.h"

namespace {

// Path of the privacy endpoint. Tests register canned replies for it and count the requests that
// reach it.
const QString kPrivacy = QStringLiteral("/api/users/privacy");

// Fixture for the settings menu. It relies on UserCenterTest for signing in, showing screens, the
// UI driver and the stubbed service.
class SettingsTest : public UserCenterTest {
  protected:
    // Resets state that outlives a single test: the delegate hooks, the user-defaults keys these
    // tests write and the ad page setting, then runs the base teardown. Without this, a later test
    // would start with stored answers or switch values already set.
    void TearDown() override {
        AppManager::share().setDelegateHooks({});
        auto& defaults = platform::UserDefaults::standard();
        // These are exactly the keys that the account-switch and do-not-disturb tests write.
        for (const char* key :
             {"myarray", "11", "12", "13", "switch1", "switch2", "switch3", "switch4"}) {
            defaults.removeObjectForKey(QLatin1String(key));
        }
        // Writing an empty string undoes the ad page address set by the advertisement test.
        AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"), QString());
        UserCenterTest::TearDown();
    }
    // Signs in before creating the menu, then advances half a second so layout and the appear
    // animation finish before any assertion.
    void openSettings() {
        signIn();
        settings = std::make_shared<UserSetting>();
        show(settings);
        driver->advance(0.5);
    }
    // Kept by the fixture so each test can reach the menu that openSettings shows.
    std::shared_ptr<UserSetting> settings;
};

TEST_F(SettingsTest, TheMenuListsSixRowsAndPlacesPrivacyAndTheSwitchBesideThem) {
    openSettings();
    QStringList titles;
    // Collects each item's messages text in table order, so the comparison checks both the content
    // and the order of the rows.
    for (const UserSettingItem& item : settings->tableViewData()) {
        titles.append(item.messages);
    }
    EXPECT_EQ(titles, (QStringList{"诚信认证", "账号密码", "免打扰设置", "安全中心", "在线客服",
                                   "关于我们"}));
    EXPECT_EQ(settings->tableView()->numberOfRows(0), 6);
    // Row 5 is the sixth and last row. Its bottom edge at 264 puts the privacy button two points
    // lower, at y 266, as the next check expects.
    EXPECT_EQ(settings->tableView()->rectForRow(platform::IndexPath::forRow(5, 0)).bottom(), 264);
    EXPECT_EQ(driver->find(QStringLiteral("setting.privacy"))->frame(), QRectF(20, 266, 280, 40));
    // The account button starts at y 320, fourteen points below the privacy button's bottom edge
    // (266 + 40 = 306).
    EXPECT_EQ(driver->find(QStringLiteral("setting.changeAccount"))->frame(),
              QRectF(103, 320, 114, 41));
    EXPECT_EQ(settings->title(), "系统设置");
    // Saves a screenshot for inspection and asserts nothing.
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-settings.png")));
}

TEST_F(SettingsTest, ThePagesCarryTheClientValuesAndTheEncodedSessionId) {
    openSettings();
    const QString base = AppConfig::instance().apiBaseUrl();
    // pageAddress is called statically. The expected result is the path on the API base URL,
    // followed by the client values and then sid=, with the session id percent-encoded.
    EXPECT_EQ(UserSetting::pageAddress(QStringLiteral("/m/security_center")),
              base + "/m/security_center?velamor&market_appstore_01&1.5&sid=sid%208%2F8%2B1");

    // The fourth row is pushed as a web browser whose URL must equal what pageAddress builds.
    ASSERT_TRUE(driver->tap(QStringLiteral("setting.row3")));
    driver->advance(0.6);
    auto* pushed = dynamic_cast<platform::WebBrowserViewController*>(nav()->topViewController());
    ASSERT_NE(pushed, nullptr);
    // FullyEncoded keeps the percent escapes, so the comparison sees the encoded sid rather than a
    // decoded one.
    EXPECT_EQ(pushed->url().toString(QUrl::FullyEncoded),
              base + "/m/security_center?velamor&market_appstore_01&1.5&sid=sid%208%2F8%2B1");
    // Returns the stack to the menu so the next tap can find its row.
    popToRoot();

    ASSERT_TRUE(driver->tap(QStringLiteral("setting.row4")));
    driver->advance(0.6);
    // The fifth row is presented modally inside a navigation controller rather than pushed. The
    // test accepts the presentation from either the menu or the navigation controller.
    platform::ViewController* shown = settings->presentedViewController()
                                          ? settings->presentedViewController()
                                          : nav()->presentedViewController();
    auto* presented = dynamic_cast<platform::NavigationController*>(shown);
    ASSERT_NE(presented, nullptr);
    auto* help = dynamic_cast<platform::WebBrowserViewController*>(presented->topViewController());
    ASSERT_NE(help, nullptr);
    // Only the address prefix is checked here. The query that follows is not compared.
    EXPECT_TRUE(help->url().toString(QUrl::FullyEncoded).startsWith(base + "/m/help_center?"));
    // The modal presentation must leave the menu on top of the navigation stack.
    EXPECT_EQ(nav()->topViewController(), settings.get());
}

TEST_F(SettingsTest, RowsOpenTheirScreensWithTheirEvents) {
    struct Case {
        const char* tap;
        QString event;
        QString opens;
    };
    // Each case pairs a tap target with the single usage event it must report (an empty string
    // means none) and the class name of the screen that ends on top.
    const Case cases[] = {
        {"setting.row0", "1019 诚信认证", "Credit"},
        {"setting.row1", "1020 修改密码", "ChangePassword"},
        {"setting.row5", "1023 关于我们", "About"},
        {"setting.privacy", "", "SettingViewController"},
    };
    openSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        // Removing the report file before each tap makes events() see only that tap's event.
        QFile::remove(platform::UsageStatsSdk::shared().reportPath());
        ASSERT_TRUE(driver->tap(QLatin1String(c.tap)));
        driver->advance(0.6);
        EXPECT_EQ(events(), c.event.isEmpty() ? QStringList{} : QStringList{c.event});
        // A non-empty otherOnTop wins. Otherwise the class name of the navigation stack's top
        // controller is used.
        const QString top =
            otherOnTop().isEmpty() ? nav()->topViewController()->className() : otherOnTop();
        EXPECT_EQ(top, c.opens);
        popToRoot();
    }
}

TEST_F(SettingsTest, TheAccountSwitchDropsExactlyTheListedAnswers) {
    struct Case {
        const char* name;
        QStringList listed;
        QStringList left;
    };
    // Answers 11, 12 and 13 are stored and some may be listed in myarray. After changeAcount only
    // the listed keys are gone and myarray itself remains. With nothing listed, all three keys
    // survive and myarray never exists.
    const Case cases[] = {
        {"two listed", {"11", "12"}, {"13", "myarray"}},
        {"none listed", {}, {"11", "12", "13"}},
    };
    // Counts calls to the setDirectLogining hook. Each changeAcount call must trigger it exactly
    // once.
    int directLogins = 0;
    AppManager::share().setDelegateHooks(
        {.initMainBoard = {}, .setDirectLogining = [&directLogins] { ++directLogins; }});
    openSettings();
    auto& defaults = platform::UserDefaults::standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"11", "12", "13"}) {
            defaults.setString(QLatin1String(key), QStringLiteral("3"));
        }
        // Removed before each case so the none-listed case does not inherit the array from the
        // previous case.
        defaults.removeObjectForKey(QStringLiteral("myarray"));
        if (!c.listed.isEmpty()) {
            defaults.setStringArray(QStringLiteral("myarray"), c.listed);
        }
        const int before = directLogins;
        settings->changeAcount();
        QStringList left;
        for (const char* key : {"11", "12", "13", "myarray"}) {
            if (defaults.contains(QLatin1String(key))) {
                left.append(QLatin1String(key));
            }
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(directLogins, before + 1);
    }
    // Across both cases the account switch works from stored defaults alone, and no request
    // reaches the stubbed service.
    EXPECT_EQ(service().requests().size(), 0);
}

class PrivacyTest : public SettingsTest {
  protected:
    // The session's location and push flags are set before the screen is created, so its switches
    // start from those values.
    void openPrivacy(bool location, bool push) {
        signIn();
        UsersManager::share().setCanLoccation(location);
        UsersManager::share().setWillPush(push);
        privacy = std::make_shared<SettingViewController>();
        show(privacy);
        driver->advance(0.5);
    }
    std::shared_ptr<SettingViewController> privacy;
};

TEST_F(PrivacyTest, TheSwitchAndTheHeldFlagAlwaysAgree) {
    struct Case {
        const char* name;
        const char* control;
        bool startsOn;
        standin::Reply reply;
        QString sent;
        bool endsOn;
        QString toast;
    };
    // A value sent as a number or as a string both count. A reply without the key, an error reply
    // or a dropped connection leaves the switch where it started and shows a toast. The toast uses
    // error_reason when the server gives one, else the generic failure text.
    const Case cases[] = {
        {"location off", "privacy.location", true,
         standin::Reply::json(R"({"error":0,"allow_location":0})"), "0", false, ""},
        {"location on", "privacy.location", false,
         standin::Reply::json(R"({"error":0,"allow_location":"1"})"), "1", true, ""},
        {"push without its key", "privacy.push", false, standin::Reply::json(R"({"error":0})"), "1",
         false, "设置失败，请稍后再试"},
        {"push refused", "privacy.push", true,
         standin::Reply::json(R"({"error":-1,"error_reason":"操作太频繁"})"), "0", true,
         "操作太频繁"},
        {"location lost", "privacy.location", true, standin::Reply::hungUp(), "0", true,
         "设置失败，请稍后再试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control name decides the case. Any control other than privacy.location is treated as
        // the push switch.
        const bool location = QLatin1String(c.control) == QLatin1String("privacy.location");
        // Only the tapped switch's flag takes startsOn. The other flag starts off.
        openPrivacy(location && c.startsOn, !location && c.startsOn);
        Show::clearShown();
        service().clearRequests();
        service().answer(QStringLiteral("GET"), kPrivacy, c.reply);
        auto* control = dynamic_cast<platform::Switch*>(driver->find(QLatin1String(c.control)));
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->isOn(), c.startsOn);
        ASSERT_TRUE(driver->tap(control));
        // Waits until exactly one request has reached the privacy endpoint.
        ASSERT_TRUE(settle([&] { return requestsTo(kPrivacy).size() == 1; }));
        const auto request = requestsTo(kPrivacy).first();
        // Filtering on the allow_ prefix shows the request carries only the tapped switch's
        // parameter, never both.
        EXPECT_EQ(request.paramKeys().filter(QStringLiteral("allow_")),
                  QStringList{location ? "allow_location" : "allow_push"});
        // The value sent is the toggled state: tapping an on switch sends "0", tapping an off one
        // sends "1".
        EXPECT_EQ(request.param(location ? "allow_location" : "allow_push"), c.sent);
        const auto held = [&] {
            return location ? UsersManager::share().getLocation()
                            : UsersManager::share().getWillPush();
        };
        // The answer has been handled once the flag, the switch and the toast agree with it.
        EXPECT_TRUE(settle([&] {
            // For the toast only presence is compared here. Its exact text is checked after the
            // extra second below.
            return held() == c.endsOn && control->isOn() == c.endsOn &&
                   !c.toast.isEmpty() == !toastTexts().isEmpty();
        }));
        // Rechecking after a further second shows the agreed state does not change later.
        driver->advance(1.0);
        EXPECT_EQ(held(), c.endsOn);
        EXPECT_EQ(control->isOn(), c.endsOn);
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
    }
    // Screenshot of the screen from the last case.
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-privacy.png")));
}

// The member turns a switch off and goes Back before the answer: the session
// takes the server's value all the same, a reopened screen shows it, and a
// card stops showing the distance once location sharing is off.
TEST_F(PrivacyTest, ASwitchAnsweredAfterBackIsKeptByTheSession) {
    struct Case {
        const char* name;
        const char* control;
        QByteArray body;
    };
    const Case cases[] = {
        {"location off", "privacy.location", R"({"error":0,"allow_location":0})"},
        {"push off", "privacy.push", R"({"error":0,"allow_push":"0"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool location = QLatin1String(c.control) == QLatin1String("privacy.location");
        signIn();
        UsersManager& session = UsersManager::share();
        // Both flags start on, so whichever switch is tapped goes off.
        session.setCanLoccation(true);
        session.setWillPush(true);
        // A plain root controller lets the privacy screen be pushed on top and then popped with
        // Back.
        show(std::make_shared<platform::ViewController>());
        std::weak_ptr<SettingViewController> gone;
        {
            // The local pointer dies at the end of the block, leaving the navigation controller's
            // reference as the one that keeps the screen alive. Popping should therefore make gone
            // expire.
            auto screen = std::make_shared<SettingViewController>();
            gone = screen;
            nav()->pushViewController(screen, false);
        }
        driver->advance(0.5);
        Show::clearShown();
        service().clearRequests();
        // The reply is held back 300 ms so that Back happens while the request is still in flight.
        service().answer(QStringLiteral("GET"), kPrivacy, standin::Reply::delayed(300, c.body));
        ASSERT_TRUE(driver->tap(QLatin1String(c.control)));
        ASSERT_TRUE(settle([&] { return requestsTo(kPrivacy).size() == 1; }));
        nav()->popViewController(false);  // Back
        driver->advance(0.5);
        // Proves the screen is destroyed before the answer arrives, so the session must take the
        // answer without it.
        ASSERT_TRUE(gone.expired());

        // Waits up to 400 ms, longer than the 300 ms delay on the reply.
        ASSERT_TRUE(testing_support::letAnswersArrive(400));
        driver->advance(0.5);
        // Only the tapped flag ends off. In the location case getLocation is false and getWillPush
        // stays true, and the push case is the reverse.
        EXPECT_EQ(session.getLocation(), !location);
        EXPECT_EQ(session.getWillPush(), location);
        // The answer that arrives after Back produces no toast.
        EXPECT_TRUE(toastTexts().isEmpty());
        auto reopened = std::make_shared<SettingViewController>();
        nav()->pushViewController(reopened, false);
        driver->advance(0.5);
        EXPECT_EQ(reopened->userSwitch()->isOn(), !location);
        EXPECT_EQ(reopened->pushSwitch()->isOn(), location);
        // Even with location authorized always and a distance string, showsDistance must return
        // false once the session's location flag is off. In the push case it stays true.
        EXPECT_EQ(SearchCell::showsDistance(true, platform::LocationAuthorization::AuthorizedAlways,
                                            session.getLocation(), QStringLiteral("1.2km")),
                  !location);
    }
}

TEST_F(SettingsTest, TheAdvertisementStripSitsByTheScreenHeight) {
    struct Case {
        QSize screen;
        QRectF frame;
    };
    // A 480-high screen gets a 30-high strip at y 410. The taller screens both get a 50-high strip
    // at y 480, still 320 wide on the 375-wide screen.
    const Case cases[] = {{QSize(320, 480), QRectF(0, 410, 320, 30)},
                          {QSize(320, 568), QRectF(0, 480, 320, 50)},
                          {QSize(375, 667), QRectF(0, 480, 320, 50)}};
    // The configured address contains a space, and the test expects the ad request to reach
    // /adpage.
    AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"),
                                   service().baseUrl() + QStringLiteral("/ad page"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height());
        auto about = std::make_shared<About>();
        show(about, c.screen);
        driver->advance(0.3);
        ASSERT_NE(about->advertisement(), nullptr);
        EXPECT_EQ(about->advertisement()->frame(), c.frame);
        EXPECT_TRUE(settle([&] { return !requestsTo(QStringLiteral("/adpage")).isEmpty(); }));
        EXPECT_EQ(about->lableAppName()->text(), "Lumeno");
        EXPECT_EQ(about->versionsLab()->text(),
                  QStringLiteral("版本号：") + AppConfig::instance().shortVersion());
    }
    // A value made only of spaces counts as no address, so no advertisement strip is created.
    AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"), QStringLiteral("   "));
    auto plain = std::make_shared<About>();
    show(plain);
    driver->advance(0.3);
    EXPECT_EQ(plain->advertisement(), nullptr);
}

// Only the stored value 关 turns a switch off. switch3 holds another value and switch4 holds none,
// and both read as on.
TEST_F(SettingsTest, DoNotDisturbSwitchesShowTheirOwnStoredValues) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString(QStringLiteral("switch1"), QStringLiteral("关"));
    defaults.setString(QStringLiteral("switch2"), QStringLiteral("开"));
    defaults.setString(QStringLiteral("switch3"), QStringLiteral("半"));
    signIn();
    auto disturb = std::make_shared<Disturb>();
    show(disturb);
    driver->advance(0.5);
    EXPECT_FALSE(disturb->switchAt(1)->isOn());
    EXPECT_TRUE(disturb->switchAt(2)->isOn());
    EXPECT_TRUE(disturb->switchAt(3)->isOn());
    EXPECT_TRUE(disturb->switchAt(4)->isOn());

    const QString update = QStringLiteral("/api/users/update");
    // Tapping the on switch4 stores 关 at once and then sends one update request.
    ASSERT_TRUE(driver->tap(QStringLiteral("disturb.switch4")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("switch4")), "关");
    ASSERT_TRUE(settle([&] { return requestsTo(update).size() == 1; }));
    // Tapping switch1 stores 开, yet half a second later the update count is still one, so this tap
    // sends no request.
    ASSERT_TRUE(driver->tap(QStringLiteral("disturb.switch1")));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("switch1")), "开");
    driver->advance(0.5);
    EXPECT_EQ(requestsTo(update).size(), 1);
}

}  // namespace
