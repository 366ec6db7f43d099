/*
 * Holds the tab screens as its child view controllers and shows the one at index selected_ as
 * content below the tab bar. The bar is made lazily by tabBar() and reports taps through tapTab,
 * which consults the delegate. setSelectedIndex and setViewControllers change the selection
 * directly. showSelected is the one place that swaps content views and runs the appearance calls,
 * and it does nothing until the view is loaded. viewDidLoad calls it to show whatever was selected
 * before loading.
 */
#include "Platform/Screens/TabBarController.h"

#include "Core/Log.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScrollViewInsets.h"

namespace platform {

TabBarController::TabBarController() = default;
TabBarController::~TabBarController() = default;

TabBar& TabBarController::tabBar() {
    if (!tabBar_) {
        tabBar_ = View::make<TabBar>();
        // The handler holds only a weak reference, so the bar, owned by this controller, does not
        // keep the controller alive. A tap after the controller is gone does nothing.
        std::weak_ptr<ViewController> weakSelf = weak_from_this();
        tabBar_->setTapHandler([weakSelf](int index) {
            if (auto self = std::static_pointer_cast<TabBarController>(weakSelf.lock())) {
                self->tapTab(index);
            }
        });
    }
    return *tabBar_;
}

void TabBarController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(Qt::white);
}

