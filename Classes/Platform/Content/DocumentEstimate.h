#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringView>

#include <vector>

#include "Platform/Content/StyleFilter.h"

namespace platform {

// What Qt's rich-text engine will do with a document, estimated while
// HtmlSanitizer writes it: its cost in the units of content::kMaxCost and
// the height it lays out to at a given page width. Each piece written is
// first charged; a piece the budget cannot pay for is refused, and the pass
// cuts the document there (or leaves the piece out):
// - each element, and each pair of a sheet's selector and declaration the
//   engine tries on it (it tries a rule on the elements its selector's last
//   part names; a descendant selector walks the element's ancestors), a
//   rule kept late charged for the elements before it;
// - each table cell by its span area, doubled at each table nesting level;
// - each picture, at the height it lays out to: the size its header gives,
//   scaled to the width kept;
// - each character, a change of direction costing more, and each line, at
//   the font size and line height kept, in the width the margins kept leave
//   (at least one character a line); each block a line and the vertical
//   lengths kept (its own and those of the sheet rules that may apply).
// A value used by one pass; not thread-safe.
class DocumentEstimate {
  public:
    explicit DocumentEstimate(double pageWidth);

    // An element kept, as far as its layout goes.
    struct Element {
        QString name;
        StyleFilter::Metrics style;  // of its style attribute
        bool holdsNothing = false;   // void or self-closing
        int fontSize = 0;            // a font element's size, 1–7 (0: none)
        double width = 0;            // its width attribute in pixels (0: none)
        double percentWidth = 0;     // or in per cent
        double height = 0;           // its height attribute in pixels
        double share = 1;            // a cell: the part of its table's width it takes
    };
    // Charges an element opened; false (charging nothing) when the budget
    // cannot pay for it.
    bool open(const Element& element);
    // An element closed: the frames opened since it are closed too.
    void close(const QString& name);
    // Charges a table cell of `area` spanned cells at table depth `depth`
    // (1 for a table not nested).
    bool cell(int area, int depth, int columns);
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
        double line = 0;
        double width = 0;
        bool closesBySibling = false;
    };
    // What the sheet rules kept do to an element of `name`.
    struct SheetCharge {
        double simplePairs = 0;
        double descendantPairs = 0;
        double vertical = 0;
        double fontSize = 0;
        double indent = 0;
    };
    const SheetCharge& sheetCharge(const QString& name);
    bool pay(double cost, double height);
    Frame frameOf(const Element& element, const Frame& parent);
    void closeSiblings(const QString& name);

    double cost_ = 0;
    double height_ = 0;
    std::vector<Frame> frames_;
    std::vector<StyleFilter::SheetRule> rules_;
    QHash<QString, SheetCharge> charges_;  // by element name, for the rules kept so far
    QHash<QString, int> elements_;         // written so far, by name
    int allElements_ = 0;
    bool rtl_ = false;  // the direction of the last strong character
};

}  // namespace platform
