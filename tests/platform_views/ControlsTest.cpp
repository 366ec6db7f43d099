/*
 * Drives controls and views the way a user would, through a Window and a TouchDriver under virtual
 * time, then checks their state, value-changed events and rendered pixels. The fixture places each
 * view under the window's root view so taps in window coordinates reach it, and
 * convertPointTo(..., nullptr) turns local points into those coordinates. Renderer::render gives
 * an image at scale 1 whose pixels the tests sample, and TouchDriver::wait moves time on for
 * animations and timers.
 */
#include <gtest/gtest.h>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/ActivityIndicator.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/PageControl.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/ShapeView.h"
#include "Platform/Views/Switch.h"
#include "TestSupport.h"

using namespace platform;

namespace {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    // Adds the view to the window's root view and returns it with its own type, so the test keeps
    // typed access.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> view) {
        window.rootView()->addSubview(view);
        return view;
    }
    Window window;
    // Declared after window, so it is constructed after the window it is bound to.
    TouchDriver driver{window};
};

}  // namespace

TEST_F(ControlsTest, TapsChangeSwitchSegmentsAndPagesAndReportValueChanged) {
    // The switch gets a zero-sized frame; the size check below shows it sizes itself to 51×31.
    auto toggle = add(View::make<Switch>(QRectF(20, 20, 0, 0)));
    auto segments = add(View::make<SegmentedControl>(
        QStringList{QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("不限")}));
    segments->setFrame(QRectF(20, 80, 240, 29));
    auto pages = add(View::make<PageControl>(QRectF(20, 140, 280, 37)));
    pages->setNumberOfPages(4);
    int changes = 0;
    // One counter is shared by all three controls; taps count as changes, while setting a value
    // from code does not.
    for (Control* c : std::initializer_list<Control*>{toggle.get(), segments.get(), pages.get()}) {
        c->addTarget(ControlEventValueChanged, [&](Control&) { ++changes; });
    }

    EXPECT_EQ(toggle->frame().size(), QSizeF(51, 31));
    driver.tap(*toggle);
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);  // set by code: no event
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    driver.tap(segments->convertPointTo(QPointF(200, 15), nullptr));  // third segment
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    // x 201 lies in the same third segment (160–240 of 240 points), so selecting it again sends no
    // event.
    driver.tap(segments->convertPointTo(QPointF(201, 15), nullptr));  // again: no change
    segments->setEnabledForSegment(false, 0);
    // The first segment is disabled, so this tap leaves the selection at 2.
    driver.tap(segments->convertPointTo(QPointF(10, 15), nullptr));  // a disabled segment
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 2);

    // Two taps right of the dots take currentPage from 0 to 2 and one on the left takes it back to
    // 1: three changes plus the earlier two make 5.
    driver.tap(pages->convertPointTo(QPointF(270, 18), nullptr));  // right of the dots
    driver.tap(pages->convertPointTo(QPointF(270, 18), nullptr));
    driver.tap(pages->convertPointTo(QPointF(5, 18), nullptr));
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 5);
}

