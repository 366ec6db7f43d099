// The featured card stack: dealing pages, the two buttons, drags, the
// advertisement banner and the page counter.
#include "CardsFixture.h"
#include "Core/AppConfig.h"
#include "Platform/Animation/ViewShake.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/WebView.h"
#include "ViewControllers/Discovery/CardView.h"
#include "ViewControllers/Discovery/PhotoStack.h"

namespace {

class PhotoStackTest : public DiscoveryTest {
  protected:
    // Clears the banner address and the stats SDK, so settings made in one test do not reach the
    // next.
    void TearDown() override {
        AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"), QString());
        platform::UsageStatsSdk::shared().reset();
        DiscoveryTest::TearDown();
    }

    // Each call makes a new stack, so the shared stack is the one last opened.
    void open(const QSize& size = QSize(320, 568)) {
        stack = std::make_shared<PhotoStack>();
        show(stack, size);
    }
    // Waits until the stack holds exactly this many cards.
    bool dealt(int cards) {
        return settle([&] { return stack->photos().size() == cards; });
    }
    // Passes the top card and lets it leave.
    void pass() {
        // Calls the tap handler directly, then advances one second so the card flies off and is
        // removed.
        stack->onTapPass(*stack->imageViewPass());
        driver->advance(1);
    }
    std::shared_ptr<PhotoStack> stack;
};

// Page 1 is asked for 60 members, and the first deal is members 51 to 60. Member 60 lies at the
// bottom, first in photos, and member 51 on top, last in photos and last among the view's
// subviews.
TEST_F(PhotoStackTest, theFirstPageDealsTenCardsWithItsFiftyFirstMemberOnTop) {
    open();
    ASSERT_TRUE(dealt(10));
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("1")});
    const auto request = service().lastRequest();
    EXPECT_EQ(request.param(QStringLiteral("per_page")), QStringLiteral("60"));
    EXPECT_EQ(stack->photos().last()->data().nickname, QStringLiteral("会员51"));
    EXPECT_EQ(stack->photos().first()->data().nickname, QStringLiteral("会员60"));
    EXPECT_EQ(stack->photos().last()->nameLabel()->text(), QStringLiteral("会员51"));
    // The card dealt last lies on top of the screen.
    const auto& subviews = stack->view()->subviews();
    EXPECT_EQ(subviews.back().get(), stack->photos().last().get());
    EXPECT_EQ(stack->title(), QStringLiteral("精选"));
}

