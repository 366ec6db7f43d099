#include "Platform/Content/HtmlSanitizer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

#include "Platform/Content/CharacterReferences.h"
#include "Platform/Content/ContentRules.h"
#include "Platform/Content/DocumentEstimate.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/PagePictures.h"
#include "Platform/Content/StyleFilter.h"
#include "Platform/Content/TextRuns.h"
#include "Platform/Views/WebView.h"

namespace platform {

namespace {

// What the engine puts between cells when a table names no spacing.
constexpr double kDefaultCellSpacing = 2;

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' ||
           c == u'.';
}

struct Attribute {
    QStringView name;
    QStringView value;
    bool hasValue = false;
};

struct Tag {
    QString name;  // lower case
    QList<Attribute> attributes;
    bool closing = false;
    bool selfClosing = false;
    qsizetype end = 0;  // just past the '>'
};

qsizetype skipSpaces(QStringView html, qsizetype i) {
    while (i < html.size() && isSpace(html[i])) {
        ++i;
    }
    return i;
}

// Reads one attribute at `i` into `tag`; the position after it, or -1 when
// the text ends inside it.
qsizetype readAttribute(QStringView html, qsizetype i, Tag& tag) {
    const qsizetype nameStart = i;
    while (i < html.size() && !isSpace(html[i]) && html[i] != u'/' && html[i] != u'>' &&
           html[i] != u'=') {
        ++i;
    }
    Attribute attribute;
    attribute.name = html.mid(nameStart, i - nameStart);
    i = skipSpaces(html, i);
    if (i < html.size() && html[i] == u'=') {
        i = skipSpaces(html, i + 1);
        if (i >= html.size()) {
            return -1;
        }
        const QChar quote = html[i];
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = html.indexOf(quote, i + 1);
            if (close < 0) {
                return -1;
            }
            attribute.value = html.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < html.size() && !isSpace(html[i]) && html[i] != u'>') {
                ++i;
            }
            attribute.value = html.mid(start, i - start);
        }
        attribute.hasValue = true;
    }
    if (attribute.name.isEmpty()) {
        return i + 1;  // a stray '='
    }
    tag.attributes.append(attribute);
    return i;
}

// Whether a tag name that reached `i` ends there: what `readTag` accepts
// after a name.
bool endsName(QStringView html, qsizetype i) {
    return i >= html.size() || isSpace(html[i]) || html[i] == u'/' || html[i] == u'>';
}

