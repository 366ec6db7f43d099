/*
 * Cuts a page's CSS down to what the engine reads, rewriting each kept value in one canonical
 * form. sheet drops comments, skips at-rules and hands each selector list and body to rule. rule
 * keeps simple selectors and filters the body through declarationList, and declarations filters an
 * inline style the same way. declarationList looks each property up in content::property and calls
 * the parser its rule names; measure then turns each kept declaration into the metrics that rule
 * pairs with its selectors for admit_. Distinct font sizes, the height spent by inline vertical
 * lengths and the rule counts persist across calls, so their limits hold for everything filtered
 * through one filter.
 */
#include "Platform/Content/StyleFilter.h"

#include <QColor>
#include <QList>

#include "Platform/Content/ContentRules.h"
#include "Platform/Content/TextFonts.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using content::kMaxDeclarations;
using content::kMaxValueChars;
// CSS units: an em counts as 16 pixels, and a point as 96/72 of a pixel.
constexpr double kPixelsPerEm = 16;
constexpr double kPixelsPerPoint = 4.0 / 3.0;

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QStringView trimmed(QStringView s) {
    return s.trimmed();
}

// Keeps at most two decimals and removes trailing zeros and the dot: 12.5 gives "12.50", then
// "12.5", and 3 gives "3".
QString number(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0')) {
        s.chop(1);
    }
    if (s.endsWith(u'.')) {
        s.chop(1);
    }
    return s;
}

struct Length {
    double value = 0;
    QString unit;  // "", "px", "pt", "em" or "%", lower case
};

// A plain number and its unit; none for anything else (a sign, an
// exponent, a calculation).
std::optional<Length> parseLength(QStringView text) {
    text = trimmed(text);
    if (text.isEmpty() || text.size() > 32) {
        return std::nullopt;
    }
    qsizetype i = 0;
    while (i < text.size() && (isDigit(text[i]) || text[i] == u'.')) {
        ++i;
    }
    bool ok = false;
    const double value = text.left(i).toDouble(&ok);
    if (!ok || i == 0) {
        return std::nullopt;
    }
    // The rest, lower-cased, is the unit, so white space between number and unit makes it unknown.
    Length length{value, text.mid(i).toString().toLower()};
    if (!length.unit.isEmpty() && length.unit != u"px" && length.unit != u"pt" &&
        length.unit != u"em" && length.unit != u"%") {
        return std::nullopt;
    }
    return length;
}

double pixels(const Length& l) {
    if (l.unit == u"em") {
        return l.value * kPixelsPerEm;
    }
    if (l.unit == u"pt") {
        return l.value * kPixelsPerPoint;
    }
    return l.value;
}

// `l` held to `max` pixels, in its own unit.
Length clamped(Length l, double max) {
    // Percentages pass unchanged. For example, 100em held to 800 pixels is 1600 pixels, so its
    // value is halved to 50em.
    if (l.unit == u"%") {
        return l;
    }
    const double px = pixels(l);
    if (px > max) {
        l.value *= max / px;
    }
    return l;
}

QString written(const Length& l) {
    // A number without a unit is written as pixels, so "12" becomes "12px".
    return number(l.value) + (l.unit.isEmpty() ? QStringLiteral("px") : l.unit);
}

// Words of `words` separated by spaces (text-decoration), in lower case.
std::optional<QString> keywordList(QStringView value, std::span<const QStringView> words) {
    QStringList kept;
    // One word outside `words` rejects the whole value, and an empty value gives none.
    for (const QStringView word : value.split(u' ', Qt::SkipEmptyParts)) {
        if (!StyleFilter::keyword(word, words)) {
            return std::nullopt;
        }
        kept << word.toString().toLower();
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(u' '));
}

std::optional<QString> listIndent(QStringView value, double most) {
    bool ok = false;
    // Only a whole number from 0 to `most` is kept; "2.5" and "-1" give none.
    const int indent = value.toInt(&ok);
    return ok && indent >= 0 && indent <= most ? std::optional<QString>(QString::number(indent))
                                               : std::nullopt;
}

// A font weight as the engine draws it with the fonts installed: normal or
// bold.
std::optional<QString> fontWeight(QStringView value, const content::PropertyRule& rule) {
    const std::optional<QString> word = StyleFilter::keyword(value, rule.keywords);
    if (!word) {
        return std::nullopt;
    }
    // Only words listed in rule.keywords get this far. A number word of 600 or more counts as
    // bold, so "600" and "bolder" give bold while "500" gives normal.
    const bool bold = *word == u"bold" || *word == u"bolder" || word->toInt() >= 600;
    return bold ? QStringLiteral("bold") : QStringLiteral("normal");
}

