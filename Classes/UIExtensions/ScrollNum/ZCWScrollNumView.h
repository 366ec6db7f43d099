#pragma once

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/Font.h"
#include "Platform/Views/View.h"
#include "UIExtensions/ScrollNum/ZCWScrollDigitView.h"

// A non-negative whole number shown as a row of digit cells that roll like
// an odometer when the number changes. Cell 0 shows the units and sits at
// the right end.
//
// The owner sets the fields it wants, then calls didConfigFinish once to
// build the cells; setNumber then fills the cells that change and rolls them
// in one view animation. Main thread only.
class ZCWScrollNumView : public platform::View {
  public:
    // How setNumber fills a changing cell.
    enum AnimationType : int {
        Plain = 0,     // no roll
        FromZero = 1,  // rolls up from 0
        FromLast = 2,  // rolls on from the digit shown, wrapping past 9
        Random = 3,    // rolls through random digits (every cell, changed or not)
        Fast = 4,      // one step from the digit shown
    };

    explicit ZCWScrollNumView(const QRectF& frame);

    unsigned numberSize() const { return numberSize_; }
    void setNumberSize(unsigned size) { numberSize_ = size; }
    unsigned numberValue() const { return numberValue_; }
    double splitSpaceWidth() const { return splitSpaceWidth_; }
    void setSplitSpaceWidth(double width) { splitSpaceWidth_ = width; }
    double topAndBottomPadding() const { return padding_; }
    void setTopAndBottomPadding(double padding) { padding_ = padding; }
    const platform::Font& digitFont() const { return digitFont_; }
    void setDigitFont(const platform::Font& font) { digitFont_ = font; }
    unsigned randomLength() const { return randomLength_; }
    void setRandomLength(unsigned length) { randomLength_ = length; }
    const std::shared_ptr<platform::View>& backgroundView() const { return background_; }
    void setBackgroundView(std::shared_ptr<platform::View> view) { background_ = std::move(view); }
    // Makes the background of each cell (a fresh view per cell).
    using ViewMaker = std::function<std::shared_ptr<platform::View>()>;
    void setDigitBackgroundView(ViewMaker maker) { digitBackground_ = std::move(maker); }
    // An invalid colour leaves the label's own.
    QColor digitColor() const { return digitColor_; }
    void setDigitColor(const QColor& color) { digitColor_ = color; }
    const std::vector<std::shared_ptr<ZCWScrollDigitView>>& numberViews() const { return cells_; }

    void didConfigFinish();
    void setNumber(unsigned value, int animationType, double duration);

    // The decimal digit of `number` at `index` counted from the units.
    static unsigned digitFromNum(unsigned number, unsigned index);
    unsigned digitIndex(unsigned index) const { return digitFromNum(numberValue_, index); }

  private:
    void fillCell(ZCWScrollDigitView& cell, unsigned digit, int animationType) const;

    unsigned numberSize_ = 1;
    unsigned numberValue_ = 0;
    double splitSpaceWidth_ = 2;
    double padding_ = 2;
    platform::Font digitFont_ = platform::Font::systemFont(14);
    unsigned randomLength_ = 10;
    std::shared_ptr<platform::View> background_;
    ViewMaker digitBackground_;
    QColor digitColor_;
    std::vector<std::shared_ptr<ZCWScrollDigitView>> cells_;
};
