#include "Platform/Content/StyleFilter.h"

#include <QList>

#include <algorithm>

namespace platform {

namespace {

// Longer values are no value a page of the app writes.
constexpr qsizetype kMaxValueChars = 64;
constexpr int kMaxDeclarations = 16;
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

bool isOneOf(QStringView value, std::initializer_list<QStringView> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](QStringView w) { return value.compare(w, Qt::CaseInsensitive) == 0; });
}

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
    return number(l.value) + (l.unit.isEmpty() ? QStringLiteral("px") : l.unit);
}

std::optional<QString> textDecoration(QStringView value) {
    QStringList kept;
    for (const QStringView word : value.split(u' ', Qt::SkipEmptyParts)) {
        if (!isOneOf(word, {u"none", u"underline", u"overline", u"line-through"})) {
            return std::nullopt;
        }
        kept << word.toString().toLower();
    }
    return kept.isEmpty() ? std::nullopt : std::optional<QString>(kept.join(u' '));
}

std::optional<QString> listIndent(QStringView value) {
    bool ok = false;
    const int indent = value.toInt(&ok);
    return ok && indent >= 0 && indent <= 8 ? std::optional<QString>(QString::number(indent))
                                            : std::nullopt;
}

std::optional<QString> fontSize(QStringView value) {
    if (auto word =
            StyleFilter::keyword(value, {u"xx-small", u"x-small", u"small", u"medium", u"large",
                                         u"x-large", u"xx-large", u"smaller", u"larger"})) {
        return word;
    }
    const std::optional<Length> l = parseLength(value);
    if (!l) {
        return std::nullopt;
    }
    if (l->unit == u"%") {
        return number(std::min(l->value, 450.0)) + QStringLiteral("%");
    }
    return written(clamped(*l, StyleFilter::kMaxFontSize));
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
    const auto plain = [](QStringView name, bool firstLetter) {
        return !name.isEmpty() && name.size() <= 32 && (!firstLetter || isAsciiLetter(name[0])) &&
               std::all_of(name.begin(), name.end(), [](QChar c) {
                   return isAsciiLetter(c) || isDigit(c) || c == u'-' || c == u'_';
               });
    };
    return (element.isEmpty() || plain(element, true)) && (dot < 0 || plain(klass, false)) &&
           (dot >= 0 || !element.isEmpty());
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
    value = trimmed(value);
    for (const QStringView w : words) {
        if (value.compare(w, cs) == 0) {
            return w.toString();
        }
    }
    return std::nullopt;
}

std::optional<QString> StyleFilter::fontFamily(QStringView value) {
    value = trimmed(value);
    const bool plain = std::all_of(value.begin(), value.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u' ' || c == u',' || c == u'-' || c == u'_' ||
               c == u'"' || c == u'\'';
    });
    return plain && !value.isEmpty() && value.size() <= kMaxValueChars
               ? std::optional<QString>(value.toString())
               : std::nullopt;
}

bool StyleFilter::chargeHeight(double pixels) {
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
        const bool plain = all(0, [](QChar c) {
            return isAsciiLetter(c) || isDigit(c) || c == u'(' || c == u')' || c == u',' ||
                   c == u'.' || c == u'%' || c == u' ';
        });
        return plain && value.endsWith(u')') ? std::optional<QString>(value.toString().toLower())
                                             : std::nullopt;
    }
    if (value.size() <= 20 && all(0, isAsciiLetter)) {
        return value.toString().toLower();
    }
    return std::nullopt;
}

std::optional<double> StyleFilter::htmlPixels(QStringView value, double max) {
    const std::optional<Length> l = parseLength(value);
    if (!l || (!l->unit.isEmpty() && l->unit != u"px")) {
        return std::nullopt;
    }
    return std::min(l->value, max);
}

std::optional<QString> StyleFilter::htmlLength(QStringView value, Axis axis, double max) {
    const std::optional<Length> l = parseLength(value);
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
                                              bool inSheet) {
    std::optional<Length> l = parseLength(value);
    if (!l || (l->unit == u"%" && !percent)) {
        return std::nullopt;
    }
    if (l->unit == u"%") {
        return number(std::min(l->value, 100.0)) + QStringLiteral("%");
    }
    const Length kept = clamped(*l, inSheet ? kMaxSheetLength : kMaxLength);
    if (vertical && !inSheet && !chargeHeight(pixels(kept))) {
        return std::nullopt;
    }
    return written(kept);
}

