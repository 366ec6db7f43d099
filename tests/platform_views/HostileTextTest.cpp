#include <gtest/gtest.h>

#include <functional>

#include "ColourGlyphs.h"
#include "ContentGenerator.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/RichLabel.h"
#include "Platform/Views/TextBlock.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Texts another member can send to freeze whoever reads them: each holds
// the line breaker, the shaper or the link styling for seconds when laid
// out as it is.
struct HostileText {
    const char* name;
    QString text;
};

std::vector<HostileText> hostileTexts() {
    return {
        {"a word of 100,000 letters", QString(100000, QLatin1Char('a'))},
        {"a letter and 100,000 combining marks",
         QStringLiteral("a") + QString(100000, QChar(0x0301))},
        {"200,000 alternating Latin and Hebrew letters",
         (QStringLiteral("a") + QChar(0x05D0)).repeated(100000)},
        {"33,333 mentions", QStringLiteral("@a ").repeated(33333)},
        {"25,000 topics", QStringLiteral("#a# ").repeated(25000)},
        {"an address of 100,000 characters",
         QStringLiteral("http://example.com/") + QString(100000, QLatin1Char('x'))},
        {"1,000,000 ideographs", QString(1000000, QChar(0x4F60))},
        // Each glyph of the colour emoji font is a PNG picture decoded again
        // at every measure: about 0.1 ms each.
        {"2,500 colour emoji", QStringLiteral("\U0001F600").repeated(2500)},
        {"1,000 joined families", QStringLiteral("\U0001F468\u200D\U0001F469 ").repeated(1000)},
        {"3,000 footballs and flags", QStringLiteral("\u26BD\U0001F1E8\U0001F1F3").repeated(1000)},
        // Marks drawn from the colour emoji font after ordinary characters.
        {"1,000 digits with four keycap marks", testing_support::keycapText()},
        {"1,000 letters with a skin tone", testing_support::skinToneText()},
        // Items of the engine, each shaped apart: a letter of every script
        // in turn, and separators between letters.
        {"letters of every script in turn", content_generator::lettersOfEveryScript().repeated(40)},
        {"2,500 letters each before a paragraph separator",
         (QStringLiteral("a") + QChar(0x2029)).repeated(2500)},
    };
}

// The bounds of a laid-out text: no unbroken run, pile of marks or length
// past the caps.
void expectBounded(const QString& laidOut, int maxCharacters) {
    EXPECT_LE(TextRuns::longestRun(laidOut), TextRuns::kMaxRunLength);
    EXPECT_LE(TextRuns::mostCombiningMarks(laidOut), TextRuns::kMaxCombiningMarks);
    EXPECT_LE(laidOut.size() - laidOut.count(TextRuns::kBreak), maxCharacters + 1);
    EXPECT_LE(TextRuns::colourEmoji(laidOut), TextRuns::kMaxColourEmoji);
    EXPECT_LE(testing_support::colourGlyphsDrawn(laidOut, Font::systemFont(14).qfont()),
              TextRuns::kMaxColourEmoji);
    EXPECT_LE(testing_support::runsShaped(laidOut, Font::systemFont(14).qfont()),
              TextRuns::kMaxItems + 1);
}

// The text of a block's lines, a line feed between the lines of two
// paragraphs of `text` (the form it lays out).
QString linesOf(const TextBlock& block, const QString& text) {
    const QStringList paragraphs = text.split(u'\n');
    QString laidOut;
    QString paragraph;
    qsizetype next = 0;
    for (int i = 0; i < block.lineCount(); ++i) {
        paragraph += block.lineText(i);
        if (next < paragraphs.size() && paragraph == paragraphs[next]) {
            laidOut += paragraph + (++next < paragraphs.size() ? QStringLiteral("\n") : QString());
            paragraph.clear();
        }
    }
    return laidOut + paragraph;
}

class HostileTextTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().useVirtualTime(); }
};

