/*
 * Tests the signed-in tab frame, MainTabBarController, through the shared app fixture. The areas
 * covered are the tab layout and how the radar confirmation answer picks tab 3, tab taps and the
 * location prompt, the timed chain that shows bottom cards, the top notice banner and its links,
 * and how an account switch stops the old frame. Each test signs in through the fixture and moves
 * time with driver.advance. The notice queues are shared by NotifyManager, and tests read and
 * change them through top() and bottom(). The fixture's cards list is checked for the cards a
 * frame has shown, and UsersManager, UserDefaults and the queues carry state from one loop case to
 * the next.
 */
#include <QDateTime>

#include "AnswerGate.h"
#include "App/PopBottomView.h"
#include "AppFrameFixture.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/WebView.h"
#include "Session/LocationManager.h"
#include "UIExtensions/HintView/TBHintView.h"

namespace {

// Expiry stamps come from the main queue's date, not the wall clock, so they are measured on the
// same clock that driver.advance moves.
qint64 nowSeconds() {
    return platform::MainQueue::instance().currentDateTime().toSecsSinceEpoch();
}

}  // namespace

class TabFrameTest : public AppFrameTest {
  protected:
    // The base set-up runs first. Feature screens are registered before the app starts; the
    // empty-tabs test below shows that without them every tab root comes out empty.
    void SetUp() override {
        AppFrameTest::SetUp();
        registerFeatureScreens();
        startApp();
    }
    // Both accessors return references into the shared manager, so a notice appended in a test
    // lands in the same queue the frame reads.
    NotifyManager::Notices& top() { return NotifyManager::share().getArrayTopMessages(); }
    NotifyManager::Notices& bottom() { return NotifyManager::share().getArrayBottomMessages(); }
    // Builds notice(2, notifyNo) and sets expire_at in epoch seconds. For example, nowSeconds() +
    // 3600 stays valid for an hour of advanced time, and nowSeconds() - 1 is already past when the
    // first tick runs.
    std::shared_ptr<ModeNotifiesItem> card(const QString& notifyNo, qint64 expireAt) {
        auto item = notice(2, notifyNo);
        item->expire_at = expireAt;
        return item;
    }
};

// Only tab 3 depends on the answer. A record with confirm true gives the Nearby scene, and both
// confirm false and a body that does not parse give the NearByIIII scene.
TEST_F(TabFrameTest, SetUpPutsTheFeaturedCardsFirstAndPicksTabThreeByTheRadarAnswer) {
    struct Case {
        const char* name;
        QByteArray answer;
        const char* tab3;
    };
    const Case cases[] = {
        {"confirmed", "{\"error\":0,\"confirm\":true}", "YFMain/Nearby"},
        {"refused", "{\"error\":0,\"confirm\":false}", "NearByIIII/NearByIIII"},
        {"not a record", "not json", "NearByIIII/NearByIIII"},
    };
    // A saved order never wins over the set-up's own.
    platform::UserDefaults::standard().setStringArray(
        QLatin1String(AppDelegate::kTabBarOrder),
        {"FeatureScreen", "FeatureScreen", "FeatureScreen", "RadarScreen", "FeatureScreen"});
    // Each case signs in again, and the stored tab order written above stays in the defaults for
    // every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainTabBarController* frame = signIn(c.answer);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->viewControllers().size(), 5u);
        EXPECT_EQ(tabRoot(*frame, 0), QStringLiteral("PhotoStack1/PhotoStack"));
        EXPECT_EQ(tabRoot(*frame, 1), QStringLiteral("YFMain/Search"));
        EXPECT_EQ(tabRoot(*frame, 2), QStringLiteral("YFMain/Messages"));
        EXPECT_EQ(tabRoot(*frame, 3), QLatin1String(c.tab3));
        EXPECT_EQ(tabRoot(*frame, 4), QStringLiteral("YFMain/UserCenter"));
        // The delegate's list keeps the storyboard's radar in tab 3.
        EXPECT_NE(dynamic_cast<NearbyNavController*>(app->getCurrentNavigationController(3)),
                  nullptr);
        // There are only five tabs, so index 5 gives null instead of failing.
        EXPECT_EQ(app->getCurrentNavigationController(5), nullptr);
        // The first shown tab's item must have its selected image set up.
        EXPECT_FALSE(app->shownNavigationController(0)->tabBarItem().selectedImage().isNull());
    }
}

