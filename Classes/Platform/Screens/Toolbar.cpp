/*
 * Lays out a row of bar button item views across a bar with fixed padding between them, sharing
 * the width left over among flexible spaces. Setting the items or the tint colour rebuilds every
 * item view from scratch and requests a new layout.
 */
#include "Platform/Screens/Toolbar.h"

#include <QPainter>

namespace platform {

Toolbar::Toolbar() : Toolbar(QRectF(0, 0, 320, kHeight)) {}

Toolbar::Toolbar(const QRectF& frame) : View(frame) {
    setBackgroundColor(QColor(0xF7, 0xF7, 0xF7, 245));
}

void Toolbar::setItems(std::vector<BarButtonItemPtr> items) {
    items_ = std::move(items);
    rebuild();
}

void Toolbar::setTintColor(const QColor& color) {
    tintColor_ = color;
    rebuild();
}

void Toolbar::rebuild() {
    for (const auto& view : itemViews_) {
        if (view) {
            view->removeFromSuperview();
        }
    }
    itemViews_.clear();
    for (const auto& item : items_) {
        if (!item || item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace) {
            // A null item or a flexible space gets a null entry, so layout can treat it as a gap
            // at that position.
            itemViews_.push_back(nullptr);
            continue;
        }
        auto view = BarButtonItem::makeView(item, tintColor_);
        addSubview(view);
        itemViews_.push_back(view);
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    const QRectF b = bounds();
    double used = kItemPadding;
    int flexible = 0;
    for (const auto& view : itemViews_) {
        if (view) {
            used += view->bounds().width() + kItemPadding;
        } else {
            ++flexible;
        }
    }
    // With two 60-wide buttons and one flexible space on a 320-wide bar, used is 3·kItemPadding +
    // 120 and the space gets the rest, which pushes the second button against the right padding.
    // When the items overflow, the share is clamped to 0.
    const double share = flexible > 0 ? std::max(0.0, b.width() - used) / flexible : 0;
    double x = kItemPadding;
    for (const auto& view : itemViews_) {
        if (!view) {
            x += share;
            continue;
        }
        const QSizeF size = view->bounds().size();
        // Items with no height get 30, none is taller than the bar, and each is centred
        // vertically.
        const double h = std::min(size.height() > 0 ? size.height() : 30.0, b.height());
        view->setFrame(QRectF(x, (b.height() - h) / 2, size.width(), h));
        x += size.width() + kItemPadding;
    }
}

void Toolbar::draw(QPainter& painter, const QRectF&) {
    painter.fillRect(QRectF(0, 0, bounds().width(), 0.5), QColor(0xB2, 0xB2, 0xB2));
}

}  // namespace platform