// A line height without a unit, which the engine reads as a factor of the
// font's line: at most content::kMaxLineFactor.
std::optional<QString> lineFactor(QStringView value) {
    const std::optional<Length> l = parseLength(value);
    // "1.5" gives "1.5"; "20px" gives none here and is then read as a length by the caller.
    if (!l || !l->unit.isEmpty()) {
        return std::nullopt;
    }
    return number(std::min(l->value, content::kMaxLineFactor));
}

// The colour of a "background" shorthand ("#fff url(x) no-repeat"): its one
// word that is a colour; none when it has none or several.
std::optional<QString> backgroundColour(QStringView value) {
    std::optional<QString> colour;
    for (const QStringView word : value.split(u' ', Qt::SkipEmptyParts)) {
        // Only words that look like colours are tried: in "#fff url(x) no-repeat" that is just
        // "#fff", while "red blue" gives none.
        const bool named = word[0] == u'#' || word.startsWith(u"rgb", Qt::CaseInsensitive) ||
                           QColor::isValidColorName(word);
        if (auto c = named ? StyleFilter::color(word) : std::nullopt) {
            if (colour) {
                return std::nullopt;
            }
            colour = c;
        }
    }
    return colour;
}

// A selector naming one element, one class or both; "*" names every
// element.
bool isSimpleSelector(QStringView s) {
    if (s == u"*") {
        return true;
    }
    const qsizetype dot = s.indexOf(u'.');
    const QStringView element = dot < 0 ? s : s.left(dot);
    const QStringView klass = dot < 0 ? QStringView() : s.mid(dot + 1);
    // "p", ".note" and "p.note" pass, but "p.a.b", "#id" and "a:hover" do not. An element must
    // start with a letter, while a class may start with a digit, '-' or '_'.
    const auto plain = [](QStringView name, bool firstLetter) {
        return !name.isEmpty() && name.size() <= 32 && (!firstLetter || isAsciiLetter(name[0])) &&
               std::all_of(name.begin(), name.end(), [](QChar c) {
                   return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_';
               });
    };
    return (element.isEmpty() || plain(element, true)) && (dot < 0 || plain(klass, false)) &&
           (dot >= 0 || !element.isEmpty());
}

// A selector of a form kept, written anew (element names in lower case,
// class names as written, the parts of a descendant selector by one
// space); none for any other.
std::optional<QString> keptSelector(QStringView selector) {
    QString spaced = selector.toString();
    // Any white space separates parts, so "div\n p" is read as "div p".
    for (QChar& c : spaced) {
        c = isSpace(c) ? u' ' : c;
    }
    const QStringList parts = spaced.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > content::kMaxSelectorCompounds) {
        return std::nullopt;
    }
    QStringList kept;
    for (QString part : parts) {
        const qsizetype dot = part.indexOf(u'.');
        const qsizetype end = dot < 0 ? part.size() : dot;
        // Only the element part is lower-cased, so "DIV.Note" becomes "div.Note".
        part.replace(0, end, part.left(end).toLower());
        // "*" stands only alone, so "div *" is dropped.
        if (!isSimpleSelector(part) || (parts.size() > 1 && part == u"*")) {
            return std::nullopt;
        }
        kept << part;
    }
    return kept.join(u' ');
}

// `css` without its comments.
QString withoutComments(QStringView css) {
    QString out;
    out.reserve(css.size());
    qsizetype i = 0;
    while (i < css.size()) {
        const qsizetype open = css.indexOf(u"/*", i);
        out += css.mid(i, (open < 0 ? css.size() : open) - i);
        if (open < 0) {
            break;
        }
        const qsizetype close = css.indexOf(u"*/", open + 2);
        i = close < 0 ? css.size() : close + 2;
        out += u' ';
    }
    return out;
}

// Past an at-rule starting at `i`: its ';' or its block with any blocks
// nested in it.
qsizetype pastAtRule(QStringView css, qsizetype i) {
    int depth = 0;
    for (; i < css.size(); ++i) {
        const QChar c = css[i];
        // "@import x;" ends at its ';', and a block ends at the '}' closing its outermost brace;
        // unterminated, it runs to the end of the sheet.
        if (c == u';' && depth == 0) {
            return i + 1;
        }
        if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth <= 0) {
            return i + 1;
        }
    }
    return i;
}

}  // namespace

std::optional<QString> StyleFilter::keyword(QStringView value,
                                            std::initializer_list<QStringView> words,
                                            Qt::CaseSensitivity cs) {
    return keyword(value, std::span<const QStringView>(words.begin(), words.size()), cs);
}

