#pragma once

#include <memory>
#include <vector>

#include "Platform/Animation/AnimationOptions.h"

namespace platform {

class View;
struct KeyboardTransition;

// Keeps the text input that holds the focus above the on-screen keyboard,
// so screens with forms need no code of their own for it. When the keyboard
// rises, or the focus moves to another input while it is up, and the input
// would sit under the keyboard (or closer than kMargin to it), the top view
// of its window (the one holding the screens) slides up just as far as
// needed, with the keyboard's own duration and curve; never so far that the
// input's top would leave the screen. When the keyboard goes down the view
// slides back.
//
// On for the whole app; a screen that moves its content itself turns it
// off while it shows. Main thread only.
//
// It can also end editing when a finger comes down anywhere else.
class KeyboardManager {
  public:
    static constexpr double kMargin = 10;

    static KeyboardManager& instance();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    // Leaves inputs inside `view` (a screen that moves its own content
    // with the keyboard) alone for as long as the view lives.
    void disableWithin(const View& view);
    // How far the view is moved up now.
    double shift() const { return shift_; }
    // A finger that comes down outside the text input holding the focus
    // (and not on another one) ends editing; off by default.
    bool resignsOnTouchOutside() const { return resignsOnTouchOutside_; }
    void setResignsOnTouchOutside(bool on) { resignsOnTouchOutside_ = on; }

    // The keyboard calls these.
    void keyboardWillMove(const KeyboardTransition& transition);
    void focusDidMove();
    // The touch dispatcher calls this for each finger that comes down.
    void touchBegan(View* hit);

  private:
    KeyboardManager() = default;
    void moveTo(double shift, double duration, AnimationOptions curve);

    bool enabled_ = true;
    bool resignsOnTouchOutside_ = false;
    bool keyboardUp_ = false;
    double keyboardTop_ = 0;
    double shift_ = 0;
    std::weak_ptr<View> moved_;
    std::vector<std::weak_ptr<const View>> disabledWithin_;
};

}  // namespace platform
