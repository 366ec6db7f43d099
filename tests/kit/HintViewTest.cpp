/*
 * Exercises TBHintView, a paged hint card, through a recording Pages object that serves as both
 * its data source and its delegate. A fixture puts each card on a 320x568 view with the main queue
 * on virtual time, so the entrance, the exit and the auto-dismiss timer move only when advance()
 * is called. Tests check where the card sits, what each page is built from and in which order the
 * source is asked, how scrolling and the page control keep page and title in step, and that
 * dismissal runs once per card.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/PageControl.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/ScrollView.h"
#include "TestSupport.h"
#include "UIExtensions/Animation/SEAnimationFactory.h"
#include "UIExtensions/HintView/TBHintView.h"

namespace {

using platform::Image;
using platform::MainQueue;
using platform::View;

// Pages described by a list: "t:<text>", "i" (an image), "v" (a view) or ""
// (nothing); records every question it is asked.
struct Pages : TBHintViewDataSource, TBHintViewDelegate {
    // One entry per page, in the form the struct comment gives; asked grows with each question,
    // tagged with the page number.
    QStringList pages;
    QStringList asked;
    int dismissed = 0;

    qint64 numberOfPagesInHintView(TBHintView&) override {
        asked << QStringLiteral("count");
        return pages.size();
    }
    // Only "t:" pages answer with their text after the prefix. The rest give an empty text, after
    // which the card goes on to ask for an image, as the recorded order shows.
    std::optional<QString> textForPage(quint64 page, TBHintView&) override {
        asked << QStringLiteral("text%1").arg(page);
        const QString& p = pages[int(page)];
        return p.startsWith(QLatin1String("t:")) ? std::optional<QString>(p.mid(2)) : QString();
    }
    Image imageForPage(quint64 page, TBHintView&) override {
        asked << QStringLiteral("image%1").arg(page);
        // Only "i" pages get a 40x30 green picture; the rest get a null Image.
        return pages[int(page)] == QLatin1String("i") ? Image::filled(Qt::green, QSizeF(40, 30))
                                                      : Image();
    }
    std::shared_ptr<View> viewForPage(quint64 page, TBHintView&) override {
        asked << QStringLiteral("view%1").arg(page);
        if (pages[int(page)] != QLatin1String("v")) {
            return nullptr;
        }
        auto view = View::make<View>(QRectF(0, 0, 10, 10));
        // Tag 77 lets a test pick this view out among the page views.
        view->setTag(77);
        return view;
    }
    std::optional<QString> titleForPage(quint64 page, TBHintView&) override {
        asked << QStringLiteral("title%1").arg(page);
        // Titles count from 1, so page 0 gets the title ending in 1.
        return QStringLiteral("标题%1").arg(page + 1);
    }
    std::optional<Image> titleIconForPage(quint64 page, TBHintView&) override {
        asked << QStringLiteral("icon%1").arg(page);
        return std::nullopt;
    }
    // Counts dismissal notices; the tests expect one per card exit.
    void dismissedHintView(TBHintView&) override { ++dismissed; }
};

// The page views of a card (its pages view also holds the scroll indicators).
std::vector<View::Ptr> pageViews(TBHintView& card) {
    // The scroll indicators are subviews of the pages view too, so they are skipped by identity;
    // the page views keep their order.
    std::vector<View::Ptr> pages;
    auto& scroll = card.scrollViewPages();
    for (const auto& view : scroll.subviews()) {
        if (view.get() != scroll.horizontalScrollIndicator() &&
            view.get() != scroll.verticalScrollIndicator()) {
            pages.push_back(view);
        }
    }
    return pages;
}

class HintViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        screen = View::make<View>(QRectF(0, 0, 320, 568));
        screen->setBackgroundColor(QColor(240, 240, 240));
    }
    void TearDown() override {
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
    // Every card shares the one source, and each call replaces its page list. The card is added to
    // the screen but not shown.
    std::shared_ptr<TBHintView> addCard(QStringList pages = {QStringLiteral("t:一")}) {
        source.pages = std::move(pages);
        auto card = View::make<TBHintView>(QRectF(0, 0, 320, 568));
        card->setDataSource(&source);
        card->setDelegate(&source);
        screen->addSubview(card);
        return card;
    }
    void advance(double seconds) { MainQueue::instance().advance(seconds); }

    Pages source;
    std::shared_ptr<View> screen;
};

TEST_F(HintViewTest, DefaultCardSitsFortyPointsAboveTheBottomAndSlidesInFromBelow) {
    auto card = addCard();
    card->show();
    // The card is 89 points tall and ends at 528, forty above the 568 bottom: 568 − 40 − 89 = 439.
    EXPECT_EQ(card->frame(), QRectF(0, 439, 320, 89));
    // advance(0) starts the entrance. The slide-in is still moving at 0.15 s and done by 0.31 s.
    advance(0);
    // The boundary is the screen made 10 points taller: the card starts below it.
    EXPECT_DOUBLE_EQ(card->presentationFrame().top(), 578);
    advance(0.15);
    EXPECT_GT(card->presentationFrame().top(), 439);
    advance(0.16);
    EXPECT_EQ(card->presentationFrame(), card->frame());
    EXPECT_FALSE(card->hasAnimations());

    // The page dots lie inside the card (not clipped away) at this height.
    source.pages << QStringLiteral("t:二");
    card->show();
    const QRectF dots = card->pageControl().frame();
    EXPECT_FALSE(card->pageControl().isHidden());
    EXPECT_TRUE(card->bounds().contains(dots)) << dots.y() << " " << dots.height();
    EXPECT_TRUE(card->buttonDismiss().isHidden());
}

TEST_F(HintViewTest, WidthWeightIsKeptWithinATenthAndOneAndCentresTheCard) {
    struct Case {
        double weight;
        double stored;
        double x;
        double width;
    };
    // Weights above 1 become 1 and below 0.1 become 0.1, kept in float precision (hence
    // double(0.1f)). The card is centred: 0.95 gives 320 × 0.95 = 304 wide at x (320 − 304) / 2 =
    // 8.
    const Case cases[] = {
        {1.5, 1.0, 0, 320},
        {0.05, double(0.1f), (320 - 320 * double(0.1f)) / 2, 320 * double(0.1f)},
        {0.95, 0.95, 8, 304},
        {1.0, 1.0, 0, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        auto card = addCard();
        card->setSpanWidthWeight(c.weight);
        EXPECT_DOUBLE_EQ(card->spanWidthWeight(), c.stored);
        card->show();
        EXPECT_NEAR(card->frame().x(), c.x, 1e-9);
        EXPECT_NEAR(card->frame().width(), c.width, 1e-9);
        // Removed so the next case's card starts alone on the screen.
        card->removeFromSuperview();
    }
}

TEST_F(HintViewTest, EachPageTakesTextThenImageThenView) {
    auto card = addCard(
        {QStringLiteral("t:文字"), QStringLiteral("i"), QStringLiteral("v"), QStringLiteral("")});
    card->show();
    const auto pages = pageViews(*card);
    // There are four pages but only three views: the empty page was asked for a text, an image and
    // a view and got none.
    ASSERT_EQ(pages.size(), 3u);  // the last page stays empty
    auto* label = dynamic_cast<platform::Label*>(pages[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("文字"));
    auto* picture = dynamic_cast<platform::ImageView*>(pages[1].get());
    ASSERT_NE(picture, nullptr);
    // A picture is centred in its page, not stretched.
    EXPECT_EQ(picture->contentMode(), platform::ContentMode::Center);
    EXPECT_EQ(pages[2]->tag(), 77);

    const double W = card->scrollViewPages().bounds().width();
    const double H = card->scrollViewPages().bounds().height();
    // Each page sits at its index times the width, inset 5 points on both sides and 8 points
    // shorter than the pages view.
    EXPECT_EQ(pages[1]->frame(), QRectF(W + 5, 0, W - 10, H - 8));
    EXPECT_EQ(pages[2]->frame(), QRectF(2 * W + 5, 0, W - 10, H - 8));

    // The first show asks in this order; a page with a text or an image is
    // not asked for more.
    EXPECT_EQ(source.asked,
              (QStringList{"icon0", "title0", "count", "text0", "text1", "image1", "text2",
                           "image2", "view2", "text3", "image3", "view3", "title0", "icon0"}));
}

TEST_F(HintViewTest, SwipingToTheSecondOfThreePagesShowsItsTitle) {
    auto card = addCard({QStringLiteral("t:一"), QStringLiteral("t:二"), QStringLiteral("t:三")});
    card->show();
    auto& scroll = card->scrollViewPages();
    const double W = scroll.bounds().width();
    // Three pages make the content three widths wide, with paging on.
    EXPECT_EQ(scroll.contentSize().width(), 3 * W);
    EXPECT_TRUE(scroll.isPagingEnabled());
    // The indicators flash once, white, over the pages.
    ASSERT_NE(scroll.horizontalScrollIndicator(), nullptr);
    EXPECT_GT(scroll.horizontalScrollIndicator()->alpha(), 0);
    EXPECT_GT(scroll.horizontalScrollIndicator()->backgroundColor().lightness(), 200);
    EXPECT_EQ(scroll.subviews().back().get(), scroll.horizontalScrollIndicator());
    EXPECT_EQ(card->labelTitle().text(), QStringLiteral("标题1"));

    // Scrolling 1.4 widths in selects page 1 and its title; 5 widths, past the end, is held at the
    // last page, 2.
    scroll.setContentOffset(QPointF(W * 1.4, 0));
    EXPECT_EQ(card->pageControl().currentPage(), 1);
    EXPECT_EQ(card->labelTitle().text(), QStringLiteral("标题2"));
    scroll.setContentOffset(QPointF(W * 5, 0));  // beyond the last page
    EXPECT_EQ(card->pageControl().currentPage(), 2);

    // The other direction: setting the control and calling changePage scrolls back to offset 0 and
    // the first title.
    card->pageControl().setCurrentPage(0);
    card->changePage(card->pageControl());
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 0));
    EXPECT_EQ(card->labelTitle().text(), QStringLiteral("标题1"));
}

TEST_F(HintViewTest, AFingerSwipesToTheNextPageAndItsTitle) {
    platform::Window window;
    window.rootView()->addSubview(screen);
    platform::TouchDriver finger(window);
    auto card = addCard({QStringLiteral("t:一"), QStringLiteral("t:二"), QStringLiteral("t:三")});
    card->show();
    // 0.31 s lets the entrance finish so the drag meets the card at rest; y 480 lies inside the
    // card, which spans 439 to 528.
    advance(0.31);
    // The drag moves 100 points to the left in 0.1 s over 8 steps; the 1 s wait lets paging settle
    // on exactly one width.
    finger.drag(QPointF(250, 480), QPointF(150, 480), 0.1, 8);
    platform::TouchDriver::wait(1);
    const double W = card->scrollViewPages().bounds().width();
    EXPECT_EQ(card->scrollViewPages().contentOffset(), QPointF(W, 0));
    EXPECT_EQ(card->pageControl().currentPage(), 1);
    EXPECT_EQ(card->labelTitle().text(), QStringLiteral("标题2"));
}

TEST_F(HintViewTest, ShownForFiveSecondsButDismissedAfterTwoEndsOnce) {
    auto card = addCard();
    // show(5) arms a five-second timer; dismissing at 2 s invalidates it, so the timer never
    // starts a second exit.
    card->show(5);
    advance(2);
    card->dismiss();
    EXPECT_TRUE(card->isDismissing());
    EXPECT_FALSE(card->dismissTimer()->isValid());
    // The exit takes 0.3 s: the card is still attached at 0.29 s and is removed and hidden by 0.31
    // s, with one notice.
    advance(0.29);
    EXPECT_EQ(card->superview(), screen.get());
    advance(0.02);
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(source.dismissed, 1);

    card->dismiss();  // after the exit: nothing
    advance(10);
    EXPECT_EQ(source.dismissed, 1);
}

TEST_F(HintViewTest, TheTimerDismissesTheCardAndTheCloseButtonToo) {
    auto card = addCard();
    card->show(5);
    // The timer fires at exactly 5 s: the card is not dismissing at 4.9 s and is dismissing at 5.0
    // s.
    advance(4.9);
    EXPECT_FALSE(card->isDismissing());
    advance(0.1);
    EXPECT_TRUE(card->isDismissing());
    card->dismiss();  // during the exit: nothing
    advance(0.3);
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_EQ(source.dismissed, 1);

    auto second = addCard();
    second->show();
    // The close button's touch-up-inside action starts the same exit.
    second->buttonDismiss().sendActions(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(second->isDismissing());
}

TEST_F(HintViewTest, AtTheTopASlidingCardHasNoEntranceAndSlidesOutUpwards) {
    auto card = addCard();
    card->setOrientation(TBHintView::Top);
    card->show();
    // The top card is 100 tall and starts 10 above the screen, with its pages view pushed down 10;
    // it appears without animation.
    EXPECT_EQ(card->frame(), QRectF(0, -10, 320, 100));
    EXPECT_FALSE(card->hasAnimations());
    EXPECT_EQ(card->scrollViewPages().frame().y(), 10);

    card->dismiss();
    advance(0.15);
    // Halfway out, its top lies between the resting −10 and −110, which is its own height higher.
    EXPECT_LT(card->presentationFrame().top(), -10);
    EXPECT_GT(card->presentationFrame().top(), -110);
    advance(0.16);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(HintViewTest, PresentationsTakeTheirDurations) {
    struct Case {
        qint32 presentation;
        QString entrance;
        double duration;
    };
    // Swirl is the only one that takes 0.7 s. Each entrance is found under its constant key until
    // just before its duration ends, and the exit takes the same time.
    const Case cases[] = {
        {TBHintView::Fade, kSEAnimationFadeIn, 0.3},
        {TBHintView::Drop, kSEAnimationDropIn, 0.3},
        {TBHintView::Swirl, kSEAnimationSwirlIn, 0.7},
        {TBHintView::Slide, kSEAnimationSlideIn, 0.3},
        {TBHintView::Bounce, kSEAnimationBounceIn, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entrance.toStdString());
        // The shared source's counter is reset so each case sees only its own notice.
        source.dismissed = 0;
        auto card = addCard();
        card->setPresentationAnimation(c.presentation);
        card->show();
        ASSERT_NE(card->animationForKey(c.entrance), nullptr);
        advance(c.duration - 0.01);
        EXPECT_NE(card->animationForKey(c.entrance), nullptr);
        advance(0.02);
        EXPECT_FALSE(card->hasAnimations());

        card->dismiss();
        advance(c.duration - 0.01);
        EXPECT_EQ(card->superview(), screen.get());
        advance(0.02);
        EXPECT_EQ(card->superview(), nullptr);
        EXPECT_EQ(source.dismissed, 1);
    }
}

TEST_F(HintViewTest, UnknownPresentationStaysWhereItIs) {
    auto card = addCard();
    // 9 matches no presentation: nothing animates, and dismiss marks the card as dismissing but
    // neither takes it off nor notifies the delegate.
    card->setPresentationAnimation(9);
    card->show();
    EXPECT_FALSE(card->hasAnimations());
    card->dismiss();
    advance(1);
    EXPECT_TRUE(card->isDismissing());
    EXPECT_EQ(card->superview(), screen.get());
    EXPECT_EQ(source.dismissed, 0);
}

TEST_F(HintViewTest, ADataSourceThatIsGoneIsNotAsked) {
    // Set up by hand so that the source lives only inside the block below.
    auto card = View::make<TBHintView>(QRectF(0, 0, 320, 568));
    screen->addSubview(card);
    {
        Pages shortLived;
        shortLived.pages = {QStringLiteral("t:一"), QStringLiteral("t:二")};
        card->setDataSource(&shortLived);
        card->setDelegate(&shortLived);
        card->show();
        EXPECT_EQ(pageViews(*card).size(), 2u);
    }
    card->show();  // builds nothing, asks nothing
    EXPECT_TRUE(pageViews(*card).empty());
    // Dismissal still completes after 0.31 s, with no source or delegate left to tell.
    card->dismiss();
    advance(0.31);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(HintViewTest, CardOverAScreenIsWrittenForReview) {
    auto card = addCard({QStringLiteral("t:她回答了你的问题：周末你更喜欢宅在家还是出去玩？"),
                         QStringLiteral("t:第二页")});
    card->setTextColor(Qt::white);
    card->show();
    advance(0.31);
    // Rendered at scale 2, so the point (30, 439 + 60), which is 60 points down into the card, is
    // pixel (60, 998).
    const QImage picture = platform::Renderer::render(*screen, 2);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(testing_support::outputPath(QStringLiteral("kit-hintview.png"))));
    // The pages' dark background is on screen at the card's middle.
    const QColor middle = picture.pixelColor(2 * 30, 2 * (439 + 60));
    // A lightness under 140 means the dark page background, not the 240 grey screen, lies under
    // that point.
    EXPECT_LT(middle.lightness(), 140);
}

}  // namespace