TEST_F(ControlsTest, TheSelectedSegmentShowsItsTitleInTheControlsOwnBackground) {
    // A white tint on a red control: the selected title is red, not lost in white.
    auto segments = add(View::make<SegmentedControl>(QStringList{QStringLiteral("全部会员")}));
    segments->setFrame(QRectF(0, 0, 120, 28));
    segments->setBackgroundColor(QColor(223, 33, 79));
    segments->setTintColor(Qt::white);
    segments->setSelectedSegmentIndex(0);
    const QImage drawn = Renderer::render(*segments, 1);
    // Counts strongly red pixels inside a 4-point margin; more than 20 shows the selected title
    // drawn in the control's red.
    int red = 0;
    for (int y = 4; y < 24; ++y) {
        for (int x = 4; x < 116; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
    // A point near the corner is pure white, so the selected segment itself is filled with the
    // white tint.
    EXPECT_EQ(drawn.pixelColor(6, 4), QColor(Qt::white));
}

TEST_F(ControlsTest, ImageViewPlacesPicturesByContentModeAndPlaysFrames) {
    struct Case {
        ContentMode mode;
        QRectF expected;  // a 40x20 picture in 100x100 bounds
    };
    // Fit scales 40×20 by 2.5 to 100×50 at y 25; fill scales by 5 to 200×100 at x −50; centre
    // offsets by (100−40)/2 = 30 and (100−20)/2 = 40.
    const Case cases[] = {
        {ContentMode::ScaleToFill, {0, 0, 100, 100}},
        {ContentMode::ScaleAspectFit, {0, 25, 100, 50}},
        {ContentMode::ScaleAspectFill, {-50, 0, 200, 100}},
        {ContentMode::Center, {30, 40, 40, 20}},
        {ContentMode::TopLeft, {0, 0, 40, 20}},
        {ContentMode::BottomRight, {60, 80, 40, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageView::contentRect(c.mode, QSizeF(40, 20), QRectF(0, 0, 100, 100)),
                  c.expected)
            << int(c.mode);
    }

    QList<Image> frames{Image::filled(Qt::red, QSizeF(10, 10)),
                        Image::filled(Qt::green, QSizeF(10, 10)),
                        Image::filled(Qt::blue, QSizeF(10, 10))};
    auto view = add(View::make<ImageView>(QRectF(0, 0, 10, 10)));
    view->setAnimationImages(frames);
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    // Each render samples the middle pixel, so it shows whichever frame is current.
    auto colourNow = [&] { return Renderer::render(*view, 1).pixelColor(5, 5); };
    EXPECT_EQ(colourNow(), QColor(Qt::red));
    // Three frames over 0.3 s give 0.1 s each: at 0.15 s the second shows, at 0.25 s the third,
    // and by 0.45 s the single repeat has ended.
    TouchDriver::wait(0.15);
    EXPECT_EQ(colourNow(), QColor(Qt::green));
    TouchDriver::wait(0.1);
    EXPECT_EQ(colourNow(), QColor(Qt::blue));
    TouchDriver::wait(0.2);
    EXPECT_FALSE(view->isAnimating());

    // A stretchable picture keeps its corners.
    QImage bitmap(9, 9, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    bitmap.setPixelColor(0, 0, Qt::black);
    auto stretched = View::make<ImageView>(QRectF(0, 0, 90, 30));
    // After stretchable(4, 4) and drawing at 90×30, the black top-left pixel still lands at (0, 0)
    // instead of being spread, while (3, 3) stays white.
    stretched->setImage(Image(bitmap).stretchable(4, 4));
    const QImage drawn = Renderer::render(*stretched, 1);
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(drawn.pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(ControlsTest, CollectionViewLaysOutAGridAndMaterialisesVisibleItems) {
    struct Grid : CollectionViewDataSource, CollectionViewDelegate {
        int made = 0;
        std::vector<IndexPath> chosen;
        int numberOfItems(CollectionView&, int) override { return 300; }
        std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& view,
                                                        const IndexPath&) override {
            return view.dequeueReusableCell(QStringLiteral("photo"));
        }
        void didSelectItem(CollectionView&, const IndexPath& ip) override { chosen.push_back(ip); }
    } grid;
    // 100-point items with 5-point spacing between items and lines and 5-point section insets.
    FlowLayout layout;
    layout.itemSize = QSizeF(100, 100);
    layout.minimumInteritemSpacing = 5;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = EdgeInsets{5, 5, 5, 5};
    auto view = add(View::make<CollectionView>(window.bounds(), layout));
    view->registerCell(QStringLiteral("photo"), [&](const QString& id) {
        ++grid.made;
        return View::make<CollectionViewCell>(id);
    });
    view->setDataSource(&grid);
    view->setDelegate(&grid);
    view->layoutIfNeeded();

    // Three to a line in 310 points: 5 + 100 + 5 + 100 + 5 + 100, the spare 10 shared out.
    EXPECT_EQ(view->frameForItem({0, 0}), QRectF(5, 5, 100, 100));
    EXPECT_EQ(view->frameForItem({0, 2}), QRectF(215, 5, 100, 100));
    EXPECT_EQ(view->frameForItem({0, 3}), QRectF(5, 110, 100, 100));
    // 300 items make 100 lines of 105 each, less the last spacing, plus top and bottom insets: 5 +
    // 10500 − 5 + 5 = 10505.
    EXPECT_EQ(view->contentSize().height(), 5 + 100 * 105 - 5 + 5);
    // 568 points show six lines (the sixth in part): 18 items.
    EXPECT_EQ(view->visibleCells().size(), 18u);
    view->setContentOffset(QPointF(0, 105 * 50));
    EXPECT_EQ(view->indexPathsForVisibleItems().front(), (IndexPath{0, 150}));
    // At most 21 cells built shows that scrolling reused cells rather than making one per item.
    EXPECT_LE(grid.made, 21);

    // x 160 falls in the second column (110 to 210) and y 60 in the first visible line, which is
    // item 151.
    driver.tap(QPointF(160, 60));
    ASSERT_EQ(grid.chosen.size(), 1u);
    EXPECT_EQ(grid.chosen[0], (IndexPath{0, 151}));
}

TEST_F(ControlsTest, RichLabelDrawsEmojiCodesAsPicturesAndReportsLinkTaps) {
    auto label = add(View::make<RichLabel>(QRectF(10, 10, 300, 200)));
    label->setFont(Font::systemFont(14));
    // Only this code maps to a picture; other bracketed codes are left as text.
    label->setEmojiImages({{QStringLiteral("[微笑]"), Image::filled(Qt::yellow, QSizeF(20, 20))}});
    label->setDetectsMentions(true);
    std::vector<QString> tapped;
    label->setLinkHandler(
        [&](RichLabel&, const RichLabel::Link& link) { tapped.push_back(link.text); });
    label->setText(QStringLiteral("[微笑]你好 @小明 看 http://example.com [未知]"));

    EXPECT_EQ(label->emojiCount(), 1);  // "[未知]" has no picture and stays text
    const auto links = label->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].kind, RichLabel::Link::Kind::Mention);
    EXPECT_EQ(links[1].text, QStringLiteral("http://example.com"));

    const QImage drawn = Renderer::render(*label, 1);
    const double line = label->font().lineHeight();
    // The picture opens the first line.
    EXPECT_EQ(drawn.pixelColor(4, int(line / 2)), QColor(Qt::yellow));

    // Tap the mention: find a point on it by probing the first line.
    for (int x = 0; x < 300 && tapped.empty(); x += 3) {
        const QPointF p(x, line / 2);
        // linkAt takes label-local points while the tap needs window coordinates, hence the
        // conversion; the loop stops once the handler has recorded a tap.
        if (label->linkAt(p)) {
            driver.tap(label->convertPointTo(p, nullptr));
        }
    }
    EXPECT_EQ(tapped, std::vector<QString>{QStringLiteral("@小明")});
    // x 2 lies on the emoji picture, which is not a link.
    EXPECT_FALSE(label->linkAt(QPointF(2, line / 2)).has_value());
    // Narrowed to 100 points, the text wraps onto more than two lines.
    EXPECT_GT(label->sizeThatFits(QSizeF(100, 0)).height(), line * 2);
}

TEST_F(ControlsTest, RichLabelWithThousandsOfEmojiCodesStaysQuickAndDrawsAtMostTheCap) {
    auto label = add(View::make<RichLabel>(QRectF(10, 10, 300, 200)));
    label->setEmojiImages({{QStringLiteral("[微笑]"), Image::filled(Qt::yellow, QSizeF(20, 20))}});
    label->setDetectsMentions(true);
    // 16k codes with a mention among them.
    const QString codes = QStringLiteral("[微笑]").repeated(8000);
    label->setText(codes + QStringLiteral(" @小明 ") + codes);
    const qint64 start = testing_support::threadCpuMs();
    // Only up to kMaxEmojiPictures codes are turned into pictures.
    EXPECT_EQ(label->emojiCount(), RichLabel::kMaxEmojiPictures);
    EXPECT_GT(label->sizeThatFits(QSizeF(300, 0)).height(), 0);
    // Thread CPU time rather than wall time bounds the work at 5 s.
    EXPECT_LT(testing_support::threadCpuMs() - start, 5000);
    // The mention in the middle is still found among all the codes.
    ASSERT_EQ(label->links().size(), 1u);
    EXPECT_EQ(label->links()[0].text, QStringLiteral("@小明"));
}

TEST_F(ControlsTest, ActivityIndicatorTurnsOnTheClockAndHidesWhenStopped) {
    auto spinner = add(View::make<ActivityIndicator>(ActivityIndicator::Style::Gray));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Half a second of running moves the spinner to step 6; after stopping, the same wait leaves
    // the step where it was.
    TouchDriver::wait(0.5);
    EXPECT_EQ(spinner->step(), 6);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    TouchDriver::wait(0.5);
    EXPECT_EQ(spinner->step(), 6);
}

TEST_F(ControlsTest, ShapesStrokePartOfTheirPathAndMasksCutViews) {
    auto line = View::make<ShapeView>(QRectF(0, 0, 100, 10));
    QPainterPath path;
    path.moveTo(0, 5);
    path.lineTo(100, 5);
    line->setPath(path);
    line->setStrokeColor(Qt::blue);
    line->setLineWidth(4);
    // A stroke end of 0.5 draws only the first half of the 100-point line, so x 25 is blue and x
    // 75 is transparent.
    line->setStrokeEnd(0.5);
    const QImage stroked = Renderer::render(*line, 1);
    EXPECT_EQ(stroked.pixelColor(25, 5), QColor(Qt::blue));
    EXPECT_EQ(stroked.pixelColor(75, 5).alpha(), 0);

    auto masked = View::make(QRectF(0, 0, 100, 100));
    masked->setBackgroundColor(Qt::red);
    auto child = View::make(QRectF(0, 0, 100, 100));
    child->setBackgroundColor(Qt::green);
    child->setAlpha(0.5);
    masked->addSubview(child);
    QPainterPath half;
    half.addRect(0, 0, 50, 100);
    // The mask keeps only the left 50 points: at x 25 the half-transparent green child over the
    // opaque red parent is near opaque, while at x 75 everything is cut to zero alpha.
    masked->setMaskPath(half);
    const QImage cut = Renderer::render(*masked, 1);
    EXPECT_GT(cut.pixelColor(25, 50).alpha(), 250);
    EXPECT_EQ(cut.pixelColor(75, 50).alpha(), 0);
}
