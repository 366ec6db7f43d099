/*
 * Hosts the view tree in a Qt widget. The Surface widget paints by calling back into the window
 * and turns mouse, key and input-method events into touches and text edits on the first responder.
 * Painting lays out the root view, draws it with the renderer, then draws the chrome: the status
 * bar and the on-screen keyboard. Every touch first passes through keyboardTouch, which claims
 * those on the keyboard panel and types the tapped key. A file-level pointer tracks the key
 * window, which alone shows the keyboard panel, and a repeating timer repaints while animations
 * run.
 */
#include "Platform/Screens/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Screens/StatusBar.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Views/TextInput.h"

namespace platform {

namespace {

// Set by makeKeyAndVisible and cleared by that window's destructor.
Window* g_keyWindow = nullptr;

}  // namespace

// The Qt side of the window: paints and forwards input.
class Window::Surface : public QWidget {
  public:
    explicit Surface(Window& owner) : owner_(owner) {
        // Opaque painting is possible because paint() first fills the whole rect with black.
        // Strong focus and input-method support let key and IME events reach the widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
    }

  protected:
    void paintEvent(QPaintEvent*) override { owner_.paint(*this); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            // The mouse acts as touch 0, and only the left button counts.
            owner_.dispatcher_.began(0, e->position());
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton) {
            owner_.dispatcher_.moved(0, e->position());
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            owner_.dispatcher_.ended(0, e->position());
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The shake shortcut and the editing keys are checked before Backspace, Return and plain
        // text, so Ctrl+Shift+Z never types. Only a printable first character is inserted, which
        // drops Tab and Escape.
        if (owner_.shakeKey(*e) || owner_.editingKey(*e)) {
            return;
        }
        switch (e->key()) {
            case Qt::Key_Backspace:
                owner_.deleteBackward();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                owner_.pressReturn();
                return;
            default:
                break;
        }
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            owner_.insertText(e->text());
        }
    }
    // Tells the input method whether a text input has focus, and gives its caret rectangle
    // converted to window coordinates with a null target, its text and its caret position.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        View* focus = View::firstResponder();
        auto* input = dynamic_cast<TextInput*>(focus);
        switch (query) {
            case Qt::ImEnabled:
                return input != nullptr;
            case Qt::ImCursorRectangle:
                return input != nullptr
                           ? focus->convertRectTo(input->caretBounds(), nullptr).toAlignedRect()
                           : QRect();
            case Qt::ImSurroundingText:
                return input != nullptr ? input->text() : QString();
            case Qt::ImCursorPosition:
                return input != nullptr ? input->caretPosition() : 0;
            default:
                return QWidget::inputMethodQuery(query);
        }
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        auto* input = dynamic_cast<TextInput*>(View::firstResponder());
        if (input == nullptr) {
            return;
        }
        // Committed text goes in before the preedit. An empty preedit is applied only when marked
        // text exists, which clears it.
        if (!e->commitString().isEmpty()) {
            input->insertText(e->commitString());
        }
        if (!e->preeditString().isEmpty() || input->hasMarkedText()) {
            input->setMarkedText(e->preeditString());
        }
    }

  private:
    Window& owner_;
};

Window::Window(const QSizeF& size)
    : size_(size.isEmpty() ? Screen::size() : size), surface_(std::make_unique<Surface>(*this)) {
    surface_->setWindowTitle(QStringLiteral("velamor"));
    surface_->setFixedSize(int(std::ceil(size_.width())), int(std::ceil(size_.height())));
    setRootView(View::make<View>());
    root_->setBackgroundColor(Qt::white);
    // The interceptor sees each touch before the view tree does.
    dispatcher_.setInterceptor([this](TouchPhase phase, const QPointF& location) {
        return keyboardTouch(phase, location);
    });
}

Window::~Window() {
    if (g_keyWindow == this) {
        g_keyWindow = nullptr;
    }
    if (displayTimer_) {
        displayTimer_->invalidate();
    }
    // Detaches the dispatcher and every view from this window, so none keep a pointer to it.
    dispatcher_.setRoot(nullptr);
    if (root_) {
        root_->setWindowRecursive(nullptr);
    }
}

