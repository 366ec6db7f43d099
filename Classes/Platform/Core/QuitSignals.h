#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into one call on the main loop: the handler only
// writes a byte to a pipe, and a socket notifier on the pipe's other end
// wakes the loop, so nothing polls while the program idles. One instance at a
// time (the signal handlers are process-wide); destroying it restores the
// default handlers. The callback runs on the thread that made the instance,
// once per burst of signals.
class QuitSignals : public QObject {
    Q_OBJECT
  public:
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe could not be made; the signals then keep their
    // default handling.
    bool isWatching() const { return notifier_ != nullptr; }

  private:
    void drain();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};
