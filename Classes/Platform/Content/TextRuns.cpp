#include "Platform/Content/TextRuns.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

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

struct Range {
    char32_t first;
    char32_t last;
};

// The characters Noto Color Emoji (the colour emoji font scripts/setup.sh
// installs) has and WenQuanYi Micro Hei (the text family) lacks, but for
// skin tones, joiners, tags and the keycap mark, which extend the character
// before them. Sorted.
constexpr Range kColourEmoji[] = {
    {0x2049, 0x2049},   {0x2139, 0x2139},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AB, 0x25AB},   {0x25FB, 0x25FE},   {0x2600, 0x2604},   {0x2611, 0x2611},
    {0x2614, 0x2615},   {0x2618, 0x2618},   {0x261D, 0x261D},   {0x2620, 0x2620},
    {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F},
    {0x2638, 0x263A},   {0x2648, 0x2653},   {0x267B, 0x267B},   {0x267E, 0x267F},
    {0x2692, 0x2697},   {0x2699, 0x2699},   {0x269B, 0x269C},   {0x26A0, 0x26A1},
    {0x26A7, 0x26A7},   {0x26AA, 0x26AB},   {0x26B0, 0x26B1},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26C8, 0x26C8},   {0x26CE, 0x26CF},   {0x26D1, 0x26D1},
    {0x26D3, 0x26D4},   {0x26E9, 0x26EA},   {0x26F0, 0x26F5},   {0x26F7, 0x26FA},
    {0x26FD, 0x26FD},   {0x2702, 0x2702},   {0x2705, 0x2705},   {0x2708, 0x270D},
    {0x270F, 0x270F},   {0x2712, 0x2712},   {0x271D, 0x271D},   {0x2721, 0x2721},
    {0x2728, 0x2728},   {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},
    {0x2763, 0x2764},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},
    {0x3297, 0x3297},   {0x3299, 0x3299},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F202}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F321}, {0x1F324, 0x1F393},
    {0x1F396, 0x1F397}, {0x1F399, 0x1F39B}, {0x1F39E, 0x1F3F0}, {0x1F3F3, 0x1F3F5},
    {0x1F3F7, 0x1F3FA}, {0x1F400, 0x1F4FD}, {0x1F4FF, 0x1F53D}, {0x1F549, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F56F, 0x1F570}, {0x1F573, 0x1F57A}, {0x1F587, 0x1F587},
    {0x1F58A, 0x1F58D}, {0x1F590, 0x1F590}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A5},
    {0x1F5A8, 0x1F5A8}, {0x1F5B1, 0x1F5B2}, {0x1F5BC, 0x1F5BC}, {0x1F5C2, 0x1F5C4},
    {0x1F5D1, 0x1F5D3}, {0x1F5DC, 0x1F5DE}, {0x1F5E1, 0x1F5E1}, {0x1F5E3, 0x1F5E3},
    {0x1F5E8, 0x1F5E8}, {0x1F5EF, 0x1F5EF}, {0x1F5F3, 0x1F5F3}, {0x1F5FA, 0x1F64F},
    {0x1F680, 0x1F6C5}, {0x1F6CB, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6E5},
    {0x1F6E9, 0x1F6E9}, {0x1F6EB, 0x1F6EC}, {0x1F6F0, 0x1F6F0}, {0x1F6F3, 0x1F6FC},
    {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C}, {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD},
    {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8}, {0x1FAF0, 0x1FAF8},
    {0xFE4E5, 0xFE4EE}, {0xFE82C, 0xFE82C}, {0xFE82E, 0xFE837}};

}  // namespace

bool TextRuns::isColourEmoji(char32_t c) {
    if (c < kColourEmoji[0].first) {
        return false;
    }
    const auto* after =
        std::upper_bound(std::begin(kColourEmoji), std::end(kColourEmoji), c,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return c <= std::prev(after)->last;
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