// The tag at `at` (html[at] is '<'). None when the '<' opens no tag (it is
// text then); a tag cut off by the end of the text has `end` at the end.
std::optional<Tag> readTag(QStringView html, qsizetype at) {
    Tag tag;
    qsizetype i = at + 1;
    if (i < html.size() && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    if (i >= html.size() || !isAsciiLetter(html[i])) {
        return std::nullopt;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && isNameChar(html[i])) {
        ++i;
    }
    if (!endsName(html, i)) {
        return std::nullopt;
    }
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    if (tag.closing) {
        const qsizetype close = html.indexOf(u'>', i);
        tag.end = close < 0 ? html.size() : close + 1;
        return tag;
    }
    while (true) {
        i = skipSpaces(html, i);
        if (i >= html.size()) {
            tag.end = html.size();
            return tag;
        }
        if (html[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        if (html[i] == u'/') {
            tag.selfClosing = i + 1 < html.size() && html[i + 1] == u'>';
            ++i;
            continue;
        }
        i = readAttribute(html, i, tag);
        if (i < 0) {
            tag.end = html.size();
            return tag;
        }
        tag.selfClosing = false;
    }
}

// The rule of an element kept; null for any other element.
const content::ElementRule* keptElement(const QString& name) {
    static const QHash<QString, const content::ElementRule*> index = [] {
        QHash<QString, const content::ElementRule*> rules;
        for (const content::ElementRule& rule : content::kElements) {
            rules.insert(rule.name.toString(), &rule);
        }
        return rules;
    }();
    return index.value(name, nullptr);
}

bool hasTrait(const QString& name, unsigned trait) {
    const content::ElementRule* rule = keptElement(name);
    return rule && (rule->traits & trait) != 0;
}

bool isTablePart(const QString& name) {
    return hasTrait(name, content::kTablePart);
}

// Elements that hold nothing and have no closing tag.
bool isVoid(const QString& name) {
    return hasTrait(name, content::kVoid);
}

// Elements the engine closes by itself when the next of their kind starts:
// they never nest by being left open.
bool closesBySibling(const QString& name) {
    return hasTrait(name, content::kClosesBySibling);
}

bool isHidden(const Tag& tag) {
    static const QRegularExpression displayNone(QStringLiteral("display\\s*:\\s*none"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const Attribute& a : tag.attributes) {
        if (a.hasValue && a.name.compare(u"style", Qt::CaseInsensitive) == 0 &&
            displayNone.match(CharacterReferences::decoded(a.value)).hasMatch()) {
            return true;
        }
    }
    return false;
}

bool isPlainName(QStringView name, qsizetype max) {
    return !name.isEmpty() && name.size() <= max &&
           std::all_of(name.begin(), name.end(), isNameChar);
}

// An integer within [min, max] (clamped); none for anything else.
std::optional<int> integer(QStringView value, int min, int max) {
    const QStringView digits = value.trimmed();
    if (digits.isEmpty() || digits.size() > 16 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    bool ok = false;
    const double n = digits.toDouble(&ok);
    return ok ? std::optional<int>(int(std::clamp(n, double(min), double(max)))) : std::nullopt;
}

std::optional<QString> address(QStringView value, qsizetype max) {
    const QStringView v = value.trimmed();
    if (v.isEmpty() || v.size() > max ||
        std::any_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x20; })) {
        return std::nullopt;
    }
    return v.toString();
}

std::optional<QString> classes(QStringView value, int most) {
    QStringList kept;
    for (const QStringView name : value.split(u' ', Qt::SkipEmptyParts)) {
        if (!isPlainName(name, 32) || kept.size() >= most) {
            return std::nullopt;
        }
        kept << name.toString();
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(u' '));
}

std::optional<QString> integerValue(QStringView value, const content::AttributeRule& rule) {
    const auto n = integer(value, int(rule.min), int(rule.max));
    return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}

// A length attribute as `rule` keeps it: a vertical one is charged to the
// height budget; one of no axis (a picture's height, charged with the
// picture) is whole pixels.
std::optional<QString> lengthValue(QStringView value, const content::AttributeRule& rule,
                                   StyleFilter& style) {
    using Axis = StyleFilter::Axis;
    if (rule.axis == content::Axis::None) {
        const auto px = StyleFilter::htmlPixels(value, rule.max);
        return px ? std::optional<QString>(QString::number(qRound(*px))) : std::nullopt;
    }
    if (rule.axis == content::Axis::Horizontal && !rule.percent && value.trimmed().endsWith(u'%')) {
        return std::nullopt;
    }
    return style.htmlLength(
        value, rule.axis == content::Axis::Vertical ? Axis::Vertical : Axis::Horizontal, rule.max);
}

// The value an attribute keeps as `rule` reads it, written anew; none when
// it is left out.
std::optional<QString> keptValue(const content::AttributeRule& rule, QStringView value,
                                 StyleFilter& style) {
    using content::Value;
    switch (rule.value) {
        case Value::Declarations: {
            const QString kept = style.declarations(value);
            return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
        }
        case Value::Classes:
            return classes(value, int(rule.max));
        case Value::Keyword:
        case Value::FontSize:
            return StyleFilter::keyword(
                value, rule.keywords, rule.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        case Value::Colour:
            return StyleFilter::color(value);
        case Value::Address:
            return address(value, qsizetype(rule.max));
        case Value::Name:
            return isPlainName(value, qsizetype(rule.max))
                       ? std::optional<QString>(value.toString())
                       : std::nullopt;
        case Value::Length:
            return lengthValue(value, rule, style);
        case Value::Integer:
            return integerValue(value, rule);
        case Value::FontFamily:
            return StyleFilter::fontFamily(value);
        default:
            return std::nullopt;
    }
}

struct KeptAttribute {
    QString name;
    QString value;
};

// The attributes `tag` keeps, in its order, each once. A value is judged
// as the engine reads it, its references read, and written escaped, so a
// second pass reads and judges the very same value.
QList<KeptAttribute> keptAttributes(const Tag& tag, StyleFilter& style) {
    const content::ElementRule* element = keptElement(tag.name);
    QList<KeptAttribute> kept;
    for (const Attribute& a : tag.attributes) {
        const QString name = a.name.toString().toLower();
        const content::AttributeRule* rule = element ? content::attribute(*element, name) : nullptr;
        if (!a.hasValue || !rule ||
            std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.name == name; })) {
            continue;
        }
        if (auto value = keptValue(*rule, CharacterReferences::decoded(a.value), style)) {
            kept.append({name, *value});
        }
    }
    return kept;
}

QString valueOf(const QList<KeptAttribute>& attributes, QStringView name) {
    for (const KeptAttribute& a : attributes) {
        if (a.name == name) {
            return a.value;
        }
    }
    return {};
}

void writeValue(QString& out, QStringView value) {
    for (const QChar c : value) {
        if (c == u'&') {
            out += u"&amp;";
        } else if (c == u'"') {
            out += u"&quot;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else {
            out += c;
        }
    }
}

void writeTag(QString& out, const QString& name, const QList<KeptAttribute>& attributes,
              bool selfClosing) {
    out += u'<';
    out += name;
    for (const KeptAttribute& a : attributes) {
        out += u' ';
        out += a.name;
        out += u"=\"";
        writeValue(out, a.value);
        out += u'"';
    }
    out += selfClosing ? u"/>" : u">";
}

// Where each name's closing tags ("</name") start, in order, read once;
// searched forward only, as the pass moves on.
class ClosingTags {
  public:
    explicit ClosingTags(QStringView html) {
        for (qsizetype at = html.indexOf(u"</"); at >= 0; at = html.indexOf(u"</", at + 2)) {
            qsizetype end = at + 2;
            while (end < html.size() && isNameChar(html[end])) {
                ++end;
            }
            if (end > at + 2) {
                at_[html.mid(at + 2, end - at - 2).toString().toLower()].push_back(at);
            }
        }
    }

    // The first closing tag of `name` at or after `from`; -1 when there is
    // none. Each call starts where the last one for the name stopped.
    qsizetype next(const QString& name, qsizetype from) {
        const auto found = at_.find(name);
        if (found == at_.end()) {
            return -1;
        }
        std::size_t& cursor = cursor_[name];
        while (cursor < found->size() && (*found)[cursor] < from) {
            ++cursor;
        }
        return cursor < found->size() ? (*found)[cursor] : -1;
    }

  private:
    QHash<QString, std::vector<qsizetype>> at_;
    QHash<QString, std::size_t> cursor_;
};

// The one pass: text is read as the characters it shows, written as
// TextRuns bounds it and escaped ('&' and '<' as references), tags are
// read, judged and written anew.
class Pass {
  public:
    Pass(QStringView html, double pageWidth, double maxCost, double maxHeight)
        : html_(html), closings_(html), estimate_(pageWidth, maxCost, maxHeight) {
        result_.html.reserve(html.size() + html.size() / 8);
        style_.setAdmit([this](const StyleFilter::SheetRule& rule) {
            if (!estimate_.sheetRule(rule)) {
                return false;
            }
            result_.sheetPairs += int(rule.selectors.size()) * rule.metrics.declarations;
            return true;
        });
    }

    HtmlSanitizer::Result run() {
        qsizetype i = 0;
        while (i < html_.size() && !stopped_) {
            const qsizetype lt = html_.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? html_.size() : lt;
            writeText(html_.mid(i, textEnd - i));
            if (lt < 0) {
                break;
            }
            i = markup(lt);
        }
        flushText();
        result_.colourEmoji = text_.colourEmoji();
        result_.sheetRules = style_.rules();
        result_.heightSum = style_.heightSpent();
        result_.cost = estimate_.cost();
        result_.estimatedHeight = estimate_.height();
        return std::move(result_);
    }

  private:
    // Text waits until the next tag written, so that TextRuns sees all the
    // text between two tags kept as one piece, as a second pass does. It is
    // held as the characters it shows (its references read) without breaks
    // a pass before put in, so that runs, marks and length are counted on
    // what the engine lays out, and a second pass puts the breaks in at the
    // same places.
    void writeText(QStringView text) {
        const qsizetype from = pending_.size();
        CharacterReferences::appendDecoded(text, pending_);
        qsizetype kept = from;
        for (qsizetype i = from; i < pending_.size(); ++i) {
            if (pending_[i] != TextRuns::kBreak) {
                pending_[kept++] = pending_[i];
            }
        }
        pending_.truncate(kept);
    }

    // The text waiting, as TextRuns writes it: runs broken, marks held, and
    // the page cut with an ellipsis once it has kMaxCharacters characters;
    // then escaped, so that no break falls inside a reference.
    void flushText() {
        if (pending_.isEmpty() || text_.isCut() || stopped_) {
            pending_.clear();
            return;
        }
        QString written = text_.append(pending_);
        pending_.clear();
        const bool paid = payFor(written);
        CharacterReferences::appendEscaped(written, result_.html);
        if (!paid) {
            cut();
            return;
        }
        if (text_.isCut()) {
            result_.textCut = true;
            result_.html += text_.finish();
        }
    }

    // Charges text (as it shows, before it is escaped) to the estimate;
    // false when the budget pays for only a part of it, which is all that
    // is left of it then (never a character's first half alone).
    bool payFor(QString& written) {
        const qsizetype paid = estimate_.text(written);
        if (paid == written.size()) {
            return true;
        }
        qsizetype end = paid;
        if (end > 0 && end < written.size() && written[end].isLowSurrogate()) {
            --end;
        }
        written.truncate(end);
        return false;
    }

    // The document is cut here, at its budget: the text before is written,
    // an ellipsis ends it and nothing after is read.
    void cut() {
        if (stopped_) {
            return;
        }
        flushText();
        if (stopped_) {
            return;  // cut within the text before, which ended it already
        }
        stopped_ = true;
        result_.budgetCut = true;
        result_.textCut = true;
        result_.html += TextRuns::kEllipsis;
    }

    // Markup written after the text before it.
    void writeMarkup(QStringView markup) {
        flushText();
        result_.html += markup;
    }

    // Past the first "</name…>" from `from`, or -1 when the page has none.
    qsizetype pastClosing(const QString& name, qsizetype from) {
        const qsizetype at = closings_.next(name, from);
        if (at < 0) {
            return -1;
        }
        const qsizetype close = html_.indexOf(u'>', at);
        return close < 0 ? html_.size() : close + 1;
    }

    // The markup at `at` (a '<'); the position after it.
    qsizetype markup(qsizetype at) {
        const QStringView rest = html_.mid(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html_.indexOf(u"-->", at + 4);
            return end < 0 ? html_.size() : end + 3;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = html_.indexOf(u'>', at);
            return end < 0 ? html_.size() : end + 1;
        }
        const std::optional<Tag> tag = readTag(html_, at);
        if (!tag) {
            writeText(u"<");
            return at + 1;
        }
        if (tag->name != u"script" && tag->name.startsWith(u"script")) {
            // "<script:x>", "<script-x>": no element a page needs, and a
            // reader that stops at the name's first odd character would take
            // it for a script.
            return tag->end;
        }
        return tag->closing ? closingTag(*tag) : openingTag(*tag);
    }

    qsizetype openingTag(const Tag& tag) {
        if (tag.name == u"script") {
            ++result_.scripts;
            const qsizetype past = pastClosing(tag.name, tag.end);
            return past < 0 ? html_.size() : past;
        }
        if (isHidden(tag)) {
            ++result_.hiddenElements;
            const qsizetype past = pastClosing(tag.name, tag.end);
            return past < 0 ? tag.end : past;
        }
        if (tag.name == u"style") {
            return styleElement(tag);
        }
        if (!keptElement(tag.name)) {
            ++result_.droppedElements;
            return tag.end;
        }
        if (tag.name == u"table" && (flattened_ > 0 || tables_ >= HtmlSanitizer::kMaxTableDepth ||
                                     allTables_ >= HtmlSanitizer::kMaxTables)) {
            ++flattened_;
            ++result_.flattenedTables;
            writeText(u" ");
            return tag.end;
        }
        if (flattened_ > 0 && isTablePart(tag.name)) {
            writeText(u" ");
            return tag.end;
        }
        const bool holdsNothing = tag.selfClosing || isVoid(tag.name);
        const bool nests = !holdsNothing && !closesBySibling(tag.name);
        if (result_.elements >= HtmlSanitizer::kMaxElements ||
            (nests && depth_ >= HtmlSanitizer::kMaxDepth)) {
            ++result_.droppedElements;
            return tag.end;
        }
        const QList<KeptAttribute> attributes = keptAttributes(tag, style_);
        DocumentEstimate::Element element = facts(tag.name, attributes, holdsNothing);
        if (!withinCounts(element, attributes)) {
            ++result_.droppedElements;
            writeText(u" ");
            return overBudget_ ? cutAt(tag) : tag.end;
        }
        flushText();  // charged in the frame it is laid out in
        if (stopped_ || !estimate_.open(element)) {
            return cutAt(tag);
        }
        ++result_.elements;
        if (!holdsNothing) {
            ++open_[tag.name];
            if (tag.name == u"table") {
                ++tables_;
                ++allTables_;
                grids_.emplace_back();
            }
            depth_ += nests ? 1 : 0;
        }
        flushText();
        writeTag(result_.html, tag.name, attributes, tag.selfClosing);
        return tag.end;
    }

    // The document cut at `tag`, which is left out with all after it.
    qsizetype cutAt(const Tag& tag) {
        ++result_.droppedElements;
        cut();
        return tag.end;
    }

    // What the estimate reads of an element kept with `attributes`.
    DocumentEstimate::Element facts(const QString& name, const QList<KeptAttribute>& attributes,
                                    bool holdsNothing) const {
        DocumentEstimate::Element e;
        e.name = name;
        e.holdsNothing = holdsNothing;
        double padding = 0;
        double spacing = kDefaultCellSpacing;
        double border = 1;
        for (const KeptAttribute& a : attributes) {
            if (a.name == u"style") {
                e.style = style_.metrics();
            } else if (a.name == u"width") {
                (a.value.endsWith(u'%') ? e.percentWidth : e.width) =
                    QStringView(a.value).chopped(a.value.endsWith(u'%') ? 1 : 0).toDouble();
            } else if (a.name == u"height") {
                e.height = a.value.toDouble();
            } else if (name == u"table" && a.name == u"cellpadding") {
                padding = a.value.toDouble();
            } else if (name == u"table" && a.name == u"cellspacing") {
                spacing = a.value.toDouble();
            } else if (name == u"table" && a.name == u"border") {
                border = a.value.toDouble();
            } else if (a.name == u"size" && name == u"font") {
                const int size = a.value.toInt();
                e.fontSize = a.value.startsWith(u'+') || a.value.startsWith(u'-') ? 3 + size : size;
            }
        }
        // What a cell's padding, the spacing and the borders add to its row.
        e.cellChrome = 2 * padding + spacing + 2 * border;
        return e;
    }

    // Whether the counts of the page have room for one more element, and
    // if so counts it: cells, the columns of the row, list items, links
    // and pictures. A cell the budget cannot pay for sets overBudget_.
    bool withinCounts(DocumentEstimate::Element& element, const QList<KeptAttribute>& attributes) {
        const QString& name = element.name;
        if (name == u"tr") {
            if (result_.cells >= HtmlSanitizer::kMaxCells) {
                return false;
            }
            if (!grids_.empty()) {
                ++grids_.back().row;
                grids_.back().column = 0;
            }
        } else if (name == u"td" || name == u"th") {
            return cellWithinCounts(attributes);
        } else if (name == u"li") {
            if (result_.listItems >= HtmlSanitizer::kMaxListItems) {
                return false;
            }
            ++result_.listItems;
        } else if (name == u"a" && !valueOf(attributes, u"href").isEmpty()) {
            if (result_.links >= HtmlSanitizer::kMaxLinks) {
                return false;
            }
            ++result_.links;
        } else if (name == u"img") {
            return pictureWithinCounts(element, attributes);
        }
        return true;
    }

    // A cell takes the first column of its row that no cell spanning rows
    // from above holds, and its span from there must fit the row.
    bool cellWithinCounts(const QList<KeptAttribute>& attributes) {
        if (result_.cells >= HtmlSanitizer::kMaxCells) {
            return false;
        }
        const int colspan = std::max(1, valueOf(attributes, u"colspan").toInt());
        const int rowspan = std::max(1, valueOf(attributes, u"rowspan").toInt());
        if (!grids_.empty()) {
            Grid& grid = grids_.back();
            int column = grid.column;
            while (column < HtmlSanitizer::kMaxColumns && grid.until[size_t(column)] > grid.row) {
                ++column;
            }
            if (column + colspan > HtmlSanitizer::kMaxColumns) {
                return false;
            }
            for (int c = column; c < column + colspan; ++c) {
                grid.until[size_t(c)] = grid.row + rowspan;
            }
            grid.column = column + colspan;
        }
        if (!estimate_.cell(colspan * rowspan, tables_)) {
            overBudget_ = true;
            return false;
        }
        ++result_.cells;
        return true;
    }

    // A picture is kept within the count of pictures and of distinct
    // addresses (counted before any is read), and charged at the height it
    // lays out to: the size a "data:" picture's header gives, scaled to the
    // width kept.
    bool pictureWithinCounts(const DocumentEstimate::Element& element,
                             const QList<KeptAttribute>& attributes) {
        const QString src = valueOf(attributes, u"src");
        const bool known = pictureSizes_.contains(src);
        if (result_.pictures >= HtmlSanitizer::kMaxPictures ||
            (!known && pictureSizes_.size() >= HtmlSanitizer::kMaxDistinctPictures)) {
            return false;
        }
        if (!known) {
            pictureSizes_.insert(src, naturalSize(src));
        }
        const QString height = valueOf(attributes, u"height");
        const QString align = valueOf(attributes, u"align");
        if (!style_.chargeHeight(height.isEmpty() ? HtmlSanitizer::kPictureLine
                                                  : height.toDouble()) ||
            !estimate_.picture(element, pictureSizes_.value(src),
                               align == u"left" || align == u"right")) {
            return false;
        }
        ++result_.pictures;
        return true;
    }

    // The size a picture is decoded to, read from the bytes a page view
    // would decode (a "data:" picture's own, a bundle picture's file) and
    // turned as the decoder turns it; invalid for any other.
    static QSize naturalSize(const QString& src) {
        const QByteArray bytes = src.startsWith(u"data:", Qt::CaseInsensitive)
                                     ? WebView::dataPictureBytes(src)
                                     : PagePictures::bytesOf(QUrl::fromEncoded(src.toUtf8()));
        return ImageDecoding::decodedSize(bytes);
    }

    // A style element and its sheet, up to its closing tag: the sheet as
    // StyleFilter writes it, or nothing when it keeps no rule. As in a
    // browser, only a "</style" that reads as a tag closes it: one that does
    // not ("</style<b>", "</styles") is part of the sheet, and a sheet never
    // closed runs to the end of the page. Each candidate is judged by the
    // one character after its name, so a page of many near misses costs one
    // pass.
    qsizetype styleElement(const Tag& tag) {
        if (tag.selfClosing) {
            return tag.end;
        }
        static constexpr QStringView kClose = u"</style";
        qsizetype at = closings_.next(tag.name, tag.end);
        while (at >= 0 && !endsName(html_, at + kClose.size())) {
            at = closings_.next(tag.name, at + 1);
        }
        const qsizetype end = at < 0 ? html_.size() : at;
        const QString sheet = style_.sheet(html_.mid(tag.end, end - tag.end));
        if (!sheet.isEmpty() && result_.elements < HtmlSanitizer::kMaxElements) {
            ++result_.elements;
            writeMarkup(u"<style>");
            result_.html += sheet;
            result_.html += u"</style>";
        }
        if (at < 0) {
            return html_.size();
        }
        const qsizetype close = html_.indexOf(u'>', at);
        return close < 0 ? html_.size() : close + 1;
    }

    // A closing tag is kept only for an element kept and still open, so
    // the engine never hunts for what a stray one would close.
    qsizetype closingTag(const Tag& tag) {
        if (flattened_ > 0 && (tag.name == u"table" || isTablePart(tag.name))) {
            flattened_ -= tag.name == u"table" ? 1 : 0;
            writeText(u" ");
            return tag.end;
        }
        const auto open = open_.find(tag.name);
        if (open == open_.end() || *open == 0) {
            return tag.end;
        }
        --*open;
        if (tag.name == u"table") {
            --tables_;
            grids_.pop_back();
        }
        depth_ -= closesBySibling(tag.name) ? 0 : 1;
        flushText();
        estimate_.close(tag.name);
        writeMarkup(u"</");
        result_.html += tag.name;
        result_.html += u'>';
        return tag.end;
    }

    QStringView html_;
    ClosingTags closings_;
    StyleFilter style_;
    TextRuns::Writer text_ =
        TextRuns::Writer::forPage(HtmlSanitizer::kMaxCharacters, HtmlSanitizer::kMaxColourEmoji);
    QString pending_;           // text not written yet
    QHash<QString, int> open_;  // elements kept and not closed yet, by name
    HtmlSanitizer::Result result_;
    // The rows of a table open and kept: until which row each column is
    // held by a cell spanning rows, the row and column reached.
    struct Grid {
        std::vector<int> until = std::vector<int>(size_t(HtmlSanitizer::kMaxColumns), 0);
        int row = 0;
        int column = 0;
    };
    std::vector<Grid> grids_;  // of each table open and kept
    DocumentEstimate estimate_;
    QHash<QString, QSize> pictureSizes_;  // of each distinct picture address kept
    bool overBudget_ = false;
    bool stopped_ = false;  // cut at the budget: nothing more is read
    int tables_ = 0;        // tables open and kept
    int flattened_ = 0;     // tables open and flattened
    int depth_ = 0;         // elements open and kept that nest
    int allTables_ = 0;     // tables kept so far
};

}  // namespace

HtmlSanitizer::Result HtmlSanitizer::sanitize(QStringView html, double pageWidth,
                                              SharedBudget* shared) {
    const double width = pageWidth > 0 ? pageWidth : content::kNarrowestPage;
    if (!shared) {
        return Pass(html, width, kMaxCost, kMaxEstimatedHeight).run();
    }
    Result result =
        Pass(html, width, std::clamp(shared->cost, 0.0, kMaxCost), kMaxEstimatedHeight).run();
    shared->cost -= result.cost;
    return result;
}

}  // namespace platform
