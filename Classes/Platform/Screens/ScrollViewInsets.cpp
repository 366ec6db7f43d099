/*
 * Sets a screen's main scroll view insets from the bars over it. Container screens pass the call
 * on to the screen they show. A plain screen measures the shown navigation bar and tab bar in
 * window coordinates against the scroll view's window rectangle, and the overlap becomes the
 * automatic top and bottom insets.
 */
#include "Platform/Screens/ScrollViewInsets.h"

#include <algorithm>
#include <optional>

#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBar.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/ScrollView.h"

namespace platform {

ScrollView* mainScrollView(View* screenView) {
    if (screenView == nullptr) {
        return nullptr;
    }
    // The screen's view itself is checked before its first subview.
    if (auto* scroll = dynamic_cast<ScrollView*>(screenView)) {
        return scroll;
    }
    const auto& subviews = screenView->subviews();
    return subviews.empty() ? nullptr : dynamic_cast<ScrollView*>(subviews.front().get());
}

namespace {

// The window rectangle of a bar that is shown within the container's view.
std::optional<QRectF> shownBarRect(View* bar, const View* container, const View* scroll) {
    // The bar counts only when both it and the scroll view are inside the container's view.
    // Without that, the two rectangles would not lie on the same screen.
    if (bar == nullptr || bar->isHidden() || container == nullptr ||
        !bar->isDescendantOf(container) || !scroll->isDescendantOf(container)) {
        return std::nullopt;
    }
    return bar->convertRectTo(bar->bounds(), nullptr);
}

}  // namespace

// A navigation controller recurses into its top screen and a tab controller into its selected one,
// so nested containers reach the visible content screen.
void updateScrollViewInsets(ViewController& screen) {
    if (auto* nav = dynamic_cast<NavigationController*>(&screen)) {
        if (ViewController* top = nav->topViewController()) {
            updateScrollViewInsets(*top);
        }
        return;
    }
    if (auto* tabs = dynamic_cast<TabBarController*>(&screen)) {
        if (ViewController* selected = tabs->selectedViewController()) {
            updateScrollViewInsets(*selected);
        }
        return;
    }
    if (!screen.automaticallyAdjustsScrollViewInsets()) {
        return;
    }
    ScrollView* scroll = mainScrollView(screen.viewIfLoaded());
    // Without a superview the scroll view's frame has no window position to compare with the bars.
    if (scroll == nullptr || scroll->superview() == nullptr) {
        return;
    }
    // The frame is in the superview's coordinates, so it is converted through the superview.
    const QRectF area = scroll->superview()->convertRectTo(scroll->frame(), nullptr);
    EdgeInsets insets;
    // Insets start at zero, so a hidden or missing bar clears any automatic inset set earlier.
    NavigationController* nav = screen.navigationController();
    if (nav != nullptr && nav->isViewLoaded() && !nav->isNavigationBarHidden()) {
        if (auto bar = shownBarRect(&nav->navigationBar(), nav->viewIfLoaded(), scroll)) {
            // Example: a bar ending at y = 64 over a scroll view from 0 to 568 gives 64; a scroll
            // view starting at 64 gives 0. The clamp keeps the inset between 0 and the height.
            insets.top = std::clamp(bar->bottom() - area.top(), 0.0, area.height());
        }
    }
    TabBarController* tabs = screen.tabBarController();
    if (tabs != nullptr && tabs->isViewLoaded() && !tabs->isTabBarHidden()) {
        if (auto bar = shownBarRect(&tabs->tabBar(), tabs->viewIfLoaded(), scroll)) {
            // Example: a scroll view ending at 568 and a tab bar starting at 519 give 49.
            insets.bottom = std::clamp(area.bottom() - bar->top(), 0.0, area.height());
        }
    }
    scroll->setAutomaticInsets(insets);
}

}  // namespace platform
