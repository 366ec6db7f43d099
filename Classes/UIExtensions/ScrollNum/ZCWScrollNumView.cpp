/*
 * Lays out numberSize_ digit cells from right to left and rolls them when the number changes.
 * didConfigFinish places the background, splits the width into equal cells with gaps between them,
 * and sets each cell from the stored numberValue_. setNumber compares each new digit with the
 * digit of the stored number and refills, by animation type, only the cells that need it. It then
 * commits every cell inside one animation and stores the value. cells_ stays empty until
 * didConfigFinish, so an earlier setNumber only stores the value.
 */
#include "UIExtensions/ScrollNum/ZCWScrollNumView.h"

#include "Platform/Screens/Screen.h"
#include "Platform/Views/Label.h"

using platform::View;

ZCWScrollNumView::ZCWScrollNumView(const QRectF& frame) : View(frame) {}

// Stops dividing once the number reaches 0, so any higher index gives 0. For example, 4072 at
// index 2: 407, then 40, and 40 % 10 = 0, the hundreds digit.
unsigned ZCWScrollNumView::digitFromNum(unsigned number, unsigned index) {
    for (unsigned i = 0; i < index && number > 0; ++i) {
        number /= 10;
    }
    return number % 10;
}

void ZCWScrollNumView::didConfigFinish() {
    const double W = bounds().width(), H = bounds().height();
    if (background_) {
        background_->setFrame(QRectF(0, 0, W, H));
        addSubview(background_);
    }
    // Returning here keeps the width division below from dividing by zero.
    if (numberSize_ == 0) {
        return;
    }
    // The gaps include one at each end. For example, W = 100, 4 digits and gap 2 give (100 - 10) /
    // 4 = 22.5.
    const double d = (W - (numberSize_ + 1) * splitSpaceWidth_) / numberSize_;
    // The 568-point screen keeps its cells 1.5 paddings shorter; every other
    // screen insets them by a padding at the top and the bottom.
    const bool tall = platform::Screen::size().height() == 568;
    const double cellHeight = tall ? H - 1.5 * padding_ : H - 2 * padding_;
    for (unsigned i = 0; i < numberSize_; ++i) {
        auto cell = View::make<ZCWScrollDigitView>(
            QRectF(W - (i + 1) * (d + splitSpaceWidth_), padding_, d, cellHeight));
        if (digitBackground_) {
            cell->setBackgroundView(digitBackground_());
        }
        cell->setDigitFont(digitFont_);
        cell->didConfigFinish();
        cell->setDigitAndCommit(digitIndex(i));
        if (digitColor_.isValid()) {
            cell->label().setTextColor(digitColor_);
        }
        cells_.push_back(cell);
        addSubview(cell);
    }
}

void ZCWScrollNumView::fillCell(ZCWScrollDigitView& cell, unsigned digit, int type) const {
    switch (type) {
        case Plain:
            cell.setDigit(digit, digit);
            break;
        case FromZero:
            cell.setDigit(digit, 0);
            break;
        case FromLast:
            cell.setDigitFromLast(digit);
            break;
        case Random:
            cell.setRandomScrollDigit(digit, randomLength_);
            break;
        case Fast:
            cell.setDigitFast(digit);
            break;
        default:
            break;
    }
}

void ZCWScrollNumView::setNumber(unsigned value, int animationType, double duration) {
    for (unsigned i = 0; i < numberSize_ && i < cells_.size(); ++i) {
        const unsigned next = digitFromNum(value, i);
        const unsigned shown = digitIndex(i);
        // Random refills every cell, changed or not; a type outside 0..Fast refills none.
        if ((animationType == Random || next != shown) && animationType >= 0 &&
            animationType <= Fast) {
            fillCell(*cells_[i], next, animationType);
        }
    }
    // Commits all cells, including ones left unfilled; a one-line label commits to y = 0 and does
    // not move.
    View::animate(duration, [this] {
        for (const auto& cell : cells_) {
            cell->commitChange();
        }
    });
    numberValue_ = value;
}
