#pragma once

#include <QColor>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"

class UserDefinedAlert;

namespace platform {
class Button;
class Label;
class TextField;
class Timer;
}  // namespace platform

// Binds a mobile number to the signed-in member's account: the server texts
// a code to the number, and the number is sent back with the code. An
// accepted code request rests the code button for 120 seconds (the countdown
// runs on the screen's own timer and ends with the screen); a check answered
// with error 1 closes the screen. The content is made in code.
//
// While the screen shows, the tab bar, the notice banner and the bottom
// notice card stay away. Main thread only; answers arriving after the screen
// is gone are dropped.
class MobileAuth : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "MobileAuth";
    static constexpr int kRestSeconds = 120;
    static constexpr int kRequestTag = 1;
    static constexpr int kCheckTag = 2;

    MobileAuth();
    [[gnu::cold]] static void registerNib();
    // A 1×1 point picture of `color`.
    static platform::Image imageWithColor(const QColor& color);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void mainView();
    void btnClick(platform::Button& sender);
    void timeFireMethod();
    void performDismiss();

    int countDownTime() const { return countDownTime_; }
    platform::Label* authStr() const { return authStr_.get(); }
    platform::Button* codeButton() const { return codeButton_.get(); }

  private:
    void styleNavigationBar();
    void requestCode();
    void checkCode();

    std::shared_ptr<platform::TextField> textField1_;
    std::shared_ptr<platform::TextField> textField2_;
    std::shared_ptr<platform::Label> authStr_;
    std::shared_ptr<platform::Button> codeButton_;
    std::shared_ptr<UserDefinedAlert> alert_;
    int countDownTime_ = 0;
    std::shared_ptr<platform::Timer> countDownTimer_;
};
