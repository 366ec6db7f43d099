#include "Platform/Content/DocumentEstimate.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "Platform/Content/ContentRules.h"
#include "Platform/Content/TextRuns.h"

namespace platform {

namespace {

// The page's own font (14 pt) in pixels, and a line of a font: its ascent
// and descent, each rounded up to a whole pixel (two pixels more at most,
// all of a line at the smallest fonts).
constexpr double kDefaultFont = 19;
constexpr double kLinePerFont = 1.3;
constexpr double kLineRounding = 2;
constexpr double kDocumentMargins = 16;
// A font element's sizes 1–7, and the headings' sizes, in pixels.
constexpr double kFontSizes[] = {10, 13, 16, 18, 24, 32, 48};
constexpr double kHeadingSizes[] = {32, 24, 19, 16, 13, 11};
// A character of a Latin script, a space, and a wide one, in fonts.
constexpr double kNarrow = 0.6;
constexpr double kSpace = 0.3;
// A picture of unknown size without a width or height: a line.
constexpr double kPictureLine = 20;

bool isBlock(const QString& name) {
    static const QStringList blocks = {
        QStringLiteral("p"),  QStringLiteral("div"),        QStringLiteral("center"),
        QStringLiteral("h1"), QStringLiteral("h2"),         QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"),         QStringLiteral("h6"),
        QStringLiteral("li"), QStringLiteral("dt"),         QStringLiteral("dd"),
        QStringLiteral("tr"), QStringLiteral("table"),      QStringLiteral("pre"),
        QStringLiteral("ul"), QStringLiteral("blockquote"), QStringLiteral("ol"),
        QStringLiteral("dl"), QStringLiteral("hr"),         QStringLiteral("br"),
        QStringLiteral("td"), QStringLiteral("th"),         QStringLiteral("caption")};
    return blocks.contains(name);
}

// Whether an element `name` opening closes the element `open` left open
// (as the engine closes a paragraph at the next one).
bool closes(const QString& name, const QString& open) {
    if (name == open) {
        return true;
    }
    const auto in = [](const QString& n, std::initializer_list<QStringView> names) {
        return std::any_of(names.begin(), names.end(), [&](QStringView x) { return n == x; });
    };
    if (in(name, {u"td", u"th"})) {
        return in(open, {u"td", u"th"});
    }
    if (name == u"tr") {
        return in(open, {u"td", u"th"});
    }
    if (in(name, {u"thead", u"tbody", u"tfoot"})) {
        return in(open, {u"td", u"th", u"tr", u"thead", u"tbody", u"tfoot"});
    }
    if (in(name, {u"dt", u"dd"})) {
        return in(open, {u"dt", u"dd"});
    }
    return false;
}

// The width the engine's own margins of an element take from the frame it
// holds: a list's indent, a quotation's margins on both sides, a
// definition's indent.
double engineIndent(const QString& name) {
    if (name == u"ul" || name == u"ol") {
        return 40;
    }
    if (name == u"blockquote") {
        return 80;
    }
    return name == u"dd" ? 30 : 0;
}

bool isCollapsibleSpace(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f';
}

double widthOf(QChar c, double font) {
    if (isCollapsibleSpace(c)) {
        return kSpace * font;
    }
    return c.unicode() >= 0x1100 ? font : kNarrow * font;
}

// A separator that ends a line as the engine reads markup: one that starts
// a block anywhere, a line feed of preformatted text, and a line separator
// (which markup reads as white space outside preformatted text: charged all
// the same).
bool isLineBreak(char32_t c, bool preformatted) {
    switch (TextRuns::separator(c)) {
        case TextRuns::Separator::Block:
        case TextRuns::Separator::Line:
            return true;
        case TextRuns::Separator::PlainBlock:
            return preformatted;
        case TextRuns::Separator::None:
            break;
    }
    return false;
}

// A separator that starts a block of its own, as the engine reads markup.
bool startsBlock(char32_t c, bool preformatted) {
    const TextRuns::Separator kind = TextRuns::separator(c);
    return kind == TextRuns::Separator::Block ||
           (preformatted && kind == TextRuns::Separator::PlainBlock);
}

}  // namespace

double DocumentEstimate::Frame::line() const {
    return std::max(fixedLine, (font * kLinePerFont + kLineRounding) * std::max(1.0, lineFactor));
}

// A document holds one block from the start: its margins and a line.
DocumentEstimate::DocumentEstimate(double pageWidth, double maxCost, double maxHeight)
    : maxCost_(maxCost), maxHeight_(maxHeight) {
    Frame page;
    page.font = kDefaultFont;
    page.width = std::max(0.0, pageWidth - kDocumentMargins);
    height_ = kDocumentMargins + page.line();
    frames_.push_back(page);
    largestFont_ = kDefaultFont;
}

bool DocumentEstimate::pay(double cost, double height) {
    if (cost_ + cost > maxCost_ || height_ + height > maxHeight_) {
        return false;
    }
    cost_ += cost;
    height_ += height;
    return true;
}

const DocumentEstimate::SheetCharge& DocumentEstimate::sheetCharge(const QString& name) {
    const auto found = charges_.constFind(name);
    if (found != charges_.constEnd()) {
        return *found;
    }
    SheetCharge charge;
    for (const StyleFilter::SheetRule& rule : rules_) {
        bool applies = false;
        for (const StyleFilter::SheetRule::Selector& s : rule.selectors) {
            if (s.element.isEmpty() || s.element == name) {
                applies = true;
                (s.descendant ? charge.descendantPairs : charge.simplePairs) +=
                    rule.metrics.declarations;
            }
        }
        if (applies) {
            charge.vertical += rule.metrics.vertical;
            charge.fontSize = std::max(charge.fontSize, rule.metrics.fontSize);
            charge.lineHeight = std::max(charge.lineHeight, rule.metrics.lineHeight);
            charge.lineFactor = std::max(charge.lineFactor, rule.metrics.lineFactor);
            charge.indent += rule.metrics.indent;
        }
    }
    return *charges_.insert(name, charge);
}

DocumentEstimate::Frame DocumentEstimate::frameOf(const Element& e, const Frame& parent) {
    Frame frame = parent;
    frame.name = e.name;
    frame.closesBySibling = false;
    if (e.name.size() == 2 && e.name[0] == u'h' && e.name[1] >= u'1' && e.name[1] <= u'6') {
        frame.font = kHeadingSizes[e.name[1].unicode() - u'1'];
    }
    if (e.fontSize >= 1 && e.fontSize <= 7) {
        frame.font = kFontSizes[e.fontSize - 1];
    }
    if (e.style.fontSize > 0) {
        frame.font = e.style.fontSize;
    }
    const SheetCharge& sheet = sheetCharge(e.name);
    frame.font = std::max(frame.font, sheet.fontSize);
    // A line height is inherited by what the element holds; the tallest of
    // those that may apply is in force.
    frame.fixedLine = std::max({parent.fixedLine, e.style.lineHeight, sheet.lineHeight});
    frame.lineFactor = std::max({parent.lineFactor, e.style.lineFactor, sheet.lineFactor});
    frame.preformatted = parent.preformatted || e.name == u"pre";
    if (e.name == u"table") {
        frame.cellChrome = e.cellChrome;
    }
    largestFont_ = std::max(largestFont_, frame.font);
    largestFactor_ = std::max(largestFactor_, frame.lineFactor);
    frame.width = parent.width - e.style.indent - sheet.indent - engineIndent(e.name);
    if (e.name == u"td" || e.name == u"th") {
        // Any cell beside it (one named wider than the page, or holding a
        // long word) may narrow a cell to a character a line.
        frame.width = 0;
    }
    if (e.width > 0) {
        frame.width = std::min(frame.width, e.width);
    }
    if (e.percentWidth > 0) {
        frame.width = std::min(frame.width, parent.width * e.percentWidth / 100);
    }
    if (e.style.width > 0) {
        frame.width = std::min(frame.width, e.style.width);
    }
    frame.width = std::max(0.0, frame.width);
    return frame;
}

void DocumentEstimate::closeSiblings(const QString& name) {
    while (frames_.size() > 1 && frames_.back().closesBySibling &&
           closes(name, frames_.back().name)) {
        frames_.pop_back();
    }
}

bool DocumentEstimate::open(const Element& e) {
    closeSiblings(e.name);
    const SheetCharge& sheet = sheetCharge(e.name);
    const double depth = double(frames_.size());
    const double pairs = sheet.simplePairs + sheet.descendantPairs * depth;
    Frame frame = frameOf(e, frames_.back());
    const bool block = isBlock(e.name);
    // A picture's height is charged with the picture.
    const double named = e.name == u"img" ? 0 : e.height;
    const double height = sheet.vertical + e.style.vertical + named + (block ? frame.line() : 0);
    // A row is laid out as a cell is, a line break as a block.
    const double cost = e.name == u"tr"   ? content::cost::kCell
                        : e.name == u"br" ? content::cost::kLineBreak
                                          : content::cost::kElement;
    if (!pay(cost + content::cost::kSheetPair * pairs, height)) {
        return false;
    }
    if (block && e.name != u"br") {
        newBlock();
    }
    lineOpen_ = lineOpen_ && !block;
    ++elements_[e.name];
    ++allElements_;
    if (!e.holdsNothing) {
        frame.closesBySibling = content::element(e.name) &&
                                (content::element(e.name)->traits & content::kClosesBySibling);
        frames_.push_back(std::move(frame));
    }
    return true;
}

void DocumentEstimate::newBlock() {
    blockCharacters_ = 0;
    blockPictures_ = 0;
    lineOpen_ = false;
}

void DocumentEstimate::close(const QString& name) {
    if (isBlock(name)) {
        newBlock();
    }
    for (auto it = frames_.rbegin(); it != frames_.rend() && std::next(it) != frames_.rend();
         ++it) {
        if (it->name == name) {
            frames_.erase(std::next(it).base(), frames_.end());
            return;
        }
    }
}

bool DocumentEstimate::cell(int area, int depth) {
    const double weight = std::ldexp(1.0, std::clamp(depth, 1, 30) - 1);
    return pay(content::cost::kCell * area * weight, frames_.back().cellChrome);
}

bool DocumentEstimate::picture(const Element& e, QSize natural, bool floats) {
    const Frame& parent = frames_.back();
    const double width = e.width > 0 ? e.width : parent.width * e.percentWidth / 100;
    // As decoded: the height given, or the natural size scaled to the width.
    double decoded = e.height;
    if (decoded <= 0 && natural.isValid() && !natural.isEmpty()) {
        decoded = width > 0 ? width * natural.height() / natural.width() : natural.height();
    }
    // As refused (an empty picture of one pixel): the height given, or a
    // square of the width, or a line.
    const double refused = e.height > 0 ? e.height : width > 0 ? width : kPictureLine;
    const double cost = content::cost::kPicture + (floats ? content::cost::kFloat : 0) +
                        content::cost::kPictureAfterCharacter * blockCharacters_ +
                        content::cost::kPictureAfterPicture * blockPictures_;
    if (!pay(cost, std::max({decoded, refused, parent.line()}))) {
        return false;
    }
    ++blockPictures_;
    ++blockCharacters_;
    lineOpen_ = true;
    return true;
}

double DocumentEstimate::lateLine(const StyleFilter::Metrics& rule) const {
    const double font = std::max(largestFont_, rule.fontSize);
    return std::max(rule.lineHeight, (font * kLinePerFont + kLineRounding) *
                                         std::max({1.0, largestFactor_, rule.lineFactor}));
}

bool DocumentEstimate::sheetRule(const StyleFilter::SheetRule& rule) {
    const double depth = double(frames_.size());
    double pairs = 0;
    double matched = 0;
    for (const StyleFilter::SheetRule::Selector& s : rule.selectors) {
        const double n = s.element.isEmpty() ? allElements_ : elements_.value(s.element);
        pairs += n * rule.metrics.declarations * (s.descendant ? std::max(depth, 4.0) : 1);
        matched += n;
    }
    matched = std::min(matched, double(allElements_));
    // The elements it names and the lines of text written before (which may
    // lie in them) each may take a line of the height it gives.
    const bool changesLines =
        rule.metrics.fontSize > 0 || rule.metrics.lineHeight > 0 || rule.metrics.lineFactor > 0;
    const double height =
        matched * rule.metrics.vertical +
        (changesLines && matched > 0 ? (matched + lines_) * lateLine(rule.metrics) : 0);
    if (!pay(content::cost::kSheetPair * pairs, height)) {
        return false;
    }
    largestFont_ = std::max(largestFont_, rule.metrics.fontSize);
    largestFactor_ = std::max(largestFactor_, rule.metrics.lineFactor);
    rules_.push_back(rule);
    charges_.clear();
    return true;
}

qsizetype DocumentEstimate::text(QStringView text) {
    const Frame& frame = frames_.back();
    const double line = frame.line();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate()) {
            continue;
        }
        const double w = widthOf(c, frame.font);
        const double lines = w / std::max(frame.width, w);
        double cost = content::cost::kCharacter + lines * content::cost::kLine;
        const char32_t code = c.isHighSurrogate() && i + 1 < text.size()
                                  ? QChar::surrogateToUcs4(c, text[i + 1])
                                  : char32_t(c.unicode());
        if (TextRuns::isColourEmoji(code)) {
            cost += content::cost::kColourEmoji;
        }
        const bool lineBreak = isLineBreak(code, frame.preformatted);
        if (lineBreak) {
            cost += content::cost::kLineBreak;
        }
        cost += content::cost::kItem * items_.begun(code);
        // The worst case: a line of its own (the engine breaks a word too
        // long for its line anywhere), but for a space (it never starts a
        // line: it hangs at the end of the one before), a character drawn
        // on another (a mark) or not drawn (a format character: a break
        // opportunity, a joiner), and a line break that ends a line already
        // charged.
        const QChar::Category kind = QChar::category(code);
        const bool onAnother = kind == QChar::Mark_NonSpacing || kind == QChar::Mark_Enclosing ||
                               kind == QChar::Other_Format;
        const bool startsLine = lineBreak ? !lineOpen_ : !isCollapsibleSpace(c) && !onAnother;
        if (!pay(cost, startsLine ? line : 0)) {
            return i;
        }
        lineOpen_ = !lineBreak && (lineOpen_ || startsLine);
        lines_ += startsLine ? 1 : 0;
        ++blockCharacters_;
        if (startsBlock(code, frame.preformatted)) {
            newBlock();
        }
    }
    return text.size();
}

}  // namespace platform
