// The swipe-to-choose screen: the pile of three, choosing by drag and by
// button, paging, the distance line, the shake icon and the window's touches.
#include "AnswerGate.h"
#include "CardsFixture.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/Window.h"
#include "Platform/Services/FakeLocationProvider.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/SwipeToChoose.h"
#include "ViewControllers/Discovery/ChoosePersonView.h"
#include "ViewControllers/Discovery/ChoosePersonViewController.h"

using platform::LocationAuthorization;

namespace {

// The fake location provider is installed through the factory before any screen is made, so every
// provider the screen asks for is this one.
class ChoosePersonTest : public DiscoveryTest {
  protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        location = std::make_shared<platform::FakeLocationProvider>();
        location->setStatus(LocationAuthorization::AuthorizedAlways);
        // The factory returns the same provider every time, so a test can change its services or
        // status after the screen exists.
        platform::LocationProvider::setFactory([this] { return location; });
    }
    void TearDown() override {
        DiscoveryTest::TearDown();
        // The factory is reset after the base teardown, once the app and its screens are gone.
        platform::LocationProvider::resetFactory();
    }

    void open() {
        screen = std::make_shared<ChoosePersonViewController>();
        show(screen);
        // A back-back card exists only once the pile of three has been dealt, so the wait ends
        // with a full pile.
        ASSERT_TRUE(settle([&] { return screen->backbackCardView() != nullptr; }));
        driver->advance(0.5);
    }
    // An empty string stands for a missing card, so pile() also works with fewer than three cards.
    QString uidOf(ChoosePersonView* card) const {
        return card != nullptr ? card->person().data.uid : QString();
    }
    QStringList pile() const {
        return {uidOf(screen->frontCardView()), uidOf(screen->backCardView()),
                uidOf(screen->backbackCardView())};
    }
    platform::Window& window() { return driver->keyWindow().window(); }
    // Drags the front card `dx` points sideways from its middle, holding it.
    QPointF grabFront(double dx) {
        ChoosePersonView* front = screen->frontCardView();
        // The finger lands centred across the front card, 120 points down, and reaches dx in two
        // steps, 0.05 s apart.
        const QPointF start =
            front->convertPointTo(QPointF(front->bounds().width() / 2, 120), nullptr);
        press(start);
        moveFinger(start + QPointF(dx / 2, 0));
        moveFinger(start + QPointF(dx, 0));
        return start + QPointF(dx, 0);
    }
    // Chooses the front card by its button and lets the pile move up.
    void choose(bool right) {
        platform::View* button = right ? screen->imageLove() : screen->imagePass();
        // This calls the button handlers directly, without a touch; the half second after it lets
        // the pile move up.
        right ? screen->onTapRing(*button) : screen->onTapPass(*button);
        driver->advance(0.5);
    }

    std::shared_ptr<platform::FakeLocationProvider> location;
    std::shared_ptr<ChoosePersonViewController> screen;
};

TEST_F(ChoosePersonTest, thePileShowsThePagesFirstThreeMembersFrontToBack) {
    open();
    EXPECT_EQ(pile(), (QStringList{"1001", "1002", "1003"}));
    EXPECT_EQ(screen->currentPerson().data.uid, QStringLiteral("1001"));
    ChoosePersonView* front = screen->frontCardView();
    EXPECT_EQ(front->frame(), screen->frontCardViewFrame());
    // Each card behind sits 4 points further in on each side; the back card is 8 points lower and
    // the back-back card 24 points lower and 8 points shorter.
    EXPECT_EQ(screen->frontCardViewFrame(), QRectF(16, 100, 288, 338));
    EXPECT_EQ(screen->backCardViewFrame(), QRectF(20, 108, 280, 338));
    EXPECT_EQ(screen->backbackCardViewFrame(), QRectF(24, 124, 272, 330));
    // The front card lies over the back ones.
    const auto& views = screen->view()->subviews();
    // A view earlier in subviews is drawn beneath the later ones, so comparing the iterators gives
    // the stacking order.
    const auto at = [&](platform::View* v) {
        return std::find_if(views.begin(), views.end(),
                            [v](const auto& p) { return p.get() == v; });
    };
    EXPECT_LT(at(screen->backbackCardView()), at(screen->backCardView()));
    EXPECT_LT(at(screen->backCardView()), at(front));
}

