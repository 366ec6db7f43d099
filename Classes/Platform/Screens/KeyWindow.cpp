/*
 * Builds a key window from three views inside the platform Window: a black container holding a
 * content layer for screens and an overlay layer above it. Both layers are pass-through, so only
 * their subviews take touches. The static lookups use a process-wide current pointer and a
 * registry of live windows, which the constructor and destructor keep up to date.
 * setRootViewController swaps screens, pairing each begin-appearance call with an end call only
 * while the window is visible. makeKeyAndVisible runs the root's first appearance just once.
 */
#include "Platform/Screens/KeyWindow.h"

#include "Platform/Core/Application.h"
#include "Platform/Screens/DeviceMotion.h"

#include <QPointer>

#include <vector>

namespace platform {

namespace {

// Set by makeKeyAndVisible and cleared when that window is destroyed.
KeyWindow* g_current = nullptr;

// Every key window alive, for finding the one a view is in.
std::vector<KeyWindow*>& liveWindows() {
    static auto* windows = new std::vector<KeyWindow*>();  // outlives every window
    return *windows;
}

// A full-window layer that only its subviews take touches in.
class PassThroughView : public View {
  public:
    using View::View;
    View* hitTest(const QPointF& point) override {
        // A touch on the empty layer itself counts as a miss, so it falls through to whatever lies
        // below.
        View* hit = View::hitTest(point);
        return hit == this ? nullptr : hit;
    }
};

}  // namespace

KeyWindow::KeyWindow(const QSizeF& size) : window_(size) {
    const QRectF bounds = window_.bounds();
    container_ = View::make<PassThroughView>(bounds);
    content_ = View::make<PassThroughView>(bounds);
    overlays_ = View::make<PassThroughView>(bounds);
    // Content is added before overlays, so overlays draw and hit-test above every screen.
    for (const auto& layer : {content_, overlays_}) {
        layer->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        container_->addSubview(layer);
    }
    container_->setBackgroundColor(Qt::black);
    window_.setRootView(container_);
    window_.setShakeHandler([this] { DeviceMotion::shake(this); });
    liveWindows().push_back(this);
    // Asked each time it is needed, so it follows the current top screen and the app-wide flag
    // without being told of changes.
    window_.setStatusBarShown([this] {
        const ViewController* top = topViewController();
        return !Application::shared().isStatusBarHidden() &&
               (top == nullptr || !top->isStatusBarHidden());
    });
}

// Leaves the registry and the current pointer before tearing down the root, so lookups never
// return a dying window.
KeyWindow::~KeyWindow() {
    std::erase(liveWindows(), this);
    if (g_current == this) {
        g_current = nullptr;
    }
    if (root_) {
        root_->tearDown();
    }
}

KeyWindow* KeyWindow::current() {
    return g_current;
}

// Matches the Window the view reports against each live key window's embedded window_, one by one.
KeyWindow* KeyWindow::containing(const View& view) {
    const Window* window = view.window();
    if (!window) {
        return nullptr;
    }
    for (KeyWindow* keyWindow : liveWindows()) {
        if (&keyWindow->window_ == window) {
            return keyWindow;
        }
    }
    return nullptr;
}

void KeyWindow::makeKeyAndVisible() {
    g_current = this;
    window_.makeKeyAndVisible();
    // visible_ keeps the root's appearance from running twice when this is called again;
    // setRootViewController also reads it.
    if (!visible_) {
        visible_ = true;
        if (root_) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
}

ViewController* KeyWindow::topViewController() const {
    ViewController* top = root_.get();
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

// Setting the same root again returns at once, which avoids tearing down the screen being
// installed.
void KeyWindow::setRootViewController(ViewController::Ptr root) {
    if (root == root_) {
        return;
    }
    ViewController::Ptr old = std::move(root_);
    root_ = std::move(root);
    if (root_) {
        View::Ptr view = root_->view();
        view->setFrame(content_->bounds());
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        content_->addSubview(view);
    }
    // Disappearance begins down the old root's whole presented chain and on the old root while
    // both views are still in the window; the new root's appearance begins after its view is
    // already added.
    if (visible_) {
        if (old) {
            // The screens the old root presents leave with it.
            for (ViewController* p = old->presentedViewController(); p;
                 p = p->presentedViewController()) {
                p->beginAppearanceTransition(false, false);
            }
            old->beginAppearanceTransition(false, false);
        }
        if (root_) {
            root_->beginAppearanceTransition(true, false);
        }
    }
    if (old) {
        for (ViewController* p = old->presentedViewController(); p;
             p = p->presentedViewController()) {
            if (p->isViewLoaded()) {
                p->viewIfLoaded()->removeFromSuperview();
            }
        }
        if (old->isViewLoaded()) {
            old->viewIfLoaded()->removeFromSuperview();
        }
    }
    // The end calls come after the views are removed, matching each begin above.
    if (visible_) {
        if (old) {
            for (ViewController* p = old->presentedViewController(); p;
                 p = p->presentedViewController()) {
                p->endAppearanceTransition();
            }
            old->endAppearanceTransition();
        }
        if (root_) {
            root_->endAppearanceTransition();
        }
    }
    // tearDown runs after the end hooks, so disappearance hooks see a live screen; the old tree is
    // released when `old` goes out of scope.
    if (old) {
        old->tearDown();
    }
    window_.setNeedsDisplay();
}

void KeyWindow::addOverlay(View::Ptr view) {
    // A null view is ignored.
    if (view) {
        overlays_->addSubview(std::move(view));
    }
}

}  // namespace platform
