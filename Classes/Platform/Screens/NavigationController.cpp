/*
 * Keeps a stack of child screens and moves between them. Push, pop, pop-to and setViewControllers
 * each finish any running transition, change the child list, then call transition, which places
 * the incoming view, begins appearance callbacks, updates the bar, toolbar and tab bar, and either
 * finishes at once or animates and finishes from the animation's completion. finishTransition,
 * keyed by transition id, removes outgoing views, ends appearance callbacks, detaches removed
 * screens and tells the delegate. The bar and toolbar are made on first use and placed in
 * viewDidLoad; contentFrame and layoutContent keep the top view clear of an opaque bar and a shown
 * toolbar.
 */
#include "Platform/Screens/NavigationController.h"

#include <cmath>

#include "Core/Log.h"
#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/Touch.h"
#include "Platform/Screens/ScrollViewInsets.h"
#include "Platform/Screens/TabBarController.h"

namespace platform {

// Everything finishTransition needs about one running push or pop; id lets a late animation
// completion tell whether its transition is still the current one.
struct NavigationController::Transition {
    quint64 id = 0;
    Ptr from;
    Ptr to;
    bool push = true;
    bool animated = false;
    bool appearance = false;   // the stack is on screen: hooks are called
    std::vector<Ptr> removed;  // popped screens leaving with this transition
};

NavigationController::NavigationController(Ptr root) {
    if (root) {
        // The root becomes a child at once; its view is placed when the stack's view loads.
        addChildViewController(root);
    }
}

NavigationController::~NavigationController() {
    if (bar_) {
        bar_->translucencyChanged = nullptr;  // the bar may outlive its controller
    }
}

void NavigationController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(Qt::white);
}

NavigationBar& NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = View::make<NavigationBar>();
        // Translucency moves the top view, since contentFrame starts below an opaque bar; the
        // handler holds this raw, which is why the destructor clears it.
        bar_->translucencyChanged = [this] { layoutContent(); };
    }
    return *bar_;
}

void NavigationController::viewDidLoad() {
    NavigationBar& bar = navigationBar();
    // A hidden bar sits one bar height above the view, the same place setNavigationBarHidden
    // slides it to.
    bar.setFrame(QRectF(0, barHidden_ ? -NavigationBar::kHeight : 0, view()->bounds().width(),
                        NavigationBar::kHeight));
    bar.setHidden(barHidden_);
    view()->addSubview(bar_);
    Toolbar& tools = toolbar();
    const QRectF bounds = view()->bounds();
    // A hidden toolbar sits just below the bottom edge; FlexibleTopMargin keeps it at the bottom
    // as the view resizes.
    tools.setFrame(QRectF(0, bounds.height() - (toolbarHidden_ ? 0 : Toolbar::kHeight),
                          bounds.width(), Toolbar::kHeight));
    tools.setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    tools.setHidden(toolbarHidden_);
    view()->addSubview(toolbar_);
    installPopGesture();
    // A screen already on top before the view loaded, such as the root, gets its view here, below
    // the bar so the bar draws over it.
    if (ViewController* top = topViewController()) {
        top->view()->setFrame(contentFrame());
        top->view()->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        view()->insertSubviewBelow(top->view(), bar_.get());
        updateScrollViewInsets(*top);
        top->didMoveToParentViewController(this);
    }
    updateBar();
}

Toolbar& NavigationController::toolbar() {
    if (!toolbar_) {
        toolbar_ = View::make<Toolbar>();
    }
    return *toolbar_;
}

void NavigationController::updateToolbar() {
    if (toolbar_) {
        ViewController* top = topViewController();
        // Without a top screen the toolbar is emptied.
        toolbar_->setItems(top != nullptr ? top->toolbarItems() : std::vector<BarButtonItemPtr>{});
    }
}

