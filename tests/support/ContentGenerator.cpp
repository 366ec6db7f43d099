#include "ContentGenerator.h"

#include <QColor>
#include <QFontDatabase>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <span>

#include "HostilePictures.h"
#include "Platform/Content/TextFonts.h"
#include "Platform/Content/TextRuns.h"
#include "TestSupport.h"

namespace content_generator {

namespace content = platform::content;
using content::AttributeRule;
using content::ElementRule;
using content::PropertyRule;
using content::SelectorForm;
using content::Value;

namespace {

// The tallest picture for its bytes: one pixel wide, as tall as a PNG side
// the decoders take, and laid out at the widest width kept.
constexpr QSize kTallestPicture(1, 65535);
const QString kHan = QStringLiteral("汉字排版测试");

QString number(double value) {
    return QString::number(value, 'g', 12);
}

// The picture of `variant` (of kMaxDistinctPictures), as a "data:" address.
const QString& tallPicture(int variant) {
    static const QStringList pictures = [] {
        QStringList all;
        for (int i = 0; i < content::kMaxDistinctPictures; ++i) {
            const QByteArray png =
                testing_support::solidPng(kTallestPicture, QColor::fromRgb(0x204060 + i * 97));
            all << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        }
        return all;
    }();
    return pictures.at(variant % int(pictures.size()));
}

// A small picture, as a "data:" address.
const QString& smallPicture() {
    static const QString picture =
        QStringLiteral("data:image/png;base64,") +
        QString::fromLatin1(testing_support::solidPng(QSize(8, 8), Qt::darkRed).toBase64());
    return picture;
}

QString classNames() {
    QStringList names;
    for (int i = 0; i < content::kMaxClasses; ++i) {
        names << QStringLiteral("k%1").arg(i);
    }
    return names.join(u' ');
}

// `text` repeated to `length` characters.
QString textOf(const QString& text, int length) {
    return text.repeated(length / int(text.size()) + 1).left(length);
}

QString keywordOf(std::span<const QStringView> keywords, int variant) {
    return keywords.empty() ? QString() : keywords[size_t(variant) % keywords.size()].toString();
}

QString allKeywords(std::span<const QStringView> keywords) {
    QStringList all;
    for (const QStringView word : keywords) {
        all << word.toString();
    }
    return all.join(u' ');
}

QString colour(int variant) {
    static const QString colours[] = {QStringLiteral("#12345678"),
                                      QStringLiteral("rgba(10,20,30,0.5)"), QStringLiteral("#abc"),
                                      QStringLiteral("teal")};
    return colours[variant % 4];
}

// A family list of at most `maxChars` characters that names the colour
// emoji family first, a generic family, then the app's text family: the one
// the pass keeps.
QString fontFamily(double maxChars) {
    return QStringLiteral("'%1',serif,%2")
        .arg(platform::TextFonts::emojiFamily(), platform::TextFonts::textFamily())
        .left(int(maxChars));
}

// kMaxDeclarations declarations, starting at property `first` of kProperties.
QString declarations(int first, int variant) {
    const std::span<const PropertyRule> all(content::kProperties);
    QStringList out;
    for (int i = 0; i < content::kMaxDeclarations; ++i) {
        out << declaration(all[size_t(first + i) % all.size()], variant + i);
    }
    return out.join(u';');
}

}  // namespace

const QString& lettersOfEveryScript() {
    static const QString letters = [] {
        QSet<int> scripts;
        QString all;
        for (char32_t c = 0x41; c < 0x110000; ++c) {
            const QChar::Script script = QChar::script(c);
            if (QChar::isLetter(c) && script > QChar::Script_Common && !scripts.contains(script)) {
                scripts.insert(script);
                all += QString::fromUcs4(&c, 1);
            }
        }
        return all;
    }();
    return letters;
}

QList<char32_t> separators() {
    QList<char32_t> all;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (platform::TextRuns::separator(c) != platform::TextRuns::Separator::None) {
            all.append(c);
        }
    }
    return all;
}

QString attributeValue(const AttributeRule& rule, int variant) {
    switch (rule.value) {
        case Value::Keyword:
        case Value::FontSize:
            return keywordOf(rule.keywords, variant);
        case Value::Keywords:
            return allKeywords(rule.keywords);
        case Value::Colour:
        case Value::Background:
            return colour(variant);
        case Value::Length:
        case Value::Box:
            return rule.percent && variant % 2 == 1 ? QStringLiteral("100%") : number(rule.max);
        case Value::Integer:
            return number(rule.max);
        case Value::Address:
            return rule.name == u"src"
                       ? tallPicture(variant)
                       : textOf(QStringLiteral("http://example.com/%1/").arg(variant),
                                int(rule.max));
        case Value::Name:
            return textOf(QStringLiteral("n%1-").arg(variant), int(rule.max));
        case Value::Classes:
            return classNames();
        case Value::FontFamily:
            return fontFamily(rule.max);
        case Value::FontWeight:
            return keywordOf(rule.keywords, variant);
        case Value::Declarations:
            return declarations(variant * content::kMaxDeclarations, variant);
    }
    return {};
}

