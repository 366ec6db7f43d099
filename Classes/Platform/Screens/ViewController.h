#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/BoundTo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationItem.h"
#include "Platform/Screens/TabBarItem.h"
#include "Platform/Views/View.h"

namespace platform {

class BarButtonItem;
class NavigationController;
class TabBarController;

// A screen: owns a view that is made on first use, takes part in the
// appearance sequence of the platform (viewDidLoad once, then
// viewWillAppear, viewDidAppear, viewWillDisappear, viewDidDisappear each
// time), carries the title and bar items its container shows, holds child
// screens, and presents and dismisses other screens modally.
//
// Screens are held by std::shared_ptr. A container holds its children; a
// presenting screen holds the screen it presents; a child knows its parent
// without owning it. Timers a screen schedules through scheduleTimer() and
// callbacks bound to lifetime() end with the screen (or when its window lets
// it go, see tearDown()).
//
// Binding a completion to its owner (platform::boundTo, Platform/Core/BoundTo.h):
//   - a completion that reads a screen binds to the screen,
//     boundTo(screen, f): it ends with the screen's lifetime, so also at
//     tearDown() while something else still holds the screen;
//   - a completion that reads only a view (the view a call covers, a cell, a
//     control) binds to the view, boundTo(view, f): it ends once the last
//     shared pointer to the view is let go;
//   - a plain object binds through a Lifetime member of its own, which it
//     offers as lifetime().
// Timers go through scheduleTimer(), observers through
// NotificationCenter::addObserver(lifetime(), ...).
// What kind of motion the device reported (the shake is the only one).
enum class EventSubtype { None, MotionShake };

class ViewController : public std::enable_shared_from_this<ViewController> {
  public:
    using Ptr = std::shared_ptr<ViewController>;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Ptr self() { return shared_from_this(); }
    // The dynamic class name without namespace ("MainTabBarController").
    QString className() const;

    // --- View ---
    // Loads the view on first use (loadView, then viewDidLoad; for a screen
    // made from a nib or a storyboard scene, then awakeFromNib over its views).
    View::Ptr view();
    // Set by the nib loader on the screens it makes.
    void setMadeFromNib(bool made) { madeFromNib_ = made; }
    bool isMadeFromNib() const { return madeFromNib_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    View* viewIfLoaded() const { return view_.get(); }
    // Replaces the view; the next view() call does not load again.
    void setView(View::Ptr view);
    // The main screen's bounds in points.
    static QRectF screenBounds();

    // --- Hooks, in the order the platform calls them ---
    virtual void loadView();  // default: a white view of the screen's size
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}

    // --- Title and bars ---
    QString title() const { return title_; }
    // Also titles the navigation item and the tab item.
    void setTitle(const QString& title);
    NavigationItem& navigationItem() { return navigationItem_; }
    // The items the navigation stack's toolbar shows while this screen is on top.
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const {
        return toolbarItems_;
    }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    // Whether the containers set the insets of this screen's main scroll
    // view for the bars that lie over it (see ScrollViewInsets.h); on by
    // default.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsScrollViewInsets_ = on; }

    // --- Status bar ---
    // Whether the status bar hides while this screen shows (default: no).
    virtual bool prefersStatusBarHidden() const { return prefersStatusBarHidden_; }
    void setPrefersStatusBarHidden(bool hidden) { prefersStatusBarHidden_ = hidden; }
    // The child whose wish counts instead of this screen's (containers: the
    // screen they show).
    virtual ViewController* childViewControllerForStatusBarHidden() const { return nullptr; }
    // The wish of the screen that decides, following those children.
    bool isStatusBarHidden() const;
    // Redraws the window's status bar after the wish changed.
    void setNeedsStatusBarAppearanceUpdate();

    // --- Motion (see DeviceMotion.h) ---
    // Whether the screen takes the device's motions; the responding screen
    // that answers false passes them up to its parent.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual void motionBegan(EventSubtype /*motion*/) {}
    virtual void motionEnded(EventSubtype /*motion*/) {}

    // --- Child screens ---
    ViewController* parentViewController() const { return parent_; }
    const std::vector<Ptr>& childViewControllers() const { return children_; }
    // Calls willMoveToParentViewController on the child; the caller places
    // the child's view and calls didMoveToParentViewController.
    void addChildViewController(Ptr child);
    // Calls didMoveToParentViewController(nullptr) on this screen.
    void removeFromParentViewController();
    // The nearest navigation/tab container above this screen.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // --- Modal presentation ---
    // Full screen: the screens below disappear and their views go off once
    // the presented screen covers them. Over the current context: they stay
    // on screen and in place, seen through the presented screen's clear parts.
    enum class ModalPresentationStyle { FullScreen, OverCurrentContext };
    // Cover vertical slides up from the bottom; cross dissolve fades in.
    enum class ModalTransitionStyle { CoverVertical, CrossDissolve };
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    // The presented screen covers the whole frame, brought in by its
    // transition style and presentation style. A screen already presenting
    // passes the request to the screen it presents.
    void presentViewController(Ptr screen, bool animated, std::function<void()> completion = {});
    // On the presenting or the presented screen (or a screen inside it):
    // dismisses what is presented, with anything it presents in turn.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    bool isBeingPresented() const { return presenting_ != nullptr; }

    // --- Appearance sequence (containers drive their children with these) ---
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }

    // --- Lifetime ---
    const Lifetime& lifetime() const { return lifetime_; }
    // A run-loop timer that ends with this screen.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Handler handler);
    // Ends the screen's timers and bound callbacks, for its children and the
    // screens it presents too. The window calls it on a root it drops.
    virtual void tearDown();

  protected:
    // The children that appear and disappear with this screen (default: all).
    virtual std::vector<ViewController*> childrenForAppearance() const;
    // The root of this screen's hierarchy (following parents and presenters).
    ViewController* rootViewController();
    // The duration of the animations of screen transitions.
    static constexpr double kTransitionDuration = 0.35;
    // For containers that reorder or drop children themselves.
    std::vector<Ptr>& mutableChildren() { return children_; }
    static void setParentOf(ViewController& child, ViewController* parent) {
        child.parent_ = parent;
    }

  private:
    // Whether presenting `screen` takes the screens below off screen.
    static bool covers(const ViewController& screen) {
        return screen.presentationStyle_ == ModalPresentationStyle::FullScreen;
    }
    void finishPresentation(Ptr screen, bool animated, std::function<void()> completion);
    void finishDismissal(bool animated, std::function<void()> completion);
    View* presentationHost();
    // The view a full-screen presentation by this screen hides.
    View* coveredView();

    View::Ptr view_;
    bool loadingView_ = false;
    bool madeFromNib_ = false;
    QString title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool adjustsScrollViewInsets_ = true;
    bool prefersStatusBarHidden_ = false;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;

    ViewController* parent_ = nullptr;
    std::vector<Ptr> children_;
    Ptr presented_;
    ViewController* presenting_ = nullptr;
    bool transitioning_ = false;

    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::vector<std::weak_ptr<ViewController>> forwarded_;

    Lifetime lifetime_;
    std::vector<std::weak_ptr<Timer>> timers_;
};

}  // namespace platform
