#pragma once

#include <QRectF>
#include <QString>

#include <functional>

#include "Platform/Animation/AnimationOptions.h"
#include "Platform/Core/NotificationCenter.h"

namespace platform {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType {
    Default,
    Go,
    Google,
    Join,
    Next,
    Route,
    Search,
    Send,
    Yahoo,
    Done,
    EmergencyCall
};

class View;

// What one keyboard notification says, read from its userInfo once: the
// frames before and after the move (screen coordinates), how long the move
// takes and its curve (ready for View::animate's options).
struct KeyboardTransition {
    QRectF beginFrame;
    QRectF endFrame;
    double duration = 0;
    AnimationOptions curve = AnimationOptionCurveEaseInOut;

    static KeyboardTransition from(const Notification& notification);
    // Whether the keyboard ends up on screen.
    bool isShowing() const;
    // The height of the keyboard that ends up on screen (0 when it goes down).
    double visibleHeight() const;
    // How far the keyboard at its end frame covers `view` from below (0
    // when it does not reach it).
    double overlap(const View& view) const;
};

// The on-screen keyboard. It rises when a text field or text view becomes
// first responder and goes down when no text input holds the focus any more
// (switching between two fields keeps it up). Each move is announced on the
// default NotificationCenter — will-change-frame and will-show/will-hide
// before, did-show/did-hide 0.25 s later — with the frames in screen
// coordinates, the duration and the animation curve in userInfo.
class Keyboard {
  public:
    static constexpr const char* kWillShow = "KeyboardWillShowNotification";
    static constexpr const char* kDidShow = "KeyboardDidShowNotification";
    static constexpr const char* kWillHide = "KeyboardWillHideNotification";
    static constexpr const char* kDidHide = "KeyboardDidHideNotification";
    static constexpr const char* kWillChangeFrame = "KeyboardWillChangeFrameNotification";
    // userInfo keys: QRectF frames, double seconds, unsigned AnimationOptions curve.
    static constexpr const char* kFrameBeginKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* kFrameEndKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* kDurationKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr const char* kCurveKey = "KeyboardAnimationCurveUserInfoKey";
    static constexpr double kAnimationDuration = 0.25;

    static Keyboard& instance();

    // Calls `handler` with each move of the keyboard (will-change-frame),
    // until `owner` is gone.
    static void observe(const Lifetime& owner,
                        std::function<void(const KeyboardTransition&)> handler);

    bool isVisible() const { return visible_; }
    // Where the keyboard is (or would be) on screen.
    QRectF frame() const;
    double height() const;
    KeyboardType type() const { return type_; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }

    // Called by text inputs as they take and give up the focus.
    void inputDidBecomeFirstResponder(KeyboardType type,
                                      ReturnKeyType returnKey = ReturnKeyType::Default);
    void inputDidResignFirstResponder();

  private:
    Keyboard() = default;
    void announce(bool show);

    bool visible_ = false;
    KeyboardType type_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    quint64 pendingHide_ = 0;
};

}  // namespace platform
