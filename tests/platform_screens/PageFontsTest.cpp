#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <vector>

#include "ColourGlyphs.h"
#include "Platform/Content/ContentRules.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/TextFonts.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Views/Font.h"

using namespace platform;

namespace {

// The page kept by the pass, laid out by the engine in the page's font.
struct Laid {
    HtmlSanitizer::Result kept;
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
};

Laid laidOut(const QString& page) {
    Laid laid{HtmlSanitizer::sanitize(page, 320)};
    laid.document->setDefaultFont(Font::systemFont(14).qfont());
    laid.document->setHtml(laid.kept.html);
    laid.document->setTextWidth(320);
    laid.document->size();
    return laid;
}

// The font each piece of the document's text is drawn in, as the engine
// resolves its format against the document's font.
std::vector<QFont> fontsOf(const QTextDocument& document) {
    std::vector<QFont> fonts;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            fonts.push_back(it.fragment().charFormat().font().resolve(document.defaultFont()));
        }
    }
    return fonts;
}

QString familiesOf(const QFont& font) {
    return font.families().join(u',');
}

// The families the engine draws an ordinary page in: the page's own font,
// and its own fixed-pitch family of pre, code and tt.
QSet<QString> theEnginesOwnFamilies() {
    QSet<QString> families;
    for (const QFont& font : fontsOf(
             *laidOut(QStringLiteral("<p>字<pre>字</pre><code>字</code><tt>字</tt>")).document)) {
        families.insert(familiesOf(font));
    }
    return families;
}

// Each way a page may name the family of its text (%1: the family list).
const QStringList& namings() {
    static const QStringList all = {
        QStringLiteral("<span style=\"font-family:%1\">标</span>"),
        QStringLiteral("<style>span{font-family:%1}</style><span>标</span>"),
        QStringLiteral("<style>*{font-family:%1}</style><p>标</p>"),
        QStringLiteral("<div style=\"font-family:%1\"><p><b>标</b></p></div>"),
        QStringLiteral("<font face=\"%1\">标</font>"),
        QStringLiteral("<pre style=\"font-family:%1\">标</pre>"),
        QStringLiteral("<code><font face=\"%1\">标</font></code>"),
        QStringLiteral("<tt title=\"%1\">标</tt>"),
        QStringLiteral("<span style=\"font:14px %1\">标</span>"),
    };
    return all;
}

// Family lists a page may name: the colour emoji family first, other
// installed and generic families, the app's text family among others.
QStringList familyLists() {
    const QString emoji = TextFonts::emojiFamily();
    const QString text = TextFonts::textFamily();
    return {emoji,
            QStringLiteral("'%1'").arg(emoji),
            QStringLiteral("%1,%2").arg(emoji, text),
            QStringLiteral("serif"),
            QStringLiteral("monospace"),
            QStringLiteral("DejaVu Sans"),
            QStringLiteral("黑体"),
            QStringLiteral("\"%1\", %2").arg(text, emoji),
            text};
}

TEST(PageFontsTest, APageDrawsInNoFamilyButTheAppsTextFamily) {
    QSet<QString> allowed = theEnginesOwnFamilies();
    allowed.insert(TextFonts::textFamily());
    for (const QString& naming : namings()) {
        for (const QString& families : familyLists()) {
            const QString page = naming.arg(families);
            SCOPED_TRACE(page.toStdString());
            for (const QFont& font : fontsOf(*laidOut(page).document)) {
                EXPECT_TRUE(allowed.contains(familiesOf(font))) << familiesOf(font).toStdString();
            }
        }
    }
    // The family written is the text family alone, as the pass writes it.
    EXPECT_EQ(HtmlSanitizer::sanitize(QStringLiteral("<font face=\"serif, %1\">字</font>")
                                          .arg(TextFonts::textFamily().toUpper()))
                  .html,
              QStringLiteral("<font face=\"%1\">字</font>").arg(TextFonts::textFamily()));
}

