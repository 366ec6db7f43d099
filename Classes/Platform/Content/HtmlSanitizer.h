#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Brings HTML from outside (a page, a message, a notice) into a shape Qt's
// rich-text engine shows in bounded time, in one pass over the text. It
// keeps only what the app's own pages, banners, notices and bubbles use and
// writes that out anew, so what the engine reads costs a bounded amount
// whatever else the engine could be made to do:
// - elements: an allowlist (text blocks, headings, lists, tables, links,
//   pictures, the inline styles, and the page's head and title); any other
//   element is left out and its text kept. Script elements go with what
//   they hold, and so does an element hidden by an inline "display: none"
//   (up to the first closing tag of its name; an element never closed loses
//   only its tag). Comments, declarations and linked style sheets are
//   dropped.
// - attributes: a short list per element, each value parsed and written
//   anew within a range (StyleFilter holds the ranges of lengths and of the
//   style attribute): colspan and rowspan at most kMaxSpan, pictures and
//   cells within kMaxLength, every height of the page within one budget (a
//   picture is charged its height, or kPictureLine without one, and is left
//   out once the budget cannot pay for it). Handlers and any other
//   attribute are dropped.
// - style sheets: kept only as StyleFilter writes them again (few rules of
//   simple selectors), so the engine matches at most
//   StyleFilter::kMaxSheetRules × kMaxElements rules and elements.
// - counts: at most kMaxElements tags, nested at most kMaxDepth deep
//   (elements the engine closes by themselves, such as paragraphs and list
//   items, do not count), as the layout of nested blocks grows with the
//   square of their depth; tables nested deeper than kMaxTableDepth, and
//   those past the first kMaxTables, are flattened (their cells become
//   text), as table layout grows exponentially with depth; at most
//   kMaxCells cells, kMaxColumns spanned columns a row, kMaxListItems list
//   items and kMaxLinks links. Past a count the element's tag is left out
//   and its text kept.
// - text: read as the characters it shows (CharacterReferences), written as
//   TextRuns writes it (no long run without a break, few marks on a
//   character, few colour emoji), at most kMaxCharacters characters a page
//   (a longer page is cut with an ellipsis), then escaped: runs, marks and
//   length count what the engine lays out, and no break falls inside a
//   reference.
// A closing tag is kept only for an element kept and still open, and a '<'
// that opens no tag is written as "&lt;", so what comes out holds no
// "<script" and no tag the engine could read otherwise than this pass did;
// a second pass changes nothing. Every search for a closing tag goes
// through one index of the page's closing tags, made once: the pass costs
// time linear in the page.
class HtmlSanitizer {
  public:
    static constexpr int kMaxTableDepth = 6;
    static constexpr int kMaxTables = 1000;
    static constexpr int kMaxElements = 10000;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxSpan = 8;
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxCells = 4000;
    static constexpr int kMaxListItems = 2000;
    static constexpr int kMaxLinks = 1000;
    static constexpr int kMaxCharacters = 200000;
    // Characters drawn from the colour emoji font (TextRuns::isColourEmoji).
    static constexpr int kMaxColourEmoji = 1000;
    // What a picture without a height is charged: a line.
    static constexpr double kPictureLine = 20;
    static constexpr qsizetype kMaxAddressChars = 2048;
    static constexpr qsizetype kMaxPictureAddressChars = qsizetype(256) * 1024;

    struct Result {
        QString html;
        int elements = 0;         // tags kept
        int droppedElements = 0;  // tags left out: unknown, or past a count
        int flattenedTables = 0;  // tables beyond kMaxTableDepth or kMaxTables
        int hiddenElements = 0;
        int scripts = 0;
        int cells = 0;      // table cells kept
        int listItems = 0;  // list items kept
        int links = 0;      // links (with an address) kept
        int sheetRules = 0;
        double heightSum = 0;  // the heights the page names, in pixels
        int colourEmoji = 0;   // characters kept that the colour emoji font draws
        bool textCut = false;  // past kMaxCharacters or kMaxColourEmoji
    };

    static Result sanitize(QStringView html);
};

}  // namespace platform