QString declaration(const PropertyRule& rule, int variant) {
    const QString px = number(rule.max) + QStringLiteral("px");
    QString value;
    switch (rule.value) {
        case Value::Colour:
        case Value::Background:
            value = colour(variant);
            break;
        case Value::FontSize:
            value = px;
            break;
        case Value::Keyword:
        case Value::FontWeight:
            value = keywordOf(rule.keywords, variant);
            break;
        case Value::Keywords:
            value = allKeywords(rule.keywords);
            break;
        case Value::Length:
            value = rule.percent && variant % 3 == 2 ? QStringLiteral("100%") : px;
            break;
        case Value::Box:
            value = QStringList(4, px).join(u' ');
            break;
        case Value::Integer:
            value = number(rule.max);
            break;
        case Value::FontFamily:
            value = fontFamily(rule.max);
            break;
        case Value::Address:
        case Value::Name:
        case Value::Classes:
        case Value::Declarations:
            break;
    }
    return rule.name.toString() + u':' + value;
}

QString selector(SelectorForm form, QStringView element, int variant) {
    const QString klass = QStringLiteral(".k%1").arg(variant % content::kMaxClasses);
    switch (form) {
        case SelectorForm::Universal:
            return QStringLiteral("*");
        case SelectorForm::Element:
            return element.toString();
        case SelectorForm::Class:
            return klass;
        case SelectorForm::ElementClass:
            return element.toString() + klass;
        case SelectorForm::Descendant: {
            // Ancestors that every element may have, then the element: the
            // engine walks up the tree for each compound.
            QStringList compounds;
            for (int i = 1; i < content::kMaxSelectorCompounds; ++i) {
                compounds << QStringLiteral(".k%1").arg((variant + i) % content::kMaxClasses);
            }
            return (compounds << element.toString()).join(u' ');
        }
    }
    return {};
}

namespace {

// A sheet of kMaxSheetRules rules, each of kMaxSelectorsPerRule selectors
// (of the forms `forms` in turn) naming `element`, each of kMaxDeclarations
// declarations (every property in turn).
QString sheetOf(QStringView element, std::span<const SelectorForm> forms) {
    QString sheet = QStringLiteral("<style>");
    int next = 0;
    for (int rule = 0; rule < content::kMaxSheetRules; ++rule) {
        QStringList selectors;
        for (int s = 0; s < content::kMaxSelectorsPerRule; ++s, ++next) {
            selectors << selector(forms[size_t(next) % forms.size()], element, next);
        }
        sheet += selectors.join(u',') + u'{' +
                 declarations(rule * content::kMaxDeclarations, rule) + u'}';
    }
    return sheet + QStringLiteral("</style>");
}

}  // namespace

QString fullSheet(QStringView element) {
    return sheetOf(element, content::kSelectorForms);
}

QString element(const ElementRule& rule, int variant, const QString& inner) {
    const QString name = rule.name.toString();
    QString tag = u'<' + name;
    const auto write = [&](std::span<const AttributeRule> attributes) {
        for (const AttributeRule& attribute : attributes) {
            tag += QStringLiteral(" %1=\"%2\"")
                       .arg(attribute.name.toString(), attributeValue(attribute, variant));
        }
    };
    write(content::kCommonAttributes);
    write(rule.attributes);
    tag += u'>';
    if ((rule.traits & content::kVoid) != 0) {
        return tag + inner;
    }
    return tag + inner + QStringLiteral("</%1>").arg(name);
}

