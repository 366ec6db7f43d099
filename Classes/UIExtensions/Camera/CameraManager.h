#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ActionSheet.h"
#include "Platform/Screens/ImageCropperViewController.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"

// Receives the picture the member took or picked and framed.
class CameraManagerDelegate {
  public:
    virtual ~CameraManagerDelegate() = default;
    virtual void updateAvatarWithImage(const platform::Image& image, bool animated) = 0;
};

// Takes or picks a photo for a screen: asks "拍照" or "从相册中选取" (the
// library only when there is no camera), shows the picker (the front camera
// when there is one), scales the picture so that a picture 640 points wide
// or more has its shorter side at 640, lets the member frame it in the
// cropper, and hands the cropped picture to the delegate. Cancelling at any
// step leaves the screen as it was and tells no one.
//
// In the registration mode (num "100", from the mode initialiser) the manager
// stands in a sign-up: cancelling the picker or the cropper, and confirming a
// crop, open the next sign-up step (the hook the app installs) on the
// screen's navigation controller; a cancel then also dismisses what was
// cancelled. Without a hook the mode changes nothing.
//
// Ownership: the screen owns its manager; the manager refers to the screen
// weakly and to the delegate without owning it. Every step continues in the
// completion of the previous dismissal and is dropped once the manager is
// gone. Main thread only.
class CameraManager : private platform::ActionSheetDelegate,
                      private platform::ImagePickerDelegate,
                      private platform::ImageCropperDelegate {
  public:
    using SourceType = platform::ImagePickerController::SourceType;

    static constexpr double kMaxShortSide = 640;
    static constexpr double kCropLimitRatio = 5;

    // The mode text that selects the registration mode.
    static constexpr const char* kRegistrationMode = "100";

    CameraManager();
    // The mode initialiser: the mode "100" selects the registration mode.
    explicit CameraManager(QString mode);
    ~CameraManager() override;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void setController(const std::shared_ptr<platform::ViewController>& screen);
    void setController(const std::shared_ptr<platform::ViewController>& screen,
                       std::shared_ptr<platform::ImageView> imageView);
    void setDelegate(CameraManagerDelegate* delegate) { delegate_ = delegate; }
    // Also receives the cropped picture, when set. In the registration mode
    // reading it first opens the next sign-up step.
    std::shared_ptr<platform::ImageView> portraitImageView() const;

    const QString& num() const { return num_; }
    bool isRegistrationMode() const { return num_ == QLatin1String(kRegistrationMode); }
    // Kept for the screen; the manager never reads it.
    bool isSkipped() const { return isSkipped_; }
    void setIsSkipped(bool skipped) { isSkipped_ = skipped; }

    // How the registration mode opens the next sign-up step on a navigation
    // controller (the app installs the router's; none: nothing opens).
    using SignUpStep = std::function<void(platform::NavigationController* nav)>;
    static void setSignUpStep(SignUpStep step);

    // The choice sheet (nothing without a screen), or a picker directly.
    void userPortrait();
    void userPortraitTakePhoto();
    void userPortraitSelectPhoto();

    static bool isCameraAvailable();
    static bool isRearCameraAvailable();
    static bool isFrontCameraAvailable();
    static bool isPhotoLibraryAvailable();
    static bool doesCameraSupportTakingPhotos();
    static bool canUserPickPhotosFromPhotoLibrary();
    static bool canUserPickVideosFromPhotoLibrary();
    static bool cameraSupportsMedia(const QString& mediaType, SourceType source);

    // At least 640 points wide: scaled so that the shorter side is 640.
    static platform::Image imageByScalingToMaxSize(const platform::Image& image);
    // The picture scaled to cover `target` and centred, at scale 1.
    static platform::Image imageByScalingAndCroppingForSourceImage(const platform::Image& image,
                                                                   const QSizeF& target);
    // The cropper's frame on the main screen.
    static QRectF cropFrame();

  private:
    void present(SourceType source);
    void clickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;
    void imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                     const platform::Image& original) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;
    void imageCropperDidFinish(platform::ImageCropperViewController& cropper,
                               const platform::Image& edited) override;
    void imageCropperDidCancel(platform::ImageCropperViewController& cropper) override;
    void openSignUpStep() const;

    std::weak_ptr<platform::ViewController> viewController_;
    QString num_;
    bool isSkipped_ = false;
    CameraManagerDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::ImageView> imageViewPortrait_;
    std::weak_ptr<platform::ActionSheet> sheet_;
    std::weak_ptr<platform::ImagePickerController> picker_;
    std::weak_ptr<platform::ImageCropperViewController> cropper_;
    platform::Lifetime lifetime_;
};
