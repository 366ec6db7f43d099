// The radar of tab 3: the grid, placing, tapping, greeting, clearing and the
// location state's say.
#include "Core/AppConfig.h"
#include "NearbyFixture.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Nearby/Nearby.h"
#include "ViewControllers/Nearby/RadarSweepView.h"

using namespace nearby_test;

namespace {

// Adds helpers that open the radar over a given number of members, read the placed uids in order,
// and leave and re-enter the screen.
class RadarTest : public NearbyTest {
  protected:
    // Opens the radar over an answer of `members` and waits for it.
    std::shared_ptr<Nearby> open(int members, const QSize& size = QSize(320, 568),
                                 QList<quint32> randoms = {0, 5, 11, 17, 23, 2, 29, 7, 13, 3}) {
        // Registered before the screen exists, because the screen's first fetch happens when it
        // appears.
        service().answer(QStringLiteral("GET"), kRadar, standin::Reply::json(radarAnswer(members)));
        auto screen = std::make_shared<Nearby>();
        // Set before show so each placement draws its grid slot from the fixed list.
        screen->setRandomSource(sequence(std::move(randoms)));
        show(screen, size);
        // An EXPECT rather than an ASSERT, so a timeout still hands the screen back to the caller.
        EXPECT_TRUE(settleNow([&] { return requestsTo(kRadar) == 1 && !screen->isFetching(); }));
        return screen;
    }
    static QStringList placedUids(const NearbyRadarScreen& screen) {
        QStringList uids;
        for (const auto& member : screen.listGridTemp()) {
            uids.append(member->item.uid);
        }
        return uids;
    }
    // Leaves the radar for another screen of the stack and comes back.
    void leaveAndComeBack(Nearby& screen) {
        auto* nav = screen.navigationController();
        // Pushing and popping without animation, with a 0.1 s advance after each step, lets the
        // radar run its leave and return handling.
        nav->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.1);
        nav->popViewController(false);
        driver->advance(0.1);
    }
};

// The grid is 5 columns by 7 rows. x runs 0 to 240 in steps of 60, and y runs 20 to 380 in steps
// of 60. Index = column * 7 + row, so index 7 is column 1, row 0 = (60, 20), and index 34 is (240,
// 380).
TEST_F(RadarTest, TheGridHas35PointsInXMajorOrder) {
    const QList<ModePoint> grid = NearbyRadarScreen::gridPoints();
    ASSERT_EQ(grid.size(), 35);
    EXPECT_EQ(grid[0], (ModePoint{0, 20}));
    EXPECT_EQ(grid[1], (ModePoint{0, 80}));
    EXPECT_EQ(grid[6], (ModePoint{0, 380}));
    EXPECT_EQ(grid[7], (ModePoint{60, 20}));
    EXPECT_EQ(grid[34], (ModePoint{240, 380}));
}

// Nothing is placed at time 0. Members are then placed one per second, taken from the end of
// listRaderData.
TEST_F(RadarTest, TwelveMembersFetchedPlaceTenOnePerSecondFromTheListsEnd) {
    auto screen = open(12);
    ASSERT_EQ(screen->listRaderData().size(), 12);
    EXPECT_TRUE(screen->listGridTemp().empty());

    driver->advance(1.0);
    EXPECT_EQ(placedUids(*screen), QStringList{"m12"});
    driver->advance(4.0);
    EXPECT_EQ(screen->listGridTemp().size(), 5U);
    EXPECT_EQ(screen->newsLab()->alpha(), 0.0);
    driver->advance(1.0);
    EXPECT_EQ(screen->newsLab()->alpha(), 1.0);  // five were shown at this tick
    driver->advance(4.0);
    EXPECT_EQ(placedUids(*screen),
              (QStringList{"m12", "m11", "m10", "m9", "m8", "m7", "m6", "m5", "m4", "m3"}));
    // Five more seconds change nothing: placement stops at ten, m1 and m2 stay in the list in
    // order, and 35 - 10 = 25 grid points remain free.
    driver->advance(5.0);
    EXPECT_EQ(screen->listGridTemp().size(), 10U);
    ASSERT_EQ(screen->listRaderData().size(), 2);
    EXPECT_EQ(screen->listRaderData()[0].uid, "m1");
    EXPECT_EQ(screen->avatarViews().size(), 10U);
    EXPECT_EQ(screen->listGridPoint().size(), 25);
    driver->savePng(testing_support::outputPath(QStringLiteral("nearby-radar-members.png")));
}