namespace {

// The edge swipe goes back as the bar's back control does: a pop, or, where
// the top screen shows a left item in the back control's place, what tapping
// that item does (nothing, for an item without an action or disabled: the
// screen then slides back).
void swipeBack(NavigationController& nav) {
    // Only the first left item counts, as the one in the back control's place.
    const auto& left = nav.topViewController()->navigationItem().leftBarButtonItems();
    if (left.empty()) {
        nav.popViewController(true);
        return;
    }
    const BarButtonItemPtr item = left.front();  // its action may replace the items
    item->trigger();
}

}  // namespace

void NavigationController::installPopGesture() {
    // Every callback locks a weak reference, so the gesture does nothing once the controller is
    // gone.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto self = [weakSelf] {
        return std::static_pointer_cast<NavigationController>(weakSelf.lock());
    };
    // The top screen follows the finger; let go far or fast enough it goes
    // back (swipeBack), else it slides back.
    auto pan = PanGestureRecognizer::make([self](GestureRecognizer& g) {
        auto nav = self();
        ViewController* top = nav ? nav->topViewController() : nullptr;
        // No tracking while a transition runs or the top view is not loaded.
        if (!top || !top->isViewLoaded() || nav->transition_) {
            return;
        }
        const auto& p = static_cast<PanGestureRecognizer&>(g);
        const View* view = nav->viewIfLoaded();
        const QRectF frame = nav->contentFrame();
        // Leftward motion is clamped to zero so the view never slides left of its resting place.
        const double dx = std::max(0.0, p.translationInView(view).x());
        View::Ptr topView = top->view();
        switch (g.state()) {
            case GestureRecognizer::State::Began:
            case GestureRecognizer::State::Changed:
                // Following the finger must move the view at once, not start an animation of its
                // own.
                View::performWithoutAnimation([&] { topView->setFrame(frame.translated(dx, 0)); });
                break;
            case GestureRecognizer::State::Ended:
                // Going back needs more than a quarter of the width or more than 500 points per
                // second; e.g. on a 320-wide frame, 81 points of travel is enough.
                if (dx > frame.width() / 4 || p.velocityInView(view).x() > 500) {
                    // The leaving screen is held so the check below sees whether the top changed;
                    // when swipeBack neither starts a transition nor changes the top, control
                    // falls through and the view slides back.
                    const Ptr leaving = top->self();
                    swipeBack(*nav);
                    if (nav->transition_ || nav->topViewController() != leaving.get()) {
                        break;
                    }
                }
                [[fallthrough]];
            default:
                View::animate(kBarAnimationDuration,
                              [topView, frame] { topView->setFrame(frame); });
        }
    });
    // Only touches that start within kEdgeWidth of the stack view's left edge are taken.
    pan->shouldReceiveTouch = [self](GestureRecognizer&, const Touch& touch) {
        auto nav = self();
        return nav && nav->isViewLoaded() &&
               nav->viewIfLoaded()->convertPointFrom(touch.startLocation, nullptr).x() <=
                   kEdgeWidth;
    };
    pan->shouldBegin = [self](GestureRecognizer& g) {
        auto nav = self();
        // Needs the switch on, no running transition and at least two screens in the stack.
        if (!nav || !nav->popGestureEnabled_ || nav->transition_ ||
            nav->childViewControllers().size() < 2) {
            return false;
        }
        // A screen left only forwards hides its back control: no swipe either.
        if (nav->topViewController()->navigationItem().hidesBackButton()) {
            return false;
        }
        const QPointF t =
            static_cast<PanGestureRecognizer&>(g).translationInView(nav->viewIfLoaded());
        // Only a mainly rightward start begins; e.g. a translation of (10, 4) begins while (10,
        // 12) does not.
        return t.x() > std::abs(t.y());
    };
    view()->addGestureRecognizer(pan);
}

ViewController* NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back().get();
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    // Follows the chain of presented screens to the last one.
    if (presentedViewController()) {
        ViewController* shown = presentedViewController();
        while (shown->presentedViewController()) {
            shown = shown->presentedViewController();
        }
        return shown;
    }
    return top;
}

