#pragma once

#include <QString>

namespace platform {

class View;

// A short shake of a view along one axis: the view swings 10, 8, 6, 4 and 2
// points to either side of where it is and comes to rest in place, over
// kDuration seconds. Only what is shown moves (a layer animation under
// kKey): the view's frame never changes, and a new shake replaces one
// under way. Main thread only.
class ViewShake {
  public:
    enum class Axis { Horizontal, Vertical };

    static constexpr double kDuration = 0.4;
    static constexpr double kAmplitude = 10;
    static const QString kKey;

    ViewShake() = delete;

    static void shake(View& view, Axis axis);
};

}  // namespace platform