std::optional<QString> StyleFilter::keyword(QStringView value, std::span<const QStringView> words,
                                            Qt::CaseSensitivity cs) {
    value = trimmed(value);
    for (const QStringView w : words) {
        // Matches after trimming and returns the list's spelling, not the value's.
        if (value.compare(w, cs) == 0) {
            return w.toString();
        }
    }
    return std::nullopt;
}

std::optional<QString> StyleFilter::fontFamily(QStringView value) {
    const QString text = TextFonts::textFamily();
    // Tries each name in the list with its quotes removed; the first one equal to
    // TextFonts::textFamily, case aside, gives that family in its own spelling. Every other family
    // is dropped.
    for (QStringView name : value.split(u',')) {
        name = trimmed(name);
        if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') &&
            name.back() == name.front()) {
            name = trimmed(name.sliced(1, name.size() - 2));
        }
        if (!text.isEmpty() && name.compare(text, Qt::CaseInsensitive) == 0) {
            return text;
        }
    }
    return std::nullopt;
}

// A font size as `rule` keeps it: a keyword, or whole pixels, as many
// distinct ones as a document may name. The engine reads pixels only whole
// (and keeps the size it had for a fraction of one, a percentage, em or a
// number without a unit): such a size is left out too.
std::optional<QString> StyleFilter::fontSize(QStringView value, const content::PropertyRule& rule) {
    if (auto word = keyword(value, rule.keywords)) {
        return word;
    }
    const std::optional<Length> l = parseLength(value);
    // A keyword comes back as listed. Pixels must be whole, and points are converted and rounded:
    // 12pt gives 16px and 10.5pt gives 14px.
    if (!l || (l->unit != u"px" && l->unit != u"pt") ||
        (l->unit == u"px" && l->value != std::floor(l->value))) {
        return std::nullopt;
    }
    const int size = int(std::clamp(std::round(pixels(*l)), 1.0, rule.max));
    // Once kMaxFontSizes distinct sizes are kept, each new size is dropped while the sizes already
    // kept still pass.
    if (!fontSizes_.contains(size)) {
        if (fontSizes_.size() >= content::kMaxFontSizes) {
            return std::nullopt;
        }
        fontSizes_.append(size);
    }
    return QString::number(size) + QStringLiteral("px");
}

bool StyleFilter::chargeHeight(double pixels) {
    // A length that would pass kMaxHeightSum is refused and not charged, so a later shorter one
    // may still fit.
    if (heightSpent_ + pixels > kMaxHeightSum) {
        return false;
    }
    heightSpent_ += pixels;
    return true;
}

std::optional<QString> StyleFilter::color(QStringView value) {
    value = trimmed(value);
    if (value.size() > 40 || value.isEmpty()) {
        return std::nullopt;
    }
    const auto all = [&](qsizetype from, auto test) {
        return std::all_of(value.begin() + from, value.end(), test);
    };
    // Hex colours of 3, 4, 6 or 8 digits are kept lower-cased.
    if (value[0] == u'#') {
        const bool hex = all(
            1, [](QChar c) { return isDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); });
        const qsizetype digits = value.size() - 1;
        if (hex && (digits == 3 || digits == 4 || digits == 6 || digits == 8)) {
            return value.toString().toLower();
        }
        return std::nullopt;
    }
    if (value.startsWith(u"rgb", Qt::CaseInsensitive)) {
        // The rgb() and rgba() forms are checked only for their characters and their closing
        // parenthesis.
        const bool plain = all(0, [](QChar c) {
            return isAsciiLetter(c) || isDigit(c) || c == u'(' || c == u')' || c == u',' ||
                   c == u'.' || c == u'%' || c == u' ';
        });
        return plain && value.endsWith(u')') ? std::optional<QString>(value.toString().toLower())
                                             : std::nullopt;
    }
    // A word of up to 20 ASCII letters is kept lower-cased without being looked up.
    if (value.size() <= 20 && all(0, isAsciiLetter)) {
        return value.toString().toLower();
    }
    return std::nullopt;
}

std::optional<double> StyleFilter::htmlPixels(QStringView value, double max) {
    // Takes a number with no unit or with px, capped at max; percentages and other units give
    // none.
    const std::optional<Length> l = parseLength(value);
    if (!l || (!l->unit.isEmpty() && l->unit != u"px")) {
        return std::nullopt;
    }
    return std::min(l->value, max);
}