void Window::setRootView(View::Ptr root) {
    if (root_) {
        // Touches in progress on the old root are cancelled before it is detached.
        dispatcher_.cancelAll();
        root_->setWindowRecursive(nullptr);
    }
    root_ = std::move(root);
    dispatcher_.setRoot(root_.get());
    if (root_) {
        // The new root leaves any superview, fills the window bounds and is attached recursively.
        // A null root leaves the window drawing plain black.
        if (root_->superview() != nullptr) {
            root_->removeFromSuperview();
        }
        root_->setFrame(bounds());
        root_->setWindowRecursive(this);
    }
    setNeedsDisplay();
}

void Window::show() {
    surface_->show();
}

void Window::hide() {
    surface_->hide();
}

bool Window::isVisible() const {
    return surface_->isVisible();
}

void Window::makeKeyAndVisible() {
    g_keyWindow = this;
    show();
}

Window* Window::keyWindow() {
    return g_keyWindow;
}

QWidget* Window::widget() const {
    return surface_.get();
}

void Window::setNeedsDisplay() {
    surface_->update();
    // Starts the repaint timer only while animations run and no timer exists, so repeated calls
    // share one timer.
    if (Animation::runningCount() > 0 && !displayTimer_) {
        startDisplayTimer();
    }
}

void Window::startDisplayTimer() {
    // Repaints at 60 Hz on the main queue's clock while animations run.
    displayTimer_ = Timer::scheduled(1.0 / 60, true, [this](Timer& timer) {
        surface_->update();
        // Checked after the update, so the frame that ends the last animation is still painted.
        if (Animation::runningCount() == 0) {
            timer.invalidate();
            displayTimer_.reset();
        }
    });
}

void Window::paint(QWidget& widget) {
    ++paintCount_;
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
    if (!root_) {
        return;
    }
    // Layout runs before drawing, so pending layout changes show in this frame.
    root_->layoutIfNeeded();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Renderer::drawInSuperview(painter, *root_);
    drawChrome(painter);
}

std::optional<KeyboardPanel> Window::keyboardPanel() const {
    const Keyboard& keyboard = Keyboard::instance();
    // The panel shows only on the key window while the keyboard is up. It sits along the bottom at
    // the keyboard's height, e.g. a window 480 tall with a keyboard 216 tall puts it at y 264.
    if (g_keyWindow != this || !keyboard.isVisible()) {
        return std::nullopt;
    }
    const double h = keyboard.height();
    KeyboardPanel panel(keyboard.type(), keyboard.returnKeyType(),
                        QRectF(0, size_.height() - h, size_.width(), h));
    if (auto* input = dynamic_cast<TextInput*>(View::firstResponder())) {
        panel.setCandidate(input->markedText());
    }
    return panel;
}

void Window::drawChrome(QPainter& painter) {
    if (statusBarShown_ && statusBarShown_()) {
        StatusBar::draw(painter, QRectF(0, 0, size_.width(), StatusBar::kHeight));
    }
    if (const auto panel = keyboardPanel()) {
        panel->draw(painter);
    }
}

// Returning true keeps the touch from the view tree. A key fires on Ended only if the touch ends
// on the key it began on, compared by frame. A touch that began off every key leaves pressedKey_
// empty, which contains no point, so it types nothing.
bool Window::keyboardTouch(TouchPhase phase, const QPointF& location) {
    const auto panel = keyboardPanel();
    if (phase == TouchPhase::Began) {
        // With interaction off, every touch is taken, so nothing reaches the views.
        if (!userInteractionEnabled_) {
            pressedKey_ = QRectF();
            return true;  // swallowed whole: its later phases come here too
        }
        if (!panel || !panel->frame().contains(location)) {
            return false;
        }
        const KeyboardPanel::Key* key = panel->keyAt(location);
        pressedKey_ = key != nullptr ? key->frame : QRectF();
        return true;
    }
    if (phase != TouchPhase::Ended || !panel || !pressedKey_.contains(location)) {
        return true;
    }
    const KeyboardPanel::Key* key = panel->keyAt(location);
    if (key == nullptr || key->frame != pressedKey_) {
        return true;
    }
    switch (key->kind) {
        case KeyboardPanel::Key::Kind::Character:
            insertText(key->title);
            break;
        case KeyboardPanel::Key::Kind::Space:
            insertText(QStringLiteral(" "));
            break;
        case KeyboardPanel::Key::Kind::Delete:
            deleteBackward();
            break;
        case KeyboardPanel::Key::Kind::Return:
            pressReturn();
            break;
        case KeyboardPanel::Key::Kind::Other:
            break;
    }
    return true;
}

