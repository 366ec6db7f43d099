#pragma once

#include <QRectF>
#include <QString>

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

    bool isVisible() const { return visible_; }
    // Where the keyboard is (or would be) on screen.
    QRectF frame() const;
    double height() const;
    KeyboardType type() const { return type_; }

    // Called by text inputs as they take and give up the focus.
    void inputDidBecomeFirstResponder(KeyboardType type);
    void inputDidResignFirstResponder();

  private:
    Keyboard() = default;
    void announce(bool show);

    bool visible_ = false;
    KeyboardType type_ = KeyboardType::Default;
    quint64 pendingHide_ = 0;
};

}  // namespace platform
