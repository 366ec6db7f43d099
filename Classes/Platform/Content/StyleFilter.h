#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "Platform/Content/ContentRules.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// Reads CSS from outside (a style attribute or a style sheet of a page) and
// writes back only what the app's own pages, banners and notices use: a
// short list of properties, each value parsed and written anew within a
// range, so that what the rich-text engine reads costs a bounded amount
// whatever the page asked for.
//
// - Properties: those of content::kProperties (colours, the colour of a
//   background shorthand, font size at most kMaxFontSize, weight, style and
//   family, text decoration and alignment, line height, margins, paddings,
//   width, height and list style), each read as its rule says. Any other
//   property and any value that does not parse are left out.
// - Fonts: few, as the engine loads the fonts of each script anew for each
//   family, size, weight and style a document uses. A family list is kept
//   only when it names the app's text family (TextFonts::textFamily()), and
//   is written as that family alone: no page chooses another font, nor the
//   colour emoji font before it. A font size is a keyword the engine reads
//   or whole pixels (points turned into pixels), at most kMaxFontSizes
//   distinct pixel sizes a document; a size the engine does not read (a
//   percentage, em, a fraction of a pixel, no unit) and one past the count
//   are left out, so the text keeps the size it had. A weight is written
//   as normal or bold (from 600).
// - Lengths: px, pt and em (and % where the property takes one), at most
//   kMaxLength pixels, never negative.
// - Heights: the vertical lengths of style attributes (height, line height,
//   top and bottom margins and paddings) and of HTML height attributes are
//   charged to one budget per document, kMaxHeightSum pixels; once it is
//   spent, further ones are left out. A sheet's rule applies to every
//   element it names, so a sheet's lengths are held to kMaxSheetLength
//   instead.
// - Sheets: at most kMaxSheetRules rules per document, each with selectors
//   of the forms of content::kSelectorForms: one element, one class or both
//   ("td.k"), or a few of those by spaces (".box p"); rules with any other
//   selector, at-rules and comments are dropped. Each rule kept is first
//   put to the document's budget (setAdmit), which charges it for the
//   elements it may match.
//
// One per document; not thread-safe (a value used by one pass).
class StyleFilter {
  public:
    // The caps of ContentRules.h, by their names here.
    static constexpr double kMaxLength = content::kMaxLength;
    static constexpr double kMaxSheetLength = content::kMaxSheetLength;
    static constexpr double kMaxHeightSum = content::kMaxHeightSum;
    static constexpr double kMaxFontSize = content::kMaxFontSize;
    static constexpr int kMaxSheetRules = content::kMaxSheetRules;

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
    static std::optional<QString> keyword(QStringView value, std::span<const QStringView> words,
                                          Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // A font family list: the app's text family, as the font database
    // spells it, when the list names it (in any case, quoted or not); none
    // for any other list.
    static std::optional<QString> fontFamily(QStringView value);

    // What the declarations of the last style attribute or sheet rule read
    // set, in pixels, for the estimate of what a document lays out to.
    struct Metrics {
        int declarations = 0;
        double vertical = 0;    // heights, line heights, top and bottom margins and paddings
        double fontSize = 0;    // 0: none set (a keyword size counts as kMaxFontSize)
        double lineHeight = 0;  // in pixels; 0: none set
        double lineFactor = 0;  // a line height without a unit, of the font's line; 0: none
        double indent = 0;      // left and right margins and paddings
        double width = 0;       // 0: none set, or a percentage
    };
    const Metrics& metrics() const { return metrics_; }

    // A rule of a sheet kept: the element each selector's last part names
    // (empty: any element), whether it is a descendant selector, and what
    // its declarations set.
    struct SheetRule {
        struct Selector {
            QString element;
            bool descendant = false;
        };
        QList<Selector> selectors;
        Metrics metrics;
    };
    const std::vector<SheetRule>& sheetRules() const { return sheetRules_; }
    // Asked before a rule is kept; false: it is left out.
    void setAdmit(std::function<bool(const SheetRule&)> admit) { admit_ = std::move(admit); }

    double heightSpent() const { return heightSpent_; }
    int rules() const { return rules_; }
    int droppedRules() const { return droppedRules_; }

  private:
    QString declarationList(QStringView css, bool inSheet);
    QString declaration(QStringView name, QStringView value, bool inSheet);
    std::optional<QString> cssLength(QStringView value, bool vertical, bool percent, bool inSheet,
                                     double max);
    std::optional<QString> box(QStringView value, double max, bool inSheet);
    std::optional<QString> fontSize(QStringView value, const content::PropertyRule& rule);
    QString rule(QStringView selectors, QStringView body);

    void measure(QStringView name, QStringView kept);

    Metrics metrics_;
    std::vector<SheetRule> sheetRules_;
    std::function<bool(const SheetRule&)> admit_;
    QList<int> fontSizes_;  // the distinct pixel sizes kept
    double heightSpent_ = 0;
    int rules_ = 0;
    int droppedRules_ = 0;
};

}  // namespace platform
