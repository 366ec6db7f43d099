#pragma once

#include <QColor>

#include <array>
#include <functional>
#include <vector>

#include "Platform/Views/Image.h"
#include "Platform/Views/View.h"

namespace platform {

class TabBarItem;

// The bar of a tab frame: one slot per item with its picture (the selected
// picture in the selected slot, else the picture tinted grey), its title
// below and its badge text in a red bubble at the picture's top right.
// A tap in a slot asks the owner to select it. A tinted picture is made
// once per slot and state (and again only when the item's picture or the
// colour changes), so every frame draws the same picture and copies its
// kept device bitmap.
class TabBar : public View {
  public:
    static constexpr double kHeight = 49;

    TabBar();

    void setItems(std::vector<TabBarItem*> items);
    const std::vector<TabBarItem*>& items() const { return items_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);

    // Selected item colour.
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);
    QColor barTintColor() const { return barTintColor_; }
    void setBarTintColor(const QColor& color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    // The slot of item `index` in the bar's coordinates.
    QRectF slotRect(int index) const;
    int slotAt(const QPointF& point) const;

    void setTapHandler(std::function<void(int)> handler) { tapped_ = std::move(handler); }

    void draw(QPainter& painter, const QRectF& rect) override;
    void touchesEnded(const Touches& touches) override;
    void touchesBegan(const Touches& touches) override;

  private:
    // An item's picture filled with the colour of one state.
    struct Tinted {
        Image source;
        QRgb color = 0;
        Image picture;
    };
    const Image& tinted(int index, const Image& source, const QColor& color, bool selected);

    std::vector<TabBarItem*> items_;
    std::vector<std::array<Tinted, 2>> tinted_;  // per slot: unselected, selected
    int selected_ = -1;
    QColor tintColor_{0, 122, 255};
    QColor barTintColor_{248, 248, 248};
    bool translucent_ = true;
    std::function<void(int)> tapped_;
};

}  // namespace platform
