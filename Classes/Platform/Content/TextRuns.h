#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The form in which text from the server or from other members is laid out,
// so that the cost of measuring and drawing it stays bounded whatever the
// text holds:
//  - no run without a line-break opportunity (as the line breaker finds
//    them) longer than kMaxRunLength UTF-16 units: a zero-width space is put
//    into longer runs, never inside a surrogate pair and, but in a stretch
//    of marks alone, never between a character and its marks;
//  - at most kMaxCombiningMarks marks (or joiners, emoji skin tones) after a
//    base character: the marks beyond are dropped;
//  - at most `maxCharacters` UTF-16 units of the text kept (dropped marks
//    and put-in breaks not counted); a text cut there ends with "…";
//  - at most `maxColourEmoji` characters drawn from a colour bitmap font
//    (isColourEmoji), marks and skin tones after any character included:
//    the text is cut with "…" before the next one. Such a font keeps its
//    glyphs as PNG pictures, and the engine keeps no glyph cache for it, so
//    it decodes the picture of each of them again whenever it measures, lays
//    out or draws them (about 0.1 ms each).
// Ordinary text (words, Chinese sentences, emoji, accents) comes back
// unchanged. A Writer does the same for a text given in consecutive pieces,
// so that a caller can mark up parts of it (links, pictures). Values and
// pure functions; any thread.
class TextRuns {
  public:
    static constexpr int kMaxRunLength = 200;
    static constexpr int kMaxCombiningMarks = 4;
    static constexpr QChar kBreak{0x200B};
    static constexpr QChar kEllipsis{0x2026};
    // The colour emoji laid out in one label or chat row.
    static constexpr int kMaxColourEmoji = 100;

    static QString canonical(const QString& text, int maxCharacters,
                             int maxColourEmoji = kMaxColourEmoji);

    // Whether the character is drawn from a colour bitmap font, whatever
    // comes before it (TextFonts::isColourGlyph): emoji, pictographs, flags'
    // letters, skin tones, the keycap mark; joiners and variation selectors,
    // which draw nothing, are not.
    static bool isColourEmoji(char32_t c);
    // How many characters of the text are drawn from a colour bitmap font.
    static int colourEmoji(QStringView text);

    // The longest stretch of the text without a line-break opportunity.
    static int longestRun(const QString& text);
    // The most marks (as counted above) that follow one base character.
    static int mostCombiningMarks(const QString& text);

    // Writes the canonical form of one text piece by piece: the marks after
    // a character, the run since the last break and the characters kept
    // carry over from one piece to the next.
    class Writer {
      public:
        explicit Writer(int maxCharacters, int maxColourEmoji = kMaxColourEmoji);
        // The canonical form of the next piece (empty once the text is cut).
        QString append(QStringView piece);
        // Counts one object laid out inline (a picture) as a character;
        // false when there is no room left for it.
        bool appendObject();
        // Whether the text has been cut: later pieces are not written.
        bool isCut() const { return cut_; }
        // What ends the text: the ellipsis when it was cut.
        QString finish();
        // The colour emoji kept so far.
        int colourEmoji() const { return emoji_; }

      private:
        QString kept(QStringView piece);
        void appendRun(QString& out, const QString& text, qsizetype from, qsizetype to);

        int maxCharacters_;
        int maxEmoji_;
        qsizetype characters_ = 0;
        int emoji_ = 0;
        int marks_ = 0;
        qsizetype run_ = 0;
        bool cut_ = false;
    };
};

}  // namespace platform
