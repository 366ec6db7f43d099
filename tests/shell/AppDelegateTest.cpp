/*
 * Runs the app delegate through the AppFrameTest fixture, covering the order in which launch
 * starts services, the clearing of badge and local notifications, notification registration by
 * system version, and parsing of the version's leading number. It also covers the choice of the
 * current log file, the direct-login flags, masked logging of the online configuration, the
 * device-token text, online-state reports across the life cycle, the routing of
 * remote-notification payloads and the conversations tab badge. CountingDelegate records which
 * registration callbacks arrive and in what order. RemoteNotificationTest signs in, moves the app
 * to the background, and offers helpers that read what a delivered payload pushed or presented.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "App/PushManager.h"
#include "AppFrameFixture.h"
#include "Core/AppConfig.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Platform/Services/PushSdk.h"

using platform::Application;
using platform::NotificationType;

TEST_F(AppFrameTest, LaunchStartsTheServicesInTheirOrderAndClearsTheBadge) {
    Application& application = Application::shared();
    // A badge of 4 and a scheduled notification are set before launch so that clearing both can be
    // seen afterwards.
    application.setApplicationIconBadgeNumber(4);
    application.scheduleLocalNotification({{QStringLiteral("alertBody"), QStringLiteral("x")}});
    startApp();

    // Will finish, did finish, then becoming active starts the push SDK again;
    // the location fix waits for the window's first frame.
    EXPECT_EQ(calls,
              (QStringList{"store", "images", "notices", "stats", "push start", "push start"}));
    // The location entry appears only after the window's first frame is painted, so it is checked
    // in a second step.
    ASSERT_TRUE(settle([&] { return Application::shared().hasPaintedFirstFrame(); }));
    EXPECT_EQ(calls, (QStringList{"store", "images", "notices", "stats", "push start", "push start",
                                  "location"}));
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(application.scheduledLocalNotifications().isEmpty());
    EXPECT_EQ(application.statusBarStyle(), Application::StatusBarStyle::LightContent);
    // The started app is also the one returned by AppDelegate::shared.
    EXPECT_EQ(AppDelegate::shared(), app.get());
}

namespace {

// Counts the answers of the two registration steps.
class CountingDelegate : public AppDelegate {
  public:
    using AppDelegate::AppDelegate;
    void didRegisterUserNotificationSettings(Application& application,
                                             platform::NotificationTypes types) override {
        // Each override records its event and then calls the base, so the real registration chain
        // continues.
        ++settingsAnswers;
        events << QStringLiteral("settings");
        AppDelegate::didRegisterUserNotificationSettings(application, types);
    }
    void didRegisterForRemoteNotifications(Application& application,
                                           const QByteArray& token) override {
        ++tokens;
        events << QStringLiteral("token");
        AppDelegate::didRegisterForRemoteNotifications(application, token);
    }
    void didFailToRegisterForRemoteNotifications(Application& application,
                                                 const platform::PlatformError& error) override {
        events << QStringLiteral("failed");
        AppDelegate::didFailToRegisterForRemoteNotifications(application, error);
    }
    // settingsAnswers counts settings callbacks and tokens counts token callbacks; events keeps
    // the order of all three kinds, failures included.
    int settingsAnswers = 0;
    int tokens = 0;
    QStringList events;
};

}  // namespace

// Below 8.0 the token comes with no settings callback; from 8.0 one settings answer comes first
// and leads to the token. Every version ends with badge, sound and alert registered.
TEST_F(AppFrameTest, NotificationRegistrationFollowsTheSystemVersion) {
    struct Case {
        const char* version;
        int settingsAnswers;
    };
    for (const Case& c : {Case{"7.1.2", 0}, Case{"8.0", 1}, Case{"9.3", 1}}) {
        SCOPED_TRACE(c.version);
        // The version is set in configuration before the application is reset and the delegate
        // registers.
        AppConfig::instance().setValue(QLatin1String(platform::DeviceInfo::kSystemVersionKey),
                                       QLatin1String(c.version));
        Application::shared().reset();
        CountingDelegate delegate(recorders());
        Application::shared().setDelegate(&delegate);
        delegate.registerUserNotification();
        // Either way the token comes; through settings only after their answer.
        EXPECT_TRUE(settle([&] { return delegate.tokens == 1; }));
        EXPECT_EQ(delegate.settingsAnswers, c.settingsAnswers);
        EXPECT_EQ(Application::shared().currentUserNotificationSettings(),
                  platform::NotificationTypes(NotificationType::Badge) | NotificationType::Sound |
                      NotificationType::Alert);
        // The delegate is cleared before the stack object goes away, so the shared application
        // keeps no pointer to it into the next round.
        Application::shared().setDelegate(nullptr);
    }
}

TEST_F(AppFrameTest, TheSystemVersionIsReadByItsLeadingNumber) {
    struct Case {
        const char* version;
        double number;
    };
    // Only ASCII white space leads: a no-break space does not.
    const Case cases[] = {{"7.1.2", 7.1}, {"8", 8},           {" 10.3.1", 10.3}, {"9.", 9},
                          {"8.x", 8},     {"12.04b", 12.04},  {".5", 0},         {"beta 9", 0},
                          {"", 0},        {"\t\r\n9.1", 9.1}, {"\u00a09", 0}};
    // For example, 7.1.2 gives 7.1 because only the first dot counts, 12.04b gives 12.04, and 9.
    // gives 9; text that does not start with a digit after ASCII white space, such as .5 or beta
    // 9, gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_DOUBLE_EQ(AppDelegate::leadingVersionNumber(QString::fromUtf8(c.version)), c.number);
    }
}

// The second form of the registration asks for the token first (which fails
// while no notification types are registered), then for the settings, whose
// answer asks for the token again; before 8.0 it is the single older step.
TEST_F(AppFrameTest, TheRemoteFirstRegistrationAsksForTheTokenBeforeTheSettings) {
    struct Case {
        const char* version;
        QStringList events;
    };
    const Case cases[] = {{"7.1.2", {"token"}}, {"8.0", {"failed", "settings", "token"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        AppConfig::instance().setValue(QLatin1String(platform::DeviceInfo::kSystemVersionKey),
                                       QLatin1String(c.version));
        Application::shared().reset();
        CountingDelegate delegate(recorders());
        Application::shared().setDelegate(&delegate);
        delegate.registerRemoteNotification();
        // The wait is for as many events as expected, and then the whole list is compared, so
        // order matters and not only the count.
        EXPECT_TRUE(settle([&] { return delegate.events.size() >= c.events.size(); }));
        EXPECT_EQ(delegate.events, c.events);
        Application::shared().setDelegate(nullptr);
    }
}

// x_log_20991231.txt and zz.txt sort after the dated logs, so they must be excluded for
// _log_20160228.txt to win; _log_2016.txt sorts before it, and with no files the path is null.
TEST_F(AppFrameTest, TheCurrentLogFileIsTheGreatestLogPathOfTheDocuments) {
    const QDir documents(testing_support::documentsDir());
    EXPECT_TRUE(AppDelegate::currentLogFilePath().isNull());
    for (const char* name : {"_log_20160227.txt", "_log_20160228.txt", "_log_2016.txt",
                             "x_log_20991231.txt", "zz.txt"}) {
        QFile file(documents.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(AppDelegate::currentLogFilePath(), documents.filePath("_log_20160228.txt"));
}

TEST_F(AppFrameTest, DirectLoginMakesTheSignInStoryboardTheRoot) {
    // The scene registered under YFLogin records the name it was made as, so the root can be
    // identified below.
    platform::StoryboardRegistry::shared().registerInitialScene(QStringLiteral("YFLogin"), [] {
        return std::make_shared<FeatureScreen>(QStringLiteral("YFLogin"));
    });
    startApp();
    app->directLogin();
    EXPECT_TRUE(app->directLogining());
    auto* root = dynamic_cast<FeatureScreen*>(driver.keyWindow().rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->madeAs, "YFLogin");
}

TEST_F(AppFrameTest, TheOnlineConfigurationIsLoggedMasked) {
    startApp();
    testing_support::LogCapture log;
    // The sid value must not appear in the log, while the heading and the other key must.
    app->onlineConfigCallBack({{QStringLiteral("sid"), QStringLiteral("secret-sid-77")},
                               {QStringLiteral("switch"), QStringLiteral("on")}});
    EXPECT_TRUE(log.text().contains(QStringLiteral("online configuration")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("switch")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("secret-sid-77")));
}

TEST_F(AppFrameTest, DeviceTokenTextHoldsOnlyItsHexadecimalDigits) {
    // Four bytes give eight lowercase hex digits and nothing else.
    EXPECT_EQ(AppDelegate::deviceTokenText(QByteArray::fromHex("0a1b2c3d")),
              QStringLiteral("0a1b2c3d"));
    startApp();
    app->didRegisterForRemoteNotifications(Application::shared(),
                                           QByteArray::fromHex("0a1b2c3d4e5f"));
    // The delegate passes the token text on to PushManager.
    EXPECT_EQ(PushManager::share().deviceToken(), QStringLiteral("0a1b2c3d4e5f"));
}

TEST_F(AppFrameTest, AFailedRegistrationGivesThePushSdkAnEmptyToken) {
    startApp();
    app->didRegisterForRemoteNotifications(Application::shared(), QByteArray::fromHex("0a1b"));
    // A failure that follows a success replaces the earlier token in the push SDK with an empty
    // one.
    app->didFailToRegisterForRemoteNotifications(
        Application::shared(),
        platform::PlatformError::make(platform::PlatformError::Kind::NotPermitted, "refused"));
    EXPECT_EQ(platform::PushSdk::shared().deviceToken(), QString());
}

TEST_F(AppFrameTest, TheAccountSwitchFlagIsClearedOnceActedOn) {
    startApp();
    AppManager::share().setDelegateHooks({});
    AppDelegate::install();
    // Another product only sets the flag.
    const QString bundle = AppConfig::instance().value(QStringLiteral("app/bundle_id"));
    // Under another product's bundle id, directUserLogin only sets the flag; takeDirectLogining
    // reads it and clears it, so the second take is false.
    AppConfig::instance().setValue(QStringLiteral("app/bundle_id"),
                                   QStringLiteral("other.product"));
    AppManager::share().directUserLogin(nullptr);
    EXPECT_TRUE(app->directLogining());
    EXPECT_TRUE(app->takeDirectLogining());
    EXPECT_FALSE(app->directLogining());
    EXPECT_FALSE(app->takeDirectLogining());
    // The first screen reads it through the router, once.
    AppManager::share().directUserLogin(nullptr);
    // Reading through AppManager also clears the flag: true once, then false.
    EXPECT_TRUE(AppManager::share().isDirectLogining());
    EXPECT_FALSE(AppManager::share().isDirectLogining());
    // Restoring the bundle id keeps this change out of other tests.
    AppConfig::instance().setValue(QStringLiteral("app/bundle_id"), bundle);
}

TEST_F(AppFrameTest, LifeCycleReportsTheOnlineStateToTheServer) {
    startApp();
    Application& application = Application::shared();
    auto online = [this] {
        QStringList values;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String("/api/users/client_status")) {
                values << request.param(QStringLiteral("online"));
            }
        }
        return values;
    };
    // calls is cleared so that only the service calls made during these state changes are
    // compared.
    application.attachWindow(nullptr);  // the test alone moves the states
    calls.clear();
    application.resignActive();
    application.enterBackground();
    ASSERT_TRUE(settle([&] { return online().size() == 1; })) << online().join(',').toStdString();
    // Going to the background reports online 0, and coming back reports 1, in that order.
    EXPECT_EQ(online(), QStringList{"0"});
    application.enterForeground();
    application.becomeActive();
    ASSERT_TRUE(settle([&] { return online().size() == 2; })) << online().join(',').toStdString();
    EXPECT_EQ(online(), (QStringList{"0", "1"}));
    // Going to the background stops push; becoming active asks for location and starts push again.
    EXPECT_EQ(calls, (QStringList{"push stop", "location", "push start"}));
}

// Each test starts signed in with the app in the background, where payloads are routed, and with
// recorded requests cleared so that only the delivery's requests count.
class RemoteNotificationTest : public AppFrameTest {
  protected:
    void SetUp() override {
        AppFrameTest::SetUp();
        registerFeatureScreens();
        startApp();
        frame = signIn();
        ASSERT_NE(frame, nullptr);
        Application::shared().attachWindow(nullptr);  // the test alone moves the states
        Application::shared().enterBackground();
        driver.advance(1);
        service().clearRequests();
    }
    // Wraps the object as compact JSON text under the payload key, the form that the delivery
    // parses.
    static QVariantMap payload(const QJsonObject& object) {
        return {{QStringLiteral("payload"),
                 QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))}};
    }
    // Delivers the notification; answers whether the completion ran.
    bool deliver(const QVariantMap& userInfo) {
        bool completed = false;
        app->didReceiveRemoteNotification(
            Application::shared(), userInfo,
            [&](platform::BackgroundFetchResult) { completed = true; });
        // One second on the driver lets the pushes and presentations caused by the payload finish
        // before the checks.
        driver.advance(1);
        return completed;
    }
    // Gives the name the top screen of the tab was made as, or empty when the tab holds only its
    // root.
    QString pushedOn(size_t tab) {
        auto* nav = app->getCurrentNavigationController(qsizetype(tab));
        auto* top = nav && nav->viewControllers().size() > 1
                        ? dynamic_cast<FeatureScreen*>(nav->topViewController())
                        : nullptr;
        return top ? top->madeAs : QString();
    }
    // Gives the address of a web browser presented in a navigation controller over the selected
    // tab, or empty when there is none.
    QString presentedAddress() {
        auto* presented = frame->selectedViewController()->presentedViewController();
        auto* nav = dynamic_cast<platform::NavigationController*>(presented);
        auto* browser =
            nav ? dynamic_cast<platform::WebBrowserViewController*>(nav->topViewController())
                : nullptr;
        return browser ? browser->url().toString() : QString();
    }
    MainTabBarController* frame = nullptr;
};

TEST_F(RemoteNotificationTest, PayloadsRouteByTypeAndHostileOnesAreDropped) {
    const QString base = AppConfig::instance().apiBaseUrl();
    struct Case {
        const char* name;
        QJsonObject payload;
        int selected;            // tab selected afterwards
        const char* pushedTab1;  // screen pushed on tab 1
        const char* pushedTab2;
        QString address;  // page presented from the selected tab
    };
    // Type 5 selects tab 2 and pushes the messenger; types 3 and 4 select tab 1 and push a
    // profile; 7 and 8 present a browser. Only type 8 joins a bare path to the API base. Script,
    // file and protocol-relative addresses, a uid holding a path, an empty uid and type 9 route
    // nothing.
    const Case cases[] = {
        {"new chat",
         {{"type", 5}, {"uid", "1001"}, {"nickname", "小雨"}},
         2,
         "",
         "MessagerViewController",
         {}},
        {"seen", {{"type", 3}, {"uid", "1002"}}, 1, "UserDetails2", "", {}},
        {"hi", {{"type", 4}, {"uid", "1003"}}, 1, "UserDetails2", "", {}},
        {"love show",
         {{"type", 7}, {"url", "https://example.org/show"}},
         0,
         "",
         "",
         "https://example.org/show"},
        {"type 8 path", {{"type", 8}, {"url", "/m/x"}}, 0, "", "", base + "/m/x"},
        {"type 8 address",
         {{"type", 8}, {"url", "http://example.org/y"}},
         0,
         "",
         "",
         "http://example.org/y"},
        {"type 7 path", {{"type", 7}, {"url", "/m/x"}}, 0, "", "", {}},
        {"script address", {{"type", 8}, {"url", "javascript:alert(1)"}}, 0, "", "", {}},
        {"file address", {{"type", 7}, {"url", "file:///etc/passwd"}}, 0, "", "", {}},
        {"protocol-relative", {{"type", 8}, {"url", "//evil.example/x"}}, 0, "", "", {}},
        {"uid with path", {{"type", 3}, {"uid", "../1"}}, 0, "", "", {}},
        {"empty uid", {{"type", 5}, {"uid", ""}}, 0, "", "", {}},
        {"other type", {{"type", 9}, {"uid", "1004"}}, 0, "", "", {}},
    };
    // Each case starts on tab 0 with both stacks at their root and nothing presented, so the
    // results belong to this payload alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->setSelectedIndex(0);
        for (size_t tab : {1, 2}) {
            app->getCurrentNavigationController(qsizetype(tab))->popToRootViewController(false);
        }
        if (auto* presented = frame->selectedViewController()->presentedViewController()) {
            // A browser left from the previous case is dismissed through its presenting controller
            // so that it does not count for this case.
            presented->presentingViewController()->dismissViewController(false);
        }
        driver.advance(1);
        service().clearRequests();
        EXPECT_TRUE(deliver(payload(c.payload)));
        EXPECT_EQ(frame->selectedIndex(), c.selected);
        EXPECT_EQ(pushedOn(1), c.pushedTab1 == QString() ? QString() : QString(c.pushedTab1));
        EXPECT_EQ(pushedOn(2), QString(c.pushedTab2));
        EXPECT_EQ(presentedAddress(), c.address);
        // Every tapped payload is reported as clicked.
        EXPECT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/push/click")) == 1; }));
    }
}

TEST_F(RemoteNotificationTest, TheSameProfileOpensForSeenAndHiWithTheStoredMember) {
    EXPECT_TRUE(deliver(
        payload({{"type", 4}, {"uid", "1003"}, {"nickname", "小雨"}, {"avatar", "/a.png"}})));
    // A hi payload stores its sender as the next browsing item, with the avatar in small_avatar,
    // for the profile to read.
    const std::optional<ModeSearchItem> item = UsersManager::share().getSearchItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->uid, QStringLiteral("1003"));
    EXPECT_EQ(item->small_avatar, QStringLiteral("/a.png"));
}

TEST_F(RemoteNotificationTest, NothingIsRoutedInTheForegroundOrWithoutAPayload) {
    struct Case {
        const char* name;
        QVariantMap userInfo;
        bool active;
    };
    const Case cases[] = {
        {"active", payload({{"type", 5}, {"uid", "1001"}}), true},
        {"not json", {{QStringLiteral("payload"), QStringLiteral("{type:5")}}, false},
        {"no payload", {{QStringLiteral("aps"), QStringLiteral("x")}}, false},
        {"not an object", {{QStringLiteral("payload"), QStringLiteral("[5]")}}, false},
    };
    // Every case still completes and clears the badge from 3 to 0, but reports no click, pushes
    // nothing and leaves tab 0 selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.active) {
            Application::shared().becomeActive();
        } else {
            Application::shared().enterBackground();
        }
        driver.advance(1);
        service().clearRequests();
        Application::shared().setApplicationIconBadgeNumber(3);
        EXPECT_TRUE(deliver(c.userInfo));
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
        EXPECT_EQ(requestsTo(QStringLiteral("/api/push/click")), 0);
        EXPECT_EQ(pushedOn(2), QString());
        EXPECT_EQ(frame->selectedIndex(), 0);
    }
}

TEST_F(AppFrameTest, BadgeOfTheConversationsTabFollowsTheUnreadCount) {
    registerFeatureScreens();
    startApp();
    ASSERT_NE(signIn(), nullptr);
    // The badge is read from the tab item of tab 2's navigation controller.
    platform::TabBarItem& item = app->getCurrentNavigationController(2)->tabBarItem();
    struct Case {
        const char* name;
        quint64 set;     // setMessagesBadge first
        quint64 reduce;  // then setMessagesBadgeReduce, unless kNone
        const char* badge;
        quint64 stored;
    };
    // All bits set marks a case with no reduce step.
    constexpr quint64 kNone = ~quint64(0);
    const Case cases[] = {
        {"three", 3, kNone, "3", 3},
        {"zero", 0, kNone, "", 0},
        {"above 500 after reducing", 600, 50, "", 550},
        {"reduced", 10, 3, "7", 7},
        {"reduced by zero", 10, 0, "", 10},
        {"reduced beyond the count", 2, 5, "", 0},
    };
    // For example, 600 reduced by 50 stores 550 but shows no text because it is above 500; 2
    // reduced by 5 stops at 0; a reduce of 0 keeps 10 stored but clears the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->setMessagesBadge(c.set);
        if (c.reduce != kNone) {
            app->setMessagesBadgeReduce(c.reduce);
        }
        EXPECT_EQ(item.badgeValue(), QLatin1String(c.badge));
        EXPECT_EQ(app->messagesUnreadNumber(), c.stored);
    }
}

// Without sign-in the tab controllers do not exist, so the badge calls store nothing and the
// unread count stays at 0.
TEST_F(AppFrameTest, BadgeCallsBeforeTheTabsExistDoNothing) {
    startApp();
    app->setMessagesBadge(5);
    app->setMessagesBadgeReduce(1);
    EXPECT_EQ(app->messagesUnreadNumber(), 0u);
    EXPECT_EQ(app->getCurrentNavigationController(0), nullptr);
}
