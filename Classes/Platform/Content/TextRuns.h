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
//  - at most `maxItems` items of the engine (Items: runs of one script,
//    direction and font, separators; each shaped apart, which costs more
//    than a character): the text is cut with "…" before the next one;
//  - at most `maxColourEmoji` characters drawn from a colour bitmap font
//    (isColourEmoji), marks and skin tones after any character included:
//    the text is cut with "…" before the next one. Such a font keeps its
//    glyphs as PNG pictures, and the engine keeps no glyph cache for it, so
//    it decodes the picture of each of them again whenever it measures, lays
//    out or draws them (about 0.1 ms each);
//  - no noncharacter (isNoncharacter): the engine takes some of them for
//    the start of a block, and no text means anything by them;
//  - every separator at which the engine starts a block or a line
//    (separator()) written as a line feed ("\r\n" as one), so that a label
//    lays each out as the line it draws, not as a block of a document.
// Ordinary text (words, Chinese sentences, emoji, accents) comes back
// unchanged. A Writer does the same for a text given in consecutive pieces,
// so that a caller can mark up parts of it (links, pictures); a page's pass
// writes with forPage(), which keeps the separators as the engine reads
// them in markup (its estimate charges each as a line). Values and pure
// functions; any thread.
class TextRuns {
  public:
    static constexpr int kMaxRunLength = 200;
    static constexpr int kMaxCombiningMarks = 4;
    static constexpr QChar kBreak{0x200B};
    static constexpr QChar kEllipsis{0x2026};
    // The colour emoji laid out in one label or chat row.
    static constexpr int kMaxColourEmoji = 100;
    // The items (Items) one label or chat row is laid out in.
    static constexpr int kMaxItems = 400;

    static QString canonical(const QString& text, int maxCharacters,
                             int maxColourEmoji = kMaxColourEmoji, int maxItems = kMaxItems);

    // How the engine reads a character that ends a line of text. The table
    // is what QTextDocument and QTextLayout do (TextRunsTest asks them over
    // all of Unicode, and fails when they do otherwise):
    //  - Block: starts a block of its own, in plain text and in markup;
    //  - PlainBlock: starts a block in plain text; markup reads it as white
    //    space, but for preformatted text, where a line feed starts a block;
    //  - Line: ends a line within its block (a layout's line separator;
    //    markup reads it as white space but for preformatted text).
    enum class Separator { None, Line, PlainBlock, Block };
    static Separator separator(char32_t c);
    // U+FDD0–U+FDEF and the last two code points of each plane.
    static bool isNoncharacter(char32_t c);

    // The engine lays a text out in items, each shaped on its own: a run of
    // one script, one direction and one font (the text family, a colour
    // bitmap font, another font), and each separator and bidi control alone.
    // Fed a text's characters in order, an Items says how many of the
    // engine's items each of them may start, at least as many as the engine
    // starts there: a character of another font whose script is common to
    // all starts one of its own (the font it comes from may differ from the
    // one before), a zero-width space is the text family's, and within or
    // after a run of the other direction than the paragraph's a joiner or a
    // zero-width space, and white space or punctuation that ends the
    // paragraph, are laid out apart from it. A value.
    class Items {
      public:
        // 0, 1, or 2 (a separator after such white space or punctuation).
        int begun(char32_t c);
        // 1 when the text ends after such white space or punctuation.
        int ended() const;
        // What comes next is of another format, or follows an object: its
        // first character starts an item.
        void boundary() { fresh_ = true; }
        // Whether a zero-width space put in now would split the run: one of
        // another font than the text family's, or of the other direction.
        bool splitByABreak() const;

      private:
        enum class Font { Text, Colour, Other };
        enum class Direction { Left, Right, Number };
        // Whether the run now is of the other direction than its paragraph's.
        bool apart() const;
        bool endsApart() const;

        QChar::Script script_ = QChar::Script_Unknown;
        Direction direction_ = Direction::Left;
        bool rightToLeft_ = false;     // the last strong character
        bool runRightToLeft_ = false;  // the last strong character or number, as neutrals read it
        bool paragraphKnown_ = false;  // a strong character since the paragraph began
        bool paragraphRightToLeft_ = false;
        bool neutralsAfter_ = false;  // white space or punctuation since that run
        Font font_ = Font::Text;
        bool fresh_ = true;
    };

    // Whether the character is drawn from a colour bitmap font, whatever
    // comes before it (TextFonts::isColourGlyph): emoji, pictographs, flags'
    // letters, skin tones, the keycap mark; joiners and variation selectors,
    // which draw nothing, are not.
    static bool isColourEmoji(char32_t c);
    // How many characters of the text are drawn from a colour bitmap font.
    static int colourEmoji(QStringView text);
    // How many items (Items) the engine lays the text out in, at most.
    static int items(QStringView text);

    // The longest stretch of the text without a line-break opportunity.
    static int longestRun(const QString& text);
    // The most marks (as counted above) that follow one base character.
    static int mostCombiningMarks(const QString& text);

    // Writes the canonical form of one text piece by piece: the marks after
    // a character, the run since the last break and the characters kept
    // carry over from one piece to the next.
    class Writer {
      public:
        explicit Writer(int maxCharacters, int maxColourEmoji = kMaxColourEmoji,
                        int maxItems = kMaxItems);
        // A writer of a page's text for its markup: separators are kept as
        // they are, as the engine reads each of them as markup does, and the
        // items are not counted (the page's estimate charges them).
        static Writer forPage(int maxCharacters, int maxColourEmoji);
        // The canonical form of the next piece (empty once the text is cut).
        QString append(QStringView piece);
        // Counts one object laid out inline (a picture) as a character and
        // an item; false when there is no room left for it.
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
        int maxItems_;
        bool keepsSeparators_ = false;
        Items items_;
        int itemCount_ = 0;
        qsizetype apartUnits_ = 0;  // kept in runs a break would split
        qsizetype characters_ = 0;
        int emoji_ = 0;
        int marks_ = 0;
        qsizetype run_ = 0;
        bool cut_ = false;
    };
};

}  // namespace platform