TEST_F(ChoosePersonTest, tappingTheFrontCardOpensItsMembersProfile) {
    open();
    ASSERT_TRUE(driver->tap(screen->frontCardView()));
    driver->advance(1);
    EXPECT_EQ(topName(), QStringLiteral("UserDetails2"));
    const auto browsed = UsersManager::share().getSearchItem();
    ASSERT_TRUE(browsed.has_value());
    EXPECT_EQ(browsed->uid, QStringLiteral("1001"));
}

TEST_F(ChoosePersonTest, aDragOfOneHundredSixtyReturnsAndOneMoreChooses) {
    open();
    struct Case {
        double dx;
        bool chosen;
    };
    // ±160 returns and only 161 chooses; the left case of −160 neither chooses nor greets, so 1001
    // is still in front for the right choice of 161.
    for (const Case& c : {Case{160, false}, Case{-160, false}, Case{161, true}}) {
        SCOPED_TRACE(c.dx);
        const QString front = uidOf(screen->frontCardView());
        const QPointF at = grabFront(c.dx);
        // Touches on the window stay off for the whole drag and come back once the card has
        // settled or left.
        EXPECT_FALSE(window().isUserInteractionEnabled());
        lift(at);
        driver->advance(1);
        EXPECT_TRUE(window().isUserInteractionEnabled());
        EXPECT_EQ(uidOf(screen->frontCardView()) != front, c.chosen);
    }
    // Only the right choice of 161 greets anyone, so the one greeting is for 1001.
    ASSERT_TRUE(settle([&] { return !greeted().isEmpty(); }));
    EXPECT_EQ(greeted(), QStringList{"1001"});
}

