/*
 * Fonts named after the phone platform's font names are all drawn with one installed text family,
 * plus the colour emoji family when there is one. The constructor takes boldness from words in the
 * name and sets up a QFont whose pixel size is the rounded point size. lineHeight and ascent
 * measure that QFont.
 */
#include "Platform/Views/Font.h"

#include <QFontMetricsF>

#include <cmath>

#include "Platform/Content/TextFonts.h"

namespace platform {

QString Font::family() {
    return TextFonts::textFamily();
}

QString Font::emojiFamily() {
    return TextFonts::emojiFamily();
}

Font::Font(const QString& name, double pointSize)
    : name_(name), pointSize_(pointSize > 0 ? pointSize : 17) {
    const QString lower = name.toLower();
    // Case-insensitive substring tests: "HelveticaNeue-Bold" and "System-Bold" draw bold, but
    // "STHeitiTC-Light" does not.
    bold_ = lower.contains(QLatin1String("bold")) || lower.contains(QLatin1String("medium")) ||
            lower.contains(QLatin1String("heavy")) || lower.contains(QLatin1String("black")) ||
            lower.contains(QLatin1String("semibold"));
    qfont_ = QFont(family());
    if (!emojiFamily().isEmpty()) {
        // Emoji (in nicknames and chat) come from the colour emoji font.
        qfont_.setFamilies({family(), emojiFamily()});
    }
    // Rounds half away from zero, so 12.5 gives 13 pixels; a size such as 0.3 rounds to 0 and is
    // raised to 1.
    qfont_.setPixelSize(std::max(1, int(std::lround(pointSize_))));
    qfont_.setBold(bold_);
    qfont_.setStyleStrategy(QFont::PreferAntialias);
    qfont_.setHintingPreference(QFont::PreferNoHinting);
}

Font Font::systemFont(double pointSize) {
    return Font(QStringLiteral("System"), pointSize);
}

Font Font::boldSystemFont(double pointSize) {
    return Font(QStringLiteral("System-Bold"), pointSize);
}

double Font::lineHeight() const {
    return QFontMetricsF(qfont_).height();
}

double Font::ascent() const {
    return QFontMetricsF(qfont_).ascent();
}

}  // namespace platform
