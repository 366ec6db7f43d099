/*
 * Synthesizes finger and keyboard input for tests and tools by calling a TouchDispatcher directly,
 * either the window's own or one it owns for a bare root view. Gestures are built from down, move
 * and up calls with waits between them. Each wait either advances a virtual main-queue clock or
 * pumps the Qt event loop in real time. Typing calls go straight to the current first responder
 * when it is a TextInput.
 */
#include "Platform/Input/TouchDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/TextInput.h"
#include "Platform/Views/View.h"

namespace platform {

TouchDriver::TouchDriver(Window& window) : window_(&window) {}

TouchDriver::TouchDriver(View& root) : own_(std::make_unique<TouchDispatcher>(&root)) {}

TouchDriver::~TouchDriver() = default;

TouchDispatcher& TouchDriver::dispatcher() {
    return window_ != nullptr ? window_->touchDispatcher() : *own_;
}

void TouchDriver::wait(double seconds) {
    auto& queue = MainQueue::instance();
    // Virtual time moves forward without blocking, so timed behaviour such as tap timeouts does
    // not depend on the machine's speed.
    if (queue.isVirtual()) {
        queue.advance(seconds);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 ms = qint64(seconds * 1000);
    // do-while, so events are processed at least once even for zero seconds; each call runs for at
    // most 5 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

QPointF TouchDriver::centerOf(const View& view) {
    return view.convertPointTo(view.bounds().center(), nullptr);
}

void TouchDriver::down(const QPointF& point, int finger) {
    dispatcher().began(finger, point);
}
void TouchDriver::move(const QPointF& point, int finger) {
    dispatcher().moved(finger, point);
}
void TouchDriver::up(const QPointF& point, int finger) {
    dispatcher().ended(finger, point);
}

void TouchDriver::tap(const QPointF& point, int taps) {
    for (int i = 0; i < taps; ++i) {
        if (i > 0) {
            // 0.1 s between taps and 0.05 s held stays inside the 0.35 s tap interval, so repeated
            // taps form one series.
            wait(0.1);
        }
        down(point);
        wait(0.05);
        up(point);
    }
}

void TouchDriver::tap(const View& view, int taps) {
    tap(centerOf(view), taps);
}

void TouchDriver::drag(const QPointF& from, const QPointF& to, double duration, int steps) {
    // At least one step, so the division below never divides by zero. Example: (0, 0) to (100, 0)
    // in 10 steps over 0.3 s moves 10 points every 0.03 s.
    steps = std::max(1, steps);
    down(from);
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        move(from + (to - from) * (double(i) / steps));
    }
    up(to);
}

void TouchDriver::swipe(const View& view, const QPointF& delta, double duration) {
    // Centred on the view: a delta of (100, 0) starts 50 points left of the centre and ends 50
    // points right.
    const QPointF start = centerOf(view) - delta / 2;
    drag(start, start + delta, duration, 6);
}

void TouchDriver::longPress(const QPointF& point, double duration) {
    down(point);
    wait(duration);
    up(point);
}

void TouchDriver::longPress(const View& view, double duration) {
    longPress(centerOf(view), duration);
}

void TouchDriver::pinch(const QPointF& center, double startDistance, double endDistance,
                        double duration, int steps) {
    steps = std::max(1, steps);
    // Fingers 0 and 1 sit on a horizontal line and are dispatched in one call, so they land, move
    // and lift together.
    auto points = [&](double d) {
        return std::vector<TouchDispatcher::Point>{{0, center - QPointF(d / 2, 0)},
                                                   {1, center + QPointF(d / 2, 0)}};
    };
    dispatcher().dispatch(TouchPhase::Began, points(startDistance));
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        dispatcher().dispatch(TouchPhase::Moved,
                              points(startDistance + (endDistance - startDistance) * i / steps));
    }
    dispatcher().dispatch(TouchPhase::Ended, points(endDistance));
}

bool TouchDriver::type(const QString& text) {
    auto* input = dynamic_cast<TextInput*>(View::firstResponder());
    if (input == nullptr) {
        return false;
    }
    // One character (one code point) at a time, as a keyboard sends them.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is sent as one code point; a lone high surrogate at the end is sent
        // alone.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        input->insertText(text.mid(i, n));
        i += n;
    }
    return true;
}

bool TouchDriver::backspace() {
    auto* input = dynamic_cast<TextInput*>(View::firstResponder());
    if (input == nullptr) {
        return false;
    }
    input->deleteBackward();
    return true;
}

bool TouchDriver::pressReturn() {
    auto* input = dynamic_cast<TextInput*>(View::firstResponder());
    if (input == nullptr) {
        return false;
    }
    input->returnKeyPressed();
    return true;
}

}  // namespace platform
