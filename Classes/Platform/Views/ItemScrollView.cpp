/*
 * Base behaviour for scrolling views of indexed items. Layout is refreshed on every layoutSubviews
 * call and every offset change, and item geometry is invalidated when the width differs from
 * laidOutWidth_. Touches are tracked so that a short press on one item becomes a tap. touched_
 * holds the highlighted item from touchesBegan until the touch moves too far, ends or is
 * cancelled; subclasses supply geometry, highlighting and the tap action.
 */
#include "Platform/Views/ItemScrollView.h"

#include <QLineF>

#include "Platform/Input/Touch.h"

namespace platform {

namespace {

// How far, in points, a touch may travel from where it began and still count as a tap.
constexpr double kTapSlop = 10;

}  // namespace

ItemScrollView::ItemScrollView(const QRectF& frame) : ScrollView(frame) {}

ItemScrollView::~ItemScrollView() = default;

void ItemScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // laidOutWidth_ starts at -1, so the first layout always invalidates.
    if (laidOutWidth_ != bounds().width()) {
        invalidateItemLayout();
    }
    layOutVisibleItems();
}

void ItemScrollView::contentOffsetDidChange() {
    layOutVisibleItems();
}

std::optional<IndexPath> ItemScrollView::itemUnderTouch(const Touches& touches) const {
    if (touches.empty()) {
        return std::nullopt;
    }
    return itemAtPoint(touches.front()->locationInView(this));
}

void ItemScrollView::touchesBegan(const Touches& touches) {
    // Cleared first so an earlier touch that never ended cannot leave a stale item.
    touched_.reset();
    if (!allowsSelection_) {
        return;
    }
    const auto item = itemUnderTouch(touches);
    if (!item || !shouldHighlightItem(*item)) {
        return;
    }
    touched_ = item;
    setItemHighlighted(*item, true);
}

void ItemScrollView::touchesMoved(const Touches& touches) {
    if (!touched_ || touches.empty()) {
        return;
    }
    const Touch& touch = *touches.front();
    if (QLineF(touch.startLocation, touch.location).length() > kTapSlop) {
        setItemHighlighted(*touched_, false);  // a drag, not a tap
        touched_.reset();
    }
}

void ItemScrollView::touchesEnded(const Touches& touches) {
    if (!touched_) {
        return;
    }
    const IndexPath item = *touched_;
    touched_.reset();
    setItemHighlighted(item, false);
    // Taps only when lifted over the same item that went down: pressing row 3 and releasing over
    // row 4 highlights and unhighlights row 3 but taps nothing.
    if (itemUnderTouch(touches) == item) {
        itemTapped(item);
    }
}

void ItemScrollView::touchesCancelled(const Touches&) {
    if (touched_) {
        setItemHighlighted(*touched_, false);
        touched_.reset();
    }
}

}  // namespace platform
