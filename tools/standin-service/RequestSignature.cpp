/*
 * Builds and checks the request signature. signedText drops any "hash" pair, orders the rest by
 * compareKeys and joins them with the salt. signatureOf hashes that text with MD5 as lower-case
 * hex. verifySignature compares the request's single "hash" value with that signature.
 */
#include "RequestSignature.h"

#include <QCryptographicHash>

#include <algorithm>

namespace standin {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// Where both keys hold digits, whole runs compare as numbers: "a9" sorts before "a10" (run lengths
// 1 and 2), and "a007" equals "a7".
int compareKeys(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Compare the runs as numbers: skip leading zeros, then length, then digits.
            qsizetype si = i;
            qsizetype sj = j;
            while (si + 1 < ei && a[si] == QLatin1Char('0')) ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0')) ++sj;
            const qsizetype li = ei - si;
            const qsizetype lj = ej - sj;
            if (li != lj) {
                return li < lj ? -1 : 1;
            }
            for (qsizetype k = 0; k < li; ++k) {
                if (a[si + k] != b[sj + k]) {
                    return a[si + k] < b[sj + k] ? -1 : 1;
                }
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) {
            // Any other pair, including a digit against a letter, compares by UTF-16 code unit.
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

QString signedText(Pairs pairs, const QString& salt) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const auto& p) { return p.first == QLatin1String("hash"); }),
                pairs.end());
    // Stable, so equal keys keep their sent order; {b=2, a=1} with salt s gives "a=1&b=2&s".
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& x, const auto& y) { return compareKeys(x.first, y.first) < 0; });
    QStringList parts;
    for (const auto& [key, value] : pairs) {
        parts << key + QLatin1Char('=') + value;
    }
    return parts.join(QLatin1Char('&')) + QLatin1Char('&') + salt;
}

QString signatureOf(const Pairs& pairs, const QString& salt) {
    return QString::fromLatin1(
        QCryptographicHash::hash(signedText(pairs, salt).toUtf8(), QCryptographicHash::Md5).toHex());
}

bool verifySignature(const Pairs& pairs, const QString& salt) {
    QString hash;
    int hashes = 0;
    for (const auto& [key, value] : pairs) {
        if (key == QLatin1String("hash")) {
            hash = value;
            ++hashes;
        }
    }
    // Two "hash" pairs fail even if one matches.
    return hashes == 1 && hash == signatureOf(pairs, salt);
}

}  // namespace standin