std::vector<ViewController*> NavigationController::childrenForAppearance() const {
    if (transition_) {
        return {};  // the transition drives both screens itself
    }
    if (ViewController* top = topViewController()) {
        return {top};
    }
    return {};
}

QRectF NavigationController::contentFrame() const {
    // Before the view loads the screen bounds are used.
    QRectF bounds = isViewLoaded() ? viewIfLoaded()->bounds() : screenBounds();
    if (!toolbarHidden_) {
        bounds.setBottom(bounds.bottom() - Toolbar::kHeight);
    }
    // Only a shown opaque bar pushes content down; e.g. with the toolbar hidden and an opaque bar,
    // a 320×480 view gives (0, 64, 320, 416).
    if (barHidden_ || !bar_ || bar_->isTranslucent()) {
        return bounds;
    }
    return bounds.adjusted(0, NavigationBar::kHeight, 0, 0);
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) {
        return;
    }
    // During a transition the frames belong to the animation, so the top view is left alone until
    // finishTransition calls this again.
    if (ViewController* top = topViewController(); top && top->isViewLoaded() && !transition_) {
        top->view()->setFrame(contentFrame());
        updateScrollViewInsets(*top);
    }
}

void NavigationController::updateBar() {
    updateToolbar();
    if (!bar_) {
        return;
    }
    const auto& stack = childViewControllers();
    ViewController* top = topViewController();
    if (!top) {
        bar_->showItem(nullptr, QString(), {});
        return;
    }
    // The back title comes from the screen below: its back item's title, else its own title, else
    // the fixed fallback text.
    QString backTitle;
    if (stack.size() > 1) {
        ViewController* below = stack[stack.size() - 2].get();
        if (auto back = below->navigationItem().backBarButtonItem()) {
            backTitle = back->displayTitle();
        } else {
            backTitle = below->navigationItem().title();
        }
        if (backTitle.isEmpty()) {
            backTitle = QStringLiteral("返回");
        }
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Edits to the top item re-run updateBar so the bar follows them; the weak capture keeps the
    // item from holding the controller alive.
    top->navigationItem().setChangeHandler([weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
            self->updateBar();
        }
    });
    // The bar's back button pops animated.
    bar_->showItem(&top->navigationItem(), backTitle, [weakSelf] {
        if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
            self->popViewController(true);
        }
    });
}

