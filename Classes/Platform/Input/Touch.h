#pragma once

#include <QPointF>

#include <memory>

namespace platform {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from the moment it lands until it lifts. The same
// object is handed to every touch call of that finger. Locations are kept in
// window coordinates (the root view's superview space).
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    QPointF location;          // window coordinates
    QPointF previousLocation;  // window coordinates, the last event's
    QPointF startLocation;     // where it landed
    double timestamp = 0;      // seconds of the main queue's clock
    double startTimestamp = 0;
    int tapCount = 1;
    std::weak_ptr<View> view;  // the hit-tested view it was delivered to

    QPointF locationInView(const View* view) const;
    QPointF previousLocationInView(const View* view) const;
};

}  // namespace platform
