/*
 * Draws a centred row of dots, one per page, and turns a finished tap into a one-page step. The
 * page count and the current page are clamped on every change, so the current page always names a
 * dot, or is 0 when there are no pages. Sizing, drawing and tap handling all place the dots
 * through sizeForNumberOfPages and dotRect, so they agree on where each dot lies.
 */
#include "Platform/Views/PageControl.h"

#include <QPainter>

#include "Platform/Input/Touch.h"

namespace platform {

namespace {

constexpr double kDot = 7;
constexpr double kGap = 9;

}  // namespace

PageControl::PageControl() = default;

PageControl::PageControl(const QRectF& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Shrinking the count pulls the current page back into range; for example, page 4 with the
    // count set to 3 becomes page 2.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    dot_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    currentDot_ = color;
    setNeedsDisplay();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) {
    // Three pages give 3 × 7 + 2 × 9 = 39 wide; the height is fixed.
    return QSizeF(pages > 0 ? pages * kDot + (pages - 1) * kGap : 0, 37);
}

QSizeF PageControl::sizeThatFits(const QSizeF&) const {
    return sizeForNumberOfPages(pages_);
}

QRectF PageControl::dotRect(int index) const {
    const QSizeF all = sizeForNumberOfPages(pages_);
    const QRectF b = bounds();
    const double left = b.center().x() - all.width() / 2;
    return QRectF(left + index * (kDot + kGap), b.center().y() - kDot / 2, kDot, kDot);
}

void PageControl::endTracking(const Touch* touch) {
    if (touch == nullptr || !isTouchInside() || pages_ == 0) {
        return;
    }
    const double x = touch->locationInView(this).x();
    const int page = x > dotRect(current_).center().x() ? current_ + 1 : current_ - 1;
    // A tap beyond the first or last dot changes nothing and sends no event.
    if (page >= 0 && page < pages_) {
        current_ = page;
        setNeedsDisplay();
        sendActions(ControlEventValueChanged);
    }
}

void PageControl::draw(QPainter& painter, const QRectF&) {
    if (pages_ == 0 || (hidesForSinglePage_ && pages_ == 1)) {
        return;
    }
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < pages_; ++i) {
        painter.setBrush(i == current_ ? currentDot_ : dot_);
        painter.drawEllipse(dotRect(i));
    }
}

}  // namespace platform