// The radar confirmation is the session's record: a read of it from a
// screen is still out when the tab frame is built, and the frame's own read
// fails. The older read then comes with the radar confirmed: the frame picks
// tab 3 by what the session holds, the radar.
TEST_F(TabFrameTest, TabThreeFollowsTheConfirmationTheSessionHoldsWhereTheFramesReadFails) {
    // The held reply and the dropped reply are two answers to the same GET path, handed out in
    // request order.
    const QString path = QStringLiteral("/api/users/radar_confirm");
    testing_support::AnswerGate gate;
    service().answerWith(QStringLiteral("GET"), path,
                         gate.holdingFirst(standin::Reply::json("{\"error\":0,\"confirm\":true}"),
                                           standin::Reply::dropped()));
    // This starts the older read, which the gate holds back.
    UsersManager::share().refreshPrivacyAndConfirm();
    // Waits until the held read has reached the service before the frame is built.
    ASSERT_TRUE(settle([&] { return requestsTo(path) == 1; }));
    platform::ViewController* root = driver.keyWindow().rootViewController();
    // Building the frame issues the second read, and that one is dropped.
    ASSERT_FALSE(AppManager::share().transferMainFrame(root->view().get()));
    // Only the older read is still out: the frame's own failed.
    ASSERT_TRUE(settle([&] {
        return requestsTo(path) == 2 && ApiSessionClient::sharedClient().requestsInFlight() == 1;
    }));
    driver.advance(0.5);

    // Opening the gate releases the held answer with confirm true into the session.
    gate.open();
    auto* frame = app->mainTabBarController();
    ASSERT_NE(frame, nullptr);
    // Tab 0 holding the photo stack controller shows that the frame has been filled.
    ASSERT_TRUE(settle([&] {
        return !frame->viewControllers().empty() &&
               dynamic_cast<PhotoStackNavController*>(frame->viewControllers().front().get());
    }));
    driver.advance(0.5);
    // The frame's own read failed, so Nearby here can only come from what the session holds.
    EXPECT_EQ(tabRoot(*frame, 3), QStringLiteral("YFMain/Nearby"));
    EXPECT_TRUE(UsersManager::share().confirm());
}

TEST_F(TabFrameTest, TabsWithoutTheirFeatureScreenStayEmptyAndTheFrameStillShows) {
    // Resetting the registry and registering the feature screens with false leaves the main frame
    // scenes without any feature screen behind them.
    platform::StoryboardRegistry::shared().reset();
    MainFrameScenes::registerScenes();
    registerFeatureScreens(false);
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    // Even with empty tabs, the frame becomes the window's root.
    EXPECT_EQ(driver.keyWindow().rootViewController(), frame);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabRoot(*frame, i), QString());
    }
}

