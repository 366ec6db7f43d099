#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Screens/BarButtonItem.h"

namespace platform {

class View;

// What a screen shows in the navigation bar while it is on top: a title (or
// a title view), items on the left and right, and the back item the next
// screen shows to come back to it.
class NavigationItem {
  public:
    QString title() const { return title_; }
    void setTitle(const QString& title);
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    BarButtonItemPtr leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItemPtr item);
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items);
    BarButtonItemPtr rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItemPtr item);
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items);

    // Shown by the screen pushed above this one; none: a back item titled
    // with this screen's title (or "返回").
    BarButtonItemPtr backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // The bar showing this item listens here to redraw.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  private:
    void notify();

    QString title_;
    std::shared_ptr<View> titleView_;
    std::vector<BarButtonItemPtr> left_;
    std::vector<BarButtonItemPtr> right_;
    BarButtonItemPtr back_;
    bool hidesBackButton_ = false;
    std::function<void()> changed_;
};

}  // namespace platform