TEST_F(PhotoStackTest, theNextPageIsAskedOnlyOnceTheSixthDealHasGone) {
    open();
    ASSERT_TRUE(dealt(10));
    // Six deals of ten use up the page of 60. After 50 passes, the cards left are members 1 to 10
    // with member 1 on top, and still only page 1 has been asked.
    for (int i = 0; i < 50; ++i) {
        pass();
    }
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("1")});
    ASSERT_EQ(stack->photos().size(), 10);
    EXPECT_EQ(stack->photos().last()->data().nickname, QStringLiteral("会员1"));
    // Passing the last ten empties the stack, and only then is page 2 asked and dealt. Passing
    // greets nobody.
    for (int i = 0; i < 10; ++i) {
        pass();
    }
    ASSERT_TRUE(dealt(10));
    EXPECT_EQ(pagesAsked(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(stack->photos().last()->data().uid, QStringLiteral("2051"));
    EXPECT_EQ(greeted(), QStringList());
}

TEST_F(PhotoStackTest, aPageOfSevenMembersGivesSevenCards) {
    // A page of seven, fewer than a deal of ten, gives all seven cards with member 1 on top. The
    // extra half second shows that no more arrive.
    perPage = 7;
    open();
    ASSERT_TRUE(dealt(7));
    driver->advance(0.5);
    EXPECT_EQ(stack->photos().size(), 7);
    EXPECT_EQ(stack->photos().last()->data().nickname, QStringLiteral("会员1"));
}

TEST_F(PhotoStackTest, greetingGreetsTheTopCardsMemberOnceWithoutAToast) {
    open();
    ASSERT_TRUE(dealt(10));
    const QString uid = stack->photos().last()->data().uid;
    // The ring button greets only the top card's member and removes that card (10 to 9), with no
    // toast.
    ASSERT_TRUE(driver->tap(stack->imageViewRing()));
    ASSERT_TRUE(settle([&] { return greeted().size() == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(1);
    EXPECT_EQ(greeted(), QStringList{uid});
    EXPECT_EQ(stack->photos().size(), 9);
    EXPECT_TRUE(Show::shown().isEmpty());
}

TEST_F(PhotoStackTest, draggingACardOffToTheRightGreetsNobody) {
    open();
    ASSERT_TRUE(dealt(10));
    auto card = stack->photos().last();
    const QPointF start = card->convertPointTo(QPointF(100, 200), nullptr);
    // A drag of 150 points to the right over one second in ten steps throws the card off. It
    // leaves photos and its superview, and nobody is greeted.
    driver->drag(start, start + QPointF(150, 0), 1.0, 10);
    driver->advance(1);
    testing_support::spin(50);
    EXPECT_EQ(stack->photos().size(), 9);
    EXPECT_FALSE(stack->photos().contains(card));
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_EQ(greeted(), QStringList());
}

TEST_F(PhotoStackTest, aPageWithoutMembersLeavesButtonsThatOnlyShake) {
    struct Case {
        const char* name;
        bool lost;  // the page is lost in transport instead of arriving empty
    };
    for (const Case& c : {Case{"an empty page", false}, Case{"a page lost in transport", true}}) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // perPage 0 makes the page arrive empty. In the lost case, hangUpOnce drops the first
        // request, and the page it holds would only answer a later request, which never comes.
        perPage = 0;
        if (c.lost) {
            service().hangUpOnce(QStringLiteral("GET"), QStringLiteral("/api/users"),
                                 standin::Reply::json(page(1)));
        }
        open();
        ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/users")) == 1; }));
        // The page's overlay goes once its answer (or failure) is handled.
        ASSERT_TRUE(testing_support::letAnswersArrive(0));
        EXPECT_EQ(ProgressOverlay::visibleCount(stack->view().get()), 0);
        for (platform::ImageView* button : {stack->imageViewPass(), stack->imageViewRing()}) {
            // With no cards, each button only shakes. Neither sends a request nor greets anyone.
            ASSERT_TRUE(driver->tap(button));
            EXPECT_NE(button->animationForKey(platform::ViewShake::kKey), nullptr);
        }
        driver->advance(1);
        ASSERT_TRUE(testing_support::letAnswersArrive(0));
        EXPECT_EQ(requestsTo(QStringLiteral("/api/users")), 1);
        EXPECT_EQ(greeted(), QStringList());
        // Resetting the driver closes the screen before the next case opens a new one.
        driver.reset();
    }
}

TEST_F(PhotoStackTest, theLastTwoCardsGoingAtOnceAskTheNextPageOnce) {
    // Each page holds two members, and page 2 arrives 300 ms after it is asked, so both cards can
    // go before it comes.
    perPage = 2;
    standin::Reply slow = standin::Reply::json(page(2));
    slow.delayMs = 300;
    open();
    ASSERT_TRUE(dealt(2));
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users"), slow);
    // The top card is passed by the button; before it has flown off, the
    // other is dragged off the stack.
    stack->onTapPass(*stack->imageViewPass());
    auto last = stack->photos().last();
    const QPointF start = last->convertPointTo(QPointF(100, 200), nullptr);
    driver->drag(start, start + QPointF(150, 0), 0.2, 4);
    // Both cards leave photos at once, though the passed card is still flying. Page 2 is asked
    // only once, and afterwards exactly its two cards are on screen, each also in photos.
    EXPECT_TRUE(stack->photos().isEmpty());
    driver->advance(1);
    ASSERT_TRUE(dealt(2));
    ASSERT_TRUE(testing_support::letAnswersArrive(400));
    driver->advance(1);
    EXPECT_EQ(pagesAsked(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Every card on screen is on the stack.
    int cardsOnScreen = 0;
    for (const auto& view : stack->view()->subviews()) {
        if (auto card = std::dynamic_pointer_cast<CardView>(view)) {
            ++cardsOnScreen;
            EXPECT_TRUE(stack->photos().contains(card));
        }
    }
    EXPECT_EQ(cardsOnScreen, 2);
}

TEST_F(PhotoStackTest, theBannerShowsOnlyAWebPageAddress) {
    struct Case {
        QString address;
        QSize screen;
        double height;  // 0: no banner
    };
    // Only http or https addresses, with surrounding spaces trimmed, give a full-width banner at y
    // 64. It is 30 high on a 480-high screen and 50 on a 568-high one. Blank or empty values and
    // other schemes give no banner.
    const Case cases[] = {
        {QStringLiteral("   "), QSize(320, 568), 0},
        {QString(), QSize(320, 568), 0},
        {QStringLiteral("javascript:alert(1)"), QSize(320, 568), 0},
        {QStringLiteral("file:///etc/passwd"), QSize(320, 568), 0},
        {QStringLiteral(" http://127.0.0.1:1/ad "), QSize(320, 480), 30},
        {QStringLiteral("https://127.0.0.1:1/ad"), QSize(320, 568), 50},
    };
    // The stats SDK is started once for all cases; TearDown resets it.
    platform::UsageStatsSdk::shared().start(QStringLiteral("key"), 0, QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        AppConfig::instance().setValue(QStringLiteral("stats/ad_page_url"), c.address);
        open(c.screen);
        if (c.height == 0) {
            EXPECT_EQ(stack->banner(), nullptr);
        } else {
            ASSERT_NE(stack->banner(), nullptr);
            EXPECT_EQ(stack->banner()->frame(), QRectF(0, 64, 320, c.height));
        }
        driver.reset();
    }
}

TEST_F(PhotoStackTest, aPageLostInTransportIsAskedAgain) {
    service().hangUpOnce(QStringLiteral("GET"), QStringLiteral("/api/users"),
                         standin::Reply::json(page(1)));
    open();
    // After the lost page the overlay goes, but no cards are dealt and currentPage stays 0.
    // Calling initData asks page 1 again, and currentPage becomes 1.
    ASSERT_TRUE(settle([&] { return ProgressOverlay::visibleCount(stack->view().get()) == 0; }));
    EXPECT_EQ(stack->photos().size(), 0);
    EXPECT_EQ(stack->currentPage(), 0);
    stack->initData();
    ASSERT_TRUE(dealt(10));
    EXPECT_EQ(pagesAsked(), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(stack->currentPage(), 1);
}

TEST_F(PhotoStackTest, theSharedStackIsGoneWithItsScreen) {
    open();
    EXPECT_EQ(PhotoStack::share(), stack);
    stack->logMsg(QStringLiteral("Received sendmessage:m1 result:0"));
    // logMsg appends its text to the response view after a newline.
    EXPECT_TRUE(stack->responseView()->text().endsWith(
        QStringLiteral("\nReceived sendmessage:m1 result:0")));
    driver.reset();
    nav.reset();
    stack.reset();
    platform::Application::shared().reset();
    // Once the driver, the navigation, the test's pointer and the application have let go, share()
    // must give nullptr.
    EXPECT_EQ(PhotoStack::share(), nullptr);
}

TEST_F(PhotoStackTest, theShakeButtonOpensTheShakeScreen) {
    open();
    ASSERT_NE(stack->shakeButton(), nullptr);
    ASSERT_TRUE(driver->tap(stack->shakeButton()));
    driver->advance(1);
    // The shake button pushes the screen whose name is Shake.
    EXPECT_EQ(topName(), QStringLiteral("Shake"));
}

}  // namespace
