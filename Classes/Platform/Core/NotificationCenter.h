#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/MainQueue.h"

namespace platform {

struct Notification {
    QString name;
    const void* sender = nullptr;  // identity only; may be null
    QVariantMap userInfo;
};

// Named events within the app. An observer is registered with its owner's
// Lifetime; once the owner is gone (or resets its Lifetime) the observer is
// never called again, even when that happens in the middle of a post.
// Main thread only.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(const Lifetime& owner, const QString& name, Handler handler);
    void removeObserver(ObserverId id);
    // Removes every observer of the owner (for `name`, or all when empty).
    void removeObservers(const Lifetime& owner, const QString& name = QString());

    // Calls the observers of `name` registered before the post, in the order
    // they were added.
    void post(const QString& name, const void* sender = nullptr,
              const QVariantMap& userInfo = QVariantMap());

    int observerCount(const QString& name) const;

  private:
    struct Observer {
        ObserverId id;
        QString name;
        std::weak_ptr<void> owner;
        Handler handler;
        bool removed = false;
    };
    void prune();

    std::vector<std::shared_ptr<Observer>> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
