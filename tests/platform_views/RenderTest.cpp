/*
 * Renders view trees off screen with Renderer::render and reads back pixels. The checks cover
 * rotation, inherited alpha, rounded clipping, borders, hidden views and text, including Chinese
 * glyphs and how labels wrap and truncate. A pixel counts as dark when its alpha is over 128 and
 * its lightness is under 100. The helpers use this to find where text was drawn without depending
 * on the exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/View.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// The scene test renders at 2 pixels per point, and both pixelAt and the crop rectangles written
// as 110 * 2 and so on depend on this value.
constexpr double kScale = 2;

// Converts by truncation, so the point (22, 22) reads pixel (44, 44).
QColor pixelAt(const QImage& image, double x, double y) {
    return image.pixelColor(int(x * kScale), int(y * kScale));
}

// Compares only red, green and blue, each within ±6, and ignores alpha. This absorbs antialiasing
// and the rounding of half-alpha blends, for example 127 against 127.5.
bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::shared_ptr<View> coloured(const QRectF& frame, const QColor& colour) {
    auto v = View::make(frame);
    v->setBackgroundColor(colour);
    return v;
}

// The box around the dark pixels, in image pixels.
QRect inkBox(const QImage& image) {
    // Uniting an empty QRect with a 1 × 1 rectangle gives that rectangle, so the box grows from
    // the first dark pixel. An image with no dark pixels gives an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.lightness() < 100) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Pure red, green, blue and magenta have an HSL lightness of about 127, as does half-alpha black
// over white. None of them counts as dark, so only the text is counted.
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.lightness() < 100) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace

TEST(Render, SceneOfTurnedTranslucentRoundedAndClippedViewsWithChineseText) {
    auto root = coloured(QRectF(0, 0, 200, 200), Qt::white);

    auto turned = coloured(QRectF(20, 20, 60, 60), Qt::red);
    // The probes expect the square to turn about its centre (50, 50). The tips then reach about 42
    // points out, to y ≈ 7.6, so (50, 12) turns red while the old corner (22, 22) shows white.
    turned->setTransform(QTransform().rotate(45));
    root->addSubview(turned);

    auto veil = coloured(QRectF(100, 20, 80, 60), Qt::blue);
    veil->setAlpha(0.5);
    auto veilChild = coloured(QRectF(40, 0, 40, 60), Qt::black);  // inherits the half alpha
    veil->addSubview(veilChild);
    root->addSubview(veil);

    auto rounded = coloured(QRectF(20, 110, 80, 80), Qt::yellow);
    rounded->setCornerRadius(20);
    rounded->setClipsToBounds(true);
    // The green child overhangs its parent on every side. Clipping keeps green only inside the
    // yellow view's rounded shape, so the cut corner (22, 112) and the point (105, 150), which is
    // outside the parent, stay white.
    rounded->addSubview(coloured(QRectF(-10, -10, 200, 200), Qt::green));
    root->addSubview(rounded);

    auto bordered = coloured(QRectF(110, 160, 80, 30), Qt::white);
    // The left edge is at x = 110, so a 4-point border makes (111, 175) magenta, while (150, 175)
    // lies in the white interior.
    bordered->setBorderWidth(4);
    bordered->setBorderColor(Qt::magenta);
    bordered->setShadowOpacity(0.5);
    bordered->setShadowOffset(QSizeF(0, 3));
    root->addSubview(bordered);

    auto label = View::make<Label>(QRectF(110, 100, 80, 40));
    label->setText(QStringLiteral("你好世界"));
    label->setFont(Font(QStringLiteral("STHeitiSC-Medium"), 18));
    label->setTextAlignment(TextAlignment::Center);
    root->addSubview(label);

    // This black view covers the whole root. If hidden views were drawn, every probe would read
    // black.
    auto hidden = coloured(QRectF(0, 0, 200, 200), Qt::black);
    hidden->setHidden(true);
    root->addSubview(hidden);

    const QImage image = Renderer::render(*root, kScale);
    // 200 points at scale 2 give 400 × 400 pixels.
    ASSERT_EQ(image.size(), QSize(400, 400));
    ASSERT_TRUE(
        image.save(testing_support::outputPath(QStringLiteral("platform-views-scene.png"))));

    struct Probe {
        const char* what;
        QPointF at;
        QColor expected;
    };
    const Probe probes[] = {
        {"turned square's centre", {50, 50}, Qt::red},
        {"corner the turn moved away", {22, 22}, Qt::white},
        {"tip the turn moved out of the frame", {50, 12}, Qt::red},
        {"half-transparent blue over white", {110, 50}, QColor(127, 127, 255)},
        {"its black child, halved too", {170, 50}, QColor(127, 127, 127)},
        {"rounded corner cut away", {22, 112}, Qt::white},
        {"clipped child inside", {60, 150}, Qt::green},
        {"clipped child outside the parent", {105, 150}, Qt::white},
        {"border", {111, 175}, Qt::magenta},
        {"inside the border", {150, 175}, Qt::white},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const QColor got = pixelAt(image, p.at.x(), p.at.y());
        EXPECT_TRUE(near(got, p.expected))
            << got.name().toStdString() << " instead of " << p.expected.name().toStdString();
    }
    // The text is drawn inside the label's frame, centred, and nowhere else.
    const QImage text = image.copy(QRect(110 * 2, 100 * 2, 80 * 2, 40 * 2));
    EXPECT_GT(darkPixels(text), 100);
    const QRect ink = inkBox(text);
    // The crop is the label's frame in pixels, 160 × 80, so text centred in the label has its ink
    // centred near (80, 40).
    EXPECT_NEAR(ink.center().x(), 80, 6);
    EXPECT_NEAR(ink.center().y(), 40, 6);
    // Four glyphs at 18 points are about 4 × 18 × 2 = 144 pixels wide; the 12-pixel slack is for
    // the side bearings.
    EXPECT_GT(ink.width(), 4 * 18 * 2 - 12);  // all four characters
    // This strip covers the 14 points just above the label. Nothing else is drawn there, so any
    // dark pixel would be text that spilled upward.
    EXPECT_EQ(darkPixels(image.copy(QRect(110 * 2, 84 * 2, 80 * 2, 14 * 2))), 0);
}

TEST(Render, ChineseCharactersHaveTheirOwnGlyphs) {
    // With no Chinese font every character would be the same empty box.
    auto draw = [](const QString& text) {
        // Rendered at scale 1 into a 40 × 40 label, so a 24-point glyph fits.
        auto label = View::make<Label>(QRectF(0, 0, 40, 40));
        label->setText(text);
        label->setFont(Font(QStringLiteral("STHeitiTC-Light"), 24));
        return Renderer::render(*label, 1);
    };
    const QImage ni = draw(QStringLiteral("你")), hao = draw(QStringLiteral("好"));
    EXPECT_GT(darkPixels(ni), 20);
    EXPECT_GT(darkPixels(hao), 20);
    // The two images must differ, and each needs over 20 dark pixels, which rules out blank
    // renders.
    EXPECT_NE(ni, hao);
}

TEST(Render, LabelsWrapAndTruncateByTheirSettings) {
    const QString text = QStringLiteral("缘分天空下的每一次相遇都值得珍惜");
    const Font font(QStringLiteral("Helvetica Neue"), 14);
    auto label = View::make<Label>(QRectF(0, 0, 100, 200));
    label->setText(text);
    label->setFont(font);

    struct Case {
        const char* name;
        int lines;
        LineBreakMode mode;
        int expectedLines;
        bool ellipsis;
    };
    const Case cases[] = {
        {"one line, tail cut", 1, LineBreakMode::TruncatingTail, 1, true},
        {"two lines, tail cut", 2, LineBreakMode::TruncatingTail, 2, true},
        {"as many as needed", 0, LineBreakMode::WordWrap, 3, false},
        {"one line clipped", 1, LineBreakMode::Clip, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line count of 0 means no limit, which is why the word-wrap case expects all three
        // lines.
        label->setNumberOfLines(c.lines);
        label->setLineBreakMode(c.mode);
        const TextBlock& block = label->layout();
        EXPECT_EQ(block.lineCount(), c.expectedLines);
        // QChar 0x2026 is the horizontal ellipsis. Only the truncating modes end their last line
        // with it.
        EXPECT_EQ(block.lineText(block.lineCount() - 1).endsWith(QChar(0x2026)), c.ellipsis);
        // Clip can leave a line wider than the 100-point box, so the width is checked only for the
        // other modes.
        if (c.mode != LineBreakMode::Clip) {
            EXPECT_LE(block.size().width(), 100);
        }
    }
    // Measuring: a wider box needs fewer lines, a height limit caps them.
    const QSizeF narrow = TextBlock::measure(text, font, QSizeF(100, 0));
    // The same text in a 300-point box needs fewer lines, so it comes out less tall.
    const QSizeF wide = TextBlock::measure(text, font, QSizeF(300, 0));
    EXPECT_GT(narrow.height(), wide.height());
    EXPECT_LE(wide.width(), 300);
    // A height limit of 1.5 lines holds only one whole line, so the measured height is one
    // lineHeight.
    const QSizeF capped = TextBlock::measure(text, font, QSizeF(100, font.lineHeight() * 1.5));
    EXPECT_NEAR(capped.height(), font.lineHeight(), 0.5);
}