void NavigationController::updateBottomBar() {
    TabBarController* tabs = tabBarController();
    if (!tabs) {
        return;
    }
    bool hides = false;
    // One screen anywhere in the stack asking to hide the bottom bar hides it for the whole stack.
    for (const auto& screen : childViewControllers()) {
        hides = hides || screen->hidesBottomBarWhenPushed();
    }
    // The tab bar is changed only while this stack is the selected tab.
    if (tabs->selectedViewController() == this) {
        tabs->setTabBarHidden(hides);
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == barHidden_) {
        return;
    }
    barHidden_ = hidden;
    // Before the view loads only the flag changes; viewDidLoad places the bar from it.
    if (!isViewLoaded()) {
        return;
    }
    NavigationBar& bar = navigationBar();
    const QRectF shown(0, 0, view()->bounds().width(), NavigationBar::kHeight);
    const QRectF gone = shown.translated(0, -NavigationBar::kHeight);
    if (!hidden) {
        // Unhiding shows the bar first so it is seen sliding in; hiding waits for settle.
        bar.setHidden(false);
    }
    // settle sets the bar's hidden state and relays content only if the flag still matches, so an
    // older completion cannot undo a later opposite call.
    auto settle = [weakBar = std::weak_ptr<View>(bar_), this, hidden,
                   weakSelf = weak_from_this()](bool) {
        auto self = weakSelf.lock();
        auto barView = weakBar.lock();
        if (!self || !barView || barHidden_ != hidden) {
            return;
        }
        barView->setHidden(hidden);
        layoutContent();
    };
    if (animated) {
        View::animate(
            kBarAnimationDuration,
            [&bar, hidden, shown, gone] { bar.setFrame(hidden ? gone : shown); }, settle);
    } else {
        bar.setFrame(hidden ? gone : shown);
        settle(true);
    }
    // Content is relaid at once as well, so the top view moves without waiting for the slide.
    layoutContent();
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
    if (hidden == toolbarHidden_) {
        return;
    }
    toolbarHidden_ = hidden;
    if (!isViewLoaded()) {
        return;
    }
    Toolbar& tools = toolbar();
    const QRectF b = viewIfLoaded()->bounds();
    const QRectF shown(0, b.height() - Toolbar::kHeight, b.width(), Toolbar::kHeight);
    const QRectF gone(0, b.height(), b.width(), Toolbar::kHeight);
    // The toolbar stays visible during the slide either way; settle hides it afterwards when
    // hiding, again only if the flag still matches.
    tools.setHidden(false);
    std::weak_ptr<View> weakTools = toolbar_;
    auto settle = [weakTools, hidden, weakSelf = weak_from_this(), this](bool) {
        auto self = weakSelf.lock();
        auto view = weakTools.lock();
        if (self && view && toolbarHidden_ == hidden) {
            view->setHidden(hidden);
        }
    };
    if (animated) {
        View::animate(
            kBarAnimationDuration,
            [&tools, hidden, shown, gone] { tools.setFrame(hidden ? gone : shown); }, settle);
    } else {
        tools.setFrame(hidden ? gone : shown);
        settle(true);
    }
    layoutContent();
}

void NavigationController::finishRunningTransition() {
    if (!transition_) {
        return;
    }
    const quint64 id = transition_->id;
    // Animations on both views are stopped and the transition finished now; a completion arriving
    // later carries the old id and returns without effect.
    for (const Ptr& screen : {transition_->from, transition_->to}) {
        if (screen && screen->isViewLoaded()) {
            screen->viewIfLoaded()->removeAllAnimations();
        }
    }
    finishTransition(id);
}

void NavigationController::transition(Ptr from, Ptr to, bool push, bool animated,
                                      std::vector<Ptr> removed) {
    auto t = std::make_unique<Transition>();
    t->id = nextTransition_++;
    t->from = from;
    t->to = to;
    t->push = push;
    t->removed = std::move(removed);
    // Appearance callbacks are sent only when the stack itself has appeared.
    t->appearance = appearance() == Appearance::Appeared;
    if (!isViewLoaded()) {
        // Not on screen yet: the top screen's view is placed when the view loads.
        for (const Ptr& screen : t->removed) {
            // With no view nothing animates and no transition is stored: removed screens are
            // detached and a pushed one is told it moved in.
            setParentOf(*screen, nullptr);
            screen->didMoveToParentViewController(nullptr);
        }
        if (push && to) {
            to->didMoveToParentViewController(this);
        }
        return;
    }
    // Animating needs both screens and an appeared stack; otherwise the transition finishes at
    // once.
    animated = animated && from && to && t->appearance;
    t->animated = animated;
    const quint64 id = t->id;
    transition_ = std::move(t);

    if (to && delegate_) {
        delegate_->willShowViewController(*this, *to, animated);
    }
    const QRectF frame = contentFrame();
    View::Ptr toView = to ? to->view() : nullptr;
    if (toView) {
        View::performWithoutAnimation([&] {
            // A pushed view starts one width to the right; a view coming back on a pop starts a
            // third of a width to the left, e.g. about -107 for a 320 width.
            toView->setFrame(
                animated ? frame.translated(push ? frame.width() : -frame.width() / 3, 0) : frame);
        });
        toView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // The incoming view goes below the bar whenever the bar is in this view.
        if (bar_ && bar_->superview() == view().get()) {
            view()->insertSubviewBelow(toView, bar_.get());
        } else {
            view()->addSubview(toView);
        }
        if (!push) {
            // The screen coming back lies below the one leaving.
            if (from && from->isViewLoaded()) {
                view()->insertSubviewBelow(toView, from->viewIfLoaded());
            }
        }
    }
    // Begin calls come before the bar changes; the matching end calls come in finishTransition.
    if (transition_->appearance) {
        if (from) {
            from->beginAppearanceTransition(false, animated);
        }
        if (to) {
            to->beginAppearanceTransition(true, animated);
        }
    }
    updateBar();
    // A push can hide the tab bar at once; after a pop it is updated only when the slide ends, in
    // finishTransition.
    if (push) {
        updateBottomBar();
    }
    if (to) {
        updateScrollViewInsets(*to);
    }
    if (!animated) {
        finishTransition(id);
        return;
    }
    // Both views are captured by value so the animation keeps them; the completion holds the
    // controller weakly and finishes only its own transition id.
    View::Ptr fromView = from->view();
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    View::animate(
        kTransitionDuration,
        [=] {
            toView->setFrame(frame);
            // The leaving view moves a third of a width left on a push, or a full width right on a
            // pop.
            fromView->setFrame(frame.translated(push ? -frame.width() / 3 : frame.width(), 0));
        },
        [weakSelf, id](bool) {
            if (auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
                self->finishTransition(id);
            }
        });
}

