#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {
class Button;
}

// A full-screen dimmed overlay that asks the member to turn notifications on:
// a message panel with a close control, a settings control that opens the
// app's page in the system settings, and a check button. Made from the nib
// "UserDetailBottomView"; every sharedUserDetailBottomView() is a new overlay.
//
// The owner shows and removes it: both controls only run the owner's close
// callback (the settings control after opening the settings page, when the
// platform can). Without a callback they close nothing. Main thread only.
class UserDetailBottomView : public platform::View {
  public:
    static constexpr const char* kNibName = "UserDetailBottomView";
    using CloseBlock = std::function<void(UserDetailBottomView&)>;

    UserDetailBottomView();

    [[gnu::cold]] static void registerNib();
    // A new overlay from the nib (none when the nib is not registered).
    static std::shared_ptr<UserDetailBottomView> sharedUserDetailBottomView();

    void setNotficationViewBlock(CloseBlock block) { notficationViewBlock_ = std::move(block); }

    // The close control's action.
    void isHidden(platform::View* sender);
    // The settings control's action.
    void notficationSetting(platform::View* sender);
    // The check button's action: toggles it.
    void btnClick(platform::Button& button);

    bool isSelected() const { return isSelected_; }
    platform::View* notFictionView() const { return notFictionView_.get(); }
    platform::View* hintView() const { return hintView_.get(); }
    platform::Button* _btnQuan() const { return btnQuan_.get(); }

  private:
    void buildPanel();
    void setUp();

    CloseBlock notficationViewBlock_;
    std::shared_ptr<platform::View> notFictionView_;
    std::shared_ptr<platform::View> hintView_;
    std::shared_ptr<platform::Button> btnQuan_;
    bool isSelected_ = false;
};
