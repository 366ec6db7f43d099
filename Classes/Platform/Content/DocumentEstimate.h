#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringView>

#include <vector>

#include "Platform/Content/StyleFilter.h"
#include "Platform/Content/TextRuns.h"

namespace platform {

// What Qt's rich-text engine will do with a document, estimated while
// HtmlSanitizer writes it: its cost in the units of content::kMaxCost and
// the height it may lay out to, whatever width it is laid out at. Each piece
// written is first charged; a piece the budget cannot pay for is refused,
// and the pass cuts the document there (or leaves the piece out).
//
// The height is the worst case, not the likely one, so that the engine's
// layout never reaches the height where its fixed-point arithmetic fails:
// - each character as if it took a line of its own (the engine breaks a
//   word too long for its line anywhere), at the line height in force (the
//   font, a line height of the element, of its ancestors or of the sheet
//   rules that may apply; a rule kept late charged for the lines before it),
//   whatever narrows the frame (list indents, margins, cell padding, sibling
//   cells): a frame narrowed to nothing lays out no taller. A space (it
//   hangs at the end of a line), a mark and a format character take no
//   line, nor does a line break after a line charged;
// - each block a line, with the vertical lengths kept (its own and those of
//   the sheet rules that may apply), each table cell the padding, spacing
//   and border of its table;
// - each picture at the larger of the size it is decoded to (turned as the
//   decoder turns it) and the size the engine gives it when it is refused.
//
// The cost: each element, and each pair of a sheet's selector and
// declaration the engine tries on it (a descendant selector walks the
// element's ancestors), a rule kept late charged for the elements before
// it; each table cell by its span area, doubled at each table nesting
// level, and each row as a cell; each character and each line it likely
// takes at the width kept (less the engine's own indents of lists,
// quotations and definitions; a cell's at a character a line, as any cell
// beside it may narrow it so), a character that starts an item of the
// engine (another script, direction or font) costing more, and each line
// break (every separator the engine starts a block or a line at,
// TextRuns::separator, and a <br>) as a block;
// each picture, and a picture within a paragraph for the characters and
// pictures before it in that paragraph (the engine measures the whole
// paragraph again for each picture it adds).
//
// A value used by one pass; not thread-safe.
class DocumentEstimate {
  public:
    // `maxCost` and `maxHeight`: the budget (a document's own, or what is
    // left of a budget several documents share).
    DocumentEstimate(double pageWidth, double maxCost, double maxHeight);

    // An element kept, as far as its layout goes.
    struct Element {
        QString name;
        StyleFilter::Metrics style;  // of its style attribute
        bool holdsNothing = false;   // void or self-closing
        int fontSize = 0;            // a font element's size, 1–7 (0: none)
        double width = 0;            // its width attribute in pixels (0: none)
        double percentWidth = 0;     // or in per cent
        double height = 0;           // its height attribute in pixels
        double cellChrome = 0;       // a table: the height its cell padding, spacing and border add
    };
    // Charges an element opened; false (charging nothing) when the budget
    // cannot pay for it.
    bool open(const Element& element);
    // An element closed: the frames opened since it are closed too.
    void close(const QString& name);
    // Charges a table cell of `area` spanned cells at table depth `depth`
    // (1 for a table not nested), in the table opened last.
    bool cell(int area, int depth);
    // Charges a picture of natural size `natural` (invalid when unknown) as
    // `element` keeps it; false when the budget cannot pay for it.
    bool picture(const Element& element, QSize natural, bool floats);
    // Charges a sheet rule for the elements written so far and keeps it for
    // those to come; false when the budget cannot pay for it.
    bool sheetRule(const StyleFilter::SheetRule& rule);
    // Charges the characters of `text` that the budget pays for, in order;
    // how many those are (the text's size when all of it is paid for).
    qsizetype text(QStringView text);

    double cost() const { return cost_; }
    double height() const { return height_; }

  private:
    struct Frame {
        QString name;
        double font = 0;
        double fixedLine = 0;   // a line height in pixels in force (0: none)
        double lineFactor = 1;  // a line height without a unit in force
        double width = 0;
        double cellChrome = 0;  // of the table in force
        bool preformatted = false;
        bool closesBySibling = false;
        double line() const;
    };
    // What the sheet rules kept do to an element of `name`.
    struct SheetCharge {
        double simplePairs = 0;
        double descendantPairs = 0;
        double vertical = 0;
        double fontSize = 0;
        double lineHeight = 0;
        double lineFactor = 0;
        double indent = 0;
    };
    const SheetCharge& sheetCharge(const QString& name);
    bool pay(double cost, double height);
    Frame frameOf(const Element& element, const Frame& parent);
    void closeSiblings(const QString& name);
    void newBlock();
    // The tallest line a sheet rule kept now may give a character written
    // before it.
    double lateLine(const StyleFilter::Metrics& rule) const;

    double maxCost_;
    double maxHeight_;
    double cost_ = 0;
    double height_ = 0;
    std::vector<Frame> frames_;
    std::vector<StyleFilter::SheetRule> rules_;
    QHash<QString, SheetCharge> charges_;  // by element name, for the rules kept so far
    QHash<QString, int> elements_;         // written so far, by name
    int allElements_ = 0;
    TextRuns::Items items_;  // the engine's items of the text charged
    bool lineOpen_ = false;  // a line of text charged since the last break
    double lines_ = 0;       // of text charged so far
    double largestFont_ = 0;
    double largestFactor_ = 1;
    // The paragraph being written: its characters and pictures so far.
    double blockCharacters_ = 0;
    double blockPictures_ = 0;
};

}  // namespace platform
