/*
 * Runs the portrait flow for a screen: an action sheet offers the camera (only when one exists)
 * and the photo library. The chosen image picker returns an image, which is scaled and then opened
 * in a cropper. The cropped result is shown in the portrait image view and passed to the delegate.
 * The manager is the delegate of the sheet, picker and cropper, and holds each of them weakly.
 * Work that runs after a dismissal is guarded by the manager's lifetime token. In registration
 * mode, cancelling the picker or cropper, or reading the portrait view, runs the sign-up step,
 * which all instances share.
 */
#include "UIExtensions/Camera/CameraManager.h"

#include <QPainter>

#include "Core/Log.h"

using platform::ImagePickerController;

namespace {

const QString kTakePhoto = QStringLiteral("拍照");
const QString kPickPhoto = QStringLiteral("从相册中选取");
const QString kCancel = QStringLiteral("取消");

// A single function-local step is shared by every CameraManager, so setSignUpStep on any instance
// replaces it for all of them.
CameraManager::SignUpStep& signUpStep() {
    static CameraManager::SignUpStep step;
    return step;
}

}  // namespace

CameraManager::CameraManager() = default;

CameraManager::CameraManager(QString mode) : num_(std::move(mode)) {}

void CameraManager::setSignUpStep(SignUpStep step) {
    signUpStep() = std::move(step);
}

void CameraManager::openSignUpStep() const {
    // The step runs only when one is set and the screen still exists, and it is given that
    // screen's navigation controller.
    auto screen = viewController_.lock();
    if (signUpStep() && screen) {
        signUpStep()(screen->navigationController());
    }
}

std::shared_ptr<platform::ImageView> CameraManager::portraitImageView() const {
    if (isRegistrationMode()) {
        openSignUpStep();
    }
    return imageViewPortrait_;
}

CameraManager::~CameraManager() {
    // The lifetime is reset first, expiring the token given to platform::guarded, before the
    // picker, cropper and sheet lose their raw delegate pointers to this. A sheet still on screen
    // is also taken down.
    lifetime_.reset();
    if (auto picker = picker_.lock()) {
        picker->setDelegate(nullptr);
    }
    if (auto cropper = cropper_.lock()) {
        cropper->setDelegate(nullptr);
    }
    if (auto sheet = sheet_.lock()) {
        sheet->setDelegate(nullptr);
        if (sheet->isVisible()) {
            sheet->removeFromSuperview();
        }
    }
}

void CameraManager::setController(const std::shared_ptr<platform::ViewController>& screen) {
    viewController_ = screen;
}

void CameraManager::setController(const std::shared_ptr<platform::ViewController>& screen,
                                  std::shared_ptr<platform::ImageView> imageView) {
    viewController_ = screen;
    imageViewPortrait_ = std::move(imageView);
}

// --- Capabilities ----------------------------------------------------------------

bool CameraManager::isCameraAvailable() {
    return ImagePickerController::isSourceTypeAvailable(SourceType::Camera);
}

bool CameraManager::isRearCameraAvailable() {
    return ImagePickerController::isCameraDeviceAvailable(
        ImagePickerController::CameraDevice::Rear);
}

bool CameraManager::isFrontCameraAvailable() {
    return ImagePickerController::isCameraDeviceAvailable(
        ImagePickerController::CameraDevice::Front);
}

bool CameraManager::isPhotoLibraryAvailable() {
    return ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary);
}

bool CameraManager::doesCameraSupportTakingPhotos() {
    return cameraSupportsMedia(ImagePickerController::kMediaTypeImage, SourceType::Camera);
}

bool CameraManager::canUserPickPhotosFromPhotoLibrary() {
    return cameraSupportsMedia(ImagePickerController::kMediaTypeImage, SourceType::PhotoLibrary);
}

bool CameraManager::canUserPickVideosFromPhotoLibrary() {
    return cameraSupportsMedia(ImagePickerController::kMediaTypeMovie, SourceType::PhotoLibrary);
}

bool CameraManager::cameraSupportsMedia(const QString& mediaType, SourceType source) {
    // An empty media type never matches, even when the source lists one.
    return !mediaType.isEmpty() &&
           ImagePickerController::availableMediaTypesForSourceType(source).contains(mediaType);
}

// --- Scaling ------------------------------------------------------------------------

platform::Image CameraManager::imageByScalingToMaxSize(const platform::Image& image) {
    const QSizeF size = image.size();
    // Only images at least kMaxShortSide wide are scaled, and narrower ones are returned as they
    // are. The target keeps the aspect ratio and puts the shorter side at kMaxShortSide. For
    // example, a 3000×2000 image with k = kMaxShortSide becomes 1.5k×k.
    if (size.width() < kMaxShortSide || size.height() <= 0) {
        return image;
    }
    const QSizeF target = size.width() > size.height()
                              ? QSizeF(size.width() * kMaxShortSide / size.height(), kMaxShortSide)
                              : QSizeF(kMaxShortSide, size.height() * kMaxShortSide / size.width());
    return imageByScalingAndCroppingForSourceImage(image, target);
}

