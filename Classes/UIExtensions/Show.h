#pragma once

#include <QList>
#include <QString>

namespace platform {
class ViewController;
}

// The toast facade through which screens tell the member something briefly.
//
// For now it keeps what it was asked to show in a small in-memory log instead
// of drawing: each toast is recorded with its host view, text, position and
// duration. Tests read the log with Show::shown() and empty it with
// Show::clearShown(). The views that draw the toasts come later and keep this
// log as it is. The log keeps the screen's address only to tell screens
// apart; it never reads through it.
class Show {
  public:
    enum class Position { Top, Center, Bottom };

    struct Toast {
        const platform::ViewController* screen = nullptr;  // none: no screen to show on
        QString text;
        Position position = Position::Center;
        double duration = 0;  // seconds
    };

    // 0.5 s in the middle of the screen: server errors and notices.
    static void showNotification(platform::ViewController* screen, const QString& text);
    // 0.3 s, 10 pt below the top edge.
    static void showSuccessNotificationTop(platform::ViewController* screen, const QString& text);
    // 0.3 s in the middle.
    static void showSuccessNotificationCenter(platform::ViewController* screen,
                                              const QString& text);
    // 3 s, 10 pt above the bottom edge.
    static void showSuccessNotification(platform::ViewController* screen, const QString& text);

    static QList<Toast> shown();
    static void clearShown();

  private:
    static void record(const platform::ViewController* screen, const QString& text,
                       Position position, double duration);
};