// The centre is (160, 240) on a 480-tall screen and (160, 284) on a 568-tall one. So (180, 320) is
// shown on 480 but hidden on 568, because the own-avatar zone moves down with the centre. Points
// near the top-right corner, such as (240, 20) and (180, 20), are hidden on either height.
TEST_F(RadarTest, PointsInTheOwnAvatarZoneOrTheButtonCornerAreHidden) {
    struct Case {
        ModePoint point;
        double height;
        bool hidden;
    };
    // The view of a 320-wide screen centred at (160, height / 2).
    const Case cases[] = {
        {{120, 200}, 480, true},  {{180, 260}, 480, true}, {{120, 140}, 480, false},
        {{180, 320}, 480, false}, {{180, 320}, 568, true}, {{120, 200}, 568, true},
        {{60, 260}, 568, false},  {{240, 20}, 480, true},  {{180, 20}, 568, true},
        {{240, 80}, 480, false},  {{120, 20}, 480, false}, {{240, 80}, 568, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2) on %3")
                         .arg(c.point.x)
                         .arg(c.point.y)
                         .arg(c.height)
                         .toStdString());
        EXPECT_EQ(NearbyRadarScreen::isHiddenPoint(c.point, QPointF(160, c.height / 2), c.height),
                  c.hidden);
    }
}

TEST_F(RadarTest, MembersAreNeverPlacedOnHiddenPoints) {
    for (int height : {480, 568}) {
        SCOPED_TRACE(height);
        // Random numbers that would hit hidden points of the full grid.
        auto screen = open(12, QSize(320, height), {9, 10, 16, 17, 0, 6, 34, 27, 20, 13});
        driver->advance(10.0);
        ASSERT_EQ(screen->listGridTemp().size(), 10U);
        const QPointF centre = screen->view()->bounds().center();
        for (const auto& member : screen->listGridTemp()) {
            ASSERT_TRUE(member->item._point.has_value());
            EXPECT_FALSE(NearbyRadarScreen::isHiddenPoint(*member->item._point, centre, height));
            auto view = member->view.lock();
            ASSERT_TRUE(view);
            // The grid point is the top-left corner of the avatar frame, not its centre.
            EXPECT_EQ(view->frame().topLeft(),
                      QPointF(double(member->item._point->x), double(member->item._point->y)));
        }
        // Resetting the window, the application and the recorded requests lets the next height
        // start fresh, so open() again sees exactly one radar request.
        driver.reset();
        platform::Application::shared().reset();
        service().clearRequests();
    }
}

TEST_F(RadarTest, ATapFreesThePointAndThePlaceAtOnceAndOpensThePopup) {
    auto screen = open(12);
    driver->advance(10.0);
    const ModePoint point = *screen->listGridTemp().front()->item._point;

    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.member.m12")));
    EXPECT_TRUE(screen->isTapRadarUser());
    EXPECT_EQ(screen->listGridTemp().size(), 9U);
    EXPECT_TRUE(screen->listGridPoint().contains(point));
    EXPECT_TRUE(screen->popup().isShown());
    // Age 32 = 20 + 12 and "12km" both come from radarAnswer for m12.
    EXPECT_EQ(screen->infoLabel()->text(), " 32岁 12km");
    EXPECT_EQ(screen->radarUserUid(), "m12");
    ASSERT_NE(screen->popupAvatar(), nullptr);
    EXPECT_EQ(screen->popupAvatar()->frame(), QRectF(70, -60, 100, 100));
    driver->advance(0.4);
    driver->savePng(testing_support::outputPath(QStringLiteral("nearby-radar-popup.png")));

    driver->advance(0.6);  // a new member takes the free place
    EXPECT_EQ(screen->listGridTemp().size(), 10U);
    // m2 and not m1, because after ten placements listRaderData holds [m1, m2] and placement takes
    // from the end.
    EXPECT_EQ(placedUids(*screen).last(), "m2");
    EXPECT_EQ(screen->avatarViews().size(), 11U);  // the tapped one still shows
}

