#pragma once

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

// The nickname editor, made from the nib of the same name and shown as the
// root of a navigation controller presented modally. It checks the typed
// nickname (not blank, at most 8 UTF-16 code units), writes it into the
// signed-in member's record and tells its delegate; sending the profile is
// the opener's business. With `set_isUploadAvatar` an accepted nickname goes
// on to the avatar editor, whose end closes both. With `set_isOK` the bar's
// close button only closes.
//
// Ownership: the delegate is not owned (the opener presents this editor).
// Main thread only.
class UserCenterUpdateNickName : public platform::ViewController, public ViewCloseDelegate {
  public:
    static constexpr const char* kNibName = "UserCenterUpdateNickName";
    static constexpr qsizetype kMaxLength = 8;

    // Registers the screen's nib with the storyboard registry.
    [[gnu::cold]] static void registerNib();

    void setDelegate(ViewCloseDelegate* delegate) { delegate_ = delegate; }
    void set_isUploadAvatar(bool on) { isUploadAvatar_ = on; }
    void set_isOK(bool on) { isOK_ = on; }

    void loadView() override;
    void viewDidLoad() override;

    // The bar's close button.
    void donePresse();
    // Checks and accepts the typed nickname.
    void donePressed();
    // Pushes the avatar editor with this editor as its delegate.
    void uploadAvatar();
    void onUploadAvatarFinished() override;

    platform::TextField* textField() const { return textFieldNickName_.get(); }

    // The stored nickname as the editor shows it: "男士" and "女士" removed.
    static QString shownNickName(const QString& stored);

  private:
    ViewCloseDelegate* delegate_ = nullptr;
    bool isUploadAvatar_ = false;
    bool isOK_ = false;
    std::shared_ptr<platform::Button> buttonOK_;
    std::shared_ptr<platform::TextField> textFieldNickName_;
};
