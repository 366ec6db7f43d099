#pragma once

#include <QStringView>

#include <span>

// The allowlist of outside content in one place: the elements kept and the
// attributes each keeps with their ranges, the style properties kept with
// their caps, the selector forms a style sheet may keep, every count a page
// is held to, and the one budget of what the rich-text engine may be given
// to do with a document. HtmlSanitizer and StyleFilter read their decisions
// from these tables, so anything else that reads them (a check, a page
// generator) sees every rule the pass keeps. Constants only; any thread.
namespace platform::content {

// How an attribute's or a property's value is read and written again.
enum class Value {
    Keyword,       // one of `keywords`
    Keywords,      // some of `keywords`, by spaces
    Colour,        // "#rgb", "#rrggbb", "#rrggbbaa", "rgb(…)", a name
    Length,        // pixels (or em, pt), at most `max`; a percentage where `percent`
    Box,           // one to four lengths (margin, padding): the first and third vertical
    Integer,       // within [min, max]
    Address,       // at most `max` characters, no control character
    Name,          // a plain name ("a-z0-9-_:.") of at most `max` characters
    Classes,       // at most kMaxClasses plain names
    FontSize,      // a keyword or whole pixels of at most `max` (CSS); 1–7, ±4 (a font element)
    FontFamily,    // a list of names: the app's text family alone, when the list names it
    FontWeight,    // one of `keywords`, written as normal or bold
    Declarations,  // a style attribute: the properties of kProperties
    Background,    // the colour of a "background" shorthand, written as background-color
};

enum class Axis { None, Horizontal, Vertical };

struct AttributeRule {
    QStringView name;
    Value value;
    double min = 0;
    double max = 0;  // the cap: pixels, a number or characters
    Axis axis = Axis::None;
    bool percent = false;
    std::span<const QStringView> keywords = {};
    bool caseSensitive = false;
};

// Traits of an element that change how it nests.
enum ElementTraits : unsigned {
    kNests = 0,
    kVoid = 1,             // holds nothing, has no closing tag
    kClosesBySibling = 2,  // the engine closes it when the next of its kind starts
    kTablePart = 4,        // a part of a table: flattened with its table
};

struct ElementRule {
    QStringView name;
    std::span<const AttributeRule> attributes;  // besides kCommonAttributes
    unsigned traits = kNests;
};

struct PropertyRule {
    QStringView name;
    Value value;
    double max = 0;  // pixels (a length), the largest font size
    Axis axis = Axis::None;
    bool percent = false;
    std::span<const QStringView> keywords = {};
};

// ---- Counts of a page ----------------------------------------------------

inline constexpr int kMaxElements = 10000;  // tags kept
inline constexpr int kMaxDepth = 32;        // elements that nest, open at once
inline constexpr int kMaxTableDepth = 6;    // tables within tables
inline constexpr int kMaxTables = 1000;
inline constexpr int kMaxCells = 4000;
inline constexpr int kMaxColumns = 64;  // columns of a row, those rowspans from above included
inline constexpr int kMaxSpan = 8;      // colspan, rowspan
inline constexpr int kMaxListItems = 2000;
inline constexpr int kMaxLinks = 1000;
inline constexpr int kMaxPictures = 2000;         // picture elements kept
inline constexpr int kMaxDistinctPictures = 100;  // distinct picture addresses among them
inline constexpr int kMaxCharacters = 200000;
inline constexpr int kMaxColourEmoji = 1000;  // characters the colour emoji font draws
inline constexpr int kMaxClasses = 4;         // class names on one element
inline constexpr int kMaxSheetRules = 32;
inline constexpr int kMaxSelectorsPerRule = 8;
inline constexpr int kMaxDeclarations = 16;      // in a rule or a style attribute
inline constexpr int kMaxSelectorCompounds = 3;  // "div.box p b"
// Distinct font sizes in pixels a document names (the engine's own sizes of
// headings, font elements and size keywords are a few more): the engine
// loads the fonts of each script anew for each size, weight and style.
inline constexpr int kMaxFontSizes = 4;
inline constexpr qsizetype kMaxAddressChars = 2048;
inline constexpr qsizetype kMaxPictureAddressChars = qsizetype(256) * 1024;
inline constexpr qsizetype kMaxValueChars = 64;  // a style value

struct CountCap {
    QStringView name;
    double value;
};
inline constexpr CountCap kCounts[] = {
    {u"elements", kMaxElements},
    {u"depth", kMaxDepth},
    {u"table depth", kMaxTableDepth},
    {u"tables", kMaxTables},
    {u"cells", kMaxCells},
    {u"columns", kMaxColumns},
    {u"span", kMaxSpan},
    {u"list items", kMaxListItems},
    {u"links", kMaxLinks},
    {u"pictures", kMaxPictures},
    {u"distinct pictures", kMaxDistinctPictures},
    {u"characters", kMaxCharacters},
    {u"colour emoji", kMaxColourEmoji},
    {u"classes", kMaxClasses},
    {u"sheet rules", kMaxSheetRules},
    {u"selectors a rule", kMaxSelectorsPerRule},
    {u"declarations", kMaxDeclarations},
    {u"selector compounds", kMaxSelectorCompounds},
    {u"font sizes", kMaxFontSizes},
};

// ---- Lengths ---------------------------------------------------------------

inline constexpr double kMaxLength = 2000;       // any length, in pixels
inline constexpr double kMaxSheetLength = 100;   // a length in a style sheet
inline constexpr double kMaxFontSize = 72;       // pixels
inline constexpr double kMaxLineFactor = 10;     // a line height without a unit
inline constexpr double kMaxHeightSum = 100000;  // the heights a page writes, summed

// ---- Selector forms a sheet keeps ------------------------------------------

enum class SelectorForm {
    Universal,     // "*"
    Element,       // "p"
    Class,         // ".k"
    ElementClass,  // "td.k"
    Descendant,    // up to kMaxSelectorCompounds of the above, by spaces: ".box p"
};
inline constexpr SelectorForm kSelectorForms[] = {SelectorForm::Universal, SelectorForm::Element,
                                                  SelectorForm::Class, SelectorForm::ElementClass,
                                                  SelectorForm::Descendant};

// ---- The budget of a document ----------------------------------------------
//
// What the engine will do with a document, estimated by the pass over what
// it writes, in units of about a microsecond of layout on the main thread
// (Release): each element, character, item and line laid out, each pair of a
// sheet's selector and declaration tried on each element (a descendant
// selector once for each ancestor it may walk), each table cell by its span
// area and nesting depth, each picture. Past kMaxCost the document is cut
// there: the rest of it is dropped and an ellipsis ends the text.
inline constexpr double kMaxCost = 300000;
// The height the document may lay out to at the most, in pixels, whatever
// its width (DocumentEstimate charges every character a line of its own):
// past it the document is cut as well. The engine lays a document out in
// fixed-point numbers that fail from about 2^23 pixels on (a layout that
// never ends, or a negative height), four times this.
inline constexpr double kMaxEstimatedHeight = 2000000;
// A laid-out document taller than this (or of a negative height, as the
// engine's fixed-point range wraps round far above it) is cut again before
// it is drawn: a page shown wider than it was written for, whose pictures
// sized in per cent grow with it.
inline constexpr double kMaxLaidOutHeight = 2000000;
// The narrowest page the estimate assumes when it is not told the width.
inline constexpr double kNarrowestPage = 240;

// Weights of the estimate, in the units of kMaxCost.
namespace cost {
inline constexpr double kElement = 4;
inline constexpr double kCharacter = 1;
// A character that starts an item of the engine (TextRuns::Items): another
// script, direction or font, shaped apart.
inline constexpr double kItem = 6;
inline constexpr double kLine = 4;
inline constexpr double kSheetPair = 0.2;  // a selector and a declaration tried on an element
inline constexpr double kCell = 20;        // times its span area and its table depth's weight
inline constexpr double kPicture = 40;
inline constexpr double kFloat = 40;  // a floating picture
// A line break: a newline of preformatted text, a paragraph or line
// separator, a <br>; each starts a line (most a block) of its own.
inline constexpr double kLineBreak = 15;
// A picture within a paragraph, for each character and each picture before
// it in that paragraph: the engine measures the paragraph again for each
// picture it adds.
inline constexpr double kPictureAfterCharacter = 0.05;
inline constexpr double kPictureAfterPicture = 0.3;
// A glyph of the colour emoji font: Qt keeps no glyph cache for such fonts,
// so each layout decodes the glyph's picture again (about 0.13 ms).
inline constexpr double kColourEmoji = 130;
}  // namespace cost

// ---- Keyword lists -----------------------------------------------------------

inline constexpr QStringView kAligns[] = {u"left", u"right", u"center", u"justify"};
inline constexpr QStringView kVerticalAligns[] = {u"top", u"middle", u"bottom", u"baseline"};
inline constexpr QStringView kPictureAligns[] = {u"left", u"right", u"middle", u"top", u"bottom"};
inline constexpr QStringView kListTypes[] = {u"1", u"a",    u"A",      u"i",
                                             u"I", u"disc", u"circle", u"square"};
inline constexpr QStringView kFontSizes[] = {u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7", u"+1",
                                             u"+2", u"+3", u"+4", u"-1", u"-2", u"-3", u"-4"};
inline constexpr QStringView kCssFontSizes[] = {u"xx-small", u"x-small", u"small",
                                                u"medium",   u"large",   u"x-large",
                                                u"xx-large", u"smaller", u"larger"};
inline constexpr QStringView kFontWeights[] = {u"normal", u"bold", u"bolder", u"lighter", u"100",
                                               u"200",    u"300",  u"400",    u"500",     u"600",
                                               u"700",    u"800",  u"900"};
inline constexpr QStringView kFontStyles[] = {u"normal", u"italic", u"oblique"};
inline constexpr QStringView kDecorations[] = {u"none", u"underline", u"overline", u"line-through"};
inline constexpr QStringView kCssVerticalAligns[] = {
    u"baseline", u"sub", u"super", u"middle", u"top", u"bottom", u"text-top", u"text-bottom"};
inline constexpr QStringView kListStyles[] = {u"none",        u"disc",        u"circle",
                                              u"square",      u"decimal",     u"lower-alpha",
                                              u"upper-alpha", u"lower-roman", u"upper-roman"};
inline constexpr QStringView kLineHeightWords[] = {u"normal"};

// ---- Attributes ----------------------------------------------------------------

inline constexpr AttributeRule kCommonAttributes[] = {
    {u"style", Value::Declarations},
    {u"class", Value::Classes, 0, kMaxClasses},
};
inline constexpr AttributeRule kBlockAttributes[] = {
    {u"align", Value::Keyword, 0, 0, Axis::None, false, kAligns},
};
inline constexpr AttributeRule kCellAttributes[] = {
    {u"colspan", Value::Integer, 1, kMaxSpan},
    {u"rowspan", Value::Integer, 1, kMaxSpan},
    {u"width", Value::Length, 0, kMaxLength, Axis::Horizontal, true},
    {u"height", Value::Length, 0, kMaxLength, Axis::Vertical},
    {u"bgcolor", Value::Colour},
    {u"align", Value::Keyword, 0, 0, Axis::None, false, kAligns},
    {u"valign", Value::Keyword, 0, 0, Axis::None, false, kVerticalAligns},
};
inline constexpr AttributeRule kRowAttributes[] = {
    {u"bgcolor", Value::Colour},
    {u"align", Value::Keyword, 0, 0, Axis::None, false, kAligns},
    {u"valign", Value::Keyword, 0, 0, Axis::None, false, kVerticalAligns},
};
inline constexpr AttributeRule kTableAttributes[] = {
    {u"border", Value::Integer, 0, 8},
    {u"cellpadding", Value::Integer, 0, 32},
    {u"cellspacing", Value::Integer, 0, 32},
    {u"width", Value::Length, 0, kMaxLength, Axis::Horizontal, true},
    {u"bgcolor", Value::Colour},
    {u"align", Value::Keyword, 0, 0, Axis::None, false, kAligns},
};
inline constexpr AttributeRule kLinkAttributes[] = {
    {u"href", Value::Address, 0, double(kMaxAddressChars)},
    {u"name", Value::Name, 0, 64},
};
inline constexpr AttributeRule kPictureAttributes[] = {
    {u"src", Value::Address, 0, double(kMaxPictureAddressChars)},
    {u"width", Value::Length, 0, kMaxLength, Axis::Horizontal, true},
    // Charged with the picture, at the height it lays out to.
    {u"height", Value::Length, 0, kMaxLength, Axis::None},
    {u"align", Value::Keyword, 0, 0, Axis::None, false, kPictureAligns},
};
inline constexpr AttributeRule kFontAttributes[] = {
    {u"color", Value::Colour},
    {u"size", Value::FontSize, 0, 0, Axis::None, false, kFontSizes},
    {u"face", Value::FontFamily, 0, double(kMaxValueChars)},
};
inline constexpr AttributeRule kListAttributes[] = {
    {u"type", Value::Keyword, 0, 0, Axis::None, false, kListTypes, true},
};
inline constexpr AttributeRule kRuleAttributes[] = {
    {u"width", Value::Length, 0, kMaxLength, Axis::Horizontal, true},
    {u"size", Value::Length, 0, 100, Axis::Vertical},
    {u"color", Value::Colour},
};

// ---- Elements ------------------------------------------------------------------

inline constexpr ElementRule kElements[] = {
    {u"html", {}},
    {u"head", {}},
    {u"title", {}},
    {u"body", {}},
    {u"span", {}},
    {u"b", {}},
    {u"strong", {}},
    {u"i", {}},
    {u"em", {}},
    {u"u", {}},
    {u"s", {}},
    {u"strike", {}},
    {u"small", {}},
    {u"big", {}},
    {u"sub", {}},
    {u"sup", {}},
    {u"code", {}},
    {u"tt", {}},
    {u"pre", {}},
    {u"blockquote", {}},
    {u"br", {}, kVoid},
    {u"hr", kRuleAttributes, kVoid},
    {u"dl", {}},
    {u"dt", {}, kClosesBySibling},
    {u"dd", {}, kClosesBySibling},
    {u"li", {}, kClosesBySibling},
    {u"p", kBlockAttributes, kClosesBySibling},
    {u"div", kBlockAttributes},
    {u"center", kBlockAttributes},
    {u"h1", kBlockAttributes},
    {u"h2", kBlockAttributes},
    {u"h3", kBlockAttributes},
    {u"h4", kBlockAttributes},
    {u"h5", kBlockAttributes},
    {u"h6", kBlockAttributes},
    {u"table", kTableAttributes},
    {u"caption", {}, kTablePart},
    {u"thead", {}, kTablePart | kClosesBySibling},
    {u"tbody", {}, kTablePart | kClosesBySibling},
    {u"tfoot", {}, kTablePart | kClosesBySibling},
    {u"tr", kRowAttributes, kTablePart | kClosesBySibling},
    {u"td", kCellAttributes, kTablePart | kClosesBySibling},
    {u"th", kCellAttributes, kTablePart | kClosesBySibling},
    {u"a", kLinkAttributes},
    {u"img", kPictureAttributes, kVoid},
    {u"font", kFontAttributes},
    {u"ol", kListAttributes},
    {u"ul", kListAttributes},
};

// ---- Style properties ----------------------------------------------------------

inline constexpr PropertyRule kProperties[] = {
    {u"color", Value::Colour},
    {u"background-color", Value::Colour},
    {u"background", Value::Background},
    {u"font-size", Value::FontSize, kMaxFontSize, Axis::None, true, kCssFontSizes},
    {u"font-weight", Value::FontWeight, 0, Axis::None, false, kFontWeights},
    {u"font-style", Value::Keyword, 0, Axis::None, false, kFontStyles},
    {u"font-family", Value::FontFamily, double(kMaxValueChars)},
    {u"text-decoration", Value::Keywords, 0, Axis::None, false, kDecorations},
    {u"text-align", Value::Keyword, 0, Axis::None, false, kAligns},
    {u"vertical-align", Value::Keyword, 0, Axis::None, false, kCssVerticalAligns},
    {u"list-style-type", Value::Keyword, 0, Axis::None, false, kListStyles},
    {u"list-style", Value::Keyword, 0, Axis::None, false, kListStyles},
    {u"-qt-list-indent", Value::Integer, 8},
    {u"line-height", Value::Length, kMaxLength, Axis::Vertical, true, kLineHeightWords},
    {u"width", Value::Length, kMaxLength, Axis::Horizontal, true},
    {u"height", Value::Length, kMaxLength, Axis::Vertical},
    {u"margin-top", Value::Length, kMaxLength, Axis::Vertical},
    {u"margin-bottom", Value::Length, kMaxLength, Axis::Vertical},
    {u"padding-top", Value::Length, kMaxLength, Axis::Vertical},
    {u"padding-bottom", Value::Length, kMaxLength, Axis::Vertical},
    {u"margin-left", Value::Length, kMaxLength, Axis::Horizontal},
    {u"margin-right", Value::Length, kMaxLength, Axis::Horizontal},
    {u"padding-left", Value::Length, kMaxLength, Axis::Horizontal},
    {u"padding-right", Value::Length, kMaxLength, Axis::Horizontal},
    {u"margin", Value::Box, kMaxLength, Axis::Vertical},
    {u"padding", Value::Box, kMaxLength, Axis::Vertical},
};

// The rule of `name` (lower case) in `table`; null when it is not kept.
template <typename Rule>
const Rule* find(std::span<const Rule> table, QStringView name) {
    for (const Rule& rule : table) {
        if (rule.name == name) {
            return &rule;
        }
    }
    return nullptr;
}

inline const ElementRule* element(QStringView name) {
    return find<ElementRule>(kElements, name);
}
inline const PropertyRule* property(QStringView name) {
    return find<PropertyRule>(kProperties, name);
}
// The attribute `name` of `element`, the common ones included.
inline const AttributeRule* attribute(const ElementRule& element, QStringView name) {
    const AttributeRule* own = find<AttributeRule>(element.attributes, name);
    return own ? own : find<AttributeRule>(kCommonAttributes, name);
}

}  // namespace platform::content