TEST_F(TabFrameTest, TappingTheSelectedTabIsRefusedAndTabThreeAsksToShareTheLocation) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    auto* search = app->getCurrentNavigationController(1);
    // Tab 1 is selected first so that the second tap below lands on the tab that is already
    // selected.
    frame->tapTab(1);
    search->pushViewController(std::make_shared<FeatureScreen>(QStringLiteral("pushed")), false);
    driver.advance(1);
    // Two controllers left on the stack show that the tap did not pop back to the root.
    frame->tapTab(1);  // refused: the stack stays
    driver.advance(1);
    EXPECT_EQ(search->viewControllers().size(), 2u);

    auto* radar =
        dynamic_cast<RadarScreen*>(app->getCurrentNavigationController(3)->topViewController());
    ASSERT_NE(radar, nullptr);
    using platform::LocationAuthorization;
    struct Case {
        const char* name;
        LocationAuthorization status;
        bool confirm;
        int alerts;
    };
    const Case cases[] = {
        {"always", LocationAuthorization::AuthorizedAlways, true, 1},
        {"not asked yet", LocationAuthorization::NotDetermined, true, 1},
        {"denied", LocationAuthorization::Denied, true, 0},
        {"when in use", LocationAuthorization::AuthorizedWhenInUse, true, 0},
        {"radar not confirmed", LocationAuthorization::AuthorizedAlways, false, 0},
    };
    // The manager's provider is cleared, and each case installs a factory for a fake provider with
    // its own status.
    LocationManager::share().manager = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory captures c by reference. This holds because it is only called while this
        // iteration's case is alive, and the factory is reset after the loop.
        platform::LocationProvider::setFactory([&c] {
            auto fake = std::make_shared<platform::FakeLocationProvider>();
            fake->setStatus(c.status);
            return fake;
        });
        // Each case sets the session's confirmation.
        UsersManager::share().setConfirm(c.confirm);
        // The radar's alert count is zeroed here so that each case counts only its own alerts.
        radar->alerts = 0;
        // Tapping tab 0 first makes tab 3 a fresh selection every time, since a tap on the
        // selected tab is refused. An alert is expected only when the radar is confirmed and the
        // status is AuthorizedAlways or NotDetermined.
        frame->tapTab(0);
        frame->tapTab(3);
        EXPECT_EQ(frame->selectedIndex(), 3);
        EXPECT_EQ(radar->alerts, c.alerts);
    }
    platform::LocationProvider::resetFactory();
}

TEST_F(TabFrameTest, TheTickIsMadeOnceAndFirstRunsThirtySecondsAfterTheFirstAppearance) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    AppManager::share().setIsShowBottomView(true);
    // Five cards are queued, each valid for an hour. Each tick takes one card from the front.
    for (int i = 0; i < 5; ++i) {
        bottom().append(card(QString::number(i), nowSeconds() + 3600));
    }
    // The comment at 29.5 s after 10 + 19 seconds puts the first appearance half a second before
    // these advances.
    driver.advance(10);
    // A second chain started here would first fire about 40.5 s after the first appearance. It
    // would then give a second card by the check at 45.5 s, so the one-card check after the first
    // 15 s catches it.
    frame->viewDidAppear(false);  // a later appearance starts no second chain
    EXPECT_TRUE(cards.isEmpty());
    driver.advance(19);  // 29.5 s after the first appearance
    EXPECT_TRUE(cards.isEmpty());
    driver.advance(1);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->popBottomView().hintView().superview(), frame->view().get());
    EXPECT_FALSE(cards[0]->isDismissed());
    frame->closeBottomAD();
    EXPECT_TRUE(cards[0]->isDismissed());
    // At 45.5 s the closed card has not yet been replaced.
    driver.advance(15);
    EXPECT_EQ(cards.size(), 1);
    // The next tick, at 60.5 s, shows the second queued card, "1".
    driver.advance(15);
    EXPECT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[1]->notice.notify_no, QStringLiteral("1"));
}

TEST_F(TabFrameTest, ExpiredCardsAreDroppedAndNoneShowsWhereTheScreenForbidsIt) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    // "old" is already expired, "late" expires 40 s from now, and "fresh" expires in an hour.
    bottom() << card(QStringLiteral("old"), nowSeconds() - 1)
             << card(QStringLiteral("late"), nowSeconds() + 40)
             << card(QStringLiteral("fresh"), nowSeconds() + 3600);
    // Two left means the first tick dropped "old" even though no card could be shown.
    driver.advance(30);  // forbidden: the queue only shrinks by expiry
    EXPECT_TRUE(cards.isEmpty());
    ASSERT_EQ(bottom().size(), 2);
    AppManager::share().setIsShowBottomView(true);
    // At 60 s "late" is 20 s past its expiry, so the tick skips it and shows "fresh", which leaves
    // the queue empty.
    driver.advance(30);  // "late" expired first: the card shows "fresh"
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->notice.notify_no, QStringLiteral("fresh"));
    EXPECT_TRUE(bottom().isEmpty());
    // The pop-finished callback clears the frame's reference to the card.
    frame->onPopFinished(2);
    EXPECT_EQ(frame->bottomCard(), nullptr);
}

