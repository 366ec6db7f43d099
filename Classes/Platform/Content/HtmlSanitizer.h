#pragma once

#include <QString>
#include <QStringView>

#include "Platform/Content/ContentRules.h"

namespace platform {

// Brings HTML from outside (a page, a message, a notice) into a shape Qt's
// rich-text engine shows in bounded time, in one pass over the text. It
// keeps only what the app's own pages, banners, notices and bubbles use and
// writes that out anew, so what the engine reads costs a bounded amount
// whatever else the engine could be made to do:
// Every element, attribute, property, selector form and count it keeps is
// read from the tables of ContentRules.h.
// - elements: an allowlist (text blocks, headings, lists, tables, links,
//   pictures, the inline styles, and the page's head and title); any other
//   element is left out and its text kept. Script elements go with what
//   they hold, and so does an element hidden by an inline "display: none"
//   (up to the first closing tag of its name; an element never closed loses
//   only its tag). Comments, declarations and linked style sheets are
//   dropped.
// - attributes: a short list per element, each value read as the engine
//   reads it (its character references read), parsed and written anew,
//   escaped, within a range (StyleFilter holds the ranges of lengths and of the
//   style attribute): colspan and rowspan at most kMaxSpan, pictures and
//   cells within kMaxLength, every height of the page within one budget (a
//   picture is charged its height, or kPictureLine without one, and is left
//   out once the budget cannot pay for it). Handlers and any other
//   attribute are dropped.
// - style sheets: kept only as StyleFilter writes them again (few rules of
//   simple or short descendant selectors).
// - counts: at most kMaxElements tags, nested at most kMaxDepth deep
//   (elements the engine closes by themselves, such as paragraphs and list
//   items, do not count), as the layout of nested blocks grows with the
//   square of their depth; tables nested deeper than kMaxTableDepth, and
//   those past the first kMaxTables, are flattened (their cells become
//   text), as table layout grows exponentially with depth; at most
//   kMaxCells cells, kMaxColumns columns a row (those that cells spanning
//   rows from above hold included), kMaxListItems list items, kMaxLinks
//   links, kMaxPictures pictures of at most kMaxDistinctPictures addresses
//   (counted before any picture is read). Past a count the element's tag is
//   left out and its text kept.
// - one budget: what the engine will do with the document is estimated as
//   it is written (DocumentEstimate: sheet pairs × the elements they may
//   match, cells by span area and nesting, pictures at the height they lay
//   out to, text lines at the font, line height and width kept, changes of
//   direction, glyphs of the colour emoji font, line breaks, pictures
//   within a paragraph; the height as the worst case of every character on
//   a line of its own). A sheet rule or a picture
//   the budget cannot pay for is left out; at any other piece the document
//   is cut there, with an ellipsis, and nothing after it is read. The cost
//   stays within kMaxCost and the height within kMaxEstimatedHeight
//   whatever the page combines.
// - text: read as the characters it shows (CharacterReferences), written as
//   TextRuns writes it (no long run without a break, few marks on a
//   character, at most kMaxColourEmoji colour emoji), at most kMaxCharacters
//   characters a page (a longer page is cut with an ellipsis), then escaped:
//   runs, marks, length and cost count what the engine lays out, and no
//   break falls inside a reference.
// A closing tag is kept only for an element kept and still open, and a '<'
// that opens no tag is written as "&lt;", so what comes out holds no
// "<script" and no tag the engine could read otherwise than this pass did;
// a second pass changes nothing. Every search for a closing tag goes
// through one index of the page's closing tags, made once: the pass costs
// time linear in the page.
class HtmlSanitizer {
  public:
    // The counts of ContentRules.h, by their names here.
    static constexpr int kMaxTableDepth = content::kMaxTableDepth;
    static constexpr int kMaxTables = content::kMaxTables;
    static constexpr int kMaxElements = content::kMaxElements;
    static constexpr int kMaxDepth = content::kMaxDepth;
    static constexpr int kMaxSpan = content::kMaxSpan;
    static constexpr int kMaxColumns = content::kMaxColumns;
    static constexpr int kMaxCells = content::kMaxCells;
    static constexpr int kMaxListItems = content::kMaxListItems;
    static constexpr int kMaxLinks = content::kMaxLinks;
    static constexpr int kMaxPictures = content::kMaxPictures;
    static constexpr int kMaxDistinctPictures = content::kMaxDistinctPictures;
    static constexpr int kMaxCharacters = content::kMaxCharacters;
    // Characters drawn from the colour emoji font (TextRuns::isColourEmoji).
    static constexpr int kMaxColourEmoji = content::kMaxColourEmoji;
    // What a picture of unknown size without a height is charged: a line.
    static constexpr double kPictureLine = 20;
    static constexpr qsizetype kMaxAddressChars = content::kMaxAddressChars;
    static constexpr qsizetype kMaxPictureAddressChars = content::kMaxPictureAddressChars;
    // The one budget of a document: its estimated cost and height.
    static constexpr double kMaxCost = content::kMaxCost;
    static constexpr double kMaxEstimatedHeight = content::kMaxEstimatedHeight;
    static constexpr double kMaxLaidOutHeight = content::kMaxLaidOutHeight;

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
        int pictures = 0;   // picture elements kept
        int sheetRules = 0;
        int sheetPairs = 0;    // selector × declaration pairs of the sheet rules kept
        double heightSum = 0;  // the heights the page names, in pixels
        int colourEmoji = 0;   // characters kept that the colour emoji font draws
        bool textCut = false;  // past kMaxCharacters or kMaxColourEmoji, or cut at the budget
        // What the engine is estimated to do with the document, in the
        // units of kMaxCost, and the height it is estimated to lay out to
        // at the page width given, in pixels.
        double cost = 0;
        double estimatedHeight = 0;
        bool budgetCut = false;  // cut where the estimate reached the budget
    };

    // The cost several documents shown together share (the bubbles of one
    // answer, laid out one after the other): each document is held to what
    // is left of it as well as to its own budget, and what it spends is
    // taken from it. The height stays each document's own, as each is laid
    // out apart. A value owned by its caller.
    struct SharedBudget {
        double cost = kMaxCost;
    };

    // `pageWidth`: the width the page is laid out at (the estimate assumes
    // content::kNarrowestPage when it is not known). `shared`, when given,
    // holds the document to what is left of it too, and is charged.
    static Result sanitize(QStringView html, double pageWidth = content::kNarrowestPage,
                           SharedBudget* shared = nullptr);
};

}  // namespace platform
