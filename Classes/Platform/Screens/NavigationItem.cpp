/*
 * Setters for what a screen shows in its navigation bar. Each setter stores the new value and then
 * calls the change handler, so the bar showing this item redraws after every change. Only setTitle
 * skips a value equal to the current one. The single-item setters replace the whole side with zero
 * or one item, and the single-item getters read the first entry of that side's list.
 */
#include "Platform/Screens/NavigationItem.h"

#include "Platform/Views/View.h"

namespace platform {

// Until a bar has set a handler, changes are only stored and nothing is called.
void NavigationItem::notify() {
    if (changed_) {
        changed_();
    }
}

void NavigationItem::setTitle(const QString& title) {
    // The same title again leaves the bar as it is (screens set it again on
    // every message sent, for one).
    if (title == title_) {
        return;
    }
    title_ = title;
    notify();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    notify();
}

BarButtonItemPtr NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
    // A null item leaves this side empty: leftBarButtonItem then returns null and
    // leftBarButtonItems returns an empty list.
    left_.clear();
    if (item) {
        left_.push_back(std::move(item));
    }
    notify();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) {
    left_ = std::move(items);
    notify();
}

BarButtonItemPtr NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
    // As on the left, a null item clears the side rather than storing a null entry.
    right_.clear();
    if (item) {
        right_.push_back(std::move(item));
    }
    notify();
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items) {
    right_ = std::move(items);
    notify();
}

void NavigationItem::setBackBarButtonItem(BarButtonItemPtr item) {
    back_ = std::move(item);
    notify();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    notify();
}

}  // namespace platform