std::optional<QString> StyleFilter::htmlLength(QStringView value, Axis axis, double max) {
    const std::optional<Length> l = parseLength(value);
    // Horizontal percentages are capped at 100, and vertical pixels are charged against the height
    // budget. The output carries no unit.
    if (l && l->unit == u"%" && axis == Axis::Horizontal) {
        return number(std::min(l->value, 100.0)) + QStringLiteral("%");
    }
    const std::optional<double> px = htmlPixels(value, max);
    if (!px || (axis == Axis::Vertical && !chargeHeight(*px))) {
        return std::nullopt;
    }
    return number(*px);
}

std::optional<QString> StyleFilter::cssLength(QStringView value, bool vertical, bool percent,
                                              bool inSheet, double max) {
    std::optional<Length> l = parseLength(value);
    if (!l || (l->unit == u"%" && !percent)) {
        return std::nullopt;
    }
    if (l->unit == u"%") {
        return number(std::min(l->value, 100.0)) + QStringLiteral("%");
    }
    // Lengths in a sheet are also held to kMaxSheetLength, and only vertical lengths outside a
    // sheet are charged.
    const Length kept = clamped(*l, inSheet ? std::min(max, kMaxSheetLength) : max);
    if (vertical && !inSheet && !chargeHeight(pixels(kept))) {
        return std::nullopt;
    }
    return written(kept);
}

// One to four lengths (margin, padding): the first and third (or the only
// one, twice) are vertical.
std::optional<QString> StyleFilter::box(QStringView value, double max, bool inSheet) {
    const QList<QStringView> parts = value.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 4) {
        return std::nullopt;
    }
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first and third values are vertical. With one or two values, the vertical one stands
        // for both top and bottom, so it is parsed and charged twice: "10px 20px" charges 20
        // pixels of height.
        const bool vertical = i % 2 == 0;
        const int times = parts.size() <= 2 && vertical ? 2 : 1;
        std::optional<QString> part;
        for (int t = 0; t < times && (t == 0 || part); ++t) {
            part = cssLength(parts[i], vertical, false, inSheet, max);
        }
        if (!part) {
            return std::nullopt;
        }
        out << *part;
    }
    return out.join(u' ');
}

QString StyleFilter::declaration(QStringView name, QStringView value, bool inSheet) {
    using content::Value;
    const content::PropertyRule* rule = content::property(name);
    // Unknown properties are dropped.
    if (!rule) {
        return {};
    }
    std::optional<QString> kept;
    QString keptName = name.toString();
    switch (rule->value) {
        case Value::Colour:
            kept = color(value);
            break;
        case Value::Background:
            kept = backgroundColour(value);
            // A background shorthand is written back as background-color with its one colour.
            keptName = QStringLiteral("background-color");
            break;
        case Value::FontSize:
            kept = fontSize(value, *rule);
            break;
        case Value::Keyword:
            kept = keyword(value, rule->keywords);
            break;
        case Value::Keywords:
            kept = keywordList(value, rule->keywords);
            break;
        case Value::FontFamily:
            kept = fontFamily(value);
            if (kept) {
                // The kept family is written quoted.
                kept = u'\'' + *kept + u'\'';
            }
            break;
        case Value::FontWeight:
            kept = fontWeight(value, *rule);
            break;
        case Value::Integer:
            kept = listIndent(value, rule->max);
            break;
        case Value::Length:
            kept = keyword(value, rule->keywords);
            // Tries keywords first, then a unitless line-height factor, then a length.
            if (!kept && name == u"line-height") {
                kept = lineFactor(value);
            }
            if (!kept) {
                kept = cssLength(value, rule->axis == content::Axis::Vertical, rule->percent,
                                 inSheet, rule->max);
            }
            break;
        case Value::Box:
            kept = box(value, rule->max, inSheet);
            break;
        default:
            break;
    }
    // Gives "name:value" with no spaces, or an empty string when the value was refused.
    return kept ? keptName + u':' + *kept : QString();
}

QString StyleFilter::declarationList(QStringView css, bool inSheet) {
    // Metrics start afresh for each list, so a rule's metrics come from its own body alone.
    metrics_ = Metrics{};
    QStringList out;
    for (const QStringView part : css.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        const QStringView value = colon < 0 ? QStringView() : trimmed(part.mid(colon + 1));
        // Skips parts with no colon, values longer than kMaxValueChars, and everything once
        // kMaxDeclarations declarations are kept.
        if (colon < 0 || value.size() > kMaxValueChars || out.size() >= kMaxDeclarations) {
            continue;
        }
        // Property names are matched lower-cased.
        const QString name = trimmed(part.left(colon)).toString().toLower();
        const QString kept = declaration(name, value, inSheet);
        if (!kept.isEmpty()) {
            out << kept;
            ++metrics_.declarations;
            measure(name, kept.mid(name.size() + 1));
        }
    }
    return out.join(u';');
}

