#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Views/View.h"

namespace platform {

struct MenuItem {
    QString title;
    std::function<void()> action;
};

// The edit menu shown over a view (a long press on a chat message): a dark
// rounded bar of items with an arrow pointing at the target rectangle, above
// it when there is room, else below. It lives in the target's window, above
// everything; a tap on an item hides the menu and runs the item, a tap
// anywhere else only hides it. One menu at a time; main thread only.
class MenuController {
  public:
    static constexpr double kHeight = 36;
    static constexpr double kArrow = 8;

    static MenuController& shared();

    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }
    const std::vector<MenuItem>& menuItems() const { return items_; }
    // Shows the items over `rect` (in the target's bounds).
    void showMenu(View& target, const QRectF& rect);
    // The usual menu: "复制", which puts `text` on the clipboard.
    void showCopyMenu(View& target, const QString& text);
    void hideMenu();
    bool isMenuVisible() const { return !shield_.expired(); }
    // The menu bar while it shows (window coordinates are its frame's).
    View* menuView() const;

  private:
    MenuController() = default;

    std::vector<MenuItem> items_;
    std::weak_ptr<View> shield_;
    std::weak_ptr<View> menu_;
};

}  // namespace platform
