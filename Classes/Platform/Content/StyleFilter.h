#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace platform {

// Reads CSS from outside (a style attribute or a style sheet of a page) and
// writes back only what the app's own pages, banners and notices use: a
// short list of properties, each value parsed and written anew within a
// range, so that what the rich-text engine reads costs a bounded amount
// whatever the page asked for.
//
// - Properties: colours, font size (at most kMaxFontSize), weight, style
//   and family, text decoration and alignment, line height, margins,
//   paddings, width, height and list style. Any other property, and any
//   value that does not parse, is left out.
// - Lengths: px, pt and em (and % where the property takes one), at most
//   kMaxLength pixels, never negative.
// - Heights: the vertical lengths of style attributes (height, line height,
//   top and bottom margins and paddings) and of HTML height attributes are
//   charged to one budget per document, kMaxHeightSum pixels; once it is
//   spent, further ones are left out. A sheet's rule applies to every
//   element it names, so a sheet's lengths are held to kMaxSheetLength
//   instead.
// - Sheets: at most kMaxSheetRules rules per document, each with selectors
//   that name one element, one class or both ("td.k"); rules with any other
//   selector, at-rules and comments are dropped. The rules the engine
//   matches are thus at most kMaxSheetRules × the elements of the page.
//
// One per document; not thread-safe (a value used by one pass).
class StyleFilter {
  public:
    static constexpr double kMaxLength = 2000;
    static constexpr double kMaxSheetLength = 100;
    static constexpr double kMaxHeightSum = 100000;
    static constexpr double kMaxFontSize = 72;
    static constexpr int kMaxSheetRules = 32;

    // "name:value;name:value" of the declarations kept (empty for none).
    QString declarations(QStringView css);
    // The rules of a sheet kept, written anew ("p,td.k{color:#999}").
    QString sheet(QStringView css);

    // An HTML length attribute ("120", "50%", "12px"): the number of pixels
    // (or the percentage, at most 100) written anew; none when it does not
    // parse. A vertical one is charged to the height budget and is none
    // once the budget cannot pay for it.
    enum class Axis { Horizontal, Vertical };
    std::optional<QString> htmlLength(QStringView value, Axis axis, double max = kMaxLength);
    // An HTML length attribute in pixels ("120", "120px"), at most `max`;
    // none for anything else. Charges nothing.
    static std::optional<double> htmlPixels(QStringView value, double max = kMaxLength);
    // Charges `pixels` of height; false, charging nothing, when the budget
    // cannot pay for them.
    bool chargeHeight(double pixels);
    // A colour: "#rgb", "#rrggbb", "#rrggbbaa", "rgb(…)"/"rgba(…)" or a
    // name; written in lower case.
    static std::optional<QString> color(QStringView value);

    // `value` when it is one of `words` (as the list spells it); none
    // otherwise.
    static std::optional<QString> keyword(QStringView value,
                                          std::initializer_list<QStringView> words,
                                          Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // A font family list: letters, digits, spaces, commas, dashes and quotes.
    static std::optional<QString> fontFamily(QStringView value);

    double heightSpent() const { return heightSpent_; }
    int rules() const { return rules_; }
    int droppedRules() const { return droppedRules_; }

  private:
    QString declarationList(QStringView css, bool inSheet);
    QString declaration(QStringView name, QStringView value, bool inSheet);
    std::optional<QString> cssLength(QStringView value, bool vertical, bool percent, bool inSheet);
    QString rule(QStringView selectors, QStringView body);

    double heightSpent_ = 0;
    int rules_ = 0;
    int droppedRules_ = 0;
};

}  // namespace platform
