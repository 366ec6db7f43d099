#include "Platform/Screens/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/Renderer.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Views/TextInput.h"

namespace platform {

namespace {

Window* g_keyWindow = nullptr;

}  // namespace

// The Qt side of the window: paints and forwards input.
class Window::Surface : public QWidget {
  public:
    explicit Surface(Window& owner) : owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
    }

  protected:
    void paintEvent(QPaintEvent*) override { owner_.paint(*this); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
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
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (!e->commitString().isEmpty()) {
            owner_.insertText(e->commitString());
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
}

Window::~Window() {
    if (g_keyWindow == this) {
        g_keyWindow = nullptr;
    }
    if (displayTimer_) {
        displayTimer_->invalidate();
    }
    dispatcher_.setRoot(nullptr);
    if (root_) {
        root_->setWindowRecursive(nullptr);
    }
}

void Window::setRootView(View::Ptr root) {
    if (root_) {
        dispatcher_.cancelAll();
        root_->setWindowRecursive(nullptr);
    }
    root_ = std::move(root);
    dispatcher_.setRoot(root_.get());
    if (root_) {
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
    if (Animation::runningCount() > 0 && !displayTimer_) {
        startDisplayTimer();
    }
}

void Window::startDisplayTimer() {
    // Repaints at 60 Hz on the main queue's clock while animations run.
    displayTimer_ = Timer::scheduled(1.0 / 60, true, [this](Timer& timer) {
        surface_->update();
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
    root_->layoutIfNeeded();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Renderer::drawInSuperview(painter, *root_);
}

QImage Window::grab(double scale) {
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
    }
    return image;
}

bool Window::savePng(const QString& path, double scale) {
    return grab(scale).save(path, "PNG");
}

bool Window::insertText(const QString& text) {
    if (auto* input = dynamic_cast<TextInput*>(View::firstResponder())) {
        input->insertText(text);
        return true;
    }
    return false;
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