TEST_F(RadarTest, ThePopupShowsTheProvinceWhenTheDistanceIsBlank) {
    struct Case {
        const char* distance;
        const char* expected;
    };
    // A blank, whitespace-only or "(null)" distance falls back to the province. A real distance
    // replaces it.
    for (const Case& c : {Case{"", " 27岁 上海"}, Case{"  ", " 27岁 上海"},
                          Case{"(null)", " 27岁 上海"}, Case{"1.5km", " 27岁 1.5km"}}) {
        SCOPED_TRACE(c.distance);
        ModeRadarUserItem item;
        item.age = 27;
        item.province = QStringLiteral("上海");
        item.distance = QString::fromUtf8(c.distance);
        EXPECT_EQ(NearbyRadarScreen::infoText(item), QString::fromUtf8(c.expected));
    }
}

TEST_F(RadarTest, HavingAFeelingGreetsTheMemberThroughTheScreen) {
    service().answer(QStringLiteral("POST"), kRing,
                     standin::Reply::json(R"({"error":0,"error_reason":"打招呼成功"})"));
    auto screen = open(3);
    // One second places m3, the last of three members.
    driver->advance(1.0);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.member.m3")));
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.popup.ring")));
    EXPECT_FALSE(screen->popup().isShown());
    // The toast shows the error_reason text from the ring answer.
    ASSERT_TRUE(settleNow([&] { return toastTexts().contains("打招呼成功"); }));
    const standin::RecordedRequest ring = lastRequestTo(kRing);
    EXPECT_EQ(ring.param("uid"), "m3");
    EXPECT_EQ(ring.param("src"), "home");
    // After the answer, the greeted uid is recorded in the ring data that SetUp cleared.
    EXPECT_TRUE(AppDataHelper::share().isRing(QStringLiteral("m3")));

    driver->advance(0.6);  // the greeted avatar has faded and gone
    EXPECT_EQ(driver->find(QStringLiteral("nearby.member.m3")), nullptr);
}

TEST_F(RadarTest, HavingNoFeelingSendsNothingAndTheAvatarFades) {
    auto screen = open(3);
    driver->advance(1.0);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.member.m3")));
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.popup.pass")));
    EXPECT_FALSE(screen->popup().isShown());
    // The avatar is still present 0.3 s after the pass and gone by 0.6 s.
    driver->advance(0.3);
    EXPECT_NE(driver->find(QStringLiteral("nearby.member.m3")), nullptr);
    driver->advance(0.3);
    EXPECT_EQ(driver->find(QStringLiteral("nearby.member.m3")), nullptr);
    // Spinning lets any stray request be recorded before the count of zero is checked.
    testing_support::spin(50);
    EXPECT_EQ(requestsTo(kRing), 0);
}

TEST_F(RadarTest, TheSheetClearsTheRadarAndRestoresIt) {
    // With confirm set, the screen opens the privacy alert and places no one until the alert is
    // answered, although the fetch still goes out.
    UsersManager::share().setConfirm(true);
    auto screen = open(12);
    ASSERT_NE(screen->privacyAlert(), nullptr);
    EXPECT_FALSE(screen->isLocationServicesEnabled());
    driver->advance(2.0);
    EXPECT_TRUE(screen->listGridTemp().empty());  // the alert decides

    // The alert's share button turns location on, and placement then resumes from the end of the
    // list.
    ASSERT_TRUE(driver->tap(QStringLiteral("分享")));
    EXPECT_TRUE(screen->isLocationServicesEnabled());
    driver->advance(3.0);
    EXPECT_EQ(placedUids(*screen), (QStringList{"m12", "m11", "m10"}));

    ASSERT_FALSE(screen->moreButton()->isHidden());
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.more")));
    ASSERT_NE(screen->sheet(), nullptr);
    EXPECT_EQ(screen->sheet()->title(), "位置信息设置");
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("位置信息清除")));
    // Clearing drops all placed members at once, frees all 35 points, turns location off and shows
    // a toast. The views are gone after 1.1 s, and no new ones appear in the next 3 s.
    EXPECT_TRUE(screen->listGridTemp().empty());
    EXPECT_EQ(screen->listGridPoint().size(), 35);
    EXPECT_FALSE(screen->isLocationServicesEnabled());
    EXPECT_TRUE(toastTexts().contains("位置信息已清除"));
    driver->advance(1.1);
    EXPECT_TRUE(screen->avatarViews().empty());
    driver->advance(3.0);
    EXPECT_TRUE(screen->avatarViews().empty());

    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.more")));
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("位置信息恢复")));
    EXPECT_TRUE(screen->isLocationServicesEnabled());
    driver->advance(1.0);
    // m12, m11 and m10 left the list when placed, so one second after restoring, the next member
    // from the end is m9.
    EXPECT_EQ(placedUids(*screen), QStringList{"m9"});  // the cleared ones do not come back
}

