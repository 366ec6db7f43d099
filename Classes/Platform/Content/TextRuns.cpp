#include "Platform/Content/TextRuns.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include "Platform/Content/TextFonts.h"

namespace platform {

namespace {

// UTF-16 units of the character at `at`: 2 for a whole surrogate pair.
int unitsAt(QStringView text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

char32_t characterAt(QStringView text, qsizetype at) {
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

bool startsCharacter(const QString& text, qsizetype at) {
    return !text[at].isLowSurrogate() && !extendsPrevious(characterAt(text, at));
}

// Where a break may go in [lowest, at]: the nearest place at or before `at`
// where a character starts, so that a character keeps its marks. Only a
// stretch of marks alone has none: then `at`, or the place after a
// surrogate pair.
qsizetype breakPlace(const QString& text, qsizetype lowest, qsizetype at) {
    for (qsizetype place = at; place >= lowest; --place) {
        if (startsCharacter(text, place)) {
            return place;
        }
    }
    return text[at].isLowSurrogate() ? at + 1 : at;
}

}  // namespace

bool TextRuns::isColourEmoji(char32_t c) {
    return TextFonts::isColourGlyph(c);
}

int TextRuns::colourEmoji(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        count += isColourEmoji(characterAt(text, i)) ? 1 : 0;
    }
    return count;
}

TextRuns::Writer::Writer(int maxCharacters, int maxColourEmoji)
    : maxCharacters_(std::max(0, maxCharacters)), maxEmoji_(std::max(0, maxColourEmoji)) {}

// The piece without the marks past the limit, cut where the characters kept
// reach the limit.
QString TextRuns::Writer::kept(QStringView piece) {
    QString kept;
    kept.reserve(std::min<qsizetype>(piece.size(), maxCharacters_ - characters_));
    for (qsizetype i = 0; i < piece.size();) {
        const int units = unitsAt(piece, i);
        const char32_t c = characterAt(piece, i);
        if (!extendsPrevious(c)) {
            marks_ = 0;
        } else if (++marks_ > kMaxCombiningMarks) {
            i += units;
            continue;
        }
        const bool emoji = isColourEmoji(c);
        if (characters_ + units > maxCharacters_ || (emoji && emoji_ >= maxEmoji_)) {
            cut_ = true;
            break;
        }
        emoji_ += emoji ? 1 : 0;
        kept.append(piece.constData() + i, units);
        characters_ += units;
        i += units;
    }
    return kept;
}

// Appends text[from, to), a stretch with no break opportunity inside, with a
// break put in wherever the run (carried from before `from`) would reach the
// limit. The break ends the run it follows, and the run left over stays
// below the limit, so that a break put in later (or the ellipsis) still
// ends it within the limit.
void TextRuns::Writer::appendRun(QString& out, const QString& text, qsizetype from, qsizetype to) {
    while (run_ + (to - from) >= kMaxRunLength) {
        const qsizetype target = from + std::max<qsizetype>(0, kMaxRunLength - 1 - run_);
        const qsizetype at = breakPlace(text, run_ > 0 ? from : from + 1, target);
        out.append(text.constData() + from, at - from);
        out.append(kBreak);
        run_ = 0;
        from = at;
    }
    out.append(text.constData() + from, to - from);
    run_ += to - from;
}

QString TextRuns::Writer::append(QStringView piece) {
    if (cut_) {
        return {};
    }
    const QString text = kept(piece);
    QString out;
    out.reserve(text.size() + text.size() / kMaxRunLength + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at < text.size();
         at = finder.toNextBoundary()) {
        appendRun(out, text, from, at);
        run_ = 0;
        from = at;
    }
    // The end of a piece is no break opportunity of its own: the run goes on.
    appendRun(out, text, from, text.size());
    return out;
}

bool TextRuns::Writer::appendObject() {
    if (cut_ || characters_ + 1 > maxCharacters_) {
        cut_ = true;
        return false;
    }
    ++characters_;
    ++run_;
    marks_ = 0;
    return true;
}

QString TextRuns::Writer::finish() {
    if (!cut_) {
        return {};
    }
    return QString(kEllipsis);
}

QString TextRuns::canonical(const QString& text, int maxCharacters, int maxColourEmoji) {
    Writer writer(maxCharacters, maxColourEmoji);
    QString out = writer.append(text);
    out += writer.finish();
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