// However a card goes, the frame can show the next one at the next tick, and
// the card records that its hint was seen once its exit has ended. Only the
// frame holds its cards here, as in the app.
TEST_F(TabFrameTest, ACardClosedAnyWayLetsTheNextShowAndIsRecordedAsSeen) {
    // The real card maker is used so that a TBHintView is actually added to the frame's view.
    MainTabBarController::setCardMaker(&MainTabBarController::showNoticeCard);
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    AppManager::share().setIsShowBottomView(true);
    // Finds the hint among the frame view's direct subviews only, or gives null when there is
    // none.
    const auto hintOn = [](MainTabBarController& f) -> TBHintView* {
        for (const auto& view : f.view()->subviews()) {
            if (auto* hint = dynamic_cast<TBHintView*>(view.get())) {
                return hint;
            }
        }
        return nullptr;
    };
    struct Path {
        const char* name;
        std::function<bool(MainTabBarController&)> close;
    };
    const Path paths[] = {
        {"first answer",
         [&](MainTabBarController&) { return driver.tap(QStringLiteral("card.answer1")); }},
        {"second answer",
         [&](MainTabBarController&) { return driver.tap(QStringLiteral("card.answer2")); }},
        {"a screen closes it",
         [](MainTabBarController& f) {
             f.closeBottomAD();
             return true;
         }},
        {"its close button",
         [&hintOn](MainTabBarController& f) {
             TBHintView* hint = hintOn(f);
             if (hint == nullptr) {
                 return false;
             }
             hint->buttonDismiss().sendActions(platform::ControlEventTouchUpInside);
             return true;
         }},
    };
    auto& defaults = platform::UserDefaults::standard();
    const QString seen = PopBottomView::hintSeenKey(1);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // The seen flag is cleared for each path, so the check at the end shows that this path
        // wrote it.
        defaults.removeObjectForKey(seen);
        bottom() << card(QLatin1String(path.name), nowSeconds() + 3600);
        // Thirty seconds reaches the next tick in each iteration, because the previous card was
        // gone before this one was queued.
        driver.advance(30);  // the next tick
        ASSERT_NE(frame->bottomCard(), nullptr);
        driver.advance(1);  // the card has come in
        ASSERT_TRUE(path.close(*frame));
        // The wait covers the hint view's move animation plus a margin, so the exit has ended
        // before the flag and the subviews are checked.
        driver.advance(TBHintView::kMoveDuration + 0.2);
        EXPECT_EQ(frame->bottomCard(), nullptr);
        EXPECT_EQ(hintOn(*frame), nullptr);
        EXPECT_TRUE(defaults.boolForKey(seen));
    }
    // One more card still shows after every kind of close, which shows that no close left the
    // frame blocked.
    bottom() << card(QStringLiteral("last"), nowSeconds() + 3600);
    driver.advance(30);
    EXPECT_NE(frame->bottomCard(), nullptr);
}

