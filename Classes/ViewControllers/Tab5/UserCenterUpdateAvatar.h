#pragma once

#include <memory>

#include "App/RouteTargets.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "UIExtensions/UIView/RingProgressImageView.h"

class ViewCloseDelegate;

// The own avatar with its review badge; a tap on the avatar or on the
// nib's buttons takes or picks a new picture, which is shown at once and
// uploaded. In its sign-up variant (`set_isRegister`) the first upload or
// skip goes on to the next sign-up step: the voice greeting for a woman,
// the daily recommendations for a man. Otherwise the step ends by telling
// the delegate, when there is one.
//
// Ownership: the screen owns its camera component and its views; the
// delegate is not owned (the opener is below this screen on the stack). The
// upload's answer is bound to the screen and dropped once it is gone.
// Failures: a transport error leaves the new picture shown and the badge as
// it was; a refused upload shows whatever review state the answer carries.
// Main thread only.
class UserCenterUpdateAvatar : public platform::ViewController,
                               public UpdateAvatarRouteTarget,
                               private CameraManagerDelegate {
  public:
    static constexpr const char* kNibName = "UserCenterUpdateAvatar";
    static constexpr double kAvatarImageSize = 120;

    [[gnu::cold]] static void registerNib();

    void setDelegate(ViewCloseDelegate* delegate) { delegate_ = delegate; }
    void set_isRegister(bool isRegister) override { isRegister_ = isRegister; }
    bool isRegister() const { return isRegister_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Shows the member's avatar and badge when the avatar was approved (or
    // has a state other than the known not-approved ones), else the upload
    // picture without a badge.
    void checkAvatar();
    void setAvatarViewWithImage(const platform::Image& image, bool animated = true);
    void setAvatarViewWithUrl(const QString& url);
    // Replaces the review badge: 0 "正在审核", 1 "审核通过", 2 "审核失败",
    // any other state none.
    void setAvatarViewStatus(int avatarAuth);

    void clickAvatarView();
    void buttonTakePhoto();
    void buttonSelectPhoto();
    void buttonSkipClick();
    void donePressed();
    void skipAction();

    // The cropped picture from the camera component.
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;

    RingProgressImageView* avatarView() const { return avatarView_.get(); }
    platform::Button* avatarAuthStatusButton() const { return buttonAvatarAuthStatus_.get(); }
    platform::ImageView* tipImageView() const { return imageViewTip_.get(); }
    CameraManager& camera() { return *camera_; }

  private:
    void ensureAvatarView();

    ViewCloseDelegate* delegate_ = nullptr;
    bool isRegister_ = false;
    double avatarImageSize_ = 0;
    std::unique_ptr<CameraManager> camera_;
    std::shared_ptr<RingProgressImageView> avatarView_;
    std::shared_ptr<platform::Button> buttonAvatarAuthStatus_;
    std::shared_ptr<platform::Button> buttonSkip_;
    std::shared_ptr<platform::ImageView> imageViewTip_;
};
