/*
 * Sets up and tears down the app running on a driven window with its tab frame. SetUp clears the
 * shared state the app reads: credentials, store, session, storyboard registry, notices, app flags
 * and the saved tab order. It also puts in a card maker that records every notice card the frame
 * shows. A test calls registerFeatureScreens before startApp, then signIn to reach the tab frame;
 * startApp, signIn and settle move the driver's clock, which stands still otherwise. TearDown
 * removes the hooks and the shared state again before the base class tears down.
 */
#include "AppFrameFixture.h"

using platform::StoryboardRegistry;

void AppFrameTest::SetUp() {
    ServiceTest::SetUp();
    // Each test gets a fresh in-memory credential store, so no credentials carry over between
    // tests; TearDown calls resetShared on it.
    platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
    SLStoreUtil::initialize();
    UsersManager::share().resetState();
    StoryboardRegistry::shared().reset();
    NotifyManager::share().reset();
    AppManager::share().setIsShowBottomView(false);
    AppManager::share().setIsLogined(false);
    // Removing the stored tab order means no order saved by an earlier test is read when the frame
    // builds its tabs.
    platform::UserDefaults::standard().removeObjectForKey(QLatin1String(AppDelegate::kTabBarOrder));
    AppDelegate::install();
    MainFrameScenes::registerScenes();
    // The maker forwards to recordCard, so the frame still shows its own real card while the test
    // keeps a record of it in `cards`.
    MainTabBarController::setCardMaker(
        [this](MainTabBarController& frame, const ModeNotifiesItem& n) {
            return recordCard(frame, n);
        });
}

std::shared_ptr<BottomNoticeCard> AppFrameTest::recordCard(MainTabBarController& frame,
                                                           const ModeNotifiesItem& notice) {
    auto card = MainTabBarController::showNoticeCard(frame, notice);
    auto shown = std::make_shared<ShownCard>();
    shown->notice = notice;
    // The cast gives null if the frame's card is not a NoticeCard; the EXPECT reports that, but
    // the card is still recorded and returned so the frame goes on working.
    shown->card = std::dynamic_pointer_cast<NoticeCard>(card);
    EXPECT_NE(shown->card, nullptr);
    cards.append(shown);
    return card;
}

void AppFrameTest::TearDown() {
    // The maker is cleared first because its lambda captures `this`, and it must not outlive the
    // fixture.
    MainTabBarController::setCardMaker({});
    StoryboardRegistry::shared().reset();
    AppManager::share().setDelegateHooks({});
    NotifyManager::share().reset();
    platform::Application::shared().reset();
    driver.setRoot(nullptr);
    app.reset();
    SLStoreUtil::close();
    platform::CredentialStore::resetShared();
    ServiceTest::TearDown();
}

AppDelegate::Services AppFrameTest::recorders() {
    // Each service hook only appends its label to `calls`, so tests can check which services ran
    // and in what order; for example, starting then stopping push leaves "push start", "push
    // stop".
    auto record = [this](const char* name) { return [this, name] { calls << name; }; };
    return {
        .openStore = record("store"),
        .addImageFolder = record("images"),
        .startNotices = record("notices"),
        .startLocation = record("location"),
        .startUsageStats = record("stats"),
        .startPushSdk = record("push start"),
        .stopPushSdk = record("push stop"),
    };
}