void NavigationController::finishTransition(quint64 id) {
    if (!transition_ || transition_->id != id) {
        return;  // already finished
    }
    // transition_ is cleared first so layoutContent below, and anything the callbacks call, see no
    // running transition.
    std::unique_ptr<Transition> t = std::move(transition_);
    if (t->from && t->from->isViewLoaded()) {
        t->from->viewIfLoaded()->removeFromSuperview();
    }
    for (const Ptr& screen : t->removed) {
        // Skips from, whose view was removed above.
        if (screen->isViewLoaded() && screen.get() != t->from.get()) {
            screen->viewIfLoaded()->removeFromSuperview();
        }
    }
    if (t->appearance) {
        if (t->from) {
            t->from->endAppearanceTransition();
        }
        if (t->to) {
            t->to->endAppearanceTransition();
        }
    }
    // Removed screens are detached only after their end appearance calls.
    for (const Ptr& screen : t->removed) {
        setParentOf(*screen, nullptr);
        screen->didMoveToParentViewController(nullptr);
    }
    // A pushed screen is told it moved in once its slide has ended.
    if (t->push && t->to) {
        t->to->didMoveToParentViewController(this);
    }
    if (!t->push) {
        updateBottomBar();
    }
    layoutContent();
    if (t->to && delegate_) {
        delegate_->didShowViewController(*this, *t->to, t->animated);
    }
}

void NavigationController::pushViewController(Ptr screen, bool animated) {
    if (!screen) {
        return;
    }
    const auto& stack = childViewControllers();
    // A screen already in this stack or in another container is refused with a warning.
    if (std::find(stack.begin(), stack.end(), screen) != stack.end() ||
        screen->parentViewController()) {
        qCWarning(lcUi).noquote() << "navigation: cannot push" << screen->className()
                                  << "twice or from another container";
        return;
    }
    finishRunningTransition();
    Ptr from = topViewController() ? topViewController()->self() : nullptr;
    // Added before the transition so updateBar sees it as the top.
    addChildViewController(screen);
    transition(from, screen, true, animated, {});
}

