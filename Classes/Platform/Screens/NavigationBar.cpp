/*
 * Builds the bar's subviews from one navigation item and lays them out. showItem stores the item,
 * back title and back callback, and refresh tears down every item view, then rebuilds the title,
 * the left item views or a back button, and the right item views. layoutSubviews packs left views
 * rightward from the left edge and right views leftward from the right edge, centred on the strip
 * below the status bar, and gives the title an equal margin on both sides. draw paints the
 * background picture or the bar tint, faded when translucent, and a hairline along the bottom.
 */
#include "Platform/Screens/NavigationBar.h"

#include <QPainter>

#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"

namespace platform {

namespace {

// Gap between the bar's edges and its items, and between neighbouring items.
constexpr double kItemPadding = 8;
// Height asked for when an item view has no size yet, and used when it reports a zero height.
constexpr double kItemHeight = 32;

}  // namespace

NavigationBar::NavigationBar()
    : View(QRectF(0, 0, ViewController::screenBounds().width(), kHeight)) {
    setAutoresizingMask(FlexibleWidth);
    // The title label lives as long as the bar; refresh only changes its text, or hides it behind
    // a title view.
    titleLabel_ = View::make<Label>();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(titleFont_);
    titleLabel_->setTextColor(titleColor_);
    addSubview(titleLabel_);
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::setTintColor(const QColor& color) {
    tintColor_ = color;
    // Item views and the back button take the tint only when they are made, so they are rebuilt to
    // show a new one.
    refresh();
}

void NavigationBar::setBarTintColor(const QColor& color) {
    barTintColor_ = color;
    setNeedsDisplay();
}

void NavigationBar::setTranslucent(bool translucent) {
    // translucencyChanged fires only on a real change, while the redraw is requested either way.
    const bool changed = translucent_ != translucent;
    translucent_ = translucent;
    setNeedsDisplay();
    if (changed && translucencyChanged) {
        translucencyChanged();
    }
}

void NavigationBar::setTitleFont(const Font& font) {
    titleFont_ = font;
    titleLabel_->setFont(font);
    setNeedsLayout();
}

void NavigationBar::setTitleColor(const QColor& color) {
    titleColor_ = color;
    titleLabel_->setTextColor(color);
}

void NavigationBar::setBackgroundImage(const Image& image) {
    backgroundImage_ = image;
    setNeedsDisplay();
}

void NavigationBar::showItem(NavigationItem* item, const QString& backTitle,
                             std::function<void()> back) {
    // The item is held as a raw pointer and read again on every refresh, so the caller keeps it
    // alive while it is shown.
    item_ = item;
    backTitle_ = backTitle;
    back_ = std::move(back);
    refresh();
}

void NavigationBar::clearItems() {
    // Detaches every view the last refresh added, leaving only the title label, so refresh can
    // rebuild from nothing.
    for (auto& view : left_) {
        view->removeFromSuperview();
    }
    for (auto& view : right_) {
        view->removeFromSuperview();
    }
    left_.clear();
    right_.clear();
    if (backButton_) {
        backButton_->removeFromSuperview();
        backButton_.reset();
    }
    if (titleView_) {
        titleView_->removeFromSuperview();
        titleView_.reset();
    }
}

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
    return BarButtonItem::makeView(item, tintColor_);
}

void NavigationBar::refresh() {
    clearItems();
    // With no item the bar shows an empty title and no items.
    if (!item_) {
        titleLabel_->setText(QString());
        return;
    }
    titleLabel_->setText(item_->title());
    if (auto view = item_->titleView()) {
        titleView_ = view;
        addSubview(view);
    }
    // A custom title view replaces the label rather than sitting beside it.
    titleLabel_->setHidden(titleView_ != nullptr);
    for (const auto& item : item_->leftBarButtonItems()) {
        left_.push_back(makeItemView(item));
    }
    // The back button appears only when the item has no left items, a back title was given and the
    // item does not hide it; e.g. showItem(item, "Inbox", cb) on such an item yields a button
    // titled with the arrow, then Inbox.
    if (left_.empty() && !backTitle_.isEmpty() && !item_->hidesBackButton()) {
        backButton_ = View::make<Button>();
        backButton_->setTitle(QStringLiteral("‹ ") + backTitle_);
        backButton_->setTitleColor(tintColor_);
        backButton_->titleLabel()->setFont(Font::systemFont(16));
        backButton_->sizeToFit();
        // The handler reads back_ when tapped and does nothing when it is empty.
        backButton_->addTarget(ControlEventTouchUpInside, [this](Control&) {
            if (back_) {
                back_();
            }
        });
        addSubview(backButton_);
    }
    for (const auto& item : item_->rightBarButtonItems()) {
        right_.push_back(makeItemView(item));
    }
    // Left and right views are added after the back button, so they stack above it.
    for (auto& view : left_) {
        addSubview(view);
    }
    for (auto& view : right_) {
        addSubview(view);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    const double w = bounds().width();
    const double midY = kStatusBarHeight + kBarHeight / 2;
    // place sets a view's frame with its left edge at x, centred on the bar strip, and returns the
    // width used; an empty view gets its fitting size within a third of the width and kItemHeight,
    // a zero height becomes kItemHeight, and any height is capped at kBarHeight.
    auto place = [&](View& view, double x) {
        QSizeF size = view.bounds().size();
        if (size.isEmpty()) {
            size = view.sizeThatFits(QSizeF(w / 3, kItemHeight));
        }
        size.setHeight(std::min(size.height() > 0 ? size.height() : kItemHeight, kBarHeight));
        view.setFrame(QRectF(x, midY - size.height() / 2, size.width(), size.height()));
        return size.width();
    };
    // Running left edge; e.g. a 60-point back button and one 40-point left item take it from 8 to
    // 76 to 124.
    double left = kItemPadding;
    if (backButton_) {
        left += place(*backButton_, left) + kItemPadding;
    }
    for (auto& view : left_) {
        left += place(*view, left) + kItemPadding;
    }
    // Each right view is measured before placing so its left edge is known; the first item in the
    // list sits nearest the right edge.
    double right = w - kItemPadding;
    for (auto& view : right_) {
        QSizeF size = view->bounds().size();
        if (size.isEmpty()) {
            size = view->sizeThatFits(QSizeF(w / 3, kItemHeight));
        }
        right -= size.width();
        place(*view, right);
        right -= kItemPadding;
    }
    // The larger used width becomes the margin on both sides so the title stays centred; e.g. on a
    // 320-point bar with left at 124 and 48 used on the right, side is 124 and the title is 72
    // wide.
    const double side = std::max(left, w - right);
    const QRectF titleRect(side, kStatusBarHeight, std::max(0.0, w - 2 * side), kBarHeight);
    titleLabel_->setFrame(titleRect);
    // A sized title view is centred on the bar; one without a size takes the title's rect instead.
    if (titleView_) {
        const QSizeF size = titleView_->bounds().size();
        titleView_->setCenter(QPointF(w / 2, midY));
        if (size.isEmpty()) {
            titleView_->setFrame(titleRect);
        }
    }
}

void NavigationBar::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    const QRectF all = bounds();
    // A background picture takes precedence over the bar tint, and translucency then has no effect
    // on the fill.
    if (!backgroundImage_.isNull()) {
        backgroundImage_.draw(painter, all);
    } else {
        QColor fill = barTintColor_;
        if (translucent_) {
            // Translucent bars keep 92% of the tint's own alpha.
            fill.setAlphaF(fill.alphaF() * 0.92f);
        }
        painter.fillRect(all, fill);
    }
    // The half-point line along the bottom is drawn in every case.
    painter.fillRect(QRectF(all.left(), all.bottom() - 0.5, all.width(), 0.5), QColor(0, 0, 0, 60));
}

}  // namespace platform