TEST_F(ChoosePersonTest, onlyARightChoiceGreetsAndTheGreetButtonGreetsTheFrontMember) {
    open();
    // A left drag of 200 passes 1001 without a greeting; the right drag then greets 1002, and the
    // button greets 1003.
    const QPointF left = grabFront(-200);
    lift(left);
    driver->advance(1);
    EXPECT_EQ(pile(), (QStringList{"1002", "1003", "1004"}));
    const QPointF right = grabFront(200);
    lift(right);
    driver->advance(1);
    choose(true);
    ASSERT_TRUE(settle([&] { return greeted().size() == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    // The two greetings travel at once: the service may record either first.
    QStringList greetedMembers = greeted();
    // The two greetings can arrive at the service in either order, so the list is sorted before it
    // is compared.
    greetedMembers.sort();
    EXPECT_EQ(greetedMembers, (QStringList{"1002", "1003"}));
    EXPECT_EQ(pile(), (QStringList{"1004", "1005", "1006"}));
    EXPECT_TRUE(Show::shown().isEmpty());
}

TEST_F(ChoosePersonTest, theFiftySeventhChoiceDealsTheLastMemberAndTheNextPageFormsThePile) {
    open();
    // After k choices the back-back card is member 1003 + k; 56 choices reach 1059, and page 2 has
    // not been asked for yet.
    for (int i = 0; i < 56; ++i) {
        choose(false);
    }
    EXPECT_EQ(uidOf(screen->backbackCardView()), QStringLiteral("1059"));
    EXPECT_EQ(pagesAsked(), QStringList{"1"});
    // The 57th choice deals 1060, the last of the 60, and only then is page 2 asked for.
    choose(false);
    EXPECT_EQ(uidOf(screen->backbackCardView()), QStringLiteral("1060"));
    ASSERT_TRUE(settle([&] { return pagesAsked().size() == 2; }));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
    ASSERT_TRUE(settle([&] { return uidOf(screen->frontCardView()) == "2001"; }));
    EXPECT_EQ(pile(), (QStringList{"2001", "2002", "2003"}));
    // Page 1's cards are off the screen; tags index the members of both pages.
    EXPECT_EQ(screen->dataArray1().size(), 120);
    EXPECT_EQ(screen->dataArray1().at(screen->frontCardView()->tag()).uid, QStringLiteral("2001"));
    // Every choice here is a pass, so nobody is greeted.
    EXPECT_EQ(greeted(), QStringList());
}

TEST_F(ChoosePersonTest, theCardShowsTheDistanceOnlyWhereLocationMayBeShared) {
    struct Case {
        bool services;
        bool allowed;
        LocationAuthorization status;
        bool withDistance;
        const char* line;
    };
    // The distance shows only when location services are on, location sharing is allowed, the
    // status is AuthorizedAlways or NotDetermined, and the member has a distance; otherwise the
    // card shows the province.
    const Case cases[] = {
        {true, true, LocationAuthorization::AuthorizedAlways, true, "    1km"},
        {true, true, LocationAuthorization::NotDetermined, true, "    1km"},
        {true, true, LocationAuthorization::AuthorizedAlways, false, "    北京"},
        {true, false, LocationAuthorization::AuthorizedAlways, true, "    北京"},
        {true, true, LocationAuthorization::Restricted, true, "    北京"},
        {true, true, LocationAuthorization::Denied, true, "    北京"},
        {true, true, LocationAuthorization::AuthorizedWhenInUse, true, "    北京"},
        {false, true, LocationAuthorization::AuthorizedAlways, true, "    北京"},
        {false, true, LocationAuthorization::NotDetermined, true, "    北京"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.services << c.allowed << int(c.status) << c.withDistance);
        location->setServicesEnabled(c.services);
        UsersManager::share().setCanLoccation(c.allowed);
        location->setStatus(c.status);
        distances = c.withDistance;
        const int page = screen->currentPage();
        // Dropping the cache makes the screen load a fresh page; the wait for a higher currentPage
        // ensures the person being checked was made under this case's settings.
        screen->removeCache();
        ASSERT_TRUE(settle([&] { return screen->currentPage() > page; }));
        EXPECT_EQ(screen->currentPerson().numberOfPhotos, QString::fromUtf8(c.line).trimmed());
    }
}

TEST_F(ChoosePersonTest, theShakeIconStopsAnimatingOnceItWasTapped) {
    open();
    ASSERT_NE(screen->shakeIcon(), nullptr);
    EXPECT_TRUE(screen->shakeIcon()->isAnimating());
    ASSERT_TRUE(driver->tap(screen->shakeIcon()));
    driver->advance(1);
    EXPECT_EQ(topName(), QStringLiteral("Shake"));
    // Tapping the icon stores the yaoyiyao key that the fixture clears, and the icon stays still
    // after the screen comes back.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("yaoyiyao")),
              QStringLiteral("yaoyiyao"));
    nav->popViewController(false);
    driver->advance(1);
    ASSERT_NE(screen->shakeIcon(), nullptr);
    EXPECT_FALSE(screen->shakeIcon()->isAnimating());
}

TEST_F(ChoosePersonTest, touchesComeBackWhenAPageArrivesMidDrag) {
    open();
    grabFront(60);
    EXPECT_FALSE(window().isUserInteractionEnabled());
    // The new page lands while the finger is still down; touches must come back with it, and the
    // later lift at an arbitrary point finds page 2 already in the pile.
    screen->removeCache();
    ASSERT_TRUE(settle([&] { return window().isUserInteractionEnabled(); }));
    lift(QPointF(200, 200));
    driver->advance(1);
    EXPECT_TRUE(window().isUserInteractionEnabled());
    EXPECT_EQ(pile(), (QStringList{"2001", "2002", "2003"}));
}

TEST_F(ChoosePersonTest, aPageLostInTransportIsAskedAgain) {
    // The first request for page 1 is dropped in transport, so the screen ends with no cards and
    // page 0 until initData asks again.
    service().hangUpOnce(QStringLiteral("GET"), QStringLiteral("/api/users"),
                         standin::Reply::json(page(1)));
    screen = std::make_shared<ChoosePersonViewController>();
    show(screen);
    ASSERT_TRUE(settle([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 0; }));
    EXPECT_EQ(screen->frontCardView(), nullptr);
    EXPECT_EQ(screen->currentPage(), 0);
    screen->initData();
    ASSERT_TRUE(settle([&] { return screen->frontCardView() != nullptr; }));
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "1"}));
    EXPECT_EQ(pile(), (QStringList{"1001", "1002", "1003"}));
}

