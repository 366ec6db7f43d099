#include "Platform/Content/TextRuns.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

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

TextRuns::Separator TextRuns::separator(char32_t c) {
    switch (c) {
        case 0x2029:  // paragraph separator
        case 0xFDD0:  // the engine's marks of a frame's start and end
        case 0xFDD1:
            return Separator::Block;
        case u'\n':
        case u'\r':
            return Separator::PlainBlock;
        case 0x2028:  // line separator
            return Separator::Line;
        default:
            return Separator::None;
    }
}

bool TextRuns::isNoncharacter(char32_t c) {
    return QChar::isNonCharacter(c);
}

int TextRuns::Items::begun(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    const bool control = d == QChar::DirLRE || d == QChar::DirLRO || d == QChar::DirRLE ||
                         d == QChar::DirRLO || d == QChar::DirPDF || d == QChar::DirLRI ||
                         d == QChar::DirRLI || d == QChar::DirFSI || d == QChar::DirPDI;
    const bool separates = separator(c) != Separator::None;
    if (control || separates) {
        const int apart = separates && endsApart() ? 1 : 0;
        if (separates) {
            paragraphKnown_ = false;
            neutralsAfter_ = false;
        }
        fresh_ = true;  // alone, and the next character starts another
        return 1 + apart;
    }
    bool starts = fresh_;
    fresh_ = false;
    const QChar::Script script = QChar::script(c);
    const bool common = script == QChar::Script_Common || script == QChar::Script_Inherited;
    if (!common) {
        starts = starts || script != script_;
        script_ = script;
    }
    // A European digit after a left-to-right letter is laid out with it;
    // after a right-to-left one, and any Arabic digit, at a level of its own.
    const bool right = d == QChar::DirR || d == QChar::DirAL;
    if (d == QChar::DirL || right) {
        starts = starts || (right ? Direction::Right : Direction::Left) != direction_;
        direction_ = right ? Direction::Right : Direction::Left;
        rightToLeft_ = right;
        runRightToLeft_ = right;
        if (!paragraphKnown_) {
            paragraphKnown_ = true;
            paragraphRightToLeft_ = right;
        }
        neutralsAfter_ = false;
    } else if (d == QChar::DirEN || d == QChar::DirAN) {
        const Direction direction =
            d == QChar::DirEN && !rightToLeft_ ? Direction::Left : Direction::Number;
        starts = starts || direction != direction_;
        direction_ = direction;
        runRightToLeft_ = direction == Direction::Number;
        neutralsAfter_ = false;
    } else if (d == QChar::DirBN) {
        if (apart()) {
            // A joiner or a zero-width space within a run of the other
            // direction is laid out apart, and splits the run.
            fresh_ = true;
            return 1;
        }
    } else if (d != QChar::DirNSM) {
        neutralsAfter_ = true;
    }
    // A joiner or a variation selector goes with the font of the character
    // it follows; any other format character (a zero-width space) is the
    // text family's.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
        (c >= 0xE0100 && c <= 0xE01EF)) {
        return starts ? 1 : 0;
    }
    const Font font = QChar::category(c) == QChar::Other_Format ? Font::Text
                      : TextFonts::isColourGlyph(c)             ? Font::Colour
                      : TextFonts::isTextGlyph(c)               ? Font::Text
                                                                : Font::Other;
    starts = starts || font != font_ || (font == Font::Other && common);
    font_ = font;
    return starts ? 1 : 0;
}

int TextRuns::Items::ended() const {
    return endsApart() ? 1 : 0;
}

bool TextRuns::Items::apart() const {
    return paragraphKnown_ && runRightToLeft_ != paragraphRightToLeft_;
}

bool TextRuns::Items::splitByABreak() const {
    return apart() || font_ != Font::Text;
}

// White space or punctuation after a run of the other direction than the
// paragraph's takes the paragraph's at its end.
bool TextRuns::Items::endsApart() const {
    return neutralsAfter_ && apart();
}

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

TextRuns::Writer::Writer(int maxCharacters, int maxColourEmoji, int maxItems)
    : maxCharacters_(std::max(0, maxCharacters)),
      maxEmoji_(std::max(0, maxColourEmoji)),
      maxItems_(std::max(0, maxItems)) {}

TextRuns::Writer TextRuns::Writer::forPage(int maxCharacters, int maxColourEmoji) {
    Writer writer(maxCharacters, maxColourEmoji, std::numeric_limits<int>::max());
    writer.keepsSeparators_ = true;
    return writer;
}

// The piece without noncharacters and the marks past the limit, its
// separators as line feeds unless they are kept, cut where the characters
// kept reach the limit.
QString TextRuns::Writer::kept(QStringView piece) {
    QString kept;
    kept.reserve(std::min<qsizetype>(piece.size(), maxCharacters_ - characters_));
    for (qsizetype i = 0; i < piece.size();) {
        const int units = unitsAt(piece, i);
        const char32_t c = characterAt(piece, i);
        const bool asLineFeed = !keepsSeparators_ && separator(c) != Separator::None;
        if (isNoncharacter(c) ||
            (asLineFeed && c == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n')) {
            i += units;
            continue;
        }
        if (!extendsPrevious(c)) {
            marks_ = 0;
        } else if (++marks_ > kMaxCombiningMarks) {
            i += units;
            continue;
        }
        const bool emoji = isColourEmoji(c);
        const int begun = items_.begun(c);
        // A break put into a long run (appendRun) of another font than the
        // text family's, or of the other direction than the paragraph's, is
        // laid out apart and splits the run: two items more for each break
        // the characters kept in such runs may need.
        const qsizetype apart = apartUnits_ + (items_.splitByABreak() ? units : 0);
        const qsizetype forBreaks = 2 * (apart / (kMaxRunLength - 1));
        if (characters_ + units > maxCharacters_ || (emoji && emoji_ >= maxEmoji_) ||
            itemCount_ + begun + forBreaks > maxItems_) {
            cut_ = true;
            break;
        }
        emoji_ += emoji ? 1 : 0;
        itemCount_ += begun;
        apartUnits_ = apart;
        if (asLineFeed) {
            kept.append(u'\n');
        } else {
            kept.append(piece.constData() + i, units);
        }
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
    if (characters_ > 0) {
        items_.boundary();  // a piece of its own format (a link)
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
    if (cut_ || characters_ + 1 > maxCharacters_ || itemCount_ >= maxItems_) {
        cut_ = true;
        return false;
    }
    ++characters_;
    ++run_;
    ++itemCount_;
    marks_ = 0;
    items_.boundary();
    return true;
}

QString TextRuns::Writer::finish() {
    if (!cut_) {
        return {};
    }
    return QString(kEllipsis);
}

QString TextRuns::canonical(const QString& text, int maxCharacters, int maxColourEmoji,
                            int maxItems) {
    Writer writer(maxCharacters, maxColourEmoji, maxItems);
    QString out = writer.append(text);
    out += writer.finish();
    return out;
}

int TextRuns::items(QStringView text) {
    Items items;
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) {
        count += items.begun(characterAt(text, i));
    }
    return count + items.ended();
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