ViewController::Ptr NavigationController::popViewController(bool animated) {
    finishRunningTransition();
    const auto& stack = childViewControllers();
    if (stack.size() < 2) {
        return nullptr;
    }
    Ptr top = stack.back();
    Ptr below = stack[stack.size() - 2];
    // Told it is leaving now; didMoveToParentViewController(nullptr) follows in finishTransition.
    top->willMoveToParentViewController(nullptr);
    // Taken out of the stack now; its view leaves when the slide ends.
    mutableChildren().pop_back();
    // The popped screen is passed as removed so finishTransition detaches it after the slide.
    transition(top, below, false, animated, {top});
    return top;
}

std::vector<ViewController::Ptr> NavigationController::popToViewController(ViewController* screen,
                                                                           bool animated) {
    finishRunningTransition();
    const auto& stack = childViewControllers();
    auto it = std::find_if(stack.begin(), stack.end(),
                           [screen](const Ptr& s) { return s.get() == screen; });
    // Nothing happens when screen is absent or already on top.
    if (it == stack.end() || it + 1 == stack.end()) {
        return {};
    }
    // Removed screens, bottom first; e.g. a stack A B C D popped to B removes C and D and
    // transitions from D to B.
    std::vector<Ptr> removed(it + 1, stack.end());
    Ptr top = stack.back();
    // A copy: the stack is cut right below it.
    const Ptr target = *it;  // NOLINT(performance-unnecessary-copy-initialization)
    for (const Ptr& s : removed) {
        s->willMoveToParentViewController(nullptr);
    }
    auto& children = mutableChildren();
    // it points into the same vector as children, so its offset locates the cut.
    children.erase(children.begin() + (it - stack.begin()) + 1, children.end());
    transition(top, target, false, animated, removed);
    return removed;
}

std::vector<ViewController::Ptr> NavigationController::popToRootViewController(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.empty()) {
        return {};
    }
    return popToViewController(stack.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<Ptr> screens, bool animated) {
    finishRunningTransition();
    Ptr oldTop = topViewController() ? topViewController()->self() : nullptr;
    std::vector<Ptr> removed;
    // Screens of the old stack missing from the new list are the ones removed.
    for (const Ptr& s : childViewControllers()) {
        if (std::find(screens.begin(), screens.end(), s) == screens.end()) {
            removed.push_back(s);
        }
    }
    for (const Ptr& s : removed) {
        s->willMoveToParentViewController(nullptr);
    }
    // The old list is moved out so each screen's earlier membership can be checked while the new
    // one is built.
    std::vector<Ptr> old = std::move(mutableChildren());
    mutableChildren().clear();
    std::vector<Ptr> added;
    for (const Ptr& s : screens) {
        const bool wasChild = std::find(old.begin(), old.end(), s) != old.end();
        // A screen from another container is taken out of it first.
        if (!wasChild && s->parentViewController()) {
            s->removeFromParentViewController();
        }
        if (!wasChild) {
            s->willMoveToParentViewController(this);
            added.push_back(s);
        }
        setParentOf(*s, this);
        mutableChildren().push_back(s);
    }
    Ptr newTop = topViewController() ? topViewController()->self() : nullptr;
    const bool wasBelow =
        oldTop && std::find(screens.begin(), screens.end(), oldTop) != screens.end();
    const bool pushes = newTop != oldTop && !wasBelow;
    // A new top screen that slides in as a push is told when the slide ends.
    for (const Ptr& s : added) {
        if (!(pushes && s == newTop)) {
            s->didMoveToParentViewController(this);
        }
    }
    // With the same top no view moves: removed screens are detached directly and only the bar and
    // tab bar update.
    if (newTop == oldTop) {
        for (const Ptr& s : removed) {
            if (s->isViewLoaded()) {
                s->viewIfLoaded()->removeFromSuperview();
            }
            setParentOf(*s, nullptr);
            s->didMoveToParentViewController(nullptr);
        }
        updateBar();
        updateBottomBar();
        return;
    }
    // Otherwise the shared transition path moves from the old top to the new one and detaches
    // removed screens when it ends.
    transition(oldTop, newTop, pushes, animated, removed);
}

}  // namespace platform
