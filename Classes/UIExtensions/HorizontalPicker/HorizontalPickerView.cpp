/*
 * Implements a horizontal picker: one label per element, laid end to end in a scroll view, with a
 * small marker at the selection point. Every way the scrolling stops, whether a tap, a fling or a
 * drag release, ends with the nearest element's centre under the marker and select being called.
 * select recolours the labels and tells the delegate. Labels exist only after reloadData, so the
 * delegate must be set before it runs.
 */
#include "UIExtensions/HorizontalPicker/HorizontalPickerView.h"

#include <cmath>

#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"

using platform::Label;
using platform::View;

namespace {

constexpr double kFontSize = 12;
constexpr double kMarkerWidth = 12;
constexpr double kMarkerHeight = 3;

}  // namespace

HorizontalPickerView::HorizontalPickerView(const QRectF& frame) : View(frame) {
    scroll_ = View::make<platform::ScrollView>(QRectF(QPointF(0, 0), frame.size()));
    scroll_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    scroll_->setBackgroundColor(Qt::transparent);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setAlwaysBounceHorizontal(true);
    scroll_->setDelegate(this);
    addSubview(scroll_);
    // The marker is added after the scroll view, so it lies on top. It ignores touches so taps
    // reach the labels.
    marker_ = View::make(QRectF(0, 0, kMarkerWidth, kMarkerHeight));
    marker_->setUserInteractionEnabled(false);
    addSubview(marker_);
    // The selection point is the horizontal centre of the frame given at construction.
    selectionPoint_ = QPointF(frame.width() / 2, 0);
}

HorizontalPickerView::~HorizontalPickerView() {
    scroll_->setDelegate(nullptr);
}

double HorizontalPickerView::textElementWidth(const QString& text) {
    Label measure;
    measure.setFont(platform::Font::systemFont(kFontSize));
    measure.setNumberOfLines(1);
    measure.setText(text);
    // The measured text width plus 20. A 40-point text gives 60.
    return measure.sizeThatFits(QSizeF(0, 0)).width() + 20;
}

void HorizontalPickerView::reloadData() {
    for (const auto& label : labels_) {
        label->removeFromSuperview();
    }
    labels_.clear();
    // No element is selected until one is scrolled to.
    selected_ = -1;
    const int count = delegate_ ? delegate_->numberOfElements(*this) : 0;
    const double height = bounds().height();
    // The first label starts at the selection point, so element 0 can be centred under the marker.
    double x = selectionPoint_.x();
    for (int i = 0; i < count; ++i) {
        const double width = delegate_->widthForElement(*this, i);
        auto label = View::make<Label>(QRectF(x, 0, width, height));
        label->setText(delegate_->titleForElement(*this, i));
        label->setFont(platform::Font::systemFont(kFontSize));
        label->setTextColor(textColor_);
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(platform::TapGestureRecognizer::make(
            [this, i](platform::GestureRecognizer&) { scrollToElement(i, true); }));
        scroll_->addSubview(label);
        labels_.push_back(label);
        x += width;
    }
    // The content is extended so the last element can also reach the marker. With a selection
    // point of 160, a width of 320 and elements 60 and 80 wide, the labels start at 160 and 220, x
    // ends at 300, and the content is 300 + 320 − 160 = 460 wide.
    scroll_->setContentSize(QSizeF(x + bounds().width() - selectionPoint_.x(), height));
    setNeedsLayout();
}

double HorizontalPickerView::elementWidth(int index) const {
    // Out of range gives 0.
    if (index < 0 || index >= numberOfElements()) {
        return 0;
    }
    return labels_.at(static_cast<std::size_t>(index))->frame().width();
}

void HorizontalPickerView::layoutSubviews() {
    View::layoutSubviews();
    // The marker sits at the top or bottom edge, in the selected text colour.
    const double y = markerPosition_ == MarkerPosition::Top ? 0 : bounds().height() - kMarkerHeight;
    marker_->setFrame(
        QRectF(selectionPoint_.x() - kMarkerWidth / 2, y, kMarkerWidth, kMarkerHeight));
    marker_->setBackgroundColor(selectedTextColor_);
}

double HorizontalPickerView::offsetFor(int index) const {
    const QRectF frame = labels_.at(static_cast<std::size_t>(index))->frame();
    // This is the content offset that puts the element's centre under the selection point. In the
    // example above, element 1 is centred at 260, so its offset is 100.
    return frame.center().x() - selectionPoint_.x();
}

int HorizontalPickerView::nearestTo(double offset) const {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < numberOfElements(); ++i) {
        const double distance = std::abs(offsetFor(i) - offset);
        // No elements gives −1. In a tie, the lower index is kept because the comparison is
        // strict.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void HorizontalPickerView::scrollToElement(int index, bool animated) {
    if (index < 0 || index >= numberOfElements()) {
        return;
    }
    // The selection and the delegate call happen at once, not when an animated scroll ends.
    scroll_->setContentOffset(QPointF(offsetFor(index), 0), animated);
    select(index);
}

void HorizontalPickerView::select(int index) {
    selected_ = index;
    for (int i = 0; i < numberOfElements(); ++i) {
        labels_.at(static_cast<std::size_t>(i))
            ->setTextColor(i == index ? selectedTextColor_ : textColor_);
    }
    if (delegate_) {
        delegate_->didSelectElement(*this, index);
    }
}

void HorizontalPickerView::scrollViewWillEndDragging(platform::ScrollView&, const QPointF&,
                                                     QPointF& targetOffset) {
    const int index = nearestTo(targetOffset.x());
    if (index >= 0) {
        // Redirects a fling so that it comes to rest on the nearest element.
        targetOffset.setX(offsetFor(index));
    }
}

void HorizontalPickerView::scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate) {
    // A drag that stops without momentum settles now. Otherwise settling waits for the
    // deceleration to end.
    if (!willDecelerate) {
        settle();
    }
}

void HorizontalPickerView::scrollViewDidEndDecelerating(platform::ScrollView&) {
    settle();
}

void HorizontalPickerView::settle() {
    // Each settle calls select again, so the delegate hears about it even when the element has not
    // changed.
    const int index = nearestTo(scroll_->contentOffset().x());
    if (index >= 0) {
        scrollToElement(index, true);
    }
}
