#pragma once

#include <memory>

#include "Platform/Screens/ViewController.h"

namespace platform {
class Label;
class TextField;
class Timer;
class View;
}  // namespace platform

// The password reset for a member who cannot sign in: the server sends the
// password to the mobile number typed here. After an accepted request the
// request area rests for 60 seconds, counting down in its label; the
// countdown runs on the screen's own timer and ends with the screen.
//
// Main thread only; answers arriving after the screen is gone are dropped.
class ForgetPassword : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "ForgetPassword";
    static constexpr int kRestSeconds = 60;

    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void buttonGetMobile();
    void timeFireMethod();

    int countDownTime() const { return countDownTime_; }
    platform::Label* alertLabel() const { return alertLabel_.get(); }
    platform::Label* getPasswordLabel() const { return getPasswordLabel_.get(); }
    platform::View* getPsswordView() const { return getPsswordView_.get(); }
    platform::TextField* textFieldMobile() const { return textFieldMobile_.get(); }

  private:
    void showAlert(const QString& text);
    void stopCountdown();

    std::shared_ptr<platform::TextField> textFieldMobile_;
    std::shared_ptr<platform::View> mainView_;
    std::shared_ptr<platform::Label> alertLabel_;
    std::shared_ptr<platform::View> getPsswordView_;
    std::shared_ptr<platform::Label> getPasswordLabel_;
    int countDownTime_ = 0;
    std::shared_ptr<platform::Timer> countDownTimer_;
};
