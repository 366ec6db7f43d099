#pragma once

#include <QString>

#include <memory>

#include "Platform/Screens/ViewController.h"

struct ModeUser;

namespace platform {
class Button;
class Label;
class TextField;
class Timer;
}  // namespace platform

// The mobile sign-up: asks for a number, has the server text a code to it,
// then sends the sign-up again with the number and the code. An accepted
// sign-up goes on like a quick one (the profile questions follow).
//
// The number sent with the sign-up is the one the last code was requested
// for, not what the field holds by then. After an accepted code request the
// code button rests for 121 seconds; the countdown runs on the screen's own
// timer and ends with the screen. An accepted sign-up is kept by the session
// (signed-in member, saved account and login) even when the visitor went back
// before its answer came; what the screen does with an answer is dropped once
// the screen is gone. Main thread only.
class VerifyMobile : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "VerifyMobile";
    static constexpr int kResendSeconds = 121;

    [[gnu::cold]] static void registerNib();

    void setAge(const QString& age) { age_ = age; }
    void setSex(const QString& sex) { sex_ = sex; }
    QString age() const { return age_; }
    QString sex() const { return sex_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getVerifyCode();
    void userRegister();
    // The countdown's tick.
    void count();

    int second() const { return second_; }
    platform::Label* secondLabel() const { return secondLabel_.get(); }
    platform::Button* getVerifyButton() const { return getVerifyButton_.get(); }

  private:
    void handleSignUp(const ModeUser& answer);
    void stopCountdown();

    QString age_;
    QString sex_;
    QString mobile_;
    int second_ = 0;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::Label> tipsLabel_;
    std::shared_ptr<platform::TextField> mobileField_;
    std::shared_ptr<platform::TextField> verifyField_;
    std::shared_ptr<platform::Button> getVerifyButton_;
    std::shared_ptr<platform::Button> verifyButton_;
    std::shared_ptr<platform::Label> secondLabel_;
};
