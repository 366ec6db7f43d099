#include "Platform/Views/TextRuns.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

namespace {

// UTF-16 units of the character at `at`: 2 for a whole surrogate pair.
int unitsAt(const QString& text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

char32_t characterAt(const QString& text, qsizetype at) {
    return unitsAt(text, at) == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1])
                                  : char32_t(text[at].unicode());
}

// Whether the character belongs to the one before it rather than starting a
// character of its own: marks, joiners and emoji skin tones.
bool extendsPrevious(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
    }
}

// The text without the marks past the limit, cut to `maxCharacters` units
// (the ellipsis included).
QString withoutExcess(const QString& text, int maxCharacters) {
    QString kept;
    kept.reserve(std::min<qsizetype>(text.size(), maxCharacters) + 1);
    int marks = 0;
    bool cut = false;
    for (qsizetype i = 0; i < text.size();) {
        const int units = unitsAt(text, i);
        if (!extendsPrevious(characterAt(text, i))) {
            marks = 0;
        } else if (++marks > TextRuns::kMaxCombiningMarks) {
            i += units;
            continue;
        }
        if (kept.size() + units > maxCharacters) {
            cut = true;
            break;
        }
        kept.append(text.constData() + i, units);
        i += units;
    }
    if (cut) {
        kept.truncate(std::max(0, maxCharacters - 1));
        if (!kept.isEmpty() && kept.back().isHighSurrogate()) {
            kept.chop(1);
        }
        kept.append(TextRuns::kEllipsis);
    }
    return kept;
}

// Where a break may go in (from, at]: the nearest place at or before `at`
// that is neither inside a surrogate pair nor before a mark, so a character
// keeps its marks. Only a stretch made of marks alone has none: then `at`,
// or the place after a surrogate pair.
qsizetype breakPlace(const QString& text, qsizetype from, qsizetype at) {
    for (qsizetype place = at; place > from; --place) {
        if (!text[place].isLowSurrogate() && !extendsPrevious(characterAt(text, place))) {
            return place;
        }
    }
    return text[at].isLowSurrogate() ? at + 1 : at;
}

// Appends text[from, to), a stretch without break opportunities, with a
// break put in at least every kMaxRunLength units.
void appendRun(QString& out, const QString& text, qsizetype from, qsizetype to) {
    while (to - from > TextRuns::kMaxRunLength) {
        // The break ends the stretch, so the stretch is at most the length.
        const qsizetype at = breakPlace(text, from, from + TextRuns::kMaxRunLength - 1);
        out.append(text.constData() + from, at - from);
        out.append(TextRuns::kBreak);
        from = at;
    }
    out.append(text.constData() + from, to - from);
}

}  // namespace

QString TextRuns::canonical(const QString& text, int maxCharacters) {
    const QString kept = withoutExcess(text, std::max(1, maxCharacters));
    if (longestRun(kept) <= kMaxRunLength) {
        return kept;
    }
    QString out;
    out.reserve(kept.size() + kept.size() / kMaxRunLength + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, kept);
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        appendRun(out, kept, from, at);
        from = at;
    }
    appendRun(out, kept, from, kept.size());
    return out;
}

int TextRuns::longestRun(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        longest = std::max(longest, at - from);
        from = at;
    }
    return int(std::max(longest, text.size() - from));
}

int TextRuns::mostCombiningMarks(const QString& text) {
    int most = 0;
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        marks = extendsPrevious(characterAt(text, i)) ? marks + 1 : 0;
        most = std::max(most, marks);
    }
    return most;
}

}  // namespace platform
