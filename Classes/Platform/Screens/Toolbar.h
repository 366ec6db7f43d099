#pragma once

#include <QColor>

#include <memory>
#include <vector>

#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Views/View.h"

namespace platform {

// A bar of items (a navigation stack's toolbar along the bottom): items
// from left to right, kItemPadding apart; flexible-space items share the
// room left over, so one before and one after an item centres it. A light
// translucent bar with a hairline along its top.
class Toolbar : public View {
  public:
    static constexpr double kHeight = 44;
    static constexpr double kItemPadding = 10;

    Toolbar();
    explicit Toolbar(const QRectF& frame);

    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemPtr> items);
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);

    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    void rebuild();

    std::vector<BarButtonItemPtr> items_;
    std::vector<View::Ptr> itemViews_;  // null for flexible spaces
    QColor tintColor_{0, 122, 255};
};

}  // namespace platform