TEST_F(TabFrameTest, BannerLinksNameTheirNoticesAndTheTextIsEscaped) {
    top() << notice(3, QStringLiteral("n1"),
                    QStringLiteral("<font color=\"#DF214F\">小雨</font>看过你"))
          << notice(4, QStringLiteral("n2"), QStringLiteral("<script>x()</script><b>b</b>"))
          << notice(5, QStringLiteral("n 3"));
    const QString page = MainTabBarController::bannerHtml(QStringLiteral("<ul>%@</ul>"), top());
    EXPECT_EQ(
        page,
        QStringLiteral(
            "<ul><li><a href=\"yf://n1\"><font color=\"#DF214F\">小雨</font>看过你</a></li>"
            "<li><a href=\"yf://n2\">&lt;script&gt;x()&lt;/script&gt;&lt;b&gt;b&lt;/b&gt;</a></li>"
            "<li><a href=\"yf://n%203\">小雨看过你</a></li></ul>"));
    // Extra attributes are enough to escape the opening font tag, quotes included, while the
    // closing tag stays as it is.
    EXPECT_EQ(MainTabBarController::escapeNoticeText(
                  QStringLiteral("<font color=\"red\" onclick=\"x\">a</font>")),
              QStringLiteral("&lt;font color=&quot;red&quot; onclick=&quot;x&quot;&gt;a</font>"));
}

TEST_F(TabFrameTest, ABannerLinkOpensItsOwnNoticeEvenAfterTheListChanged) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    app->setShowTopView(true);
    top() << notice(3, QStringLiteral("n1")) << notice(4, QStringLiteral("n2"))
          << notice(7, QStringLiteral("n3"));
    app->setTopWebViewVisible();
    platform::WebView* banner = frame->topWebView();
    ASSERT_TRUE(frame->isBannerShown());
    EXPECT_EQ(banner->links(), (QStringList{"yf://n1", "yf://n2", "yf://n3"}));
    // The banner is placed at y 64 across the full screen width, with a height of 36.
    EXPECT_EQ(banner->frame(), QRectF(0, 64, platform::DeviceInfo::screenSize().width(), 36));

    // After this removal "n2" is at index 0, so a lookup by position would open the wrong notice.
    top().removeFirst();  // the list changes after the banner was built
    // The link is matched by notice number. It opens that notice's profile in tab 0 and takes the
    // notice out of the list.
    banner->activateLink(QStringLiteral("yf://n2"));
    driver.advance(1);
    ASSERT_EQ(top().size(), 1);
    EXPECT_EQ(top()[0]->notify_no, QStringLiteral("n3"));
    auto* tab0 = app->shownNavigationController(0);
    auto* profile = dynamic_cast<FeatureScreen*>(tab0->topViewController());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->madeAs, QStringLiteral("UserDetails2"));
    EXPECT_EQ(UsersManager::share().getSearchItem()->uid, QStringLiteral("1000n2"));
    // The banner is rebuilt from what is left of the list.
    EXPECT_EQ(banner->links(), (QStringList{"yf://n3"}));

    // A number with no matching notice opens nothing and leaves the list as it was.
    banner->activateLink(QStringLiteral("yf://gone"));  // nothing there: nothing opens
    EXPECT_EQ(top().size(), 1);
}

TEST_F(TabFrameTest, ANewChatNoticeSelectsTheConversationsTabFirst) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    auto chat = notice(5, QStringLiteral("c1"));
    top() << chat;
    // The chat notice is routed to tab 2, which is selected first, and then the messenger screen
    // is pushed there.
    frame->topViewRoute(chat);
    driver.advance(1);
    EXPECT_EQ(frame->selectedIndex(), 2);
    auto* pushed =
        dynamic_cast<FeatureScreen*>(app->getCurrentNavigationController(2)->topViewController());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->madeAs, QStringLiteral("MessagerViewController"));
    EXPECT_TRUE(top().isEmpty());
}

TEST_F(TabFrameTest, WithTheMapVariantAProfileGoesOntoTheTabReallyShown) {
    // An answer with confirm false puts the map variant into tab 3.
    MainTabBarController* frame = signIn("{\"error\":0,\"confirm\":false}");
    ASSERT_NE(frame, nullptr);
    frame->setSelectedIndex(3);
    auto seen = notice(3, QStringLiteral("s1"));
    frame->topViewRoute(seen);
    driver.advance(1);
    // The profile is pushed onto the controller that is actually selected, while the delegate's
    // tab-3 controller keeps only its root.
    auto* map = dynamic_cast<NearByIIIINavController*>(frame->selectedViewController());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->viewControllers().size(), 2u);
    EXPECT_EQ(app->getCurrentNavigationController(3)->viewControllers().size(), 1u);
}

