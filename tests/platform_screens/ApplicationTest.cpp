/*
 * These tests drive the shared Application: launch and life-cycle transitions with the hooks they
 * fire, remote notifications and registration through the push service, window hide and show
 * driving background state, work put off until the first painted frame, and which URLs open.
 * RecordingDelegate turns each hook into a log entry and keeps the last settings, token and
 * failure it got. Because the application is shared, the fixture resets it, passes nullptr to
 * PushService::install and attaches the delegate before each test, and resets again afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Services/PushService.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Lowercase state names for the notification log entry; an unlisted value gives an empty string.
QString stateName(Application::State state) {
    switch (state) {
        case Application::State::Active:
            return QStringLiteral("active");
        case Application::State::Inactive:
            return QStringLiteral("inactive");
        case Application::State::Background:
            return QStringLiteral("background");
    }
    return {};
}

class RecordingDelegate : public ApplicationDelegate {
  public:
    bool willFinishLaunching(Application&, const QVariantMap&) override {
        return add("willFinish");
    }
    bool didFinishLaunching(Application&, const QVariantMap&) override { return add("didFinish"); }
    void didPaintFirstFrame(Application&) override { add("firstFrame"); }
    void didBecomeActive(Application&) override { add("becomeActive"); }
    void willResignActive(Application&) override { add("resignActive"); }
    void didEnterBackground(Application&) override { add("enterBackground"); }
    void willEnterForeground(Application&) override { add("enterForeground"); }
    void willTerminate(Application&) override { add("terminate"); }
    // The delegate itself asks for remote registration once settings are answered, so the token
    // comes one step later.
    void didRegisterUserNotificationSettings(Application& app, NotificationTypes types) override {
        settings = types;
        app.registerForRemoteNotifications();
    }
    void didRegisterForRemoteNotifications(Application&, const QByteArray& deviceToken) override {
        token = deviceToken;
    }
    void didFailToRegisterForRemoteNotifications(Application&, const PlatformError& e) override {
        failure = e.description;
    }
    void didReceiveRemoteNotification(Application& app, const QVariantMap& userInfo,
                                      std::function<void(BackgroundFetchResult)> done) override {
        // The entry records the state at arrival and the payload text.
        add("notification:" + stateName(app.applicationState()) + ":" +
            userInfo.value(QStringLiteral("payload")).toString());
        done(BackgroundFetchResult::NewData);
        done(BackgroundFetchResult::NewData);  // a second call must not reach the platform
    }

    // Returns true so the launch hooks can return it directly and let launch() succeed.
    bool add(const QString& hook) {
        log.append(hook);
        return true;
    }

    QStringList log;
    NotificationTypes settings;
    QByteArray token;
    QString failure;
};

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        app().reset();
        PushService::install(nullptr);
        app().setDelegate(&delegate);
    }
    void TearDown() override { app().reset(); }
    static Application& app() { return Application::shared(); }

    RecordingDelegate delegate;
};

TEST_F(ApplicationTest, LifeCycleEventsFireTheHooksInThePlatformOrder) {
    using Step = std::function<void(Application&)>;
    struct Case {
        const char* name;
        // reach moves the app to a starting state after launch; its hooks are cleared before act
        // runs.
        Step reach;  // after launch
        Step act;
        const char* hooks;
        Application::State state;
    };
    const Step none = [](Application&) {};
    // Entering a state already held fires nothing; foreground without activation leaves the app
    // Inactive; terminate fires its hook but the state stays Active.
    const Case cases[] = {
        {"to the background", none, [](Application& a) { a.enterBackground(); },
         "resignActive enterBackground", Application::State::Background},
        {"back from the background", [](Application& a) { a.enterBackground(); },
         [](Application& a) { a.becomeActive(); }, "enterForeground becomeActive",
         Application::State::Active},
        {"interrupted", none, [](Application& a) { a.resignActive(); }, "resignActive",
         Application::State::Inactive},
        {"interruption over", [](Application& a) { a.resignActive(); },
         [](Application& a) { a.becomeActive(); }, "becomeActive", Application::State::Active},
        {"foreground without activation", [](Application& a) { a.enterBackground(); },
         [](Application& a) { a.enterForeground(); }, "enterForeground",
         Application::State::Inactive},
        {"background twice", [](Application& a) { a.enterBackground(); },
         [](Application& a) { a.enterBackground(); }, "", Application::State::Background},
        {"active twice", none, [](Application& a) { a.becomeActive(); }, "",
         Application::State::Active},
        {"terminated", none, [](Application& a) { a.terminate(); }, "terminate",
         Application::State::Active},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh launch, with the delegate attached again after the reset.
        app().reset();
        app().setDelegate(&delegate);
        delegate.log.clear();
        ASSERT_TRUE(app().launch());
        EXPECT_EQ(delegate.log, QString("willFinish didFinish becomeActive").split(' '));
        c.reach(app());
        delegate.log.clear();
        c.act(app());
        EXPECT_EQ(delegate.log, QString::fromLatin1(c.hooks).split(' ', Qt::SkipEmptyParts));
        EXPECT_EQ(app().applicationState(), c.state);
    }
    // Nothing moves a terminated application.
    delegate.log.clear();
    app().becomeActive();
    app().enterBackground();
    EXPECT_TRUE(delegate.log.isEmpty());
}

TEST_F(ApplicationTest, RemoteNotificationSeesTheStateItArrivesIn) {
    ASSERT_TRUE(app().launch());
    QVariantMap userInfo{{QStringLiteral("payload"), QStringLiteral("{\"type\":5}")}};
    int completions = 0;
    auto done = [&completions](BackgroundFetchResult result) {
        EXPECT_EQ(result, BackgroundFetchResult::NewData);
        ++completions;
    };

    delegate.log.clear();
    LocalPushService::deliver(userInfo, done);  // arrives while in use
    EXPECT_EQ(delegate.log, QStringList{"notification:active:{\"type\":5}"});

    app().enterBackground();
    delegate.log.clear();
    // Opened from the background, the app comes forward first, the notification sees Inactive, and
    // only then does it become active.
    LocalPushService::open(userInfo, done);  // the member taps it from the lock screen
    EXPECT_EQ(delegate.log, QStringList({"enterForeground", "notification:inactive:{\"type\":5}",
                                         "becomeActive"}));
    // Each delivery counts once, though the delegate called its completion twice each time.
    EXPECT_EQ(completions, 2);
}

TEST_F(ApplicationTest, RegistrationAnswersWithATokenOrAFailure) {
    ASSERT_TRUE(app().launch());
    const NotificationTypes all =
        NotificationType::Alert | NotificationType::Badge | NotificationType::Sound;
    app().registerUserNotificationSettings(all);
    // Two passes, since the settings answer comes first and the delegate's registration request
    // answers in a later step.
    MainQueue::instance().runDue();
    MainQueue::instance().runDue();
    EXPECT_EQ(delegate.settings, all);
    ASSERT_EQ(delegate.token.size(), 32);
    EXPECT_TRUE(app().isRegisteredForRemoteNotifications());
    const QString text = tokenDescription(delegate.token);
    // 32 bytes make 64 hex digits, shown as eight space-separated groups of eight in angle
    // brackets.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<([0-9a-f]{8} ){7}[0-9a-f]{8}>$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();

    // The same installation keeps its token.
    const QByteArray first = delegate.token;
    app().registerForRemoteNotificationTypes(all);
    MainQueue::instance().runDue();
    EXPECT_EQ(delegate.token, first);

    // The installed service refuses registration; its error description reaches the delegate and
    // the registered flag goes false.
    auto refusing = std::make_unique<LocalPushService>();
    refusing->setRefusal(
        PlatformError::make(PlatformError::Kind::NotPermitted, QStringLiteral("no")));
    PushService::install(std::move(refusing));
    app().registerForRemoteNotificationTypes(all);
    MainQueue::instance().runDue();
    EXPECT_EQ(delegate.failure, QStringLiteral("no"));
    EXPECT_FALSE(app().isRegisteredForRemoteNotifications());
}

TEST_F(ApplicationTest, HidingAndShowingTheWindowMovesTheAppToAndFromTheBackground) {
    KeyWindow window;
    // Attaching the window's widget lets its hide and show move the application between states.
    app().attachWindow(window.window().widget());
    ASSERT_TRUE(app().launch({}, [&window] { window.makeKeyAndVisible(); }));
    delegate.log.clear();

    window.window().hide();
    EXPECT_EQ(app().applicationState(), Application::State::Background);
    window.window().show();
    EXPECT_NE(app().applicationState(), Application::State::Background);
    // Only the first three entries are checked; later ones are not constrained here.
    EXPECT_EQ(delegate.log.mid(0, 3),
              QString("resignActive enterBackground enterForeground").split(' '));
}

// Work put off to the first frame waits for the attached window's first
// paint, runs before the delegate hears of it, and the notice comes once.
TEST_F(ApplicationTest, WorkPutOffToTheFirstFrameRunsOnceTheWindowHasPainted) {
    bool ranWithoutWindow = false;
    // With no window attached, the work runs at once.
    app().whenFirstFramePainted([&] { ranWithoutWindow = true; });
    EXPECT_TRUE(ranWithoutWindow);

    KeyWindow window;
    app().attachWindow(window.window().widget());
    app().whenFirstFramePainted([&] { delegate.add("putOff"); });
    ASSERT_TRUE(app().launch({}, [&window] { window.makeKeyAndVisible(); }));
    // launch() has shown the window, but no paint has happened yet.
    EXPECT_FALSE(app().hasPaintedFirstFrame());
    EXPECT_EQ(delegate.log, QString("willFinish didFinish becomeActive").split(' '));

    // Polls while running due work, since the paint arrives through Qt's event loop.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        MainQueue::instance().runDue();
        return app().hasPaintedFirstFrame();
    }));
    EXPECT_EQ(delegate.log,
              QString("willFinish didFinish becomeActive putOff firstFrame").split(' '));

    // Later paints tell nothing; work asked now runs at once.
    delegate.log.clear();
    // repaint() paints at once; the application must not announce a second first frame.
    window.window().widget()->repaint();
    QCoreApplication::processEvents();
    MainQueue::instance().runDue();
    app().whenFirstFramePainted([&] { delegate.add("now"); });
    EXPECT_EQ(delegate.log, QStringList{"now"});
}

// Stops paint events before they reach the widget (the application's filter,
// installed later, still sees them).
class PaintStopper : public QObject {
  public:
    // Returning true for paint events swallows them before the widget sees them.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Paint; }
};

// A window hidden between its first paint and the notice has shown nothing:
// the notice and the work put off wait for a paint of the shown window.
TEST_F(ApplicationTest, AWindowHiddenBeforeTheNoticeWaitsForItsNextPaint) {
    KeyWindow window;
    QWidget* widget = window.window().widget();
    PaintStopper stopper;
    widget->installEventFilter(&stopper);
    app().attachWindow(widget);
    app().whenFirstFramePainted([&] { delegate.add("putOff"); });
    ASSERT_TRUE(app().launch({}, [&window] { window.makeKeyAndVisible(); }));
    delegate.log.clear();

    // The application sees this paint, but the window is hidden before queued work runs, so no
    // frame counts as shown.
    QPaintEvent paint(QRect(0, 0, 1, 1));
    QCoreApplication::sendEvent(widget, &paint);
    window.window().hide();
    MainQueue::instance().runDue();
    EXPECT_FALSE(app().hasPaintedFirstFrame());

    // Removed so the shown window really paints.
    widget->removeEventFilter(&stopper);
    window.window().show();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        MainQueue::instance().runDue();
        return app().hasPaintedFirstFrame();
    }));
    EXPECT_EQ(delegate.log.mid(delegate.log.size() - 2), QString("putOff firstFrame").split(' '));
    // The notice comes exactly once across both paints.
    EXPECT_EQ(delegate.log.count(QStringLiteral("firstFrame")), 1);
}

}  // namespace

// Addresses a handler takes are recorded and announced; anything else is
// refused and neither recorded nor announced.
TEST_F(ApplicationTest, OpenedAddressesAreRecordedAndAnnounced) {
    QList<QUrl> announced;
    // Collects every URL announced through urlOpened.
    auto connection = QObject::connect(&app(), &Application::urlOpened,
                                       [&](const QUrl& url) { announced.append(url); });
    const QUrl settings(QString::fromLatin1(Application::kOpenSettingsUrl));
    struct Case {
        const char* name;
        QUrl url;
        bool opens;
    } cases[] = {
        {"settings", settings, true},
        {"empty", QUrl(), false},
        {"script", QUrl(QStringLiteral("javascript:alert(1)")), false},
        {"local file", QUrl(QStringLiteral("file:///etc/passwd")), false},
    };
    // canOpenUrl and openUrl agree for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app().canOpenUrl(c.url), c.opens);
        EXPECT_EQ(app().openUrl(c.url), c.opens);
    }
    // Only the settings URL is recorded and announced.
    EXPECT_EQ(app().openedUrls(), QList<QUrl>{settings});
    EXPECT_EQ(announced, QList<QUrl>{settings});
    // Disconnected here because the lambda refers to a local list.
    QObject::disconnect(connection);
    app().reset();
    // reset also clears the opened URLs.
    EXPECT_TRUE(app().openedUrls().isEmpty());
}
