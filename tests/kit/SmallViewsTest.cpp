/*
 * Tests the small kit views: a GIF player, a button that rounds chosen corners, a label that
 * colours character ranges, a touchable image, an empty-list placeholder and a navigation bar.
 * Each view is built in code and checked through its state and its rendered pixels. Time moves
 * only through the main queue's virtual clock, and touches go through a window's touch dispatcher.
 * Input data comes from the kit test data folder, and pictures are written to the test output path
 * so they can be inspected by eye.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <memory>

#include "Platform/Content/TextRuns.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/Renderer.h"
#include "TestSupport.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/UIView/APRoundedButton.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "UIExtensions/UIView/CustomNoRecordView.h"
#include "UIExtensions/UIView/GifView.h"
#include "UIExtensions/UIView/MyNavgationBar.h"
#include "UIExtensions/UIView/UIImageTouchView.h"

namespace {

using platform::MainQueue;
using platform::View;

// Reads a file from the kit test data folder. A failed open is reported with EXPECT and not
// ASSERT, so the test goes on and gets an empty array.
QByteArray fixture(const QString& name) {
    QFile file(testing_support::dataPath(QStringLiteral("kit/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Renders at scale 2, so each point becomes two pixels. The ASSERT only leaves this helper, so the
// calling test still continues after a null image.
void savePicture(View& view, const QString& name) {
    const QImage picture = platform::Renderer::render(view, 2);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(testing_support::outputPath(name)));
}

// Switches the main queue to virtual time, so MainQueue::advance is the only thing that moves
// timers and animations.
class SmallViewsTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
    void TearDown() override {
        // Queued work is cleared before going back to real time, so timers left by one test cannot
        // fire in the next.
        MainQueue::instance().clear();
        MainQueue::instance().useRealTime();
    }
};

// The three fixture frames are red, green and blue, in that order.
int frameColourIndex(const platform::Image& frame) {
    // Samples pixel (2, 2), well inside the frame, and classifies it by thresholds. Any other
    // colour gives -1, so a wrong or null frame never matches an expected index.
    const QColor c = frame.bitmap().pixelColor(2, 2);
    if (c.red() > 200 && c.green() < 50)
        return 0;
    if (c.green() > 100 && c.red() < 50)
        return 1;
    if (c.blue() > 200 && c.red() < 50)
        return 2;
    return -1;
}

TEST_F(SmallViewsTest, GifViewShowsFrameOneFirstAndCyclesEveryHalfSecond) {
    auto host = View::make<View>(QRectF(0, 0, 100, 100));
    auto gif =
        View::make<GifView>(QRectF(10, 10, 40, 40), fixture(QStringLiteral("three-frames.gif")));
    host->addSubview(gif);
    ASSERT_EQ(gif->frameCount(), 3);
    // The first entry is taken before any time passes, so it records the frame shown on creation,
    // which is index 1 and not 0.
    std::vector<int> shown{frameColourIndex(gif->currentFrame())};
    for (int step = 0; step < 5; ++step) {
        MainQueue::instance().advance(0.5);
        shown.push_back(frameColourIndex(gif->currentFrame()));
    }
    // Five half-second steps from frame 1 give 2, 0, 1, 2, 0, wrapping after the third frame.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0}));
    MainQueue::instance().advance(0.25);  // the picture's own 0.1 s delays are not used
    // A quarter second is half of the 0.5 s interval, so frame 0 must still be showing.
    EXPECT_EQ(frameColourIndex(gif->currentFrame()), 0);
    savePicture(*host, QStringLiteral("kit-gifview.png"));

    // Taking it out stops the animation; putting it back does not restart it.
    gif->removeFromSuperview();
    // Removal alone must stop playback, without any explicit stop call.
    EXPECT_FALSE(gif->isPlaying());
    host->addSubview(gif);
    // Two seconds is four intervals, so an unchanged index 0 shows that no timer came back with
    // the re-add.
    MainQueue::instance().advance(2);
    EXPECT_EQ(gif->currentFrameIndex(), 0);
    EXPECT_FALSE(gif->isPlaying());
}

TEST_F(SmallViewsTest, GifViewWithOneFrameOrNoneAndFromAFile) {
    auto single = View::make<GifView>(QRectF(0, 0, 8, 8), fixture(QStringLiteral("one-frame.gif")));
    // This view has no superview. Even after 1.5 s, its only frame is the one shown.
    MainQueue::instance().advance(1.5);
    EXPECT_EQ(single->frameCount(), 1);
    EXPECT_EQ(frameColourIndex(single->currentFrame()), 1);

    // Bytes that are not an image still build a view, but it has zero frames and a null current
    // frame.
    auto none = View::make<GifView>(QRectF(0, 0, 8, 8), QByteArray("not a picture"));
    MainQueue::instance().advance(1.5);
    EXPECT_EQ(none->frameCount(), 0);
    EXPECT_TRUE(none->currentFrame().isNull());

    // The path constructor loads the same three-frame file and starts on the same frame as the
    // data constructor.
    auto fromFile = View::make<GifView>(
        QRectF(0, 0, 8, 8), testing_support::dataPath(QStringLiteral("kit/three-frames.gif")));
    EXPECT_EQ(fromFile->frameCount(), 3);
    EXPECT_EQ(frameColourIndex(fromFile->currentFrame()), 1);
}

TEST(APRoundedButtonTest, StyleChoosesTheRoundedCorners) {
    using B = APRoundedButton;
    struct Case {
        qint32 style;
        unsigned corners;
    };
    // Styles 0 to 3 round one corner, 4 to 7 two neighbouring corners, 8 and 9 three, and 10 all
    // four. The value -1, outside the numbered styles, also gives all four.
    const Case cases[] = {
        {0, B::BottomLeft},
        {1, B::BottomRight},
        {2, B::TopLeft},
        {3, B::TopRight},
        {4, B::BottomLeft | B::BottomRight},
        {5, B::TopLeft | B::TopRight},
        {6, B::TopLeft | B::BottomLeft},
        {7, B::TopRight | B::BottomRight},
        {8, B::TopLeft | B::TopRight | B::BottomRight},
        {9, B::TopRight | B::BottomLeft | B::BottomRight},
        {10, B::kAllCorners},
        {-1, B::kAllCorners},
    };
    const QRectF bounds(0, 0, 120, 80);
    // Each point is 2 points in from one corner of the 120x80 bounds. It lies inside the mask when
    // that corner is square and outside it when the corner is rounded.
    const std::pair<unsigned, QPointF> cornerPoints[] = {
        {B::TopLeft, {2, 2}},
        {B::TopRight, {118, 2}},
        {B::BottomLeft, {2, 78}},
        {B::BottomRight, {118, 78}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(B::cornersForStyle(c.style), c.corners) << c.style;
        // Each case builds a fresh button, so no mask from an earlier style carries over. The mask
        // is checked only after setStyle and then awakeFromNib.
        B button(bounds);
        button.setStyle(c.style);
        button.awakeFromNib();
        for (const auto& [corner, point] : cornerPoints) {
            ASSERT_TRUE(button.maskPath());
            // The point must be contained exactly when the corner's bit is absent from the case's
            // corner set.
            EXPECT_EQ(button.maskPath()->contains(point), (c.corners & corner) == 0)
                << "style " << c.style << " corner " << corner;
        }
        // The centre (60, 40) stays inside the mask whichever corners are rounded.
        EXPECT_TRUE(button.maskPath()->contains(QPointF(60, 40)));
    }
}

// Counts the pixels of a region that are drawn in (about) red and in (about)
// black on a white background.
struct InkCount {
    int red = 0;
    int dark = 0;
};
// Both loops include right() and bottom(), which for a QRect are left + width - 1 and top + height
// - 1. A pixel may count as neither colour, for example white or a grey glyph edge.
InkCount inkIn(const QImage& image, const QRect& region) {
    InkCount count;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ++count.red;
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ++count.dark;
        }
    }
    return count;
}

TEST(AttributedLabelTest, DrawsEachRangeInItsOwnColour) {
    auto label = View::make<AttributedLabel>(QRectF(0, 0, 200, 30));
    label->setBackgroundColor(Qt::white);
    label->setTextColor(Qt::black);
    label->setText(QStringLiteral("回答问题"));
    // Start 2, length 2 colours the third and fourth characters red. The first two keep the black
    // text colour.
    label->setColor(Qt::red, 2, 2);
    // Scale 1 makes one pixel one point, so the regions below are measured in points.
    const QImage picture = platform::Renderer::render(*label, 1);
    ASSERT_FALSE(picture.isNull());
    picture.save(testing_support::outputPath(QStringLiteral("kit-attributedlabel.png")));
    // 18 pt characters from the left edge: "回答" in [0, 36), "问题" in [36, 72).
    const InkCount plain = inkIn(picture, QRect(0, 0, 34, 30));
    const InkCount coloured = inkIn(picture, QRect(38, 0, 34, 30));
    // Past 72 points there are no characters, so only the white background may show.
    const InkCount beyond = inkIn(picture, QRect(80, 0, 120, 30));
    EXPECT_GT(plain.dark, 20);
    EXPECT_EQ(plain.red, 0);
    EXPECT_GT(coloured.red, 20);
    EXPECT_EQ(coloured.dark, 0);
    EXPECT_EQ(beyond.red + beyond.dark, 0);
}

// A member's name or gift name from the server: drawn from the same bounded
// form as a plain label, whatever its length, runs and marks.
TEST(AttributedLabelTest, DrawsABoundedFormOfAHostileText) {
    // One unbroken run of 100000 letters, and a single base letter followed by 100000 combining
    // acute accents.
    const QString runs = QString(100000, QLatin1Char('a'));
    const QString marks = QStringLiteral("a") + QString(100000, QChar(0x0301));
    for (const QString& text : {runs, marks}) {
        SCOPED_TRACE(text == runs ? "one unbroken run" : "a pile of marks");
        auto label = View::make<AttributedLabel>(QRectF(0, 0, 200, 30));
        // A two-character prefix that must survive the bounding unchanged.
        label->setText(QStringLiteral("等待") + text);
        ASSERT_TRUE(label->attString());
        const QString& drawn = label->attString()->string;
        // Break characters inserted by TextRuns are not counted against the cap. The drawn text
        // may hold at most one character more than kMaxCharacters.
        EXPECT_LE(drawn.size() - drawn.count(platform::TextRuns::kBreak),
                  platform::Label::kMaxCharacters + 1);
        // Both the longest run and the deepest stack of combining marks in the drawn text must
        // stay within the TextRuns limits.
        EXPECT_LE(platform::TextRuns::longestRun(drawn), platform::TextRuns::kMaxRunLength);
        EXPECT_LE(platform::TextRuns::mostCombiningMarks(drawn),
                  platform::TextRuns::kMaxCombiningMarks);
        EXPECT_EQ(label->attString()->string.left(2), QStringLiteral("等待"));
    }
}

TEST(AttributedLabelTest, ColoursOnlyRangesInsideTheText) {
    AttributedLabel label(QRectF(0, 0, 200, 30));
    label.setTextColor(Qt::black);
    label.setText(QStringLiteral("回答问题"));
    // A non-empty text creates the attributed string. The default font is the 18 pt system font.
    ASSERT_TRUE(label.attString().has_value());
    EXPECT_EQ(label.font(), platform::Font::systemFont(18));

    struct Case {
        int start, length;
        bool applied;
    };
    // A range is applied only when it lies entirely within the four characters. (0,5) and (3,2)
    // both end one past the text, and (-1,2) and (4,0) start outside it.
    const Case cases[] = {
        {0, 5, false},                 // one past the end
        {-1, 2, false},                // negative start
        {4, 0, false},                 // starts past the last character
        {3, 2, false},  {0, 4, true},  // the whole text
    };
    for (const auto& c : cases) {
        // An applied range appends exactly one run and a rejected one appends none. Comparing run
        // counts is how the test sees whether setColor took effect.
        const auto before = label.attString()->runs.size();
        label.setColor(Qt::red, c.start, c.length);
        EXPECT_EQ(label.attString()->runs.size(), before + (c.applied ? 1 : 0))
            << c.start << "+" << c.length;
    }
    // Only the whole-text case was applied, so every character is red.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(label.colorAt(i), QColor(Qt::red)) << i;
    }
    // The later run over characters 2 and 3 wins there, while character 1 keeps the earlier red.
    label.setColor(UIColor::yf_mainColor(), 2, 2);
    EXPECT_EQ(label.colorAt(1), QColor(Qt::red));
    EXPECT_EQ(label.colorAt(3), UIColor::yf_mainColor());

    // A null string drops the attributed string entirely.
    label.setText(QString());
    EXPECT_FALSE(label.attString().has_value());
    label.setColor(Qt::red, 0, 0);  // nothing to colour, nothing happens
    // An empty but non-null string gives an attributed string with no runs, so null and empty are
    // handled differently.
    label.setText(QStringLiteral(""));
    ASSERT_TRUE(label.attString().has_value());
    EXPECT_TRUE(label.attString()->runs.isEmpty());
}

TEST_F(SmallViewsTest, ImageTouchViewTellsItsDelegate) {
    // Records the touch count and the sending view of each delegate call.
    struct Recorder : UIImageTouchViewDelegate {
        void imageTouch(const platform::Touches& touches, UIImageTouchView* view) override {
            calls.push_back({int(touches.size()), view});
        }
        std::vector<std::pair<int, UIImageTouchView*>> calls;
    };
    auto recorder = std::make_shared<Recorder>();
    auto root = View::make<View>(QRectF(0, 0, 320, 568));
    auto image = View::make<UIImageTouchView>(QRectF(20, 20, 100, 100), recorder);
    root->addSubview(image);
    platform::Window window(QSizeF(320, 568));
    window.setRootView(root);
    // A touch that begins at (50, 50), inside the view, reports nothing yet. The call comes only
    // when the touch ends.
    window.touchDispatcher().began(1, QPointF(50, 50));
    EXPECT_TRUE(recorder->calls.empty());
    window.touchDispatcher().ended(1, QPointF(50, 50));
    ASSERT_EQ(recorder->calls.size(), 1u);
    // The delegate receives the view itself as the sender.
    EXPECT_EQ(recorder->calls[0].second, image.get());

    // Without a delegate the touch only ends.
    auto plain = View::make<UIImageTouchView>(QRectF(150, 20, 100, 100));
    // This view spans x 150 to 250, so the second touch at (200, 50) lands on it and not on the
    // first view.
    root->addSubview(plain);
    window.touchDispatcher().began(2, QPointF(200, 50));
    window.touchDispatcher().ended(2, QPointF(200, 50));
    EXPECT_EQ(recorder->calls.size(), 1u);
    // The root is detached from the window before the test's locals are destroyed.
    window.setRootView(nullptr);
}

TEST_F(SmallViewsTest, PicturesOfThePlaceholderTheBarTheLabelAndTheButtons) {
    auto placeholder = View::make<CustomNoRecordView>(QRectF(0, 0, 320, 200));
    placeholder->setBackgroundColor(Qt::white);
    placeholder->setRecordTipString(QStringLiteral("暂无礼物记录"));
    // The label fills the whole placeholder and draws centred 16 pt text in 0x333333.
    EXPECT_EQ(placeholder->recordLabel()->frame(), QRectF(0, 0, 320, 200));
    EXPECT_EQ(placeholder->recordLabel()->textColor(), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(placeholder->recordLabel()->font(), platform::Font::systemFont(16));
    EXPECT_EQ(placeholder->recordLabel()->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(placeholder->recordLabel()->text(), QStringLiteral("暂无礼物记录"));
    savePicture(*placeholder, QStringLiteral("kit-norecord.png"));

    auto bar = View::make<MyNavgationBar>();
    // A frame set before initWithTitle does not last: afterwards the bar is 320x64 at the origin.
    bar->setFrame(QRectF(30, 30, 10, 10));
    bar->initWithTitle(QStringLiteral("设置"), UIColor::yf_mainColor());
    EXPECT_EQ(bar->frame(), QRectF(0, 0, 320, 64));
    EXPECT_EQ(bar->backgroundColor(), UIColor::yf_mainColor());
    // The title is 80 wide at x 120, so it is centred in 320 (120 + 40 = 160), 40 down and 24
    // high.
    EXPECT_EQ(bar->titleLabel()->frame(), QRectF(120, 40, 80, 24));
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(bar->titleLabel()->font(), platform::Font::systemFont(20));
    savePicture(*bar, QStringLiteral("kit-navbar.png"));

    auto tip = View::make<AttributedLabel>(QRectF(0, 0, 320, 60));
    tip->setBackgroundColor(Qt::white);
    tip->setText(QStringLiteral("她向你提出了3个问题，回答后即可查看缘分指数"));
    // Colours characters 5 and 6 in the main colour, and 17 to 20 in blue.
    tip->setColor(UIColor::yf_mainColor(), 5, 2);
    tip->setColor(UIColor::yf_blueColor(), 17, 4);
    savePicture(*tip, QStringLiteral("kit-attributedlabel.png"));

    auto board = View::make<View>(QRectF(0, 0, 320, 340));
    board->setBackgroundColor(UIColor::yf_gray238Color());
    // Twelve buttons in 3 columns and 4 rows. The pitch is 103 across (94 wide plus a 9 gap) and
    // 82 down (72 high plus a 10 gap). The last row ends at 10 + 3*82 + 72 = 328, inside the
    // 340-high board.
    for (int style = 0; style < 12; ++style) {
        const int column = style % 3;
        const int row = style / 3;
        auto button = View::make<APRoundedButton>(QRectF(10 + column * 103, 10 + row * 82, 94, 72),
                                                  platform::Button::Type::Custom);
        button->setBackgroundColor(UIColor::yf_mainColor());
        // Slot 11 is titled and styled -1, so the picture shows the all-corners fallback.
        button->setTitle(QString::number(style == 11 ? -1 : style));
        button->setTitleColor(Qt::white);
        button->setStyle(style == 11 ? -1 : style);
        button->awakeFromNib();
        board->addSubview(button);
    }
    savePicture(*board, QStringLiteral("kit-roundedbuttons.png"));
}

}  // namespace