QImage Window::grab(double scale) {
    // A scale of zero or less means the screen's scale. The image is the window size times the
    // scale, rounded up, e.g. 320x480 at 2 gives 640x960, drawn like paint() but off screen.
    if (scale <= 0) {
        scale = Screen::scale();
    }
    QImage image(int(std::ceil(size_.width() * scale)), int(std::ceil(size_.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    if (root_) {
        root_->layoutIfNeeded();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.scale(scale, scale);
        Renderer::drawInSuperview(painter, *root_);
        drawChrome(painter);
    }
    return image;
}

bool Window::savePng(const QString& path, double scale) {
    return grab(scale).save(path, "PNG");
}

// Each editing helper returns false when the first responder is not a text input.
bool Window::insertText(const QString& text) {
    if (auto* input = dynamic_cast<TextInput*>(View::firstResponder())) {
        input->insertText(text);
        return true;
    }
    return false;
}

bool Window::shakeKey(const QKeyEvent& e) {
    // The keypad modifier is ignored, so exactly Ctrl+Shift must be held. With no shake handler,
    // the key goes on to normal handling.
    const Qt::KeyboardModifiers modifiers = e.modifiers() & ~Qt::KeypadModifier;
    if (e.key() != Qt::Key_Z || modifiers != (Qt::ControlModifier | Qt::ShiftModifier) ||
        !onShake_) {
        return false;
    }
    onShake_();
    return true;
}

bool Window::editingKey(const QKeyEvent& e) {
    auto* input = dynamic_cast<TextInput*>(View::firstResponder());
    if (input == nullptr) {
        return false;
    }
    // Clipboard shortcuts are matched through Qt's platform key bindings. Arrows, Home and End
    // move the caret and extend the selection while Shift is held. Any other key returns false and
    // goes on to keyPressEvent.
    if (e.matches(QKeySequence::Copy)) {
        input->copy();
        return true;
    }
    if (e.matches(QKeySequence::Cut)) {
        input->cut();
        return true;
    }
    if (e.matches(QKeySequence::Paste)) {
        input->paste();
        return true;
    }
    if (e.matches(QKeySequence::SelectAll)) {
        input->selectAll();
        return true;
    }
    const bool extend = (e.modifiers() & Qt::ShiftModifier) != 0;
    switch (e.key()) {
        case Qt::Key_Left:
            input->moveCaret(CaretMove::Left, extend);
            return true;
        case Qt::Key_Right:
            input->moveCaret(CaretMove::Right, extend);
            return true;
        case Qt::Key_Up:
            input->moveCaret(CaretMove::Up, extend);
            return true;
        case Qt::Key_Down:
            input->moveCaret(CaretMove::Down, extend);
            return true;
        case Qt::Key_Home:
            input->moveCaret(CaretMove::LineStart, extend);
            return true;
        case Qt::Key_End:
            input->moveCaret(CaretMove::LineEnd, extend);
            return true;
        default:
            return false;
    }
}

bool Window::deleteBackward() {
    if (auto* input = dynamic_cast<TextInput*>(View::firstResponder())) {
        input->deleteBackward();
        return true;
    }
    return false;
}

bool Window::pressReturn() {
    if (auto* input = dynamic_cast<TextInput*>(View::firstResponder())) {
        input->returnKeyPressed();
        return true;
    }
    return false;
}

}  // namespace platform
