/*
 * Implements the toast facade. Each public call picks a position and a duration and goes through
 * present. present logs the request and then, given a screen and non-null text, makes a ToastView
 * on the screen's root view. The log is a function-local list capped at kShownLimit that drops its
 * oldest entry. shareShow hands out one instance that is never deleted, for the connection check
 * and the debug alert.
 */
#include "UIExtensions/Show.h"

#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/Reachability.h"
#include "UIExtensions/UIView/ToastView.h"

namespace {

// A function-local static is built on first use, so the log exists before any toast is recorded.
QList<Show::Toast>& log() {
    static QList<Show::Toast> toasts;
    return toasts;
}

// The single-precision 0.3 widened to double, as the short toasts use it.
constexpr double kShortDuration = static_cast<double>(0.3f);

// Bottom, and any value outside the three cases, maps to the bottom position.
ToastView::Position toastPosition(Show::Position position) {
    switch (position) {
        case Show::Position::Top:
            return ToastView::Position::Top;
        case Show::Position::Center:
            return ToastView::Position::Center;
        case Show::Position::Bottom:
            break;
    }
    return ToastView::Position::Bottom;
}

}  // namespace

void Show::showNotification(platform::ViewController* screen, const QString& text) {
    present(screen, text, Position::Center, 0.5);
}

void Show::showSuccessNotificationTop(platform::ViewController* screen, const QString& text) {
    present(screen, text, Position::Top, kShortDuration);
}

void Show::showSuccessNotificationCenter(platform::ViewController* screen, const QString& text) {
    present(screen, text, Position::Center, kShortDuration);
}

void Show::showSuccessNotification(platform::ViewController* screen, const QString& text) {
    present(screen, text, Position::Bottom, ToastView::kDefaultDuration);
}

Show& Show::shareShow() {
    // Made once on first call and never deleted, so it lasts until the process exits.
    static Show* instance = new Show;
    return *instance;
}

bool Show::isConnectionAvailable() const {
    return platform::Reachability::currentReachabilityStatus() !=
           platform::Reachability::Status::NotReachable;
}

void Show::doAlert(const void*) const {
    auto alert = platform::View::make<platform::AlertView>(
        QStringLiteral("Alert Button Selected"), QStringLiteral("I need your attention NOW!"),
        nullptr, QStringLiteral("Ok"));
    alert->show();
}

void Show::present(platform::ViewController* screen, const QString& text, Position position,
                   double duration) {
    // Logging comes before the screen check, so a request with text but no screen is still
    // recorded with a null screen, although nothing shows.
    record(screen, text, position, duration);
    if (screen == nullptr || text.isNull()) {
        return;
    }
    ToastView::makeToast(*screen->view(), text, duration, toastPosition(position));
}

QList<Show::Toast> Show::shown() {
    return log();
}

void Show::clearShown() {
    log().clear();
}

void Show::record(const platform::ViewController* screen, const QString& text, Position position,
                  double duration) {
    // No text at all shows nothing; an empty text still shows an empty box.
    if (text.isNull()) {
        return;
    }
    Toast toast;
    toast.screen = screen;
    toast.text = text;
    toast.position = position;
    toast.duration = duration;
    log().append(toast);
    // After the append, the 101st entry pushes out the oldest, so the log never holds more than
    // 100.
    if (log().size() > kShownLimit) {
        log().removeFirst();
    }
}
