/*
 * Implements the screen base class: it loads the view on first use with a plain fallback, links
 * parents and children, runs the appearance state machine that forwards begin and end calls to
 * children, presents and dismisses screens with slide or fade animations, and keeps track of
 * timers. Parents own their children through shared pointers, while each child holds a raw parent
 * pointer, so the destructor and removeFromParentViewController clear those back-links.
 * Presentation and dismissal each run in two halves. The first half sets transitioning_ on this
 * screen and on the root, begins the appearance transitions and starts the animation. The second
 * half ends the transitions and clears the flag, either at once or from the animation's
 * completion.
 */
#include "Platform/Screens/ViewController.h"

#include <cxxabi.h>

#include <QColor>

#include <cstdlib>
#include <typeinfo>

#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Screens/Window.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Screens that outlive this one must not reach back to it.
    for (const auto& child : children_) {
        if (child->parent_ == this) {
            child->parent_ = nullptr;
        }
    }
    // The presented screen may still be held elsewhere, so its raw presenting_ pointer is cleared
    // only when it points here.
    if (presented_ && presented_->presenting_ == this) {
        presented_->presenting_ = nullptr;
    }
    // Timers are held weakly, so only those still alive are invalidated; a repeating timer then
    // stops firing once the screen is gone.
    for (const auto& weak : timers_) {
        if (auto timer = weak.lock()) {
            timer->invalidate();
        }
    }
}

// Demangles the RTTI name through the Itanium ABI call and falls back to the mangled name when
// status is nonzero. The malloc'd buffer is freed even when it is null. Only the text after the
// last "::" is kept, so platform::MainTabBarController becomes MainTabBarController.
QString ViewController::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const qsizetype colon = name.lastIndexOf(QStringLiteral("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

QRectF ViewController::screenBounds() {
    return QRectF(QPointF(0, 0), QSizeF(DeviceInfo::screenSize()));
}

View::Ptr ViewController::view() {
    // loadingView_ guards against re-entry: a loadView override that calls view() gets the current
    // view_ back instead of recursing. If the override leaves view_ null, the base loadView
    // supplies the white view, so viewDidLoad always has a view to work with.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) {
            qCWarning(lcUi).noquote()
                << className() << "loadView made no view; a plain one is used";
            ViewController::loadView();
        }
        loadingView_ = false;
        // Runs once per load, after the flag is cleared, so code in viewDidLoad can call view()
        // normally.
        viewDidLoad();
        if (madeFromNib_ && view_) {
            view_->awakeFromNibTree();
        }
    }
    return view_;
}

// No load hooks run here; setting a null view makes the next view() call load again.
void ViewController::setView(View::Ptr view) {
    view_ = std::move(view);
}

void ViewController::loadView() {
    // Fills the whole screen and is flexible in both directions, so it keeps filling a container
    // that resizes it.
    auto view = View::make(screenBounds());
    view->setBackgroundColor(Qt::white);
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view_ = std::move(view);
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
    navigationItem_.setTitle(title);
    tabBarItem_.setTitle(title);
}

void ViewController::addChildViewController(Ptr child) {
    // Null, self and an existing child are ignored. A child of another screen is removed there
    // first, so it gets didMoveToParentViewController(nullptr) before
    // willMoveToParentViewController(this).
    if (!child || child.get() == this) {
        return;
    }
    if (child->parent_ == this) {
        return;
    }
    if (child->parent_) {
        child->removeFromParentViewController();
    }
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) {
        return;
    }
    Ptr keep = shared_from_this();  // the parent's reference may be the last one
    auto& siblings = parent->children_;
    std::erase_if(siblings, [this](const Ptr& c) { return c.get() == this; });
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    // Follows parent links only, not presenter links, and returns the nearest ancestor of the
    // type; a presented screen with no container gets null.
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) {
            return nav;
        }
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p)) {
            return tabs;
        }
    }
    return nullptr;
}

// Follows parent links only, so the result is the topmost container, and a presented screen with
// no parent is its own root.
ViewController* ViewController::rootViewController() {
    ViewController* screen = this;
    while (screen->parent_) {
        screen = screen->parent_;
    }
    return screen;
}

