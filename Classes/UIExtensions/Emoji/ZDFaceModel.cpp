/*
 * Implements the chat's face codes and the check for system emoji in text. The face table is read
 * again from the bundle on every lookup. isEmoji and codeForImageName scan that table.
 * stringContainsEmoji splits the text into grapheme clusters and tests each one with
 * isEmojiSequence, which looks only at the cluster's first one or two UTF-16 units.
 */
#include "UIExtensions/Emoji/ZDFaceModel.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace {

bool isEmojiSymbol(char16_t c) {
    constexpr std::array<char16_t, 8> kSingles{0x00A9, 0x00AE, 0x2B1B, 0x2B1C,
                                               0x2B50, 0x2B55, 0x3030, 0x303D};
    // Each range is inclusive. A unit outside all of them is accepted only if it is one of the
    // eight singles.
    return (c >= 0x2100 && c <= 0x27FF) || (c >= 0x2B05 && c <= 0x2B07) ||
           (c >= 0x2934 && c <= 0x2935) || (c >= 0x3297 && c <= 0x3299) ||
           std::find(kSingles.begin(), kSingles.end(), c) != kSingles.end();
}

}  // namespace

platform::PropertyList::Entries ZDFaceModel::faceTable() {
    return platform::PropertyList::bundleStringDictionary(QStringLiteral("expressionzd"),
                                                          QStringLiteral("plist"))
        .entries;
}

bool ZDFaceModel::isEmoji(const QString& text) {
    // One bundle read per call, and the whole text must equal a key. "[微笑] hi" matches no code.
    const auto table = faceTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const auto& entry) { return entry.first == text; });
}

std::optional<QString> ZDFaceModel::codeForImageName(const QString& imageName) {
    std::optional<QString> code;
    // The loop does not stop at a match, so each later match overwrites the earlier one.
    for (const auto& [key, value] : faceTable()) {
        if (value == imageName) {
            code = key;
        }
    }
    return code;
}

QString ZDFaceModel::imageNameOfFace(int index) {
    return QStringLiteral("emoji_%1.png").arg(index + 1);
}

bool ZDFaceModel::isEmojiSequence(QStringView sequence) {
    if (sequence.isEmpty()) {
        return false;
    }
    const char16_t c = sequence.at(0).unicode();
    // A lead surrogate decides the whole result from the pair alone. A lone lead at the end of the
    // text gives false.
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (sequence.size() < 2) {
            return false;
        }
        const char32_t point = QChar::surrogateToUcs4(sequence.at(0), sequence.at(1));
        return point >= 0x1D000 && point <= 0x1F77F;
    }
    // Any non-surrogate cluster of two or more units is judged only by its second unit. "1"
    // followed by U+20E3 gives true, and "☀" followed by U+FE0F gives false.
    if (sequence.size() >= 2) {
        return sequence.at(1).unicode() == 0x20E3;
    }
    return isEmojiSymbol(c);
}

bool ZDFaceModel::stringContainsEmoji(const QString& text) {
    // Each step to the next boundary closes one cluster that starts at `start`. For "a😀" the
    // clusters are [0,1) and [1,3), and the second decodes to U+1F600, so the result is true. An
    // empty text has no boundary after 0 and gives false.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (isEmojiSequence(QStringView(text).mid(start, end - start))) {
            return true;
        }
        start = end;
    }
    return false;
}
