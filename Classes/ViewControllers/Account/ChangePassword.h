#pragma once

#include <QString>

#include <memory>

#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ViewController.h"

namespace platform {
class Label;
class TextField;
class View;
}  // namespace platform

// The signed-in member's account: the uid, the password (shown as dots, never
// in clear) with a box to set a new one of 1 to 16 characters, and the mobile
// number with a box to enter one for the profile.
//
// An accepted password change gives the session the server's new session id
// and replaces the member's saved login and saved account in one store
// transaction, so a failed write leaves the old ones in place. A refusal or a
// transport error changes nothing. A mobile number is 11 ASCII digits; it is
// saved with the profile, not verified here.
//
// The session takes an accepted change in even when the member left this
// screen before the answer came; only what the screen shows of the answer is
// dropped with it. Main thread only.
class ChangePassword : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "ChangePassword";
    static constexpr int kLongestPassword = 16;
    static constexpr int kMobileDigits = 11;

    [[gnu::cold]] static void registerNib();
    // Dots standing for a password of that many characters.
    static QString masked(const QString& password);
    static bool isMobileNumber(const QString& text);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void stepUserInformation();
    void changePassWord();
    void passWordViewCancel();
    void changeTeleNumber();
    void teleNumberCancle();
    void passWordViewYes();
    void teleNumberYes();
    void hideKeyboard();

    platform::Label* userID() const { return userID_.get(); }
    platform::Label* userPassWord() const { return userPassWord_.get(); }
    platform::Label* userTeleNumber() const { return userTeleNumber_.get(); }
    platform::Label* currentPassWordLabel() const { return currentPassWordLabel_.get(); }
    platform::View* passWordView() const { return passWordView_.get(); }
    platform::View* teleNumberView() const { return teleNumberView_.get(); }

  private:
    std::shared_ptr<platform::View> makeBox(const QString& title,
                                            std::shared_ptr<platform::TextField>& field,
                                            const char* name, void (ChangePassword::*yes)(),
                                            void (ChangePassword::*cancel)());
    // Shows the new password's dots once the session took the change in.
    void changed(const QString& password);
    void alert(const QString& title, const QString& message);

    std::shared_ptr<platform::View> content_;
    std::shared_ptr<platform::Label> userID_;
    std::shared_ptr<platform::Label> userPassWord_;
    std::shared_ptr<platform::Label> userTeleNumber_;
    std::shared_ptr<platform::Label> currentPassWordLabel_;
    std::shared_ptr<platform::View> passWordView_;
    std::shared_ptr<platform::TextField> passWordField_;
    std::shared_ptr<platform::View> teleNumberView_;
    std::shared_ptr<platform::TextField> teleNumberField_;
};
