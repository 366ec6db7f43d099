/*
 * Keeps a list of shared Observer records and calls the matching ones when a name is posted.
 * Removal only sets a flag, and prune erases flagged or owner-expired records later. A post holds
 * shared pointers to its targets, so it still sees removals that its own handlers make. prune runs
 * at the start of each add and at the end of each remove and post.
 */
#include "Platform/Core/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const Lifetime& owner,
                                                               const QString& name,
                                                               Handler handler) {
    // Pruning here keeps records of expired owners from piling up when nothing is posted or
    // removed.
    prune();
    auto observer = std::make_shared<Observer>();
    // Ids start at 1 and only increase, so one center never hands out the same id twice.
    observer->id = nextId_++;
    observer->name = name;
    observer->owner = owner.token();
    observer->handler = std::move(handler);
    observers_.push_back(observer);
    return observer->id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    for (auto& observer : observers_) {
        if (observer->id == id) {
            observer->removed = true;
        }
    }
    prune();
}

void NotificationCenter::removeObservers(const Lifetime& owner, const QString& name) {
    const std::weak_ptr<void> token = owner.token();
    for (auto& observer : observers_) {
        // owner_before compares control blocks, so this matches the owner's token even after it
        // has expired.
        const bool sameOwner =
            !observer->owner.owner_before(token) && !token.owner_before(observer->owner);
        if (sameOwner && (name.isEmpty() || observer->name == name)) {
            observer->removed = true;
        }
    }
    prune();
}

void NotificationCenter::post(const QString& name, const void* sender,
                              const QVariantMap& userInfo) {
    const Notification notification{name, sender, userInfo};
    // A snapshot: observers added or removed by a handler do not disturb the
    // walk, and each one is checked again right before its call.
    std::vector<std::shared_ptr<Observer>> targets;
    for (const auto& observer : observers_) {
        if (observer->name == name) {
            targets.push_back(observer);
        }
    }
    for (const auto& observer : targets) {
        if (observer->removed || observer->owner.expired()) {
            continue;
        }
        // The snapshot keeps the handler itself alive even if its owner
        // goes away during the call.
        observer->handler(notification);
    }
    // Drops the observers that the handlers just run removed or orphaned.
    prune();
}

int NotificationCenter::observerCount(const QString& name) const {
    // Flagged or expired records still in the list are not counted.
    return static_cast<int>(std::count_if(observers_.begin(), observers_.end(), [&](const auto& o) {
        return o->name == name && !o->removed && !o->owner.expired();
    }));
}

void NotificationCenter::prune() {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const auto& o) { return o->removed || o->owner.expired(); }),
                     observers_.end());
}

}  // namespace platform
