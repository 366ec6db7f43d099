#include "Platform/Content/HtmlSanitizer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

#include "Platform/Content/CharacterReferences.h"
#include "Platform/Content/StyleFilter.h"
#include "Platform/Content/TextRuns.h"

namespace platform {

namespace {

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

bool isTablePart(const QString& name) {
    static const QStringList parts = {
        QStringLiteral("tr"),      QStringLiteral("td"),    QStringLiteral("th"),
        QStringLiteral("thead"),   QStringLiteral("tbody"), QStringLiteral("tfoot"),
        QStringLiteral("caption"), QStringLiteral("col"),   QStringLiteral("colgroup")};
    return parts.contains(name);
}

// Elements that hold nothing and have no closing tag.
bool isVoid(const QString& name) {
    static const QStringList names = {
        QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(name);
}

// Elements the engine closes by itself when the next of their kind starts:
// they never nest by being left open.
bool closesBySibling(const QString& name) {
    static const QStringList names = {QStringLiteral("p"),     QStringLiteral("li"),
                                      QStringLiteral("dt"),    QStringLiteral("dd"),
                                      QStringLiteral("tr"),    QStringLiteral("td"),
                                      QStringLiteral("th"),    QStringLiteral("thead"),
                                      QStringLiteral("tbody"), QStringLiteral("tfoot")};
    return names.contains(name);
}

// The elements kept, each with the attributes it keeps besides "style" and
// "class".
const QHash<QString, QStringList>& knownElements() {
    static const QHash<QString, QStringList> elements = [] {
        QHash<QString, QStringList> e;
        for (const char* name :
             {"html", "head", "title", "body",       "span",  "b",      "strong", "i",
              "em",   "u",    "s",     "strike",     "small", "big",    "sub",    "sup",
              "code", "tt",   "pre",   "blockquote", "br",    "hr",     "dl",     "dt",
              "dd",   "li",   "thead", "tbody",      "tfoot", "caption"}) {
            e.insert(QString::fromLatin1(name), {});
        }
        for (const char* name : {"p", "div", "center", "h1", "h2", "h3", "h4", "h5", "h6"}) {
            e.insert(QString::fromLatin1(name), {QStringLiteral("align")});
        }
        const QStringList cell = {QStringLiteral("colspan"), QStringLiteral("rowspan"),
                                  QStringLiteral("width"),   QStringLiteral("height"),
                                  QStringLiteral("bgcolor"), QStringLiteral("align"),
                                  QStringLiteral("valign")};
        e.insert(QStringLiteral("td"), cell);
        e.insert(QStringLiteral("th"), cell);
        e.insert(QStringLiteral("tr"),
                 {QStringLiteral("bgcolor"), QStringLiteral("align"), QStringLiteral("valign")});
        e.insert(QStringLiteral("table"), {QStringLiteral("border"), QStringLiteral("cellpadding"),
                                           QStringLiteral("cellspacing"), QStringLiteral("width"),
                                           QStringLiteral("bgcolor"), QStringLiteral("align")});
        e.insert(QStringLiteral("a"), {QStringLiteral("href"), QStringLiteral("name")});
        e.insert(QStringLiteral("img"),
                 {QStringLiteral("src"), QStringLiteral("width"), QStringLiteral("height")});
        e.insert(QStringLiteral("font"),
                 {QStringLiteral("color"), QStringLiteral("size"), QStringLiteral("face")});
        e.insert(QStringLiteral("ol"), {QStringLiteral("type")});
        e.insert(QStringLiteral("ul"), {QStringLiteral("type")});
        return e;
    }();
    return elements;
}

bool isHidden(const Tag& tag) {
    static const QRegularExpression displayNone(QStringLiteral("display\\s*:\\s*none"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const Attribute& a : tag.attributes) {
        if (a.hasValue && a.name.compare(u"style", Qt::CaseInsensitive) == 0 &&
            displayNone.match(a.value.toString()).hasMatch()) {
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

std::optional<QString> classes(QStringView value) {
    QStringList kept;
    for (const QStringView name : value.split(u' ', Qt::SkipEmptyParts)) {
        if (!isPlainName(name, 32) || kept.size() >= 4) {
            return std::nullopt;
        }
        kept << name.toString();
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(u' '));
}

std::optional<QString> fontSize(QStringView value) {
    return StyleFilter::keyword(value, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"+1", u"+2",
                                        u"+3", u"+4", u"-1", u"-2", u"-3", u"-4"});
}

// The value `a` keeps on `element`, written anew; none when it is left out.
std::optional<QString> keptValue(const QString& element, const QString& name, QStringView value,
                                 StyleFilter& style) {
    using Axis = StyleFilter::Axis;
    if (name == u"style") {
        const QString kept = style.declarations(value);
        return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept);
    }
    if (name == u"class") {
        return classes(value);
    }
    if (name == u"align") {
        return StyleFilter::keyword(value, {u"left", u"right", u"center", u"justify"});
    }
    if (name == u"valign") {
        return StyleFilter::keyword(value, {u"top", u"middle", u"bottom", u"baseline"});
    }
    if (name == u"bgcolor" || name == u"color") {
        return StyleFilter::color(value);
    }
    if (name == u"href") {
        return address(value, HtmlSanitizer::kMaxAddressChars);
    }
    if (name == u"src") {
        return address(value, HtmlSanitizer::kMaxPictureAddressChars);
    }
    if (name == u"name") {
        return isPlainName(value, 64) ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    if (name == u"width") {
        return style.htmlLength(value, Axis::Horizontal);
    }
    if (name == u"height") {
        // A picture's height is charged by the pass, with the picture.
        if (element == u"img") {
            const auto px = StyleFilter::htmlPixels(value);
            return px ? std::optional<QString>(QString::number(qRound(*px))) : std::nullopt;
        }
        return style.htmlLength(value, Axis::Vertical);
    }
    if (name == u"colspan" || name == u"rowspan") {
        const auto span = integer(value, 1, HtmlSanitizer::kMaxSpan);
        return span ? std::optional<QString>(QString::number(*span)) : std::nullopt;
    }
    if (name == u"border" || name == u"cellpadding" || name == u"cellspacing") {
        const auto n = integer(value, 0, name == u"border" ? 8 : 32);
        return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
    }
    if (name == u"size") {
        return fontSize(value);
    }
    if (name == u"face") {
        return StyleFilter::fontFamily(value);
    }
    if (name == u"type") {
        return StyleFilter::keyword(value,
                                    {u"1", u"a", u"A", u"i", u"I", u"disc", u"circle", u"square"},
                                    Qt::CaseSensitive);
    }
    return std::nullopt;
}

struct KeptAttribute {
    QString name;
    QString value;
};

// The attributes `tag` keeps, in its order, each once.
QList<KeptAttribute> keptAttributes(const Tag& tag, StyleFilter& style) {
    const QStringList& allowed = knownElements().value(tag.name);
    QList<KeptAttribute> kept;
    for (const Attribute& a : tag.attributes) {
        const QString name = a.name.toString().toLower();
        if (!a.hasValue || (name != u"style" && name != u"class" && !allowed.contains(name)) ||
            std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.name == name; })) {
            continue;
        }
        if (auto value = keptValue(tag.name, name, a.value, style)) {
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
        if (c == u'"') {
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
    explicit Pass(QStringView html) : html_(html), closings_(html) {
        result_.html.reserve(html.size() + html.size() / 8);
    }

    HtmlSanitizer::Result run() {
        qsizetype i = 0;
        while (i < html_.size()) {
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
        if (pending_.isEmpty() || text_.isCut()) {
            pending_.clear();
            return;
        }
        CharacterReferences::appendEscaped(text_.append(pending_), result_.html);
        pending_.clear();
        if (text_.isCut()) {
            result_.textCut = true;
            result_.html += text_.finish();
        }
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
        if (!knownElements().contains(tag.name)) {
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
        if (!withinCounts(tag.name, attributes)) {
            ++result_.droppedElements;
            writeText(u" ");
            return tag.end;
        }
        ++result_.elements;
        if (!holdsNothing) {
            ++open_[tag.name];
            if (tag.name == u"table") {
                ++tables_;
                ++allTables_;
                rowColumns_.push_back(0);
            }
            depth_ += nests ? 1 : 0;
        }
        flushText();
        writeTag(result_.html, tag.name, attributes, tag.selfClosing);
        return tag.end;
    }

    // Whether the counts of the page have room for one more of `name`, and
    // if so counts it: cells, spanned columns of the row, list items, links
    // and the heights of pictures.
    bool withinCounts(const QString& name, const QList<KeptAttribute>& attributes) {
        if (name == u"tr") {
            if (result_.cells >= HtmlSanitizer::kMaxCells) {
                return false;
            }
            if (!rowColumns_.empty()) {
                rowColumns_.back() = 0;
            }
        } else if (name == u"td" || name == u"th") {
            int* columns = rowColumns_.empty() ? nullptr : &rowColumns_.back();
            if (result_.cells >= HtmlSanitizer::kMaxCells ||
                (columns && *columns >= HtmlSanitizer::kMaxColumns)) {
                return false;
            }
            ++result_.cells;
            if (columns) {
                *columns += std::max(1, valueOf(attributes, u"colspan").toInt());
            }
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
            const QString height = valueOf(attributes, u"height");
            return style_.chargeHeight(height.isEmpty() ? HtmlSanitizer::kPictureLine
                                                        : height.toDouble());
        }
        return true;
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
            rowColumns_.pop_back();
        }
        depth_ -= closesBySibling(tag.name) ? 0 : 1;
        writeMarkup(u"</");
        result_.html += tag.name;
        result_.html += u'>';
        return tag.end;
    }

    QStringView html_;
    ClosingTags closings_;
    StyleFilter style_;
    TextRuns::Writer text_{HtmlSanitizer::kMaxCharacters, HtmlSanitizer::kMaxColourEmoji};
    QString pending_;           // text not written yet
    QHash<QString, int> open_;  // elements kept and not closed yet, by name
    HtmlSanitizer::Result result_;
    std::vector<int> rowColumns_;  // of the row open in each table open and kept
    int tables_ = 0;               // tables open and kept
    int flattened_ = 0;            // tables open and flattened
    int depth_ = 0;                // elements open and kept that nest
    int allTables_ = 0;            // tables kept so far
};

}  // namespace

HtmlSanitizer::Result HtmlSanitizer::sanitize(QStringView html) {
    return Pass(html).run();
}

}  // namespace platform
