/*
 * Request signing and small text helpers. getParameters puts the current second in "ts", turns
 * each value into its wire text with parameterText, orders the pairs by a digit-aware key order
 * and joins them as key=value with '&'. It then appends '&' and the salt and stores the MD5 hex
 * digest as "hash". The other functions stand alone: the blank test, which shares parameterText's
 * "(null)" text, the Accept-Language builder, image path resolution and the web view bounce
 * settings.
 */
#include "Network/Util.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/WebView.h"

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Case-sensitive order in which runs of digits compare as numbers (k2 < k10).
bool keyLess(const QString& a, const QString& b) {
    // Both keys are walked in step; i and j drift apart only when leading zeros are skipped.
    // Example: "k02" against "k10": after 'k' the runs are "02" and "10", the zero is skipped, and
    // a run of length 1 beats one of length 2, so "k02" comes first.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros do not count; then the longer run is the larger number.
            while (i + 1 < endA && a[i] == QLatin1Char('0'))
                ++i;
            while (j + 1 < endB && b[j] == QLatin1Char('0'))
                ++j;
            if (endA - i != endB - j) {
                return endA - i < endB - j;
            }
            for (; i < endA; ++i, ++j) {
                if (a[i] != b[j]) {
                    return a[i] < b[j];
                }
            }
            // Equal numbers, such as "k007" and "k7", leave both indexes at their run ends, and
            // the comparison goes on with what follows.
            continue;
        }
        if (a[i] != b[j]) {
            return a[i].unicode() < b[j].unicode();
        }
        ++i;
        ++j;
    }
    // One key ran out. The one with less left over is smaller, so "a" < "ab"; equal keys give
    // false both ways.
    return a.size() - i < b.size() - j;
}

QList<QPair<QString, QString>> orderedPairs(const Parameters& parameters) {
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(parameters.size());
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        pairs.append({it.key(), Util::parameterText(it.value())});
    }
    // The sort is stable, so keys that keyLess calls equal keep the map's own order and the signed
    // text stays the same each time.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& x, const auto& y) { return keyLess(x.first, y.first); });
    return pairs;
}

QString joined(const QList<QPair<QString, QString>>& pairs) {
    QString text;
    for (const auto& [key, value] : pairs) {
        if (!text.isEmpty()) {
            text += QLatin1Char('&');
        }
        text += key;
        text += QLatin1Char('=');
        text += value;
    }
    return text;
}

}  // namespace

bool Util::isBlank(const QString& text) {
    if (text.isNull() || text == QLatin1String("(null)")) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // Tab is tested on its own because it is not a space separator; a line break passes
        // neither test, so text holding one is not blank.
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    });
}

bool Util::isBlank(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return true;
    }
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return isBlank(value.toString());
    }
    // Other types are judged by their wire text, so a number is never blank, while a byte array of
    // spaces is.
    return isBlank(parameterText(value));
}

QString Util::parameterText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("(null)");
    }
    switch (value.metaType().id()) {
        case QMetaType::QString:
            return value.toString();
        // Bool is handled before the default case, which would write "true" or "false".
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
        case QMetaType::Float:
            // Shortest round-trip form: 2.0 becomes "2" and 0.1 becomes "0.1".
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        default:
            return value.toString();
    }
}

Parameters& Util::getParameters(Parameters& parameters) {
    // An earlier hash is dropped first so it is not signed into the new one. "ts" is inserted
    // before ordering so that it is part of the signed text.
    parameters.remove(QStringLiteral("hash"));
    // Whole seconds, truncated (never rounded).
    const qint64 millis = platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch();
    // 5999 ms gives 5. Before the epoch the result goes to the earlier second, so -1500 ms gives
    // -2.
    const qint64 seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    parameters.insert(QStringLiteral("ts"), QString::number(seconds));

    const auto pairs = orderedPairs(parameters);
    const QString text = joined(pairs);
    const QString salt = AppConfig::instance().signatureSalt();
    // Example: {"b": 2, "a": 1} with ts=5 signs "a=1&b=2&ts=5&" followed by the salt.
    const QString hash = md5HexDigest(text + QLatin1Char('&') + salt);
    parameters.insert(QStringLiteral("hash"), hash);
    // The salt, personal values and the hash never reach the log: the salt
    // ships with the client, so a logged hash would let anyone recover the
    // masked values by trying candidates.
    qCDebug(lcNet).noquote() << "signed" << Log::maskedPairs(pairs);
    return parameters;
}

Parameters Util::getParameters() {
    Parameters parameters;
    getParameters(parameters);
    return parameters;
}

QByteArray Util::acceptLanguage(const QStringList& uiLanguages) {
    QStringList languages;
    for (const QString& language : uiLanguages) {
        // C and POSIX locale names, with or without a suffix, are skipped; a repeated language
        // keeps its first place.
        const bool noLanguage = language.isEmpty() || language == QLatin1String("C") ||
                                language == QLatin1String("POSIX") ||
                                language.startsWith(QLatin1String("C.")) ||
                                language.startsWith(QLatin1String("C-"));
        if (!noLanguage && !languages.contains(language)) {
            languages << language;
        }
    }
    if (languages.isEmpty()) {
        languages << QStringLiteral("zh-Hans-CN");
    }
    QStringList parts;
    // Six entries at most keep q at 0.5 or above: i=0 gives "1", i=1 gives "0.9", i=5 gives "0.5".
    // Example: ["en-US", "C", "de"] gives "en-US;q=1, de;q=0.9".
    for (int i = 0; i < languages.size() && i < 6; ++i) {
        parts << QStringLiteral("%1;q=%2").arg(languages[i],
                                               QString::number(1.0 - 0.1 * i, 'g', 1));
    }
    return parts.join(QStringLiteral(", ")).toUtf8();
}

QString Util::md5HexDigest(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString Util::getImagePath(const QString& path) {
    if (isBlank(path) || path.startsWith(QLatin1String("yf://"))) {
        return QString();
    }
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) {
        return path;
    }
    // The path is appended as it stands; no separator is added.
    return AppConfig::instance().apiBaseUrl() + path;
}

void Util::setWebViewNoBounces(platform::WebView& webView) {
    // The page's own scroller comes first among the web view's scroll views.
    webView.setBounces(false);
    webView.setScrollEnabled(false);
    // Only direct subviews are visited; scroll views nested deeper keep their bounce.
    for (const auto& subview : webView.subviews()) {
        if (auto* scrollView = dynamic_cast<platform::ScrollView*>(subview.get())) {
            scrollView->setBounces(false);
        }
    }
}