platform::Image CameraManager::imageByScalingAndCroppingForSourceImage(const platform::Image& image,
                                                                       const QSizeF& target) {
    const QSizeF size = image.size();
    const QSize pixels(qRound(target.width()), qRound(target.height()));
    if (image.isNull() || size.isEmpty() || pixels.isEmpty()) {
        qCWarning(lcUi) << "could not scale image";
        return {};
    }
    // The canvas is exactly the target size and starts transparent. Anything drawn outside it is
    // cut off, which is how the crop happens.
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QRectF drawn(QPointF(0, 0), target);
    if (size != target) {
        const double fw = target.width() / size.width();
        const double fh = target.height() / size.height();
        // Using the larger factor fills the whole target, and the overflow is centred on the axis
        // that overflows. For example, a 200×100 source into a 100×100 target gives fw 0.5, fh 1
        // and f 1. It is drawn 200×100 at left −50, so 50 points are cut from each side.
        const double f = std::max(fw, fh);
        drawn.setSize(size * f);
        if (fw > fh) {
            drawn.moveTop((target.height() - size.height() * f) / 2);
        } else if (fw < fh) {
            drawn.moveLeft((target.width() - size.width() * f) / 2);
        }
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, image.bitmap());
    painter.end();
    return platform::Image(std::move(canvas), 1.0);
}

QRectF CameraManager::cropFrame() {
    const QRectF screen = platform::ViewController::screenBounds();
    // The frame has a 20-point margin on each side and is 350 high, with its top at (h − 370) / 2.
    // On an 800-high screen it runs from 215 to 565, so its centre is 10 points above the screen's
    // centre.
    return QRectF(20, (screen.height() - 370) / 2, screen.width() - 40, 350);
}

// --- The road ------------------------------------------------------------------------

void CameraManager::userPortrait() {
    auto screen = viewController_.lock();
    if (!screen) {
        return;
    }
    QStringList choices;
    if (isCameraAvailable()) {
        choices << kTakePhoto;
    }
    choices << kPickPhoto;
    platform::ActionSheetDelegate* delegate = this;
    auto sheet = platform::View::make<platform::ActionSheet>(QString(), delegate, kCancel,
                                                             QString(), choices);
    sheet_ = sheet;
    sheet->showInView(screen->view().get());
}

// Choices are matched by title, so the cancel button and any other title do nothing.
void CameraManager::clickedButtonAtIndex(platform::ActionSheet& sheet, int index) {
    const QString choice = sheet.buttonTitleAtIndex(index);
    if (choice == kTakePhoto) {
        userPortraitTakePhoto();
    } else if (choice == kPickPhoto) {
        userPortraitSelectPhoto();
    }
}

void CameraManager::userPortraitTakePhoto() {
    if (isCameraAvailable() && doesCameraSupportTakingPhotos()) {
        present(SourceType::Camera);
    }
}

void CameraManager::userPortraitSelectPhoto() {
    if (isPhotoLibraryAvailable()) {
        present(SourceType::PhotoLibrary);
    }
}

void CameraManager::present(SourceType source) {
    auto screen = viewController_.lock();
    if (!screen) {
        return;
    }
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(source);
    // For the camera, the front camera is used when there is one. The picker offers still images
    // only.
    if (source == SourceType::Camera && isFrontCameraAvailable()) {
        picker->setCameraDevice(ImagePickerController::CameraDevice::Front);
    }
    picker->setMediaTypes({ImagePickerController::kMediaTypeImage});
    picker->setDelegate(this);
    picker_ = picker;
    screen->presentViewController(picker, true);
}

void CameraManager::imagePickerDidFinishPicking(ImagePickerController& picker,
                                                const platform::Image& original) {
    // Clearing the delegate first stops a second callback from this picker from reaching the
    // manager.
    picker.setDelegate(nullptr);
    picker.dismissViewController(
        true, platform::guarded(lifetime_.token(), [this, original] {
            // The cropper is presented from the dismissal's completion. If the screen is gone, or
            // scaling gave a null image, the flow simply ends there.
            auto screen = viewController_.lock();
            if (!screen) {
                return;
            }
            const platform::Image scaled = imageByScalingToMaxSize(original);
            if (scaled.isNull()) {
                return;  // logged by the scaling
            }
            auto cropper = std::make_shared<platform::ImageCropperViewController>(
                scaled, cropFrame(), kCropLimitRatio);
            cropper->setDelegate(this);
            cropper_ = cropper;
            screen->presentViewController(cropper, true);
        }));
}

void CameraManager::imagePickerDidCancel(ImagePickerController& picker) {
    picker.setDelegate(nullptr);
    if (isRegistrationMode()) {
        openSignUpStep();
    }
    picker.dismissViewController(true);
}

void CameraManager::imageCropperDidFinish(platform::ImageCropperViewController& cropper,
                                          const platform::Image& edited) {
    cropper.setDelegate(nullptr);
    // The portrait view is updated before the cropper goes away; in registration mode, fetching it
    // also runs the sign-up step. The delegate is told only after the dismissal completes, and
    // only while this manager still lives.
    if (auto imageView = portraitImageView()) {
        imageView->setImage(edited);
    }
    cropper.dismissViewController(true, platform::guarded(lifetime_.token(), [this, edited] {
                                      if (delegate_) {
                                          delegate_->updateAvatarWithImage(edited, true);
                                      }
                                  }));
}

void CameraManager::imageCropperDidCancel(platform::ImageCropperViewController& cropper) {
    cropper.setDelegate(nullptr);
    if (isRegistrationMode()) {
        openSignUpStep();
    }
    cropper.dismissViewController(true);
}
