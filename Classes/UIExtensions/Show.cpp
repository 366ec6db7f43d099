#include "UIExtensions/Show.h"

namespace {

QList<Show::Toast>& log() {
    static QList<Show::Toast> toasts;
    return toasts;
}

// The single-precision 0.3 widened to double, as the short toasts use it.
constexpr double kShortDuration = static_cast<double>(0.3f);

}  // namespace

void Show::showNotification(platform::ViewController* screen, const QString& text) {
    record(screen, text, Position::Center, 0.5);
}

void Show::showSuccessNotificationTop(platform::ViewController* screen, const QString& text) {
    record(screen, text, Position::Top, kShortDuration);
}

void Show::showSuccessNotificationCenter(platform::ViewController* screen, const QString& text) {
    record(screen, text, Position::Center, kShortDuration);
}

void Show::showSuccessNotification(platform::ViewController* screen, const QString& text) {
    record(screen, text, Position::Bottom, 3.0);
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
}
