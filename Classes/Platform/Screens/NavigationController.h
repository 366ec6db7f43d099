#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/Toolbar.h"
#include "Platform/Screens/ViewController.h"

namespace platform {

class NavigationController;

class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {
    }
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// A stack of screens under a navigation bar. Pushing slides the new screen
// in from the right, popping slides the top one out; both run on the main
// queue's clock (kTransitionDuration) when animated and at once otherwise.
// A push or pop asked for while a transition runs first finishes that
// transition. Only the top screen appears with the stack.
//
// The bar follows the top screen's navigation item: its title, its left
// items or else a back item (the screen below's back item, or its title, or
// "返回"), and its right items. A screen in the stack that hides the bottom
// bar when pushed hides the tab bar of the frame around the stack.
//
// The toolbar (hidden by default) runs along the bottom with the top
// screen's toolbar items. A finger that starts at the left edge and swipes
// right (a quarter of the width, or quickly) goes back as the bar does: it
// pops the top screen, or, where the top screen shows a left item in place
// of the back control, it does what a tap on that item does (nothing, and
// the screen slides back, for an item without an action or disabled). No
// swipe while the swipe-back switch is off or the top screen hides its back
// button.
class NavigationController : public ViewController {
  public:
    static constexpr double kBarAnimationDuration = 0.2;

    explicit NavigationController(Ptr root = nullptr);
    ~NavigationController() override;

    const std::vector<Ptr>& viewControllers() const { return childViewControllers(); }
    ViewController* topViewController() const;
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;
    void setViewControllers(std::vector<Ptr> screens, bool animated);

    void pushViewController(Ptr screen, bool animated);
    // The screen taken off, or none when only the root is left.
    Ptr popViewController(bool animated);
    // The screens taken off, top last; none when `screen` is not in the stack.
    std::vector<Ptr> popToViewController(ViewController* screen, bool animated);
    std::vector<Ptr> popToRootViewController(bool animated);
    bool isTransitioning() const { return transition_ != nullptr; }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated);
    Toolbar& toolbar();
    // Shows the top screen's toolbar items (screens call it through
    // setToolbarItems).
    void updateToolbar();

    // The swipe back from the left edge (on by default; never for a top
    // screen that hides its back button).
    static constexpr double kEdgeWidth = 20;
    bool isInteractivePopGestureEnabled() const { return popGestureEnabled_; }
    void setInteractivePopGestureEnabled(bool on) { popGestureEnabled_ = on; }

    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }
    NavigationControllerDelegate* delegate() const { return delegate_; }

    // Where a screen's view sits in the stack's view.
    QRectF contentFrame() const;

    void loadView() override;
    void viewDidLoad() override;
    ViewController* childViewControllerForStatusBarHidden() const override {
        return topViewController();
    }

  protected:
    std::vector<ViewController*> childrenForAppearance() const override;

  private:
    struct Transition;
    void transition(Ptr from, Ptr to, bool push, bool animated, std::vector<Ptr> removed);
    void finishTransition(quint64 id);
    void finishRunningTransition();
    void updateBar();
    void updateBottomBar();
    void layoutContent();
    void installPopGesture();

    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    std::shared_ptr<Toolbar> toolbar_;
    bool popGestureEnabled_ = true;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::unique_ptr<Transition> transition_;
    quint64 nextTransition_ = 1;
};

}  // namespace platform