void TabBarController::viewDidLoad() {
    TabBar& bar = tabBar();
    // A bar with no width yet is laid along the bottom of the loaded view. Otherwise the frame set
    // by its constructor is kept.
    if (bar.frame().width() <= 0) {
        const QRectF b = view()->bounds();
        bar.setFrame(QRectF(0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight));
    }
    bar.setHidden(tabBarHidden_);
    view()->addSubview(tabBar_);
    // Passing nullptr means nothing is removed and the selected screen, if any, is added. With no
    // tabs both pointers are null and showSelected returns at once.
    showSelected(nullptr);
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const {
    // Only the selected screen receives the appearance calls passed down from this controller.
    if (ViewController* selected = selectedViewController()) {
        return {selected};
    }
    return {};
}

ViewController* TabBarController::selectedViewController() const {
    const auto& screens = childViewControllers();
    return selected_ >= 0 && selected_ < int(screens.size()) ? screens[std::size_t(selected_)].get()
                                                             : nullptr;
}

void TabBarController::refreshItems() {
    std::vector<TabBarItem*> items;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    for (const auto& screen : childViewControllers()) {
        items.push_back(&screen->tabBarItem());
        // Each item's single change handler is replaced with one that redraws the bar. Capturing
        // weakSelf keeps items, which the children own, from holding this controller alive.
        screen->tabBarItem().setChangeHandler([weakSelf] {
            if (auto self = std::static_pointer_cast<TabBarController>(weakSelf.lock())) {
                self->tabBar().setNeedsDisplay();
            }
        });
    }
    tabBar().setItems(std::move(items));
    tabBar().setSelectedIndex(selected_);
}

void TabBarController::setViewControllers(std::vector<Ptr> screens, bool animated) {
    Q_UNUSED(animated);
    ViewController* previous = selectedViewController();
    // The shared pointer keeps the old selection alive while it may be detached below. It also
    // lets the search at the end find it by pointer.
    Ptr keepPrevious = previous ? previous->self() : nullptr;
    const bool onScreen = appearance() == Appearance::Appeared;
    // The children are moved out so the list can be rebuilt in the new order. clear leaves it
    // empty whatever state the move left behind.
    std::vector<Ptr> old = std::move(mutableChildren());
    mutableChildren().clear();
    for (const Ptr& screen : screens) {
        const bool wasChild = std::find(old.begin(), old.end(), screen) != old.end();
        // A screen new to this controller is first detached from any other parent and then told it
        // will move here. Screens that were already children skip both calls.
        if (!wasChild && screen->parentViewController()) {
            screen->removeFromParentViewController();
        }
        if (!wasChild) {
            screen->willMoveToParentViewController(this);
        }
        setParentOf(*screen, this);
        mutableChildren().push_back(screen);
    }
    for (const Ptr& screen : old) {
        if (std::find(screens.begin(), screens.end(), screen) == screens.end()) {
            screen->willMoveToParentViewController(nullptr);
            // Only the old selection was visible, so only it gets the disappear calls, and only
            // while this controller is on screen.
            if (onScreen && screen.get() == previous) {
                screen->beginAppearanceTransition(false, false);
            }
            if (screen->isViewLoaded()) {
                screen->viewIfLoaded()->removeFromSuperview();
            }
            if (onScreen && screen.get() == previous) {
                screen->endAppearanceTransition();
            }
            setParentOf(*screen, nullptr);
            screen->didMoveToParentViewController(nullptr);
        }
    }
    // Keep the selected screen when it stays, else select the first tab.
    const auto& now = childViewControllers();
    auto it = std::find(now.begin(), now.end(), keepPrevious);
    // If the old selection now sits at position 0, selected_ becomes 0. If it was dropped and
    // three new screens came in, selected_ is 0. With no screens it is -1.
    selected_ = it != now.end() ? int(it - now.begin()) : (now.empty() ? -1 : 0);
    refreshItems();
    // When the old selection stays, selected_ points at it again and nothing is shown anew.
    // Otherwise showSelected runs with nullptr, because the removed screen's view was already
    // taken out above.
    if (selectedViewController() != previous || it == now.end()) {
        showSelected(it != now.end() ? previous : nullptr);
    }
    for (const Ptr& screen : screens) {
        if (std::find(old.begin(), old.end(), screen) == old.end()) {
            // didMoveToParentViewController comes last, after the new selection is shown, and only
            // for screens that were not children before.
            screen->didMoveToParentViewController(this);
        }
    }
}

void TabBarController::showSelected(ViewController* previous) {
    if (!isViewLoaded()) {
        return;
    }
    const bool onScreen = appearance() == Appearance::Appeared;
    ViewController* selected = selectedViewController();
    // Reselecting the same screen changes nothing; this also covers both pointers being null.
    if (previous == selected) {
        return;
    }
    // The previous screen gets disappear calls only while it is still a child. One removed by
    // setViewControllers already had its calls there.
    if (onScreen && previous && previous->parentViewController() == this) {
        previous->beginAppearanceTransition(false, false);
    }
    if (onScreen && selected) {
        selected->beginAppearanceTransition(true, false);
    }
    // The previous view is removed only while it is still a direct subview here, so a view since
    // moved elsewhere is left alone.
    if (previous && previous->isViewLoaded() &&
        previous->viewIfLoaded()->superview() == view().get()) {
        previous->viewIfLoaded()->removeFromSuperview();
    }
    if (selected) {
        View::Ptr content = selected->view();
        content->setFrame(view()->bounds());
        content->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // The content is inserted below the bar, so the bar draws over the bottom of the
        // full-bounds content. The shown screen's scroll insets are then updated.
        view()->insertSubviewBelow(content, tabBar_.get());
        updateScrollViewInsets(*selected);
    }
    if (onScreen && previous && previous->parentViewController() == this) {
        previous->endAppearanceTransition();
    }
    if (onScreen && selected) {
        selected->endAppearanceTransition();
    }
    tabBar().setSelectedIndex(selected_);
}

void TabBarController::setSelectedIndex(int index) {
    const auto& screens = childViewControllers();
    // An out-of-range index logs a warning and keeps the current selection. The same index returns
    // without any appearance calls.
    if (index < 0 || index >= int(screens.size())) {
        qCWarning(lcUi) << "tab frame: no tab" << index;
        return;
    }
    if (index == selected_) {
        return;
    }
    ViewController* previous = selectedViewController();
    selected_ = index;
    showSelected(previous);
}

void TabBarController::setSelectedViewController(ViewController* screen) {
    const auto& screens = childViewControllers();
    auto it = std::find_if(screens.begin(), screens.end(),
                           [screen](const Ptr& s) { return s.get() == screen; });
    // A screen that is not one of the tabs is ignored without a warning.
    if (it != screens.end()) {
        setSelectedIndex(int(it - screens.begin()));
    }
}

void TabBarController::tapTab(int index) {
    const auto& screens = childViewControllers();
    // Out-of-range taps and taps on disabled items are dropped before the delegate is asked.
    if (index < 0 || index >= int(screens.size()) ||
        !screens[std::size_t(index)]->tabBarItem().isEnabled()) {
        return;
    }
    // Copying the shared pointer keeps the screen alive through the delegate calls, even if they
    // change the tabs.
    Ptr screen = screens[std::size_t(index)];
    if (delegate_ && !delegate_->shouldSelectViewController(*this, *screen)) {
        return;
    }
    // For a repeat tap, setSelectedIndex below returns early, so only the pop and the delegate's
    // didSelect take effect.
    if (index == selected_) {
        // Tapping the shown tab again takes its stack back to the root.
        if (auto* nav = dynamic_cast<NavigationController*>(screen.get())) {
            nav->popToRootViewController(true);
        }
    }
    setSelectedIndex(index);
    if (delegate_) {
        delegate_->didSelectViewController(*this, *screen);
    }
}

void TabBarController::setTabBarHidden(bool hidden) {
    // The flag is kept even before the bar exists, and viewDidLoad applies it to the bar it adds.
    tabBarHidden_ = hidden;
    if (tabBar_) {
        tabBar_->setHidden(hidden);
    }
    if (ViewController* selected = selectedViewController()) {
        updateScrollViewInsets(*selected);
    }
}

}  // namespace platform
