/*
 * Parses six-digit hexadecimal colour text into an opaque QColor, with each two-digit pair giving
 * one channel as a fraction of 255.
 */
#include "UIExtensions/ZDColorReverse.h"

namespace {

int hexDigit(QChar c) {
    // Only upper-case letters are matched, which is enough because colorWithHexString upper-cases
    // the text first.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        return c.unicode() - '0';
    }
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) {
        return c.unicode() - 'A' + 10;
    }
    return -1;
}

// A pair is read from its leading hexadecimal digits ("1Z" is 1); a pair
// that starts with anything else reads as 0.
int component(QStringView pair) {
    int value = 0;
    for (QChar c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

QColor ZDColorReverse::colorWithHexString(const QString& text) {
    QString hex = text.trimmed().toUpper();
    // This length check comes before the prefixes are stripped, so "#FFF" is refused here; the
    // size check after stripping refuses the rest.
    if (hex.size() < 6) {
        return QColor(Qt::transparent);
    }
    if (hex.startsWith(QLatin1String("0X"))) {
        hex.remove(0, 2);
    }
    if (hex.startsWith(QLatin1Char('#'))) {
        hex.remove(0, 1);
    }
    if (hex.size() != 6) {
        return QColor(Qt::transparent);
    }
    const QStringView digits(hex);
    auto channel = [&](int index) {
        // Pair index 0, 1 and 2 covers characters 0–1, 2–3 and 4–5: "FF8000" gives 255/255,
        // 128/255 and 0.
        return static_cast<float>(component(digits.mid(qsizetype(index) * 2, 2))) / 255.0f;
    };
    return QColor::fromRgbF(channel(0), channel(1), channel(2), 1.0f);
}
