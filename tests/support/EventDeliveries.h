#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace testing_support {

// Counts the events of one type this thread delivers while it lives: the
// run loop's wake-ups for timers (QEvent::Timer) or sockets
// (QEvent::SockAct), for one.
class EventDeliveries : public QObject {
  public:
    explicit EventDeliveries(QEvent::Type type) : type_(type) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventDeliveries() override { QCoreApplication::instance()->removeEventFilter(this); }
    EventDeliveries(const EventDeliveries&) = delete;
    EventDeliveries& operator=(const EventDeliveries&) = delete;

    int count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
    int count_ = 0;
};

}  // namespace testing_support