namespace {

bool isCell(QStringView name) {
    return name == u"td" || name == u"th";
}

// The parent an element needs to be what it is: a table for the parts of a
// table, a list for an item.
QString inContext(const ElementRule& rule, const QString& body) {
    const QStringView name = rule.name;
    if ((rule.traits & content::kTablePart) != 0) {
        return QStringLiteral("<table>") + body + QStringLiteral("</table>");
    }
    if (name == u"li") {
        return QStringLiteral("<ul>") + body + QStringLiteral("</ul>");
    }
    if (name == u"dt" || name == u"dd") {
        return QStringLiteral("<dl>") + body + QStringLiteral("</dl>");
    }
    return body;
}

// What an element holds to be laid out as it is: a row holds a cell, a
// table section a row.
QString held(const ElementRule& rule, const QString& inner) {
    const QStringView name = rule.name;
    if (name == u"tr") {
        return QStringLiteral("<td>") + inner;
    }
    if ((rule.traits & content::kTablePart) != 0 && !isCell(name) && name != u"caption") {
        return QStringLiteral("<tr><td>") + inner;
    }
    return inner;
}

// Cells a row, each spanning kMaxSpan columns: as many as the columns let in.
int cellsARow() {
    return std::max(1, content::kMaxColumns / content::kMaxSpan);
}

// Variants of an element a page cycles through: enough for every keyword
// and every window of the properties to appear (each is made once).
constexpr int kVariants = 52;

// `count` of the element in a row, each holding `inner` (cells in rows).
QString sequence(const ElementRule& rule, int count, const QString& inner) {
    QStringList variants;
    for (int v = 0; v < kVariants; ++v) {
        variants << element(rule, v, held(rule, inner));
    }
    QString body;
    for (int i = 0; i < count; ++i) {
        if (isCell(rule.name) && i % cellsARow() == 0) {
            body += QStringLiteral("<tr>");
        }
        body += variants.at(i % kVariants);
    }
    return inContext(rule, body);
}

// One of the element, in its context, holding `inner`.
QString one(const ElementRule& rule, int variant, const QString& inner) {
    return inContext(rule, element(rule, variant, held(rule, inner)));
}

// The kVariants of one() holding `inner`.
QStringList variantsOf(const ElementRule& rule, const QString& inner) {
    QStringList variants;
    for (int v = 0; v < kVariants; ++v) {
        variants << one(rule, v, inner);
    }
    return variants;
}

QString emojiText(int length) {
    return textOf(QString::fromUcs4(U"\U0001F600\U0001F468\u200D\U0001F469 "), length);
}

QString spannedCell() {
    return QStringLiteral("<td rowspan=%1 colspan=%1>").arg(content::kMaxSpan);
}

// The crossed counts: the page of an element with the count at `cap`.
using Fill = QString (*)(const ElementRule& rule, int cap);

QString fillElements(const ElementRule& rule, int cap) {
    return sequence(rule, cap, QStringLiteral("字"));
}

// Whether the element nests in itself as the engine reads it: a void one
// holds nothing, and one the engine closes at the next of its kind nests
// only within its context (a list, a table).
bool nests(const ElementRule& rule) {
    if ((rule.traits & content::kVoid) != 0) {
        return false;
    }
    return (rule.traits & content::kClosesBySibling) == 0 || !inContext(rule, QString()).isEmpty();
}

// The element nested `cap` deep; one that does not nest, at the deepest
// place of `cap` spans.
QString fillDepth(const ElementRule& rule, int cap) {
    if (!nests(rule)) {
        return QStringLiteral("<span>").repeated(cap) + one(rule, 0, QStringLiteral("深")) +
               QStringLiteral("</span>").repeated(cap);
    }
    QString inner = QStringLiteral("深");
    for (int d = 0; d < cap; ++d) {
        inner = one(rule, d, inner);
    }
    return inner;
}

// More cells than the cap, each holding the element (cells of spans the
// budget pays for fewer of: the product rows span them).
QString fillCells(const ElementRule& rule, int cap) {
    const QStringList variants = variantsOf(rule, QStringLiteral("格"));
    QString table = QStringLiteral("<table>");
    for (int i = 0; i < cap + cellsARow(); ++i) {
        table += (i % cellsARow() == 0 ? QStringLiteral("<tr>") : QString()) +
                 QStringLiteral("<td>") + variants.at(i % kVariants);
    }
    return table + QStringLiteral("</table>");
}

QString fillListItems(const ElementRule& rule, int cap) {
    const QStringList variants = variantsOf(rule, QStringLiteral("项"));
    QString list = QStringLiteral("<ol>");
    for (int i = 0; i < cap; ++i) {
        list += QStringLiteral("<li>") + variants.at(i % kVariants);
    }
    return list + QStringLiteral("</ol>");
}

QString fillLinks(const ElementRule& rule, int cap) {
    const ElementRule* link = content::element(u"a");
    const AttributeRule* href = link ? content::attribute(*link, u"href") : nullptr;
    QStringList variants = variantsOf(rule, QStringLiteral("链"));
    for (int v = 0; v < kVariants; ++v) {
        const QString address =
            href ? attributeValue(*href, v) : QStringLiteral("http://example.com/%1").arg(v);
        variants[v] =
            QStringLiteral("<a href=\"%1\">").arg(address) + variants[v] + QStringLiteral("</a>");
    }
    QString links;
    for (int i = 0; i < cap; ++i) {
        links += variants.at(i % kVariants);
    }
    return links;
}

// More pictures than the cap, each in a paragraph of its own, then the
// element (whose heights would take the page's height budget first;
// pictures as tall as the budget pays for only a few of are a product row).
QString fillPictures(const ElementRule& rule, int cap) {
    return QStringLiteral("<p><img src=\"%1\">").arg(smallPicture()).repeated(cap + 1) +
           one(rule, 0, QStringLiteral("图"));
}

// The element in the first variant whose style sets no line height: a line
// for each character of its caps would be more than the height a page pays
// for, long before the count.
QString withoutLineHeight(const ElementRule& rule, const QString& inner) {
    for (int v = 0; v < kVariants; ++v) {
        if (!declarations(v * content::kMaxDeclarations, v).contains(u"line-height")) {
            return one(rule, v, inner);
        }
    }
    return one(rule, 0, inner);
}

// More characters than the cap, nearly all of them white space, which takes
// no line of its own.
QString fillCharacters(const ElementRule& rule, int cap) {
    return withoutLineHeight(rule, textOf(QStringLiteral("字") + QString(999, u' '), cap + 1000));
}

// More colour emoji than the cap.
QString fillEmoji(const ElementRule& rule, int cap) {
    return withoutLineHeight(rule, QString::fromUcs4(U"\U0001F600 ").repeated(cap + 10));
}

// Text of emoji and joined pairs as long as `cap` characters.
QString fillEmojiText(const ElementRule& rule, int cap) {
    return one(rule, 0, emojiText(cap));
}

// The element in every size in whole pixels up to the largest kept (past
// `cap` distinct ones), each holding a letter of every script.
QString fillFontSizes(const ElementRule& rule, int /*cap*/) {
    QString page;
    for (int size = 1; size <= int(content::kMaxFontSize); ++size) {
        page += QStringLiteral("<span style=\"font-size:%1px\">").arg(size) +
                one(rule, size, lettersOfEveryScript()) + QStringLiteral("</span>");
    }
    return page;
}

struct Crossed {
    QStringView count;
    Fill fill;
};
constexpr Crossed kCrossed[] = {
    {u"elements", fillElements},     {u"depth", fillDepth},        {u"cells", fillCells},
    {u"list items", fillListItems},  {u"links", fillLinks},        {u"pictures", fillPictures},
    {u"characters", fillCharacters}, {u"colour emoji", fillEmoji}, {u"font sizes", fillFontSizes},
};

struct Carried {
    QStringView count;
    Reach reach;
};
// Counts every page carries at their caps (the spans and classes of every
// element), and those a product row reaches (a full sheet of each selector
// form over 10,000 elements).
constexpr Carried kCarried[] = {
    {u"span", Reach::EveryPage},       {u"classes", Reach::EveryPage},
    {u"sheet rules", Reach::Product},  {u"selectors a rule", Reach::Product},
    {u"declarations", Reach::Product}, {u"selector compounds", Reach::Product},
    {u"table depth", Reach::Product},  {u"tables", Reach::Product},
    {u"columns", Reach::Product},      {u"distinct pictures", Reach::Product},
};

const Crossed* crossed(QStringView count) {
    const auto* found = std::find_if(std::begin(kCrossed), std::end(kCrossed),
                                     [&](const Crossed& c) { return c.count == count; });
    return found == std::end(kCrossed) ? nullptr : found;
}

}  // namespace