// Each FeatureScreen is named "storyboard/scene" for scenes and by its bare name for nibs and
// classes, and tabRoot reads that name back. Passing false leaves the tab scenes unregistered, so
// only the two nibs and the one class are registered.
void AppFrameTest::registerFeatureScreens(bool withTabScreens) {
    StoryboardRegistry& registry = StoryboardRegistry::shared();
    auto maker = [](QString name) {
        return [name] { return std::make_shared<FeatureScreen>(name); };
    };
    if (withTabScreens) {
        for (const char* scene : {"Fate", "Search", "Messages", "UserCenter"}) {
            registry.registerScene(QStringLiteral("YFMain"), QLatin1String(scene),
                                   maker(QStringLiteral("YFMain/") + QLatin1String(scene)));
        }
        // Nearby gets a RadarScreen instead, so tests can count its privacy alerts; its made-as
        // name is still "YFMain/Nearby".
        registry.registerScene(QStringLiteral("YFMain"), QStringLiteral("Nearby"),
                               [] { return std::make_shared<RadarScreen>(); });
        registry.registerScene(QStringLiteral("PhotoStack1"), QStringLiteral("PhotoStack"),
                               maker(QStringLiteral("PhotoStack1/PhotoStack")));
        registry.registerScene(QStringLiteral("NearByIIII"), QStringLiteral("NearByIIII"),
                               maker(QStringLiteral("NearByIIII/NearByIIII")));
    }
    registry.registerScreenNib(QStringLiteral("UserDetails2"),
                               maker(QStringLiteral("UserDetails2")));
    registry.registerScreenNib(QStringLiteral("MessageUser"), maker(QStringLiteral("MessageUser")));
    registry.registerScreenClass(QStringLiteral("MessagerViewController"),
                                 maker(QStringLiteral("MessagerViewController")));
}

void AppFrameTest::startApp() {
    app = std::make_unique<AppDelegate>(recorders());
    first = std::make_shared<platform::ViewController>();
    // An ASSERT in a void helper returns only from startApp; the calling test goes on unless it
    // checks for a fatal failure.
    ASSERT_TRUE(driver.start(app.get(), first));
}

// Each poll first advances the clock by 0.05 s and then tests `done`; the result is whatever
// waitUntil reports.
bool AppFrameTest::settle(const std::function<bool()>& done) {
    return testing_support::waitUntil([&] {
        driver.advance(0.05);
        return done();
    });
}

MainTabBarController* AppFrameTest::signIn(const QByteArray& radarAnswer) {
    // The answer is registered before sign-in starts, so the first radar request already gets it.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/radar_confirm"),
                     standin::Reply::json(radarAnswer));
    platform::ViewController* root = driver.keyWindow().rootViewController();
    // Earlier radar requests are counted so the wait below needs a new one, not one left from an
    // earlier sign-in.
    const int before = requestsTo(QStringLiteral("/api/users/radar_confirm"));
    if (AppManager::share().transferMainFrame(root->view().get())) {
        return nullptr;
    }
    // The answer has come when the featured cards are in tab 0. The clock
    // stands still meanwhile, so the frame's timers count from here however
    // long the answer takes.
    auto* frame = app->mainTabBarController();
    testing_support::waitUntil([&] {
        return requestsTo(QStringLiteral("/api/users/radar_confirm")) > before && frame &&
               dynamic_cast<PhotoStackNavController*>(frame->viewControllers().front().get());
    });
    driver.advance(0.5);
    return frame;
}

// Gives an empty string when tab i is not a navigation controller, has no screens, or its first
// screen is not a FeatureScreen.
QString AppFrameTest::tabRoot(MainTabBarController& frame, size_t i) const {
    auto* nav = dynamic_cast<platform::NavigationController*>(frame.viewControllers().at(i).get());
    auto* screen = nav && !nav->viewControllers().empty()
                       ? dynamic_cast<FeatureScreen*>(nav->viewControllers().front().get())
                       : nullptr;
    return screen ? screen->madeAs : QString();
}

// Counts requests by exact path only; the method is not checked.
int AppFrameTest::requestsTo(const QString& path) {
    int count = 0;
    for (const auto& request : service().requests()) {
        count += request.path == path ? 1 : 0;
    }
    return count;
}

// The uid and url both end in notifyNo; for example "7" gives uid "10007" and a url ending
// "/love/7". An empty desc gets the default text, and expire_at is left for the test to set.
std::shared_ptr<ModeNotifiesItem> AppFrameTest::notice(int type, const QString& notifyNo,
                                                       const QString& desc) {
    auto item = std::make_shared<ModeNotifiesItem>();
    item->type = type;
    item->notify_no = notifyNo;
    item->uid = QStringLiteral("1000") + notifyNo;
    item->nickname = QStringLiteral("小雨");
    item->desc = desc.isEmpty() ? QStringLiteral("小雨看过你") : desc;
    item->url = QStringLiteral("http://127.0.0.1/love/") + notifyNo;
    return item;
}