QString StyleFilter::declaration(QStringView name, QStringView value, bool inSheet) {
    std::optional<QString> kept;
    if (name == u"color" || name == u"background-color") {
        kept = color(value);
    } else if (name == u"font-size") {
        kept = fontSize(value);
    } else if (name == u"font-weight") {
        kept = keyword(value, {u"normal", u"bold", u"bolder", u"lighter", u"100", u"200", u"300",
                               u"400", u"500", u"600", u"700", u"800", u"900"});
    } else if (name == u"font-style") {
        kept = keyword(value, {u"normal", u"italic", u"oblique"});
    } else if (name == u"font-family") {
        kept = fontFamily(value);
    } else if (name == u"text-decoration") {
        kept = textDecoration(value);
    } else if (name == u"text-align") {
        kept = keyword(value, {u"left", u"right", u"center", u"justify"});
    } else if (name == u"vertical-align") {
        kept = keyword(value, {u"baseline", u"sub", u"super", u"middle", u"top", u"bottom",
                               u"text-top", u"text-bottom"});
    } else if (name == u"list-style-type" || name == u"list-style") {
        kept = keyword(value, {u"none", u"disc", u"circle", u"square", u"decimal", u"lower-alpha",
                               u"upper-alpha", u"lower-roman", u"upper-roman"});
    } else if (name == u"-qt-list-indent") {
        kept = listIndent(value);
    } else if (name == u"line-height") {
        kept = keyword(value, {u"normal"});
        if (!kept) {
            kept = cssLength(value, true, true, inSheet);
        }
    } else if (name == u"width") {
        kept = cssLength(value, false, true, inSheet);
    } else if (name == u"height" || name == u"margin-top" || name == u"margin-bottom" ||
               name == u"padding-top" || name == u"padding-bottom") {
        kept = cssLength(value, true, false, inSheet);
    } else if (name == u"margin-left" || name == u"margin-right" || name == u"padding-left" ||
               name == u"padding-right") {
        kept = cssLength(value, false, false, inSheet);
    } else if (name == u"margin" || name == u"padding") {
        // One to four lengths: the first and third (or the only one, twice)
        // are vertical.
        const QList<QStringView> parts = value.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 4) {
            return {};
        }
        QStringList out;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool vertical = i % 2 == 0;
            const int times = parts.size() <= 2 && vertical ? 2 : 1;
            std::optional<QString> part;
            for (int t = 0; t < times && (t == 0 || part); ++t) {
                part = cssLength(parts[i], vertical, false, inSheet);
            }
            if (!part) {
                return {};
            }
            out << *part;
        }
        kept = out.join(u' ');
    }
    return kept ? name.toString() + u':' + *kept : QString();
}

QString StyleFilter::declarationList(QStringView css, bool inSheet) {
    QStringList out;
    for (const QStringView part : css.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        const QStringView value = colon < 0 ? QStringView() : trimmed(part.mid(colon + 1));
        if (colon < 0 || value.size() > kMaxValueChars || out.size() >= kMaxDeclarations) {
            continue;
        }
        const QString name = trimmed(part.left(colon)).toString().toLower();
        const QString kept = declaration(name, value, inSheet);
        if (!kept.isEmpty()) {
            out << kept;
        }
    }
    return out.join(u';');
}

QString StyleFilter::declarations(QStringView css) {
    return declarationList(css, false);
}

QString StyleFilter::rule(QStringView selectors, QStringView body) {
    if (rules_ >= kMaxSheetRules) {
        ++droppedRules_;
        return {};
    }
    QStringList kept;
    for (const QStringView s : selectors.split(u',')) {
        // Element names are matched in any case, class names as written.
        QString selector = trimmed(s).toString();
        const qsizetype dot = selector.indexOf(u'.');
        selector.replace(0, dot < 0 ? selector.size() : dot,
                         selector.left(dot < 0 ? selector.size() : dot).toLower());
        if (isSimpleSelector(selector) && kept.size() < 8) {
            kept << selector;
        }
    }
    const QString declared = declarationList(body, true);
    if (kept.isEmpty() || declared.isEmpty()) {
        ++droppedRules_;
        return {};
    }
    ++rules_;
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
        if (open < 0) {
            break;
        }
        const qsizetype close = text.indexOf(u'}', open + 1);
        const qsizetype end = close < 0 ? text.size() : close;
        out += rule(QStringView(text).mid(i, open - i),
                    QStringView(text).mid(open + 1, end - open - 1));
        i = end + 1;
    }
    return out;
}

}  // namespace platform