TEST_F(TabFrameTest, CloseLinkAndCloseButtonEmptyTheWholeTopList) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    // Both ways of closing run in turn. Each one refills the list first, because a close empties
    // all of it, not only one notice.
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "button" : "link");
        top() << notice(3, QStringLiteral("a")) << notice(4, QStringLiteral("b"));
        frame->topWebViewVisible(true);
        ASSERT_TRUE(frame->isBannerShown());
        if (byButton) {
            ASSERT_TRUE(driver.tap(QStringLiteral("notice-banner-close")));
        } else {
            frame->topWebView()->activateLink(QLatin1String(MainTabBarController::kCloseLink));
        }
        EXPECT_TRUE(top().isEmpty());
        EXPECT_FALSE(frame->isBannerShown());
    }
    // With an empty list, asking to show the banner leaves it hidden.
    frame->topWebViewVisible(true);  // an empty list hides the banner
    EXPECT_FALSE(frame->isBannerShown());
}

TEST_F(TabFrameTest, TheBannerLoadsNothingButItsOwnPage) {
    MainTabBarController* frame = signIn();
    ASSERT_NE(frame, nullptr);
    top() << notice(3, QStringLiteral("a"));
    frame->topWebViewVisible(true);
    platform::WebView* banner = frame->topWebView();
    const QString page = banner->html();
    // Neither a load request nor a link to another address replaces the page. The address stays
    // about:blank, and a link without the yf scheme removes no notice.
    banner->loadRequest(QUrl(service().baseUrl() + QStringLiteral("/api/anything")));
    banner->activateLink(service().baseUrl() + QStringLiteral("/elsewhere"));
    driver.advance(1);
    EXPECT_EQ(banner->address(), QStringLiteral("about:blank"));
    EXPECT_EQ(banner->html(), page);
    EXPECT_EQ(top().size(), 1);
}

TEST_F(TabFrameTest, AnAccountSwitchStopsTheOldFrame) {
    MainTabBarController* old = signIn();
    ASSERT_NE(old, nullptr);
    // A weak pointer is kept because the old frame may already be freed after the switch. The
    // checks on it below run only if it is still alive.
    std::weak_ptr<platform::ViewController> oldKept = old->self();
    top() << notice(3, QStringLiteral("a"));
    old->topWebViewVisible(true);
    AppManager::share().setIsShowBottomView(true);
    bottom() << card(QStringLiteral("q1"), nowSeconds() + 3600);
    driver.advance(30);
    ASSERT_EQ(cards.size(), 1);

    // Signing in again builds a new frame. The old one's card is dismissed and its banner is
    // hidden.
    MainTabBarController* next = signIn();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, old);
    EXPECT_TRUE(cards[0]->isDismissed());
    if (auto kept = oldKept.lock()) {
        auto* stopped = static_cast<MainTabBarController*>(kept.get());
        EXPECT_TRUE(stopped->isStopped());
        EXPECT_FALSE(stopped->isBannerShown());
    }
    QList<MainTabBarController*> shownOn;
    // The recording maker notes which frame makes each card and then hands off to recordCard.
    MainTabBarController::setCardMaker([&](MainTabBarController& frame, const ModeNotifiesItem& n) {
        shownOn << &frame;
        return recordCard(frame, n);
    });
    bottom() << card(QStringLiteral("q2"), nowSeconds() + 3600)
             << card(QStringLiteral("q3"), nowSeconds() + 3600);
    // Sixty seconds covers two ticks. Only the new frame may show cards, and the shared instance
    // must point to it.
    driver.advance(60);
    EXPECT_EQ(shownOn, (QList<MainTabBarController*>{next}));
    EXPECT_EQ(MainTabBarController::share(), next);
}