// Whatever family a page names, what the engine draws from a colour font
// is counted as a colour glyph: every character a colour font has, after a
// digit, in every font the engine resolves a page's text to.
TEST(PageFontsTest, TheColourGlyphCountFollowsTheFamilyTheEngineDrawsFrom) {
    QList<char32_t> colourFontHas;
    for (const QString& family : TextFonts::colourFamilies()) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        for (char32_t c = 0x20; c < 0x110000; ++c) {
            if (!QChar::isSurrogate(c) && font.supportsCharacter(c)) {
                colourFontHas.append(c);
            }
        }
    }
    if (colourFontHas.isEmpty()) {
        GTEST_SKIP() << "no colour bitmap font installed";
    }
    QSet<QString> checked;
    for (const QString& naming : namings()) {
        for (const QString& families : familyLists()) {
            for (const QFont& font : fontsOf(*laidOut(naming.arg(families)).document)) {
                if (checked.contains(font.key())) {
                    continue;
                }
                checked.insert(font.key());
                SCOPED_TRACE(familiesOf(font).toStdString());
                QStringList uncounted;
                for (const char32_t c : colourFontHas) {
                    const QString text = QStringLiteral("1") + QString::fromUcs4(&c, 1);
                    if (!TextRuns::isColourEmoji(c) &&
                        testing_support::colourGlyphsDrawn(text, font) > 0) {
                        uncounted << QString::number(c, 16);
                    }
                }
                EXPECT_TRUE(uncounted.isEmpty())
                    << "drawn in colour, not counted: " << uncounted.join(u' ').toStdString();
            }
        }
    }
    // A page of digits in the colour emoji family and a picture: the pass's
    // count holds what the engine draws in colour.
    const Laid digits =
        laidOut(QStringLiteral("<p style=\"font-family:%1\">").arg(TextFonts::emojiFamily()) +
                QStringLiteral("1#*").repeated(500) + QStringLiteral("<img src=\"a.png\">"));
    int drawn = 0;
    for (QTextBlock b = digits.document->begin(); b.isValid(); b = b.next()) {
        drawn += testing_support::colourGlyphsDrawn(b);
    }
    EXPECT_LE(drawn, digits.kept.colourEmoji);
}

// The fonts a page uses are few whatever sizes, weights and styles it
// names: at most kMaxFontSizes pixel sizes of its own beside the engine's
// own sizes (of headings, font elements and size keywords), bold or not,
// italic or not. The sizes, weights and styles ordinary pages use stay.
TEST(PageFontsTest, APageUsesFewFontsWhateverItNames) {
    QSet<int> enginesOwn;
    QString own = QStringLiteral(
        "<p>字<h1>字</h1><h2>字</h2><h3>字</h3><h4>字</h4><h5>字</h5>"
        "<h6>字</h6><small>字</small><big>字</big>");
    for (const QStringView size : content::kFontSizes) {
        own += QStringLiteral("<font size=\"%1\">字</font>").arg(size);
    }
    for (const QStringView size : content::kCssFontSizes) {
        own += QStringLiteral("<span style=\"font-size:%1\">字</span>").arg(size);
    }
    for (const QFont& font : fontsOf(*laidOut(own).document)) {
        enginesOwn.insert(font.pixelSize());
    }
    QString page;
    for (int size = 1; size <= 72; ++size) {
        for (const char* unit : {"px", "pt", ".5px", ".25pt", "em", "%"}) {
            page += QStringLiteral("<span style=\"font-size:%1%2\">字</span>")
                        .arg(size)
                        .arg(QLatin1String(unit));
        }
    }
    QString sheet = QStringLiteral("<style>");
    for (int size = 10; size < 40; ++size) {
        sheet += QStringLiteral("span.k%1{font-size:%1px}").arg(size);
        page += QStringLiteral("<span class=\"k%1\">字</span>").arg(size);
    }
    for (const QStringView weight : content::kFontWeights) {
        for (const QStringView style : content::kFontStyles) {
            page += QStringLiteral("<span style=\"font-weight:%1;font-style:%2\">字</span>")
                        .arg(weight, style);
        }
    }
    QSet<int> sizes;
    QSet<int> weights;
    QSet<int> styles;
    for (const QFont& font :
         fontsOf(*laidOut(sheet + QStringLiteral("</style>") + page).document)) {
        if (!enginesOwn.contains(font.pixelSize())) {
            sizes.insert(font.pixelSize());
        }
        weights.insert(font.weight());
        styles.insert(font.style());
        EXPECT_GT(font.pixelSize(), 0) << "a size in points";
    }
    EXPECT_LE(sizes.size(), content::kMaxFontSizes);
    EXPECT_EQ(weights, (QSet<int>{QFont::Normal, QFont::Bold}));
    EXPECT_EQ(styles, (QSet<int>{QFont::StyleNormal, QFont::StyleItalic}));

    const HtmlSanitizer::Result ordinary = HtmlSanitizer::sanitize(
        QStringLiteral("<p style=\"font-size:13px;font-weight:bold\">字</p>"
                       "<p style=\"font-size:14px;font-style:italic\">字</p><h1>字</h1>"));
    EXPECT_EQ(ordinary.html, QStringLiteral("<p style=\"font-size:13px;font-weight:bold\">字</p>"
                                            "<p style=\"font-size:14px;font-style:italic\">字</p>"
                                            "<h1>字</h1>"));
}

}  // namespace