Reach reachOf(QStringView count) {
    if (crossed(count)) {
        return Reach::Crossed;
    }
    for (const Carried& carried : kCarried) {
        if (carried.count == count) {
            return carried.reach;
        }
    }
    return Reach::None;
}

QList<Row> elementRows() {
    QList<Row> rows;
    for (const ElementRule& r : content::kElements) {
        const ElementRule* rule = &r;
        const QString name = r.name.toString();
        const auto add = [&](const QString& count, Fill fill, int cap) {
            rows.append({name + QStringLiteral(" × ") + count,
                         [rule, fill, cap] { return fill(*rule, cap); }});
        };
        for (const content::CountCap& count : content::kCounts) {
            if (const Crossed* c = crossed(count.name)) {
                add(count.name.toString(), c->fill, int(count.value));
            }
        }
        add(QStringLiteral("emoji"), fillEmojiText, content::kMaxCharacters);
    }
    for (const content::CountCap& count : content::kCounts) {
        if (reachOf(count.name) == Reach::None) {
            rows.append({QStringLiteral("%1: no page reaches it").arg(count.name.toString()),
                         [] { return QString(); }});
        }
    }
    return rows;
}

QString tableTree(int depth, int fanOut) {
    if (depth == 0) {
        return QStringLiteral("叶");
    }
    return QStringLiteral("<table border=1><tr>") +
           (QStringLiteral("<td>") + tableTree(depth - 1, fanOut)).repeated(fanOut) +
           QStringLiteral("</table>");
}

QString asReferences(const QString& text) {
    QString html;
    for (const char32_t c : text.toUcs4()) {
        html += c < 0x80 ? QString(QChar(c)) : QStringLiteral("&#%1;").arg(uint(c));
    }
    return html;
}

