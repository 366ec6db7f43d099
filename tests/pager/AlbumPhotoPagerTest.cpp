// The album pager: where it opens, its counter, which pages exist, how a
// page zooms, what a tap does and when the bars show.
#include <QStringList>

#include <cmath>

#include "PagerFixture.h"

#include "Network/Util.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/Toolbar.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "ViewControllers/Albums/AlbumProgressRing.h"
#include "ViewControllers/Albums/AlbumZoomView.h"

namespace {

// Helpers work on the pager's paging scroll view. pageWidth is its bounds width, and scrollTo sets
// its offset at once to a number of pages, where a fraction such as 1.5 leaves two pages in view.
class AlbumPhotoPagerTest : public PagerTest {
  protected:
    double pageWidth() const { return pager->pagingScrollView()->bounds().width(); }
    void scrollTo(double pages) {
        pager->pagingScrollView()->setContentOffset(QPointF(pages * pageWidth(), 0));
    }
    bool onStack() const { return nav()->topViewController() == pager.get(); }
};

TEST_F(AlbumPhotoPagerTest, OpensOnTheLastPhotoWhenAskedForAPageBeyondTheList) {
    start();
    const QList<PagerPhoto> photos{{QStringLiteral("/b/1.png"), {}},
                                   {QStringLiteral("/b/2.png"), {}},
                                   {QStringLiteral("/b/3.png"), {}}};
    // Asking for index 7 of three photos must open on the last one, index 2, with only that page
    // in view and the counter at 3 / 3.
    ASSERT_FALSE(AppManager::share().transferPhotoBrowser(nav(), photos, 7, true, false));
    driver->advance(0.5);
    // The pager is read back from the top of the navigation stack, where transferPhotoBrowser
    // placed it.
    pager = std::dynamic_pointer_cast<AlbumPhotoPager>(nav()->topViewController()->self());
    ASSERT_NE(pager, nullptr);

    EXPECT_EQ(pager->currentIndex(), 2u);
    EXPECT_EQ(pager->pagingScrollView()->contentOffset(), QPointF(2 * pageWidth(), 0));
    EXPECT_EQ(visibleIndexes(), std::vector<std::size_t>{2});
    EXPECT_EQ(pager->pageCounter()->text(), QStringLiteral("3 / 3"));
}

TEST_F(AlbumPhotoPagerTest, CounterShowsThePageOfTheCountFromTwoPhotosOn) {
    struct Case {
        const char* name;
        int photos;
        quint64 openAt;
        double scrollTo;  // pages; negative: no scroll
        QString counter;
    };
    // Below two photos the counter stays empty; from two on it shows the current index plus one
    // over the count, so a swipe to page 1 of five gives 2 / 5. The title stays empty in every
    // case.
    const Case cases[] = {
        {"no photos", 0, 0, -1, QString()},
        {"one photo", 1, 0, -1, QString()},
        {"second of five after a swipe", 5, 0, 1, QStringLiteral("2 / 5")},
        {"opened on the last of three", 3, 2, -1, QStringLiteral("3 / 3")},
        {"back to the first of two", 2, 1, 0, QStringLiteral("1 / 2")},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push(localPhotos(c.photos), c.openAt);
        driver->advance(0.5);
        if (c.scrollTo >= 0) {
            scrollTo(c.scrollTo);
            driver->advance(0.1);
        }
        EXPECT_EQ(pager->pageCounter()->text(), c.counter);
        EXPECT_TRUE(pager->title().isEmpty());
        // Popping without animation and advancing lets the next case push a fresh pager onto the
        // same first screen.
        nav()->popViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(AlbumPhotoPagerTest, SwipeTurnsToTheNextPhotoWhateverTheZoomOfThePage) {
    struct Case {
        const char* name;
        QSize picture;
        double zoomBy;  // a pinch on the first page before the swipe (1: none)
    };
    // The zoomed case pinches the first page from a 40- to a 120-point spread, then scrolls it to
    // its right edge (content width minus the 320-point page), so the page itself cannot scroll
    // further. In every case the drag from x 280 to 40 must still turn to index 1.
    const Case cases[] = {
        {"fitted photo", QSize(640, 960), 1},
        {"filled photo that does not scroll", QSize(1000, 1400), 1},
        {"zoomed photo scrolled to its right edge", QSize(640, 960), 3},
    };
    start();
    platform::TouchDriver touch(driver->keyWindow().window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push(localPhotos(3, c.picture));
        driver->advance(0.5);
        if (c.zoomBy != 1) {
            touch.pinch(QPointF(20, 240), 40, 40 * c.zoomBy);
            driver->advance(0.5);
            AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
            ASSERT_NE(page, nullptr);
            ASSERT_GT(page->zoomScale(), page->minimumZoomScale());
            page->setContentOffset(QPointF(page->contentSize().width() - 320, 0));
        }
        touch.drag(QPointF(280, 240), QPointF(40, 240), 0.2);
        driver->advance(1);
        EXPECT_EQ(pager->currentIndex(), 1u);
        EXPECT_EQ(pager->pageCounter()->text(), QStringLiteral("2 / 3"));
        EXPECT_EQ(pager->pagingScrollView()->contentOffset(), QPointF(pageWidth(), 0));
        nav()->popViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(AlbumPhotoPagerTest, KeepsOnlyThePagesInViewAndAtMostTwoSpares) {
    start();
    push(localPhotos(6));
    driver->advance(0.5);

    scrollTo(1.5);  // straddles the second and the third photo
    EXPECT_EQ(visibleIndexes(), (std::vector<std::size_t>{1, 2}));
    // Exactly the two visible pages are zoom views inside the paging area.
    int pagesInArea = 0;
    for (const auto& view : pager->pagingScrollView()->subviews()) {
        pagesInArea += dynamic_cast<AlbumZoomView*>(view.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(pagesInArea, 2);

    // Jumps in both directions may recycle pages, but at most two spares are kept, and each
    // visible page shows its own photo at its own frame.
    for (double pages : {5.0, 0.0, 2.5, 4.0, 0.5}) {
        SCOPED_TRACE(pages);
        scrollTo(pages);
        EXPECT_LE(pager->recycledPageCount(), 2u);
        EXPECT_LE(pager->visiblePages().size(), 2u);
        for (const auto& page : pager->visiblePages()) {
            EXPECT_EQ(page->photo(), pager->photoAtIndex(page->index()));
            EXPECT_EQ(page->frame(), pager->frameForPageAtIndex(page->index()));
        }
    }
}

TEST_F(AlbumPhotoPagerTest, PageOpensFittedOrFilledAndNeverEnlarged) {
    struct Case {
        const char* name;
        QSize picture;
        bool fill;
        double minimum;
        double initial;
    };
    // The page is 320 by 480. The minimum is the fitting scale capped at 1: 640 by 960 gives
    // min(320/640, 480/960) = 0.5, 200 by 100 gives 1 rather than enlarging, 1000 by 1400 gives
    // min(0.32, 0.343) = 0.32, and 1600 by 400 gives 0.2. With filling on, the 1000 by 1400
    // picture opens at 480/1400 instead, while the 1600 by 400 one stays at 0.2.
    const Case cases[] = {
        {"twice the page", QSize(640, 960), true, 0.5, 0.5},
        {"smaller than the page", QSize(200, 100), true, 1, 1},
        {"close to the page's shape fills it", QSize(1000, 1400), true, 0.32, 480.0 / 1400},
        {"without filling it fits", QSize(1000, 1400), false, 0.32, 0.32},
        {"a wide picture fits", QSize(1600, 400), true, 0.2, 0.2},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoPagerOptions options = openerOptions();
        options.zoomPhotosToFill = c.fill;
        push(localPhotos(1, c.picture), 0, options);
        driver->advance(0.5);
        AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->bounds().size(), QSizeF(320, 480));
        EXPECT_NEAR(page->minimumZoomScale(), c.minimum, 1e-9);
        EXPECT_NEAR(page->zoomScale(), c.initial, 1e-9);
        EXPECT_DOUBLE_EQ(page->maximumZoomScale(), 3);
        // Scrolling inside the page is on only when it opens at its minimum; a filled page opens
        // larger and does not scroll.
        EXPECT_EQ(page->isScrollEnabled(), std::abs(c.initial - c.minimum) < 1e-9);
        nav()->popViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(AlbumPhotoPagerTest, SmallPictureSitsCentredAtItsOwnSize) {
    start();
    push(localPhotos(1, QSize(200, 100)));
    driver->advance(0.5);
    AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
    ASSERT_NE(page, nullptr);
    // At scale 1 the 200 by 100 picture is centred in the 320 by 480 page: x = (320 - 200) / 2 =
    // 60 and y = (480 - 100) / 2 = 190.
    EXPECT_EQ(page->photoImageView()->frame(), QRectF(60, 190, 200, 100));
}

TEST_F(AlbumPhotoPagerTest, DoubleTapZoomsInAroundThePointAndAgainBackToTheMinimum) {
    start();
    push(localPhotos(1, QSize(1000, 1400)));
    driver->advance(0.5);
    AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
    ASSERT_NE(page, nullptr);
    platform::TouchDriver touch(driver->keyWindow().window());

    // A double tap at the page centre zooms the 1000 by 1400 picture from 0.32 to 1.66.
    touch.tap(QPointF(160, 240), 2);
    driver->advance(0.6);
    EXPECT_NEAR(page->zoomScale(), 1.66, 1e-9);
    // The tapped point (the middle of the picture) stays in the middle.
    const QPointF middle = page->contentOffset() + QPointF(160, 240);
    // contentOffset plus the tap point is the tapped spot in content coordinates; it must be the
    // picture's centre, 500 by 700, scaled by 1.66, within a point.
    EXPECT_NEAR(middle.x(), 500 * 1.66, 1);
    EXPECT_NEAR(middle.y(), 700 * 1.66, 1);
    EXPECT_TRUE(onStack());

    touch.tap(QPointF(160, 240), 2);
    driver->advance(0.6);
    // The second double tap goes back to the fit minimum of 0.32.
    EXPECT_NEAR(page->zoomScale(), 0.32, 1e-9);
    EXPECT_TRUE(onStack());  // neither double tap closed the pager
}

TEST_F(AlbumPhotoPagerTest, SingleTapClosesThePagerOnceNoSecondTapFollows) {
    start();
    push(localPhotos(2));
    driver->advance(0.5);
    platform::TouchDriver touch(driver->keyWindow().window());

    driver->tapAt(QPointF(160, 300));
    EXPECT_TRUE(onStack());  // still waiting for a second tap
    // After a second with no further tap, the pager pops back to the first screen.
    driver->advance(1);
    EXPECT_EQ(nav()->topViewController(), first.get());
}

TEST_F(AlbumPhotoPagerTest, CloseNoticeOfAnotherPagerLeavesThisOneOpen) {
    start();
    push(localPhotos(2));
    driver->advance(0.5);
    // A second pager with its view loaded acts as another sender. Notices from it or with no
    // sender must leave this pager open; only one sent with this pager closes it.
    auto other = std::make_shared<AlbumPhotoPager>(localPhotos(1));
    other->view();

    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(QLatin1String(AlbumPhotoPager::kReturnNotification), other.get());
    center.post(QLatin1String(AlbumPhotoPager::kReturnNotification), nullptr);
    driver->advance(0.5);
    EXPECT_TRUE(onStack());

    center.post(QLatin1String(AlbumPhotoPager::kReturnNotification), pager.get());
    driver->advance(0.5);
    EXPECT_EQ(nav()->topViewController(), first.get());
}

TEST_F(AlbumPhotoPagerTest, PushedAgainAfterLeavingItTakesItselfOffTheStack) {
    start();
    push(localPhotos(2));
    driver->advance(0.5);
    nav()->popViewController(false);
    driver->advance(0.5);

    // Pushing the pager again after it was popped makes it remove itself, leaving only the first
    // screen.
    nav()->pushViewController(pager, false);
    driver->advance(0.5);
    EXPECT_EQ(nav()->topViewController(), first.get());
    EXPECT_EQ(nav()->viewControllers().size(), 1u);
}

TEST_F(AlbumPhotoPagerTest, BarsFadeOnTheNextPassUnlessThereIsNothingToShow) {
    struct Case {
        const char* name;
        std::vector<AlbumPhotoPtr> photos;
        bool alwaysShow;
        double barAfterAPass;
    };
    // With photos the bars fade after one pass; with no photos, or with alwaysShowControls, they
    // stay at alpha 1. The pager reports hidden controls only in the first case.
    const Case cases[] = {
        {"photos", localPhotos(3), false, 0},
        {"no photos", {}, false, 1},
        {"controls always shown", localPhotos(3), true, 1},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoPagerOptions options = openerOptions();
        options.alwaysShowControls = c.alwaysShow;
        push(c.photos, 0, options);
        EXPECT_EQ(barAlpha(), 1);
        EXPECT_FALSE(nav()->isNavigationBarHidden());
        driver->advance(0.5);
        EXPECT_EQ(barAlpha(), c.barAfterAPass);
        EXPECT_EQ(pager->areControlsHidden(), c.barAfterAPass == 0);
        // A refused hide is not tried again on every pass.
        EXPECT_FALSE(pager->isControlHidingPending());
        nav()->popViewController(false);
        driver->advance(0.5);
        EXPECT_TRUE(nav()->isNavigationBarHidden());  // the screen below shows it if it wants
    }
}

TEST_F(AlbumPhotoPagerTest, StatusBarHidesWithTheBarsUnlessTheScreenBelowHidesIt) {
    using Style = platform::Application::StatusBarStyle;
    struct Case {
        const char* name;
        bool belowHidesStatusBar;
        bool hiddenWhileShown;
        Style styleWhileShown;
    };
    // prefersStatusBarHidden is true in both cases. The style changes to Default only when the
    // screen below shows its status bar, and after the pop the LightContent style set before the
    // push is back.
    const Case cases[] = {
        {"below shows it", false, true, Style::Default},
        {"below hides it", true, true, Style::LightContent},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->setPrefersStatusBarHidden(c.belowHidesStatusBar);
        platform::Application::shared().setStatusBarStyle(Style::LightContent);
        push(localPhotos(2));
        driver->advance(0.5);
        EXPECT_EQ(pager->prefersStatusBarHidden(), c.hiddenWhileShown);
        EXPECT_EQ(platform::Application::shared().statusBarStyle(), c.styleWhileShown);
        nav()->popViewController(false);
        driver->advance(0.5);
        EXPECT_EQ(platform::Application::shared().statusBarStyle(), Style::LightContent);
    }
}

TEST_F(AlbumPhotoPagerTest, PageShowsTheRingUntilItsPictureOrTheErrorImageArrives) {
    // The first photo's picture is served as a 640 by 960 PNG; the second photo's path answers
    // 404.
    const QByteArray png = testing_support::pngBytes(pictureOfSize(640, 960).bitmap());
    service().answer("GET", "/b/1.png", standin::Reply::text(png, QStringLiteral("image/png")));
    service().answer("GET", "/b/2.png", standin::Reply::json("{}", 404));
    start();
    // Photos come as full addresses or as paths on the service's host.
    push({AlbumPhoto::withURL(Util::getImagePath(QStringLiteral("/b/1.png"))),
          AlbumPhoto::withURL(QStringLiteral("/b/2.png"))});
    // A short advance catches the page before its picture arrives, with the ring shown and no
    // image.
    driver->advance(0.05);
    AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->progressRing()->isHidden());
    EXPECT_TRUE(page->photoImageView()->image().isNull());

    // Progress of another photo is not this page's.
    platform::NotificationCenter::defaultCenter().post(
        QLatin1String(AlbumPhoto::kProgressNotification), pager->photoAtIndex(1).get(),
        QVariantMap{{QStringLiteral("progress"), 0.7}});
    // The notice names photo 1 as sender, so page 0's ring keeps progress 0.
    EXPECT_EQ(page->progressRing()->progress(), 0);

    ASSERT_TRUE(settle([&] { return !page->photoImageView()->image().isNull(); }));
    EXPECT_TRUE(page->progressRing()->isHidden());
    // A 640 by 960 picture in the 320 by 480 page opens at 0.5.
    EXPECT_DOUBLE_EQ(page->zoomScale(), 0.5);
    // Once the current photo is in, its neighbour is fetched ahead.
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/b/2.png")) == 1; }));

    // The second page's 404 ends in a failure view and a hidden ring. The view is centred with its
    // offset rounded down; for example, a 100-wide view sits at floor((320 - 100) / 2) = 110.
    scrollTo(1);
    AlbumZoomView* failed = pager->pageDisplayedAtIndex(1);
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(settle([&] { return failed->failureView() != nullptr; }));
    EXPECT_TRUE(failed->progressRing()->isHidden());
    const QRectF error = failed->failureView()->frame();
    EXPECT_EQ(error.x() - failed->bounds().x(), std::floor((320 - error.width()) / 2));
    EXPECT_EQ(error.y() - failed->bounds().y(), std::floor((480 - error.height()) / 2));
}

TEST_F(AlbumPhotoPagerTest, CaptionsFollowTheControlsAndSitAtThePageBottom) {
    start();
    std::vector<AlbumPhotoPtr> photos = localPhotos(2);
    photos[0]->setCaption(QStringLiteral("头像"));
    push(photos);
    driver->advance(0.5);
    AlbumZoomView* page = pager->pageDisplayedAtIndex(0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->captionView(), nullptr);
    // Only the first photo has a caption; it starts at alpha 0 because the bars faded during the
    // pass.
    EXPECT_EQ(page->captionView()->alpha(), 0);

    // Showing the controls brings the caption to alpha 1.
    pager->setControlsHidden(false, false, true);
    EXPECT_EQ(page->captionView()->alpha(), 1);
    // The toolbar (hidden, but in the view) keeps the caption above it.
    EXPECT_EQ(page->captionView()->frame().bottom(), 480 - platform::Toolbar::kHeight);
    // Page 1 is not in view, so no page is displayed for it.
    EXPECT_EQ(pager->pageDisplayedAtIndex(1), nullptr);
}

TEST_F(AlbumPhotoPagerTest, VerticalSwipeOnAPushedPagerDoesNothing) {
    start();
    push(localPhotos(2));
    driver->advance(0.5);
    platform::TouchDriver touch(driver->keyWindow().window());
    // An upward swipe over the pager view must neither close it nor open the grid.
    touch.swipe(*pager->view(), QPointF(0, -200));
    driver->advance(0.5);
    EXPECT_TRUE(onStack());
    EXPECT_EQ(pager->grid(), nullptr);
}

}  // namespace
