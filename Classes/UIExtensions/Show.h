#pragma once

#include <QList>
#include <QString>

namespace platform {
class ViewController;
}

// The toast facade through which screens tell the member something briefly:
// each operation puts a ToastView on the screen's root view (no screen, or no
// text at all, shows nothing; an empty text shows an empty box).
//
// The newest toasts asked for (at most kShownLimit) are also kept in a small
// in-memory log with their screen, text, position and duration. Tests read
// the log with Show::shown() and empty it with Show::clearShown(). The log keeps the screen's
// address only to tell screens apart; it never reads through it.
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

    // The process-wide instance (for the reachability test), made on first use.
    static Show& shareShow();

    // False only when the network is known to be unreachable. Never blocks:
    // it answers from the network state the platform keeps (see
    // platform::Reachability).
    bool isConnectionAvailable() const;

    // A debugging aid: an alert that asks for attention, with one "Ok"
    // button. The argument (the sender) is not used.
    void doAlert(const void* sender = nullptr) const;

    static constexpr qsizetype kShownLimit = 100;
    static QList<Toast> shown();
    static void clearShown();

  private:
    Show() = default;
    static void present(platform::ViewController* screen, const QString& text, Position position,
                        double duration);
    static void record(const platform::ViewController* screen, const QString& text,
                       Position position, double duration);
};
