/*
 * Runs the app under test through the key window and the main queue's virtual clock. Every input
 * (a tap, a drag, typing, return) goes through the window's touch dispatcher or text input, then
 * runs due queue work so its effects are visible when the call returns. tap() first hit-tests the
 * view's centre and refuses when another view or the keyboard covers it.
 */
#include "Platform/Screens/ScreenDriver.h"

#include "Platform/Screens/DeviceMotion.h"

#include <QCoreApplication>

#include "Core/Log.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"

namespace platform {

namespace {
// Each gesture takes a new finger id, so the dispatcher never mixes one gesture's touches with an
// earlier one's.
int g_nextFinger = 1;
}

namespace {

// Whether a finger that lands on `hit` reaches `view`: the hit view is the
// view or inside it, or it holds the view and only the view itself takes
// no touches (a label on a button). A view in between that takes no touches
// (a bar switched off) keeps the finger from the view.
bool reaches(const View& hit, const View& view) {
    if (hit.isDescendantOf(&view)) {
        return true;
    }
    if (!view.isDescendantOf(&hit)) {
        return false;
    }
    // Example: a label inside a button inside a bar. A hit on the button reaches the label only if
    // every view between them, the button excluded, takes touches.
    for (const View* between = view.superview(); between && between != &hit;
         between = between->superview()) {
        if (!between->isUserInteractionEnabled()) {
            return false;
        }
    }
    return true;
}

}  // namespace

ScreenDriver::ScreenDriver(const QSizeF& size) : window_(size) {
    // From here on, time moves only through advance() and the drag steps.
    MainQueue::instance().useVirtualTime();
}

ScreenDriver::~ScreenDriver() {
    Application& app = Application::shared();
    // Detaches only when the window and delegate are still this driver's, so a later driver's
    // setup is left as it is.
    if (app.window() == window_.window().widget()) {
        app.attachWindow(nullptr);
    }
    if (delegate_ && app.delegate() == delegate_) {
        app.setDelegate(nullptr);
    }
}

bool ScreenDriver::start(ApplicationDelegate* delegate, ViewController::Ptr root,
                         const QVariantMap& launchOptions) {
    Application& app = Application::shared();
    if (!root) {
        StoryboardRegistry& registry = StoryboardRegistry::shared();
        Loaded<ViewController> main = registry.instantiateInitial(registry.mainStoryboardName());
        root = main.value;
    }
    if (root) {
        window_.setRootViewController(std::move(root));
    }
    delegate_ = delegate;
    app.setDelegate(delegate);
    app.attachWindow(window_.window().widget());
    const bool launched = app.launch(launchOptions, [this] { window_.makeKeyAndVisible(); });
    // Runs work that was queued during launch, so the first screen is set up when start returns.
    MainQueue::instance().runDue();
    return launched;
}

View* ScreenDriver::find(const QString& name) {
    View* root = window_.window().rootView().get();
    if (!root) {
        return nullptr;
    }
    if (View* named = Accessibility::find(*root, name)) {
        return named;
    }
    return Accessibility::findByText(*root, name);
}

bool ScreenDriver::tap(View* view) {
    // A view on another window, or on none, has no point here that could be tapped.
    if (!view || view->window() != &window_.window()) {
        return false;
    }
    // A null target converts to window coordinates, the space hit testing and touches use.
    const QPointF at = view->convertPointTo(view->bounds().center(), nullptr);
    // The finger must reach the view (or the control it is part of), and
    // not land on the keyboard.
    View* hit = window_.window().rootView()->hitTest(at);
    const auto keyboard = window_.window().keyboardPanel();
    if (!hit || !reaches(*hit, *view) || (keyboard && keyboard->frame().contains(at))) {
        qCInfo(lcUi) << "driver: something lies over the view at" << at;
        return false;
    }
    tapAt(at);
    return true;
}

bool ScreenDriver::tap(const QString& name) {
    View* view = find(name);
    if (!view) {
        qCInfo(lcUi).noquote() << "driver: no view named" << name;
        return false;
    }
    return tap(view);
}

void ScreenDriver::tapAt(const QPointF& point) {
    // Began and ended come at the same point with no time between them, then due work runs so that
    // actions fired by the tap take effect.
    const int finger = g_nextFinger++;
    window_.window().touchDispatcher().began(finger, point);
    window_.window().touchDispatcher().ended(finger, point);
    MainQueue::instance().runDue();
}

void ScreenDriver::drag(const QPointF& from, const QPointF& to, int steps) {
    const int finger = g_nextFinger++;
    TouchDispatcher& touches = window_.window().touchDispatcher();
    touches.began(finger, from);
    // At least one move is made, which also keeps the division below off zero. Example: (0,0) to
    // (100,0) in 5 steps moves to x = 20, 40, 60, 80 and 100, 16 ms apart.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Moves only the queue's clock; unlike the timed drag, no Qt events or due work run
        // between moves.
        MainQueue::instance().advance(0.016);
        touches.moved(finger, from + (to - from) * (double(i) / steps));
    }
    touches.ended(finger, to);
    MainQueue::instance().runDue();
}

void ScreenDriver::drag(const QPointF& from, const QPointF& to, double duration, int steps) {
    const int finger = g_nextFinger++;
    TouchDispatcher& touches = window_.window().touchDispatcher();
    touches.began(finger, from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Uses advance(), so Qt events and due work run between moves. A negative duration counts
        // as zero.
        advance(std::max(0.0, duration) / steps);
        touches.moved(finger, from + (to - from) * (double(i) / steps));
    }
    touches.ended(finger, to);
    MainQueue::instance().runDue();
}

bool ScreenDriver::type(const QString& text) {
    const bool typed = window_.window().insertText(text);
    MainQueue::instance().runDue();
    return typed;
}

bool ScreenDriver::pressReturn() {
    const bool pressed = window_.window().pressReturn();
    MainQueue::instance().runDue();
    return pressed;
}

void ScreenDriver::advance(double seconds) {
    MainQueue::instance().advance(seconds);
    // The clock moves first, then Qt events and due work run at the new time.
    QCoreApplication::processEvents();
    MainQueue::instance().runDue();
}

bool ScreenDriver::savePng(const QString& path) {
    return window_.window().savePng(path);
}

bool ScreenDriver::shake() {
    return DeviceMotion::shake(&window_);
}

}  // namespace platform
