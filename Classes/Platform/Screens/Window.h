#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Input/KeyboardPanel.h"
#include "Platform/Input/TouchDispatcher.h"
#include "Platform/Views/View.h"

class QKeyEvent;
class QPainter;
class QWidget;

namespace platform {

class Timer;

// The live window: a desktop window of the screen's size in points that
// paints the root view and turns the mouse into one finger and the keyboard
// into typing for the first responder. On Qt's offscreen platform (tests)
// it is never on a screen, but it paints, grabs and takes input all the same.
//
// The window holds its root view; the root view always fills the window.
// Over the root it draws the status bar (when asked to) and, while it is
// the key window and a text input has the keyboard up, the keyboard, whose
// area takes the fingers that come down in it.
class Window {
  public:
    explicit Window(const QSizeF& size = QSizeF());
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setRootView(View::Ptr root);
    const View::Ptr& rootView() const { return root_; }
    QSizeF size() const { return size_; }
    QRectF bounds() const { return QRectF(QPointF(0, 0), size_); }

    void show();
    void hide();
    bool isVisible() const;
    // Shows the window and makes it the one keyWindow() answers.
    void makeKeyAndVisible();
    static Window* keyWindow();
    // Whether new fingers reach the window's views and keyboard (default
    // true). A finger that came down before touch handling was switched off
    // goes on to its end, so a drag under way finishes.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Asks for a repaint at the next turn of the event loop (coalesced).
    void setNeedsDisplay();
    // Lays out and paints into an image now; 0 takes the screen's scale.
    QImage grab(double scale = 0);
    bool savePng(const QString& path, double scale = 0);

    // The status bar over the top of the root, drawn while `shown` answers
    // true (the key window asks its top screen); none by default.
    void setStatusBarShown(std::function<bool()> shown) { statusBarShown_ = std::move(shown); }
    // The on-screen keyboard as drawn over this window: while it is up and
    // this is the key window. Fingers in its area go to its keys.
    std::optional<KeyboardPanel> keyboardPanel() const;

    TouchDispatcher& touchDispatcher() { return dispatcher_; }
    // Typing for the first responder (what the keyboard sends).
    bool insertText(const QString& text);
    bool deleteBackward();
    bool pressReturn();
    // Caret keys, select all, copy, cut and paste for the first responder;
    // false when the key is not one of them or no text input has the focus.
    bool editingKey(const QKeyEvent& event);
    // Ctrl+Shift+Z stands for a shake of the device: it runs the shake
    // handler (the key window delivers the motion to its screens). False for
    // any other key, or with no handler.
    bool shakeKey(const QKeyEvent& event);
    void setShakeHandler(std::function<void()> handler) { onShake_ = std::move(handler); }

    QWidget* widget() const;
    int paintCount() const { return paintCount_; }

  private:
    class Surface;
    friend class Surface;
    void paint(QWidget& widget);
    void drawChrome(QPainter& painter);
    bool keyboardTouch(TouchPhase phase, const QPointF& location);
    void startDisplayTimer();

    QSizeF size_;
    View::Ptr root_;
    std::unique_ptr<Surface> surface_;
    TouchDispatcher dispatcher_;
    std::shared_ptr<Timer> displayTimer_;
    int paintCount_ = 0;
    std::function<bool()> statusBarShown_;
    std::function<void()> onShake_;
    QRectF pressedKey_;
    bool userInteractionEnabled_ = true;
};

}  // namespace platform