TEST_F(HostileTextTest, AChatLabelLaysOutABoundedFormQuickly) {
    for (const HostileText& c : hostileTexts()) {
        SCOPED_TRACE(c.name);
        auto label = View::make<RichLabel>(QRectF(0, 0, 200, 400));
        label->setDetectsUrls(true);
        label->setDetectsMentions(true);
        label->setDetectsTopics(true);
        label->setText(c.text);
        const qint64 start = testing_support::threadCpuMs();
        const QSizeF size = label->sizeThatFits(QSizeF(200, 0));
        Renderer::render(*label, 1);
        EXPECT_LT(testing_support::threadCpuMs() - start, 3000);
        EXPECT_GT(size.height(), 0);
        expectBounded(label->laidOutText(), RichLabel::kMaxCharacters);
        EXPECT_LE(label->linkCount(), RichLabel::kMaxLinks);
        EXPECT_LE(int(label->links().size()), RichLabel::kMaxLinks);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST_F(HostileTextTest, OnlyTheCapOfLinksIsMadeAndTheRestStaysText) {
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"mentions", QStringLiteral("@a ").repeated(1000)},
        {"topics", QStringLiteral("#a# ").repeated(1000)},
        {"addresses", QStringLiteral("www.a.cn ").repeated(500)},
        {"mixed", QStringLiteral("@a #b# www.c.cn ").repeated(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = View::make<RichLabel>(QRectF(0, 0, 300, 400));
        label->setDetectsMentions(true);
        label->setDetectsTopics(true);
        label->setText(c.text);
        EXPECT_EQ(label->linkCount(), RichLabel::kMaxLinks);
        const auto links = label->links();
        ASSERT_EQ(int(links.size()), RichLabel::kMaxLinks);
        // The first links in the text are those made.
        EXPECT_EQ(links.front().location, 0);
        // The whole text is shown; the links past the cap as text.
        EXPECT_FALSE(label->laidOutText().contains(TextRuns::kEllipsis));
    }
}

TEST_F(HostileTextTest, ALinkOrPictureInsideALongWordDoesNotHideItsRun) {
    auto label = View::make<RichLabel>(QRectF(0, 0, 200, 400));
    label->setDetectsMentions(true);
    label->setEmojiImages({{QStringLiteral("[a]"), Image::filled(Qt::yellow, QSizeF(20, 20))}});
    // Mentions and codes joined without a break opportunity between them.
    label->setText(QStringLiteral("b@aaaaaaaaaa[a]").repeated(2000));
    expectBounded(label->laidOutText(), RichLabel::kMaxCharacters);
    EXPECT_EQ(label->emojiCount(), RichLabel::kMaxEmojiPictures);
    EXPECT_EQ(label->linkCount(), RichLabel::kMaxLinks);
}

TEST_F(HostileTextTest, APlainLabelLaysOutABoundedFormQuickly) {
    for (const HostileText& c : hostileTexts()) {
        SCOPED_TRACE(c.name);
        for (int lines : {0, 1}) {
            SCOPED_TRACE(lines);
            auto label = View::make<Label>(QRectF(0, 0, 200, 400));
            label->setNumberOfLines(lines);
            label->setText(c.text);
            const qint64 start = testing_support::threadCpuMs();
            label->sizeThatFits(QSizeF(200, 0));
            const TextBlock& block = label->layout();
            Renderer::render(*label, 1);
            EXPECT_LT(testing_support::threadCpuMs() - start, 3000);
            if (lines == 0) {
                expectBounded(linesOf(block, TextRuns::canonical(c.text, Label::kMaxCharacters)),
                              Label::kMaxCharacters);
            }
            EXPECT_EQ(label->text(), c.text);
        }
    }
}

// A text measured for a frame (a cell's height, a notice card's bubble) is
// measured in the form the label draws: as fast, and to the same size.
TEST_F(HostileTextTest, AMeasuredTextIsMeasuredInItsBoundedForm) {
    for (const HostileText& c : hostileTexts()) {
        SCOPED_TRACE(c.name);
        const Font font = Font::systemFont(12);
        const qint64 start = testing_support::threadCpuMs();
        const QSizeF size = TextBlock::measure(c.text, font, QSizeF(180, 0));
        EXPECT_LT(testing_support::threadCpuMs() - start, 3000);
        const QString bounded = TextRuns::canonical(c.text, TextBlock::kMaxMeasuredCharacters);
        EXPECT_EQ(size, TextBlock(bounded, font, 180, 0, LineBreakMode::WordWrap).size());
        expectBounded(bounded, TextBlock::kMaxMeasuredCharacters);
    }
}

}  // namespace