TEST_F(ChoosePersonTest, aRefillWhileAPageIsOnItsWayWaitsForThatPage) {
    open();
    testing_support::AnswerGate gate;
    // Every reply to /api/users is held by the gate until gate.open(), so the page stays on its
    // way while the search changes.
    service().answerWith(QStringLiteral("GET"), QStringLiteral("/api/users"),
                         [this, &gate](const standin::RecordedRequest& request) {
                             return gate.holding(standin::Reply::json(
                                 page(request.param(QStringLiteral("page")).toInt())))(request);
                         });
    // Clearing the requests drops page 1 from open(), so pagesAsked shows only what the two
    // changes caused: one request for page 2.
    service().clearRequests();
    // The search conditions change twice while the next page is held.
    for (int i = 0; i < 2; ++i) {
        platform::NotificationCenter::defaultCenter().post(QStringLiteral("changeRequest"));
        driver->advance(0.2);
    }
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users")) > 0; }));
    driver->advance(0.5);
    gate.open();
    ASSERT_TRUE(settle([&] { return screen->currentPage() == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(pagesAsked(), QStringList{"2"});
    EXPECT_EQ(pile(), (QStringList{"2001", "2002", "2003"}));
}

TEST_F(ChoosePersonTest, aCardLeavingWhileAPageArrivesMovesNoPileAndGreetsItsOwnMember) {
    open();
    // The first choice greets 1001 and moves 1002 to the front.
    choose(true);  // 1001 greeted, the pile moves up to 1002
    ASSERT_TRUE(settle([&] { return greeted().size() == 1; }));
    // 1002 starts to leave and the reload begins before that leave has finished.
    screen->onTapRing(*screen->imageLove());  // 1002 starts to leave
    screen->removeCache();
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // advance(0) runs the queued work without moving the clock, so the leave is still under
        // way when page 2 forms the pile.
        driver->advance(0);
        return uidOf(screen->frontCardView()) == QStringLiteral("2001");
    }));
    driver->advance(1);
    ASSERT_TRUE(settle([&] { return greeted().size() == 2; }));
    // The greeting goes to the leaving card's member, 1002, not to 2001, who is in front by then.
    EXPECT_EQ(greeted(), (QStringList{"1001", "1002"}));
    EXPECT_EQ(pile(), (QStringList{"2001", "2002", "2003"}));
    EXPECT_TRUE(window().isUserInteractionEnabled());
}

TEST_F(ChoosePersonTest, theSwipeScreenIsWrittenAsAPicture) {
    withAvatars = true;
    open();
    driver->advance(1);
    // The finger stays down 90 points right of where it landed while the picture is written; the
    // lift and the extra second after it let the card settle.
    grabFront(90);
    EXPECT_TRUE(driver->savePng(testing_support::outputPath(QStringLiteral("choose-person.png"))));
    lift(QPointF(250, 250));
    driver->advance(1);
}

}  // namespace
