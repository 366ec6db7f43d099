#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Models/ModeUser.h"
#include "Platform/Screens/ViewController.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"

namespace platform {
class Button;
class ImageView;
class TextField;
}  // namespace platform

// The sign-in screen: a uid and a password typed by hand or picked from the
// accounts saved on this device, the password reset and the way to sign-up.
//
// The fields open with the newest saved login (its password read from the
// credential store). An accepted sign-in keeps the typed password as the
// newest saved login (the saved accounts stay as they are) and makes the tab
// frame the window's root; a refusal shows the server's reason and stores
// nothing. While the keyboard is up the whole view rises by 150 points.
// It shows no navigation bar and hides its back button: it is left only
// forwards, never by the edge swipe.
//
// Owns the account chooser while it is shown (and is its delegate). Main
// thread only; answers and store reads arriving after the screen is gone are
// dropped.
class UserLogin : public platform::ViewController, public OptionsPanelDelegate {
  public:
    static constexpr const char* kScene = "UserLogin";
    static constexpr double kKeyboardRise = 150;
    static constexpr double kKeyboardMoveSeconds = 0.5;

    // The scene "UserLogin" of both sign-in storyboards, and the first screen
    // of "YFLogin" inside a navigation controller.
    [[gnu::cold]] static void registerScenes();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void userLogin();
    void getUsers();
    void retrievePassword();
    void userRegister();
    void OptionsPanelRemove();

    void didSelectValue(const QString& value) override;
    void didSelectRowValue(const QString& value, qint64 row, qint64 component) override;

    platform::TextField* textFieldUid() const { return textFieldUid_.get(); }
    platform::TextField* textPassword() const { return textPassword_.get(); }
    platform::Button* buttonUserLogin() const { return buttonUserLogin_.get(); }
    OptionsPanelView* optionsPanel() const { return optionsPanel_.get(); }

  private:
    void layoutFor480();
    void prefill();
    void watchKeyboard();
    void handleAnswer(const ModeUser& answer, const QString& password);

    std::shared_ptr<platform::ImageView> imageBackground_;
    std::shared_ptr<platform::ImageView> imageBg_;
    std::shared_ptr<platform::TextField> textFieldUid_;
    std::shared_ptr<platform::TextField> textPassword_;
    std::shared_ptr<platform::Button> buttonUsersMore_;
    std::shared_ptr<platform::Button> buttonUserLogin_;
    std::shared_ptr<platform::Button> buttonRetrievePassword_;
    std::shared_ptr<platform::Button> btnForget_;
    std::shared_ptr<OptionsPanelView> optionsPanel_;
    QList<ModeUser> listUsers_;
};