void StyleFilter::measure(QStringView name, QStringView kept) {
    const QList<QStringView> parts = kept.split(u' ', Qt::SkipEmptyParts);
    const auto px = [&](qsizetype i) {
        const std::optional<Length> l = i < parts.size() ? parseLength(parts[i]) : std::nullopt;
        return l && l->unit != u"%" ? pixels(*l) : 0.0;
    };
    const content::PropertyRule* rule = content::property(name);
    if (name == u"font-size") {
        const std::optional<Length> l = parseLength(kept);
        // A keyword font size has no pixels, so it counts as kMaxFontSize.
        metrics_.fontSize = l ? pixels(*l) : kMaxFontSize;
    } else if (name == u"line-height") {
        // A factor of the font's line (a percentage, at most 100, is one
        // too), or pixels.
        const std::optional<Length> l = parseLength(kept);
        // "1.5" gives a factor of 1.5, "150%" also a factor of 1.5, and pixels give a line height.
        if (l && l->unit.isEmpty()) {
            metrics_.lineFactor = l->value;
        } else if (l && l->unit == u"%") {
            metrics_.lineFactor = l->value / 100;
        } else {
            metrics_.lineHeight = px(0);
        }
    } else if (name == u"width") {
        metrics_.width = px(0);
    } else if (rule && rule->value == content::Value::Box) {
        const qsizetype n = parts.size();
        // Adds top plus bottom to vertical and left plus right to indent. "10px 20px 30px 40px"
        // adds 40 and 60, "5px" adds 10 to each, and "1em 2em" adds 32 and 64.
        metrics_.vertical += px(0) + px(n >= 3 ? 2 : 0);
        metrics_.indent += n == 1 ? 2 * px(0) : px(1) + px(n == 4 ? 3 : 1);
    } else if (rule && rule->axis == content::Axis::Vertical) {
        metrics_.vertical += px(0);
    } else if (rule && rule->axis == content::Axis::Horizontal) {
        metrics_.indent += px(0);
    }
}

QString StyleFilter::declarations(QStringView css) {
    return declarationList(css, false);
}

QString StyleFilter::rule(QStringView selectors, QStringView body) {
    // Once kMaxSheetRules rules are kept, every further rule is dropped and counted.
    if (rules_ >= kMaxSheetRules) {
        ++droppedRules_;
        return {};
    }
    QStringList kept;
    SheetRule sheetRule;
    for (const QStringView s : selectors.split(u',')) {
        const std::optional<QString> selector = keptSelector(s);
        // Refused selectors and those past kMaxSelectorsPerRule are skipped, and the rule stands
        // if any selector is kept.
        if (!selector || kept.size() >= content::kMaxSelectorsPerRule) {
            continue;
        }
        kept << *selector;
        // The engine tries a rule on the elements its last part names.
        const QString last = selector->mid(selector->lastIndexOf(u' ') + 1);
        const QString element =
            last.left(last.indexOf(u'.') < 0 ? last.size() : last.indexOf(u'.'));
        sheetRule.selectors.append(
            {element == u"*" ? QString() : element, selector->contains(u' ')});
    }
    const QString declared = declarationList(body, true);
    sheetRule.metrics = metrics_;
    // A rule with no kept selector or declaration, or one that admit_ refuses, is dropped and
    // counted.
    if (kept.isEmpty() || declared.isEmpty() || (admit_ && !admit_(sheetRule))) {
        ++droppedRules_;
        return {};
    }
    ++rules_;
    sheetRules_.push_back(std::move(sheetRule));
    // Written as, for example, "p,ul li{color:red}".
    return kept.join(u',') + u'{' + declared + u'}';
}

QString StyleFilter::sheet(QStringView css) {
    const QString text = withoutComments(css);
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        if (text[i] == u'@') {
            i = pastAtRule(text, i);
            continue;
        }
        const qsizetype open = text.indexOf(u'{', i);
        // Selector text with no '{' after it ends the sheet.
        if (open < 0) {
            break;
        }
        // A body ends at the first '}', so braces inside it are not nested; an unclosed body runs
        // to the end.
        const qsizetype close = text.indexOf(u'}', open + 1);
        const qsizetype end = close < 0 ? text.size() : close;
        out += rule(QStringView(text).mid(i, open - i),
                    QStringView(text).mid(open + 1, end - open - 1));
        i = end + 1;
    }
    return out;
}

}  // namespace platform