TEST_F(RadarTest, CancellingTheAlertKeepsTheRadarOff) {
    UsersManager::share().setConfirm(true);
    auto screen = open(4);
    driver->advance(0.3);
    // Cancelling the alert instead leaves location off, so no one is placed even after three
    // seconds.
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(3.0);
    EXPECT_FALSE(screen->isLocationServicesEnabled());
    EXPECT_TRUE(screen->listGridTemp().empty());
}

TEST_F(RadarTest, TheLocationStateDecidesOnAppearance) {
    using Status = platform::LocationAuthorization;
    struct Case {
        const char* name;
        bool services;
        Status status;
        bool confirm;
        bool gpsShown;
        bool moreShown;
        bool enabled;
        int fetches;
    };
    const Case cases[] = {
        {"usable, unconfirmed", true, Status::AuthorizedAlways, false, false, false, true, 1},
        {"never asked, confirmed", true, Status::NotDetermined, true, false, true, false, 1},
        {"denied", true, Status::Denied, false, true, false, false, 0},
        {"services off, denied", false, Status::Denied, false, true, false, false, 0},
        {"services off", false, Status::AuthorizedAlways, false, false, true, false, 0},
        {"when in use", true, Status::AuthorizedWhenInUse, false, false, true, false, 0},
        {"restricted", true, Status::Restricted, true, false, true, false, 0},
    };
    // Registered once for all rows, since clearRequests below removes only the recorded requests.
    service().answer(QStringLiteral("GET"), kRadar, standin::Reply::json(radarAnswer(2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // Set before show because the provider factory reads them when the screen makes its
        // location manager.
        status = c.status;
        servicesEnabled = c.services;
        UsersManager::share().setConfirm(c.confirm);
        auto screen = std::make_shared<Nearby>();
        show(screen);
        // Only the rows that fetch are waited on, because the others never start a request.
        if (c.fetches > 0) {
            ASSERT_TRUE(settleNow([&] { return !screen->isFetching(); }));
        }
        if (c.confirm && c.services && c.status == Status::NotDetermined) {
            EXPECT_NE(screen->privacyAlert(), nullptr);
        }
        // Only the denied rows show the GPS text. The rows that neither fetch nor are denied show
        // the more button instead, and so does the confirmed, never-asked row.
        EXPECT_EQ(!screen->textViewGps()->isHidden(), c.gpsShown);
        EXPECT_EQ(!screen->moreButton()->isHidden(), c.moreShown);
        EXPECT_EQ(screen->isLocationServicesEnabled(), c.enabled);
        EXPECT_EQ(requestsTo(kRadar), c.fetches);
        // Each row ends its window and application so the next row builds a new screen and
        // provider.
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(RadarTest, TheRadarFetchesAgainOnlyWithAnEmptyList) {
    auto screen = open(3);
    // The list still holds members on return, so no second request goes out.
    leaveAndComeBack(*screen);
    testing_support::spin(50);
    EXPECT_EQ(requestsTo(kRadar), 1);

    // Later fetches now get an empty list.
    service().answer(QStringLiteral("GET"), kRadar, standin::Reply::json(radarAnswer(0)));
    // Three seconds place all three members and empty the list, which is what makes the next
    // return fetch again.
    driver->advance(3.0);  // the three are placed, the list is empty
    leaveAndComeBack(*screen);
    ASSERT_TRUE(settleNow([&] { return requestsTo(kRadar) == 2 && !screen->isFetching(); }));
    EXPECT_TRUE(screen->listRaderData().isEmpty());
}

TEST_F(RadarTest, ASecondFetchIsNotSentWhileOneIsUnderWay) {
    // The 300 ms delay keeps the first fetch pending while the screen is left and re-entered.
    service().answer(QStringLiteral("GET"), kRadar, standin::Reply::delayed(300, radarAnswer(2)));
    auto screen = std::make_shared<Nearby>();
    show(screen);
    ASSERT_TRUE(screen->isFetching());
    leaveAndComeBack(*screen);
    ASSERT_TRUE(settleNow([&] { return !screen->isFetching(); }));
    EXPECT_EQ(requestsTo(kRadar), 1);
    EXPECT_EQ(screen->listRaderData().size(), 2);
}

TEST_F(RadarTest, LeavingTheRadarClearsItUnlessAnAvatarWasTapped) {
    auto screen = open(6);
    driver->advance(2.0);
    // Two seconds placed m6 and m5. Leaving drops them and frees all 35 points, and m6 and m5 do
    // not return to the list.
    leaveAndComeBack(*screen);
    EXPECT_TRUE(screen->listGridTemp().empty());
    EXPECT_EQ(screen->listGridPoint().size(), 35);

    driver->advance(2.0);
    // Two more seconds place m4 and then m3. Tapping m4 and passing means the next leave keeps m3
    // on the grid and resets the tap flag.
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.member.m4")));
    driver->advance(0.4);
    ASSERT_TRUE(driver->tap(QStringLiteral("nearby.popup.pass")));
    leaveAndComeBack(*screen);
    EXPECT_EQ(placedUids(*screen), QStringList{"m3"});
    EXPECT_FALSE(screen->isTapRadarUser());
}

TEST_F(RadarTest, TheRadarTimerEndsWithTheScreen) {
    auto screen = open(12);
    driver->advance(2.0);
    // Held weakly so the test does not keep the timer alive itself.
    std::weak_ptr<platform::Timer> timer = screen->radarTimer();
    ASSERT_FALSE(timer.expired());
    std::weak_ptr<Nearby> weak = screen;
    screen.reset();
    driver->setRoot(std::make_shared<platform::ViewController>());
    // Two seconds give any repeat of the timer a chance to fire after the screen is gone.
    driver->advance(2.0);
    EXPECT_TRUE(weak.expired());
    auto left = timer.lock();
    // Either the timer was released or it is left invalid.
    EXPECT_TRUE(!left || !left->isValid());
}

TEST_F(RadarTest, TheOwnAvatarSitsAboveTheCentreAndHidesWhileTheLocationIsShared) {
    struct Case {
        int height;
        double lift;
    };
    // The own avatar is 64 wide and centred across. Its top sits `lift` above the centre: on a
    // 568-tall screen the centre y is 284, so the top is 284 - 78 = 206. On a 480-tall screen the
    // lift is only 32.
    for (const Case& c : {Case{480, 32}, Case{568, 78}, Case{667, 78}}) {
        SCOPED_TRACE(c.height);
        // The location-sharing flag is on only in the 667-tall row, and it is the flag that hides
        // the own avatar.
        UsersManager::share().setCanLoccation(c.height == 667);
        auto screen = std::make_shared<Nearby>();
        show(screen, QSize(c.height == 667 ? 375 : 320, c.height));
        ASSERT_NE(screen->ownAvatar(), nullptr);
        const QPointF centre = screen->view()->bounds().center();
        EXPECT_EQ(screen->ownAvatar()->frame(),
                  QRectF(centre.x() - 32, centre.y() - c.lift, 64, 64));
        EXPECT_EQ(screen->ownAvatar()->isHidden(), c.height == 667);
        EXPECT_TRUE(screen->sweep()->isTurning());
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(RadarTest, AMemberWithTheDefaultAvatarHasNoOwnAvatarView) {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    // A member whose avatar is the app's default small avatar gets no own-avatar view.
    member.avatar = AppConfig::instance().defaultSmallAvatar();
    UsersManager::share().setUserOwner(member);
    auto screen = std::make_shared<Nearby>();
    show(screen);
    EXPECT_EQ(screen->ownAvatar(), nullptr);
}

TEST_F(RadarTest, TheRadarSceneOfTheMainStoryboardIsThisScreen) {
    auto loaded = platform::StoryboardRegistry::shared().instantiateAs<Nearby>(
        QStringLiteral("YFMain"), QStringLiteral("Nearby"));
    ASSERT_TRUE(loaded);
    // The loaded scene must also act as the privacy alert's target.
    EXPECT_NE(dynamic_cast<NearbyPrivacyAlertTarget*>(loaded.value.get()), nullptr);
}

}  // namespace