namespace {

// Every element of the page under kMaxSelectorCompounds ancestors that
// carry every class, so that each compound of a descendant selector walks.
QString underAncestors(const QString& body) {
    const QString ancestor = QStringLiteral("<div class=\"%1\">").arg(classNames());
    return ancestor.repeated(content::kMaxSelectorCompounds) + body +
           QStringLiteral("</div>").repeated(content::kMaxSelectorCompounds);
}

QString sheetOfForm(SelectorForm form) {
    const SelectorForm forms[] = {form};
    const QString span = QStringLiteral("<span class=\"%1\">a</span>").arg(classNames());
    return sheetOf(u"span", forms) + underAncestors(span.repeated(content::kMaxElements));
}

QString selectorFormName(SelectorForm form) {
    switch (form) {
        case SelectorForm::Universal:
            return QStringLiteral("universal");
        case SelectorForm::Element:
            return QStringLiteral("element");
        case SelectorForm::Class:
            return QStringLiteral("class");
        case SelectorForm::ElementClass:
            return QStringLiteral("element.class");
        case SelectorForm::Descendant:
            return QStringLiteral("descendant");
    }
    return {};
}

// Tables nested kMaxTableDepth deep, each row of cells spanning kMaxSpan
// both ways (the rowspans push the next rows' cells along), the innermost
// taking the cells left of kMaxCells.
QString nestedSpannedTables() {
    const int depth = content::kMaxTableDepth;
    const int outer = (depth - 1) * cellsARow();
    QString inner = QStringLiteral("<table border=8 cellpadding=32 cellspacing=32>");
    for (int i = 0; i < content::kMaxCells - outer; ++i) {
        inner += (i % cellsARow() == 0 ? QStringLiteral("<tr>") : QString()) + spannedCell() +
                 QStringLiteral("格");
    }
    inner += QStringLiteral("</table>");
    for (int d = 1; d < depth; ++d) {
        inner = QStringLiteral("<table border=8 cellpadding=32 cellspacing=32><tr>") +
                (spannedCell() + QStringLiteral("格")).repeated(cellsARow() - 1) + spannedCell() +
                inner + QStringLiteral("</table>");
    }
    return inner;
}

// kMaxCells cells of one column each spanning kMaxSpan rows, kMaxColumns a
// row: the rows below start where the rowspans end.
QString rowspansPushingColumns() {
    QString table = QStringLiteral("<table border=1>");
    for (int i = 0; i < content::kMaxCells; ++i) {
        table += (i % content::kMaxColumns == 0 ? QStringLiteral("<tr>") : QString()) +
                 QStringLiteral("<td rowspan=%1>格").arg(content::kMaxSpan);
    }
    return table + QStringLiteral("</table>");
}

QString tallPictures() {
    QString page;
    for (int i = 0; i < content::kMaxPictures; ++i) {
        page += QStringLiteral("<img width=\"%1\" src=\"%2\">")
                    .arg(number(content::kMaxLength), tallPicture(i));
    }
    return page;
}

QList<Row> tableRows() {
    const int cells = content::kMaxCells;
    return {
        {QStringLiteral("tables %1 deep × cells spanning %2 by %2, rowspans pushing columns")
             .arg(content::kMaxTableDepth)
             .arg(content::kMaxSpan),
         nestedSpannedTables},
        {QStringLiteral("%1 cells of rowspan %2, %3 a row")
             .arg(cells)
             .arg(content::kMaxSpan)
             .arg(content::kMaxColumns),
         rowspansPushingColumns},
        {QStringLiteral("a tree of tables %1 deep × 4 cells").arg(content::kMaxTableDepth),
         [] { return tableTree(content::kMaxTableDepth, 4); }},
        {QStringLiteral("%1 tables of a spanned cell").arg(content::kMaxTables),
         [] {
             return (QStringLiteral("<table><tr>") + spannedCell() + QStringLiteral("格</table>"))
                 .repeated(content::kMaxTables);
         }},
    };
}

QList<Row> heightAndTextRows() {
    const QString length = number(content::kMaxLength) + QStringLiteral("px");
    const int characters = content::kMaxCharacters;
    return {
        {QStringLiteral("%1 of %2 distinct 1×65535 pictures at width %3")
             .arg(content::kMaxPictures)
             .arg(content::kMaxDistinctPictures)
             .arg(content::kMaxLength),
         tallPictures},
        {QStringLiteral("characters at the largest font, line and margin"),
         [=] {
             return QStringLiteral("<div style=\"margin-left:%1;font-size:%2px;line-height:%1\">")
                        .arg(length, number(content::kMaxFontSize)) +
                    textOf(kHan, characters) + QStringLiteral("</div>");
         }},
        {QStringLiteral("elements as paragraphs of the tallest line and margins"),
         [=] {
             return QStringLiteral("<p style=\"line-height:%1;margin-top:%1;padding-bottom:%1\">字")
                 .arg(length)
                 .repeated(content::kMaxElements);
         }},
        {QStringLiteral("characters in colour emoji"),
         [=] { return QStringLiteral("<p>") + emojiText(characters); }},
        {QStringLiteral("characters written as references"),
         [=] { return QStringLiteral("<p>") + asReferences(textOf(kHan, characters)); }},
        {QStringLiteral("a letter and marks written as references"),
         [=] { return QStringLiteral("<p>a") + QStringLiteral("&#769;").repeated(characters); }},
        {QStringLiteral("characters of both directions in turn"),
         [=] {
             return QStringLiteral("<p>") + textOf(QStringLiteral("a") + QChar(0x05D0), characters);
         }},
    };
}

// What the engine does past the counts: a line for every line break, frames
// narrowed by list and quote indents, cell padding, spacing and borders and
// by a wide sibling cell (down to a character a line), pictures laid out
// within one paragraph, pictures turned by their EXIF orientation, and the
// marks a colour font draws (keycaps, skin tones).

// A sheet giving `element` the largest unitless line height kept.
QString tallLines(QStringView element) {
    return QStringLiteral("<style>%1{line-height:%2}</style>")
        .arg(element.toString(), number(content::kMaxLineFactor));
}

// A character then `separator`, as many times as the characters of a page
// let in.
QString linesOf(const QString& separator) {
    const QString line = QStringLiteral("行") + separator;
    return line.repeated(content::kMaxCharacters / int(line.size()));
}

// `open` nested kMaxDepth times around the characters of a page, `close`
// after them.
QString nestedAround(const QString& open, const QString& close) {
    return open.repeated(content::kMaxDepth) + textOf(kHan, content::kMaxCharacters) +
           close.repeated(content::kMaxDepth);
}

QString framedTables() {
    const QString open = QStringLiteral("<table border=8 cellpadding=32 cellspacing=32><tr><td>");
    return tallLines(u"td") + open.repeated(content::kMaxTableDepth) +
           textOf(kHan, content::kMaxCharacters) +
           QStringLiteral("</td></tr></table>").repeated(content::kMaxTableDepth);
}

QString besideAWideCell() {
    return tallLines(u"td") +
           QStringLiteral("<table><tr><td width=%1>宽<td>").arg(number(content::kMaxLength)) +
           textOf(kHan, content::kMaxCharacters) + QStringLiteral("</table>");
}

QString picturesInOneParagraph() {
    const QString piece = textOf(kHan, content::kMaxCharacters / content::kMaxPictures) +
                          QStringLiteral("<img src=\"%1\">").arg(smallPicture());
    return QStringLiteral("<p>") + piece.repeated(content::kMaxPictures) + QStringLiteral("</p>");
}

// A 4000 × 1 JPEG of `variant` (of kMaxDistinctPictures) whose EXIF block
// asks for orientation 1 + variant % 8, as a "data:" address.
const QString& turnedPicture(int variant) {
    static const QStringList pictures = [] {
        QStringList all;
        for (int i = 0; i < content::kMaxDistinctPictures; ++i) {
            const QByteArray jpeg = hostile_pictures::turnedJpeg(QSize(4000, 1), 1 + i % 8, i);
            all << QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
        }
        return all;
    }();
    return pictures.at(variant % int(pictures.size()));
}

QString turnedPictures() {
    QString page;
    for (int i = 0; i < content::kMaxPictures; ++i) {
        page += QStringLiteral("<img width=\"%1\" src=\"%2\">")
                    .arg(number(content::kMaxLength), turnedPicture(i));
    }
    return page;
}

// Each of `bases` followed by `marks`, in turn, as many as the characters
// of a page let in.
QString marked(const QString& bases, const QList<char32_t>& marks) {
    QString groups;
    for (qsizetype i = 0; i < bases.size(); ++i) {
        groups += bases.at(i);
        for (const char32_t mark : marks) {
            groups += QString::fromUcs4(&mark, 1);
        }
    }
    return QStringLiteral("<p>") + groups.repeated(content::kMaxCharacters / int(groups.size()));
}

QString skinTones() {
    QString groups;
    for (char32_t tone = 0x1F3FB; tone <= 0x1F3FF; ++tone) {
        groups += QChar(char16_t(u'a' + (tone - 0x1F3FB))) + QString::fromUcs4(&tone, 1);
    }
    return QStringLiteral("<p>") + groups.repeated(content::kMaxCharacters / int(groups.size()));
}

}  // namespace