std::vector<ViewController*> ViewController::childrenForAppearance() const {
    std::vector<ViewController*> out;
    for (const auto& child : children_) {
        out.push_back(child.get());
    }
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Appearing counts as shown and Disappearing as not, so a call in the direction already under
    // way is dropped, while a reversal mid-transition goes through. Example: from Disappeared,
    // begin(true) moves to Appearing and calls viewWillAppear; a second begin(true) returns at
    // once; begin(false) moves to Disappearing.
    const bool shown = appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    if (appearing == shown) {
        return;  // already there or on the way
    }
    view();  // a screen that appears has its view
    appearanceAnimated_ = animated;
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // The children told now are remembered weakly, so endAppearanceTransition finishes exactly
    // those, even if the child list changes in between, and skips any that were freed.
    forwarded_.clear();
    for (ViewController* child : childrenForAppearance()) {
        forwarded_.push_back(child->weak_from_this());
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    // An end call without a begin falls through to the return and changes nothing.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    // forwarded_ is moved out before the children are called, so a hook that starts a new
    // transition on this screen fills a fresh list instead of the one being walked.
    const auto forwarded = std::move(forwarded_);
    forwarded_.clear();
    for (const auto& weak : forwarded) {
        if (auto child = weak.lock()) {
            child->endAppearanceTransition();
        }
    }
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    toolbarItems_ = std::move(items);
    // The toolbar is refreshed only when this screen is on top of its stack; otherwise the items
    // are only stored.
    if (NavigationController* stack = navigationController();
        stack != nullptr && stack->topViewController() == this) {
        stack->updateToolbar();
    }
}

bool ViewController::isStatusBarHidden() const {
    const ViewController* deciding = this;
    // Descends through childViewControllerForStatusBarHidden until a screen names no child, and
    // that screen's prefersStatusBarHidden decides. Example: a tab container names its navigation
    // stack, which names its top screen, so the top screen's wish counts.
    while (const ViewController* child = deciding->childViewControllerForStatusBarHidden()) {
        deciding = child;
    }
    return deciding->prefersStatusBarHidden();
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    // Nothing happens while the view is not loaded or not in a window; the window redraw repaints
    // the status bar as part of its chrome.
    if (View* view = viewIfLoaded(); view != nullptr && view->window() != nullptr) {
        view->window()->setNeedsDisplay();
    }
}

View* ViewController::coveredView() {
    ViewController* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    View* view = top->viewIfLoaded();
    // When the root view is the host itself, null is returned, because hiding the host would hide
    // the presented view too.
    return view != nullptr && view != presentationHost() ? view : nullptr;
}

View* ViewController::presentationHost() {
    // Loads the root's view if needed. Presented views go into its superview when it has one, so
    // they sit beside the root view; otherwise they go inside the root view.
    View* root = rootViewController()->view().get();
    return root->superview() ? root->superview() : root;
}

void ViewController::presentViewController(Ptr screen, bool animated,
                                           std::function<void()> completion) {
    if (!screen) {
        return;
    }
    // When something is already presented, the request is passed down the chain, so the new screen
    // lands on top of the topmost presented one.
    if (presented_) {
        presented_->presentViewController(std::move(screen), animated, std::move(completion));
        return;
    }
    // A refused request changes no state and never calls the completion.
    if (transitioning_ || screen->presenting_ || screen->parent_) {
        qCWarning(lcUi).noquote() << className() << "cannot present" << screen->className()
                                  << "now (a transition runs or it is already shown)";
        return;
    }
    ViewController* covered = rootViewController();
    // Both this screen and the root are flagged, so further presents or dismissals are refused
    // until a finish half clears the flag.
    covered->transitioning_ = transitioning_ = true;
    presented_ = screen;
    screen->presenting_ = this;

    View* host = presentationHost();
    View::Ptr view = screen->view();
    const QRectF bounds = host->bounds();
    view->setFrame(bounds);
    host->addSubview(view);

    // Appearance hooks fire only while the root is on screen. An over-current-context screen
    // leaves the root in place, so the root gets no disappear calls.
    const bool onScreen = covered->appearance_ == Appearance::Appeared ||
                          covered->appearance_ == Appearance::Appearing;
    if (onScreen) {
        if (covers(*screen)) {
            covered->beginAppearanceTransition(false, animated);
        }
        screen->beginAppearanceTransition(true, animated);
    }
    if (!animated) {
        // Without animation the finish half runs synchronously, and the completion is called
        // before this returns.
        finishPresentation(screen, false, std::move(completion));
        return;
    }
    const bool fade = screen->transitionStyle_ == ModalTransitionStyle::CrossDissolve;
    // The fade's target is the view's own alpha, not 1, so a partly transparent view keeps its
    // alpha.
    const double alpha = view->alpha();
    // The start state is set without animation: alpha 0 for a fade, or the frame one full height
    // below, e.g. bounds of 320x480 start at y 480.
    View::performWithoutAnimation([&] {
        if (fade) {
            view->setAlpha(0);
        } else {
            view->setFrame(bounds.translated(0, bounds.height()));
        }
    });
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    View::animate(
        kTransitionDuration,
        [view, bounds, fade, alpha] {
            if (fade) {
                view->setAlpha(alpha);
            } else {
                view->setFrame(bounds);
            }
        },
        // The screen's view holds this completion through its animation:
        // weak captures, so that an animation that never ends keeps nothing.
        [weakSelf, weakScreen = std::weak_ptr<ViewController>(screen),
         completion = std::move(completion)](bool) mutable {
            // The finish half runs only if both screens are still alive when the animation ends.
            auto self = weakSelf.lock();
            auto presented = weakScreen.lock();
            if (self && presented) {
                self->finishPresentation(presented, true, std::move(completion));
            }
        });
}

void ViewController::finishPresentation(Ptr screen, bool animated,
                                        std::function<void()> completion) {
    Q_UNUSED(animated);
    // The root ends before the presented screen. For full screen, the root's view is then hidden,
    // so only the presented view is drawn. An end call on a root that never began, because it was
    // off screen, has no effect.
    ViewController* covered = rootViewController();
    if (covers(*screen)) {
        covered->endAppearanceTransition();
        // Covered for good: the screen below leaves the window's drawing.
        if (View* below = coveredView()) {
            below->setHidden(true);
        }
    }
    screen->endAppearanceTransition();
    covered->transitioning_ = transitioning_ = false;
    if (completion) {
        completion();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    if (!presented_) {
        // A screen with nothing presented passes the request to its presenter, or failing that to
        // its parent.
        if (presenting_) {
            presenting_->dismissViewController(animated, std::move(completion));
        } else if (parent_) {
            // A screen inside a presented container dismisses the container.
            parent_->dismissViewController(animated, std::move(completion));
        } else {
            qCDebug(lcUi).noquote() << className() << "has nothing to dismiss";
        }
        return;
    }
    if (transitioning_) {
        qCWarning(lcUi).noquote() << className() << "cannot dismiss during a transition";
        return;
    }
    if (presented_->presented_) {
        presented_->dismissViewController(false);  // what it presents goes first, at once
    }
    Ptr screen = presented_;
    ViewController* covered = rootViewController();
    covered->transitioning_ = transitioning_ = true;
    // Hooks fire only while the presented screen is showing. The root gets appear calls only for
    // full screen, which matches the disappear calls it got at presentation.
    const bool onScreen =
        screen->appearance_ == Appearance::Appeared || screen->appearance_ == Appearance::Appearing;
    if (onScreen) {
        screen->beginAppearanceTransition(false, animated);
        if (covers(*screen)) {
            covered->beginAppearanceTransition(true, animated);
        }
    }
    // The covered view is unhidden before the animation, so it shows beneath the outgoing view.
    if (View* below = coveredView()) {
        below->setHidden(false);
    }
    View::Ptr view = screen->view();
    // A view that is no longer in a superview is not animated and finishes at once.
    if (!animated || !view->superview()) {
        finishDismissal(false, std::move(completion));
        return;
    }
    const QRectF frame = view->frame();
    const bool fade = screen->transitionStyle_ == ModalTransitionStyle::CrossDissolve;
    const double alpha = view->alpha();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    View::animate(
        kTransitionDuration,
        [view, frame, fade] {
            if (fade) {
                view->setAlpha(0);
            } else {
                view->setFrame(frame.translated(0, frame.height()));
            }
        },
        [weakSelf, weakView = std::weak_ptr<View>(view), alpha,
         completion = std::move(completion)](bool) mutable {
            // Off the window: as it was, should it be presented again.
            if (auto shown = weakView.lock()) {
                View::performWithoutAnimation([&] { shown->setAlpha(alpha); });
            }
            if (auto self = weakSelf.lock()) {
                self->finishDismissal(true, std::move(completion));
            }
        });
}

void ViewController::finishDismissal(bool animated, std::function<void()> completion) {
    Q_UNUSED(animated);
    // presented_ is cleared first, so hooks called below see nothing presented, while `screen`
    // keeps the screen alive until the end. The view leaves its superview before the screen's
    // viewDidDisappear.
    Ptr screen = std::move(presented_);
    presented_.reset();
    ViewController* covered = rootViewController();
    const bool covering = screen && covers(*screen);
    if (screen) {
        screen->view()->removeFromSuperview();
        screen->endAppearanceTransition();
        screen->presenting_ = nullptr;
    }
    if (covering) {
        covered->endAppearanceTransition();
    }
    covered->transitioning_ = transitioning_ = false;
    if (completion) {
        completion();
    }
}

std::shared_ptr<Timer> ViewController::scheduleTimer(double interval, bool repeats,
                                                     Timer::Handler handler) {
    auto timer = Timer::scheduled(interval, repeats, std::move(handler));
    // Only weak references are kept, so the returned pointer and other holders decide how long a
    // timer lives. Expired entries are pruned on each call, so the list does not grow.
    std::erase_if(timers_, [](const std::weak_ptr<Timer>& t) { return t.expired(); });
    timers_.push_back(timer);
    return timer;
}

// Stops timers and resets the lifetime so bound callbacks end, then recurses into the presented
// screen and each child. The screens themselves stay owned as before.
void ViewController::tearDown() {
    for (const auto& weak : timers_) {
        if (auto timer = weak.lock()) {
            timer->invalidate();
        }
    }
    timers_.clear();
    lifetime_.reset();
    if (presented_) {
        presented_->tearDown();
    }
    for (const auto& child : children_) {
        child->tearDown();
    }
}

}  // namespace platform
