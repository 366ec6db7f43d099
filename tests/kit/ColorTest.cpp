/*
 * Checks two colour sources: ZDColorReverse turning a hex text into an opaque colour, or into
 * transparent black when the text does not fit, and the UIColor palette functions, each against
 * its expected channels and opacity. The cases are tables run in a loop, with the failing text or
 * name streamed into the message.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <functional>

#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/ZDColorReverse.h"

namespace {

struct HexCase {
    const char* text;
    QColor expected;
};

QColor opaque(int r, int g, int b) {
    return QColor(r, g, b);
}
// Transparent black is what rejected texts give; its zero alpha keeps it apart from the opaque
// black of "000000" and of non-hex pairs.
const QColor kClear = QColor(0, 0, 0, 0);

TEST(ZDColorReverseTest, ReadsSixHexDigitsAfterOptionalPrefixes) {
    const QColor brand = opaque(0xDF, 0x21, 0x4F);
    // Surrounding whitespace goes first, then a "0X" or "0x", then a "#", in that order. Exactly
    // six characters must remain, and they are read as three two-digit pairs.
    const HexCase cases[] = {
        {"#df214f ", brand},
        {" \n#DF214F\t", brand},
        {"0Xdf214f", brand},
        {"0xdf214f", brand},
        {"0X#DF214F", brand},
        {"df214f", brand},
        {"#333333", opaque(0x33, 0x33, 0x33)},
        {"000000", opaque(0, 0, 0)},
        {"DF214", kClear},      // five characters
        {"#DF214F00", kClear},  // eight after the "#": opacity is never read
        {"#0XDF214F", kClear},  // only the "#" is dropped, eight remain
        {"0X#DF21", kClear},    // four left after the prefixes
        {"", kClear},
        {"ZZZZZZ", opaque(0, 0, 0)},  // non-hex pairs read as 0
        {"1Z2Z3Z", opaque(1, 2, 3)},  // a pair is read from its leading digits
        {"Z1FFFF", opaque(0, 255, 255)},
    };
    for (const auto& c : cases) {
        const QColor color = ZDColorReverse::colorWithHexString(QString::fromUtf8(c.text));
        EXPECT_EQ(color.rgba(), c.expected.rgba()) << c.text;
        EXPECT_EQ(color.alpha(), c.expected.alpha()) << c.text;
    }
}

TEST(PaletteTest, EveryColourHasItsValueOnEveryCall) {
    struct Entry {
        const char* name;
        std::function<QColor()> make;
        int r, g, b;
        double alpha;
    };
    // Each entry keeps the function itself, so make() can be called twice and the two results
    // compared.
    const Entry palette[] = {
        {"yf_mainColor", UIColor::yf_mainColor, 223, 33, 79, 1.0},
        {"yf_mainColorAlpha", UIColor::yf_mainColorAlpha, 223, 33, 79, 0.8},
        {"yf_lightblueColor", UIColor::yf_lightblueColor, 0, 174, 241, 1.0},
        {"yf_whiteColorAlpha", UIColor::yf_whiteColorAlpha, 255, 255, 255, 0.1},
        {"yf_whiteColorAlpha8", UIColor::yf_whiteColorAlpha8, 255, 255, 255, 0.8},
        {"yf_whiteColorAlpha6", UIColor::yf_whiteColorAlpha6, 255, 255, 255, 0.6},
        {"yf_greenColor", UIColor::yf_greenColor, 51, 153, 51, 1.0},
        {"yf_grayColor", UIColor::yf_grayColor, 128, 128, 128, 0.96},
        {"yf_gray238Color", UIColor::yf_gray238Color, 238, 238, 238, 1.0},
        {"yf_grayColorAlpha", UIColor::yf_grayColorAlpha, 128, 128, 128, 0.5},
        {"yf_lightgrayColor", UIColor::yf_lightgrayColor, 210, 210, 210, 1.0},
        {"yf_blueColor", UIColor::yf_blueColor, 100, 194, 227, 1.0},
        {"yf_redColor", UIColor::yf_redColor, 255, 1, 1, 1.0},
        {"yf_Color_E9ECF1", UIColor::yf_Color_E9ECF1, 233, 236, 241, 1.0},
        {"yf_Color_E2E1DC", UIColor::yf_Color_E2E1DC, 226, 225, 220, 1.0},
    };
    for (const auto& e : palette) {
        const QColor color = e.make();
        EXPECT_EQ(color.red(), e.r) << e.name;
        EXPECT_EQ(color.green(), e.g) << e.name;
        EXPECT_EQ(color.blue(), e.b) << e.name;
        // QColor keeps alpha as an integer, so 0.8 or 0.96 comes back only close to the value
        // given.
        EXPECT_NEAR(color.alphaF(), e.alpha, 1e-4) << e.name;
        // A second call must give an equal colour, so no palette function changes its result
        // between calls.
        EXPECT_EQ(e.make(), color) << e.name;
    }
    // The brand colour is the one the hex texts of the screens name.
    EXPECT_EQ(ZDColorReverse::colorWithHexString(QStringLiteral("#DF214F")),
              UIColor::yf_mainColor());
}

}  // namespace