QString scriptsInSizes(int sizes, bool oneParagraph, int firstSize) {
    QString page = oneParagraph ? QStringLiteral("<p>") : QString();
    for (int size = firstSize; size < firstSize + sizes; ++size) {
        page += (oneParagraph ? QString() : QStringLiteral("<p>")) +
                QStringLiteral("<span style=\"font-size:%1px\">%2</span>")
                    .arg(size)
                    .arg(lettersOfEveryScript());
    }
    return page;
}

QList<Row> fontLoadRows() {
    static constexpr int kSizes = int(content::kMaxFontSize);
    return {
        {QStringLiteral("a letter of each script in each font size, a paragraph a size"),
         [] { return scriptsInSizes(kSizes, false); }},
        {QStringLiteral("a letter of each script in each font size, in one paragraph"),
         [] { return scriptsInSizes(kSizes, true); }},
    };
}

QList<Row> engineRows() {
    const int lines = content::kMaxCharacters / 2;
    const int depth = content::kMaxDepth;
    return {
        {QStringLiteral("pre of %1 lines under line-height %2")
             .arg(lines)
             .arg(content::kMaxLineFactor),
         [] {
             return tallLines(u"pre") + QStringLiteral("<pre>") + linesOf(QStringLiteral("\n"));
         }},
        {QStringLiteral("pre of %1 lines").arg(lines),
         [] { return QStringLiteral("<pre>") + linesOf(QStringLiteral("\n")); }},
        {QStringLiteral("%1 paragraph separators under line-height %2")
             .arg(lines)
             .arg(content::kMaxLineFactor),
         [] { return tallLines(u"p") + QStringLiteral("<p>") + linesOf(QString(QChar(0x2029))); }},
        {QStringLiteral("characters in lists nested %1 deep under line-height %2")
             .arg(depth)
             .arg(content::kMaxLineFactor),
         [] {
             return tallLines(u"li") +
                    nestedAround(QStringLiteral("<ul><li>"), QStringLiteral("</ul>"));
         }},
        {QStringLiteral("characters in quotes nested %1 deep under line-height %2")
             .arg(depth)
             .arg(content::kMaxLineFactor),
         [] {
             return tallLines(u"blockquote") +
                    nestedAround(QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>"));
         }},
        {QStringLiteral("characters in tables nested %1 deep, border, padding and spacing at "
                        "their caps")
             .arg(content::kMaxTableDepth),
         framedTables},
        {QStringLiteral("characters in a cell beside a cell %1 px wide").arg(content::kMaxLength),
         besideAWideCell},
        {QStringLiteral("%1 pictures among the characters of one paragraph")
             .arg(content::kMaxPictures),
         picturesInOneParagraph},
        {QStringLiteral("%1 pictures alone in one paragraph").arg(content::kMaxPictures),
         [] {
             return QStringLiteral("<p>") + QStringLiteral("<img src=\"%1\">")
                                                .arg(smallPicture())
                                                .repeated(content::kMaxPictures);
         }},
        {QStringLiteral("%1 pictures of 4000×1 in each EXIF orientation at width %2")
             .arg(content::kMaxPictures)
             .arg(content::kMaxLength),
         turnedPictures},
    };
}

QList<Row> colourGlyphRows() {
    return {
        {QStringLiteral("keycaps: digits each with 4 U+20E3"),
         [] {
             return marked(QStringLiteral("0123456789#*"), {0x20E3, 0x20E3, 0x20E3, 0x20E3});
         }},
        {QStringLiteral("skin tones: letters each with U+1F3FB to U+1F3FF"), skinTones},
    };
}

namespace {

QString hex(char32_t c) {
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString character(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// Every size a page may write, in each unit (those the engine does not read
// among them), each over a letter of every script.
QString sizesOverScripts() {
    QString page;
    for (int size = 1; size <= int(content::kMaxFontSize); ++size) {
        for (const char* unit : {"px", "pt", ".5px", ".25pt", "em", "%"}) {
            page += QStringLiteral("<span style=\"font-size:%1%2\">")
                        .arg(size)
                        .arg(QLatin1String(unit)) +
                    lettersOfEveryScript() + QStringLiteral("</span>");
        }
    }
    return page;
}

// Every weight and style kept in the sizes of a sheet, over a letter of
// every script.
QString weightsAndStylesOverScripts() {
    QString page = QStringLiteral("<style>");
    for (int size = 0; size < content::kMaxFontSizes; ++size) {
        page += QStringLiteral(".k%1{font-size:%2px}").arg(size).arg(12 + size);
    }
    page += QStringLiteral("</style>");
    for (int size = 0; size < content::kMaxFontSizes; ++size) {
        for (const QStringView weight : content::kFontWeights) {
            for (const QStringView style : content::kFontStyles) {
                page += QStringLiteral(
                            "<span class=\"k%1\" style=\"font-weight:%2;"
                            "font-style:%3\">")
                            .arg(size)
                            .arg(weight, style) +
                        lettersOfEveryScript() + QStringLiteral("</span>");
            }
        }
    }
    return page;
}

// Every family installed, generic families and the colour emoji family,
// each named in every way a page may name one, over a letter of every
// script and digits.
QString everyFamily() {
    QStringList families = QFontDatabase::families();
    families << QStringLiteral("serif") << QStringLiteral("sans-serif")
             << QStringLiteral("monospace") << QStringLiteral("cursive") << QStringLiteral("黑体");
    const QString text = lettersOfEveryScript() + QStringLiteral("0123456789#*");
    QString page = QStringLiteral("<style>");
    for (int i = 0; i < content::kMaxSheetRules && i < families.size(); ++i) {
        page += QStringLiteral(".f%1{font-family:'%2'}").arg(i).arg(families[i]);
    }
    page += QStringLiteral("</style>");
    for (qsizetype i = 0; i < families.size(); ++i) {
        const QString& family = families[i];
        page += QStringLiteral("<p class=\"f%1\">").arg(i) + text +
                QStringLiteral("<p style=\"font-family:'%1'\">").arg(family) + text +
                QStringLiteral("<p><font face=\"%1\">").arg(family) + text +
                QStringLiteral("</font><pre style=\"font-family:%1\">").arg(family) + text +
                QStringLiteral("</pre><div style=\"font-family:'%1',%2\"><p><b>")
                    .arg(platform::TextFonts::emojiFamily(), family) +
                text + QStringLiteral("</b></div>");
    }
    return page;
}

// Digits, '#' and '*' (which the colour emoji font draws too) named in the
// colour emoji family, and one picture.
QString digitsInTheColourFamily() {
    return QStringLiteral("<p style=\"font-family:'%1'\">")
               .arg(platform::TextFonts::emojiFamily()) +
           QStringLiteral("0123456789#*").repeated(content::kMaxColourEmoji / 8) +
           QStringLiteral("<img src=\"%1\"></p>").arg(smallPicture());
}

// 20 paragraphs of `text`, as a page of member texts.
QString twentyParagraphs(const QString& text) {
    return (QStringLiteral("<p>") + text).repeated(20);
}

}  // namespace

QList<Row> fontRows() {
    return {
        {QStringLiteral("every font size in each unit × a letter of every script"),
         sizesOverScripts},
        {QStringLiteral("every weight and style × %1 sizes × a letter of every script")
             .arg(content::kMaxFontSizes),
         weightsAndStylesOverScripts},
        {QStringLiteral("every family, generic and colour, in each way of naming it"), everyFamily},
        {QStringLiteral("%1 digits in the colour emoji family and a picture")
             .arg(content::kMaxColourEmoji / 8 * 12),
         digitsInTheColourFamily},
    };
}

QList<Row> separatorRows() {
    QList<Row> rows;
    constexpr int pairs = content::kMaxCharacters / 2;
    for (const char32_t c : separators()) {
        for (const char* block : {"p", "pre"}) {
            rows.append({QStringLiteral("%1 pairs of a letter and %2 in %3 under a 1 px font")
                             .arg(pairs)
                             .arg(hex(c), QLatin1String(block)),
                         [c, block] {
                             return QStringLiteral("<div style=\"font-size:1px\"><%1>")
                                        .arg(QLatin1String(block)) +
                                    (QStringLiteral("x") + character(c)).repeated(pairs);
                         }});
            rows.append({QStringLiteral("%1 %2 alone in %3")
                             .arg(content::kMaxCharacters)
                             .arg(hex(c), QLatin1String(block)),
                         [c, block] {
                             return QStringLiteral("<%1>").arg(QLatin1String(block)) +
                                    character(c).repeated(content::kMaxCharacters);
                         }});
        }
    }
    return rows;
}

QList<Row> memberTextRows() {
    const int letters = content::kMaxCharacters / 20;
    return {
        {QStringLiteral("20 paragraphs of %1 Latin and Hebrew letters in turn").arg(letters),
         [=] { return twentyParagraphs(textOf(QStringLiteral("a") + QChar(0x05D0), letters)); }},
        {QStringLiteral("20 paragraphs of %1 letters of every script in turn").arg(letters),
         [=] {
             const QString& every = lettersOfEveryScript();
             return twentyParagraphs(every.repeated(letters / int(every.size()) + 1));
         }},
        {QStringLiteral("20 paragraphs of skin tones after %1 letters").arg(letters / 3),
         [=] {
             return twentyParagraphs(
                 (QStringLiteral("a") + character(0x1F3FD)).repeated(letters / 3));
         }},
    };
}

QList<Row> productRows() {
    QList<Row> rows;
    for (const SelectorForm form : content::kSelectorForms) {
        rows.append({QStringLiteral("sheet of %1 selectors × elements").arg(selectorFormName(form)),
                     [form] { return sheetOfForm(form); }});
    }
    rows << tableRows() << heightAndTextRows();
    return rows;
}

QList<Row> worstPages() {
    return elementRows() << productRows() << engineRows() << colourGlyphRows() << fontRows()
                         << fontLoadRows() << separatorRows() << memberTextRows();
}

}  // namespace content_generator
