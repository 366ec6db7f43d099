#include "Platform/Views/HtmlSanitizer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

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

// A size, spacing or style attribute naming a length of five digits or
// more: past the range of the engine's fixed-point layout such a length
// wraps round, and a table padded or spaced by it is laid out without end.
// (Five digits leave room for any length a phone page uses.)
bool namesHugeLength(const Attribute& a) {
    static const QStringList lengths = {
        QStringLiteral("style"),   QStringLiteral("width"),       QStringLiteral("height"),
        QStringLiteral("border"),  QStringLiteral("cellpadding"), QStringLiteral("cellspacing"),
        QStringLiteral("hspace"),  QStringLiteral("vspace"),      QStringLiteral("colspan"),
        QStringLiteral("rowspan"), QStringLiteral("span"),        QStringLiteral("size")};
    // A number's whole part, not the digits of a colour or of a fraction.
    static const QRegularExpression huge(QStringLiteral("(?<![#\\w.])\\d{5,}"));
    return a.hasValue && lengths.contains(a.name.toString().toLower()) &&
           huge.match(a.value.toString()).hasMatch();
}

bool isHandler(QStringView name) {
    return name.size() > 2 && name.startsWith(u"on", Qt::CaseInsensitive);
}

bool isPlainName(QStringView name) {
    return std::all_of(name.begin(), name.end(), isNameChar);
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

void writeTag(QString& out, const Tag& tag) {
    out += tag.closing ? u"</" : u"<";
    out += tag.name;
    for (const Attribute& a : tag.attributes) {
        if (isHandler(a.name) || !isPlainName(a.name) || namesHugeLength(a)) {
            continue;
        }
        out += u' ';
        out += a.name;
        if (a.hasValue) {
            out += u"=\"";
            writeValue(out, a.value);
            out += u'"';
        }
    }
    out += tag.selfClosing ? u"/>" : u">";
}

// The one pass: text is copied as it is (a '<' opening nothing escaped),
// tags are read, judged and written anew.
class Pass {
  public:
    explicit Pass(QStringView html) : html_(html) {
        result_.html.reserve(html.size() + html.size() / 8);
        indexClosingTags();
    }

    HtmlSanitizer::Result run() {
        qsizetype i = 0;
        while (i < html_.size()) {
            const qsizetype lt = html_.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? html_.size() : lt;
            result_.html += html_.mid(i, textEnd - i);
            if (lt < 0) {
                break;
            }
            i = markup(lt);
        }
        return std::move(result_);
    }

  private:
    // Where the last closing tag of each name starts.
    void indexClosingTags() {
        for (qsizetype at = html_.indexOf(u"</"); at >= 0; at = html_.indexOf(u"</", at + 2)) {
            qsizetype end = at + 2;
            while (end < html_.size() && isNameChar(html_[end])) {
                ++end;
            }
            if (end > at + 2) {
                lastClosing_.insert(html_.mid(at + 2, end - at - 2).toString().toLower(), at);
            }
        }
    }

    // Past the first "</name" after `from` and its '>', or the end of the
    // text.
    qsizetype pastClosing(const QString& name, qsizetype from) const {
        const qsizetype at =
            html_.indexOf(QString(QStringLiteral("</") + name), from, Qt::CaseInsensitive);
        const qsizetype close = at < 0 ? -1 : html_.indexOf(u'>', at);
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
            result_.html += u"&lt;";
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
            return pastClosing(tag.name, tag.end);
        }
        if (tag.name == u"link") {
            // Linked style sheets are never loaded, and the engine would take
            // the element for one that holds the text after it.
            return tag.end;
        }
        if (isHidden(tag)) {
            ++result_.hiddenElements;
            return lastClosing_.value(tag.name, -1) >= tag.end ? pastClosing(tag.name, tag.end)
                                                               : tag.end;
        }
        if (tag.name == u"table" && (flattened_ > 0 || tables_ >= HtmlSanitizer::kMaxTableDepth ||
                                     allTables_ >= HtmlSanitizer::kMaxTables)) {
            ++flattened_;
            ++result_.flattenedTables;
            result_.html += u' ';
            return tag.end;
        }
        if (flattened_ > 0 && isTablePart(tag.name)) {
            result_.html += u' ';
            return tag.end;
        }
        const bool holdsNothing = tag.selfClosing || isVoid(tag.name);
        const bool nests = !holdsNothing && !closesBySibling(tag.name);
        if (result_.elements >= HtmlSanitizer::kMaxElements ||
            (nests && depth_ >= HtmlSanitizer::kMaxDepth)) {
            ++result_.droppedElements;
            return tag.end;
        }
        ++result_.elements;
        if (!holdsNothing) {
            ++open_[tag.name];
            tables_ += tag.name == u"table" ? 1 : 0;
            allTables_ += tag.name == u"table" ? 1 : 0;
            depth_ += nests ? 1 : 0;
        }
        writeTag(result_.html, tag);
        if (tag.name == u"style" && !holdsNothing) {
            return styleSheet(tag.end);
        }
        return tag.end;
    }

    // A style element's text up to its closing tag, with no '<' in it. As
    // in a browser, only a "</style" that reads as a tag closes it: one
    // that does not ("</style<b>", "</styles") is part of the sheet, and a
    // sheet never closed runs to the end of the page.
    // Each candidate is judged by the one character after its name, so a
    // page of many near misses ("</styles ") costs one pass, not one scan
    // to the next '>' per candidate.
    qsizetype styleSheet(qsizetype from) {
        static constexpr QStringView kClose = u"</style";
        qsizetype at = html_.indexOf(kClose, from, Qt::CaseInsensitive);
        while (at >= 0 && !endsName(html_, at + kClose.size())) {
            at = html_.indexOf(kClose, at + kClose.size(), Qt::CaseInsensitive);
        }
        const qsizetype end = at < 0 ? html_.size() : at;
        QString sheet = html_.mid(from, end - from).toString();
        result_.html += sheet.replace(u'<', u' ');
        return end;
    }

    // A closing tag is kept only for an element kept and still open, so
    // the engine never hunts for what a stray one would close.
    qsizetype closingTag(const Tag& tag) {
        if (flattened_ > 0 && (tag.name == u"table" || isTablePart(tag.name))) {
            flattened_ -= tag.name == u"table" ? 1 : 0;
            result_.html += u' ';
            return tag.end;
        }
        const auto open = open_.find(tag.name);
        if (open == open_.end() || *open == 0) {
            return tag.end;
        }
        --*open;
        tables_ -= tag.name == u"table" ? 1 : 0;
        depth_ -= closesBySibling(tag.name) ? 0 : 1;
        writeTag(result_.html, tag);
        return tag.end;
    }

    QStringView html_;
    QHash<QString, qsizetype> lastClosing_;
    QHash<QString, int> open_;  // elements kept and not closed yet, by name
    HtmlSanitizer::Result result_;
    int tables_ = 0;     // tables open and kept
    int flattened_ = 0;  // tables open and flattened
    int depth_ = 0;      // elements open and kept that nest
    int allTables_ = 0;  // tables kept so far
};

}  // namespace

HtmlSanitizer::Result HtmlSanitizer::sanitize(QStringView html) {
    return Pass(html).run();
}

}  // namespace platform
