/*
 * Runs the photo picker. With the library source, it asks a chooser for one picture once the
 * screen appears. With the camera source, it shows a viewfinder and hands the latest frame to the
 * delegate when the shutter is pressed. The reported devices, the library chooser and the camera
 * can each be replaced through process-wide statics read by both the static queries and the
 * instances. When nothing is replaced, cameras come from the media module if it loads, and the
 * library falls back to a file dialog. Camera frames pass through showFrame into lastFrame_ and
 * the viewfinder, and takePicture sends lastFrame_.
 */
#include "Platform/Screens/ImagePickerController.h"

#include <QFileDialog>

#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/MediaModule.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

namespace platform {

namespace {

// Function-local statics are built on first use and shared by every picker in the process.
std::optional<ImagePickerController::Devices>& simulatedDevices() {
    static std::optional<ImagePickerController::Devices> devices;
    return devices;
}

ImagePickerController::LibraryChooser& libraryChooser() {
    static ImagePickerController::LibraryChooser chooser;
    return chooser;
}

ImagePickerController::SimulatedCamera& simulatedCamera() {
    static ImagePickerController::SimulatedCamera camera;
    return camera;
}

// The dialog blocks until closed. An empty path means it was dismissed, and an unreadable file is
// logged; both reach `done` as no picture, which the picker reports as a cancel.
void fileDialogChooser(std::function<void(std::optional<Image>)> done) {
    const QString path = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("从相册中选取"), QString(),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic)"));
    if (path.isEmpty()) {
        done(std::nullopt);
        return;
    }
    const Image image = Image::fromFile(path);
    if (image.isNull()) {
        qCWarning(lcPlatform).noquote() << "not a picture:" << path;
        done(std::nullopt);
        return;
    }
    done(image);
}

}  // namespace

// Simulated devices replace the query entirely. Otherwise the defaults (no cameras, library
// present) stand, and the media module fills in the camera flags when it is available.
ImagePickerController::Devices ImagePickerController::devices() {
    if (simulatedDevices()) {
        return *simulatedDevices();
    }
    Devices found;
    if (const auto* media = ModuleLoader::table<MediaModule>()) {
        media->cameras(&found.rearCamera, &found.frontCamera);
    }
    return found;
}

bool ImagePickerController::isSourceTypeAvailable(SourceType source) {
    const Devices d = devices();
    // PhotoLibrary and SavedPhotosAlbum both answer with the library flag.
    return source == SourceType::Camera ? (d.rearCamera || d.frontCamera) : d.library;
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device) {
    const Devices d = devices();
    return device == CameraDevice::Front ? d.frontCamera : d.rearCamera;
}

// Only the image type is ever returned, so kMediaTypeMovie is never listed.
QStringList ImagePickerController::availableMediaTypesForSourceType(SourceType source) {
    if (!isSourceTypeAvailable(source)) {
        return {};
    }
    // The desktop camera takes stills only; the library holds pictures.
    return {kMediaTypeImage};
}

// Passing nullopt goes back to asking the media module.
void ImagePickerController::setSimulatedDevices(std::optional<Devices> devices) {
    simulatedDevices() = devices;
}

void ImagePickerController::setLibraryChooser(LibraryChooser chooser) {
    libraryChooser() = std::move(chooser);
}

void ImagePickerController::setSimulatedCamera(SimulatedCamera camera) {
    simulatedCamera() = std::move(camera);
}

ImagePickerController::ImagePickerController() = default;

// Releases the camera feed, whose frame callback captures this, before the rest of the controller
// goes.
ImagePickerController::~ImagePickerController() {
    stopCamera();
}

void ImagePickerController::loadView() {
    const QRectF screen = screenBounds();
    auto root = View::make<View>(screen);
    root->setBackgroundColor(Qt::black);
    if (source_ == SourceType::Camera) {
        // The viewfinder leaves the bottom 96 points free for the buttons, which sit 70 points up
        // and are 44 tall. The shutter is centred at (width − 90) / 2.
        viewfinder_ = View::make<ImageView>(QRectF(0, 0, screen.width(), screen.height() - 96));
        viewfinder_->setContentMode(ContentMode::ScaleAspectFill);
        viewfinder_->setClipsToBounds(true);
        viewfinder_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        root->addSubview(viewfinder_);
        // The buttons hold a weak pointer, so a tap after the picker is gone does nothing.
        const std::weak_ptr<ViewController> weak = weak_from_this();
        auto button = [&](const QRectF& frame, const QString& title, bool shutter) {
            auto b = View::make<Button>(frame);
            b->setTitle(title);
            b->setTitleColor(Qt::white);
            b->titleLabel()->setFont(Font::systemFont(shutter ? 20 : 17));
            b->setAutoresizingMask(FlexibleTopMargin | FlexibleLeftMargin | FlexibleRightMargin);
            b->addTarget(ControlEventTouchUpInside, [weak, shutter](Control&) {
                if (auto self = std::static_pointer_cast<ImagePickerController>(weak.lock())) {
                    shutter ? self->takePicture() : self->cancel();
                }
            });
            return b;
        };
        const double y = screen.height() - 70;
        root->addSubview(button(QRectF(10, y, 70, 44), QStringLiteral("取消"), false));
        root->addSubview(
            button(QRectF((screen.width() - 90) / 2, y, 90, 44), QStringLiteral("拍照"), true));
    }
    setView(root);
}

void ImagePickerController::viewDidAppear(bool) {
    // startCamera runs on every appearance but returns early while a feed is already running.
    if (source_ == SourceType::Camera) {
        startCamera();
        return;
    }
    // choosing_ stops a second chooser from opening if the screen appears again before the first
    // one answers.
    if (!choosing_) {
        choosing_ = true;
        // Off the appearance callback: a file dialog runs its own event loop.
        MainQueue::instance().post(guarded(lifetime().token(), [this] { chooseFromLibrary(); }));
    }
}

void ImagePickerController::viewDidDisappear(bool) {
    stopCamera();
}

void ImagePickerController::chooseFromLibrary() {
    // Clearing choosing_ here lets a later appearance open the chooser again. A missing or null
    // image is reported as a cancel, and without a delegate the answer is dropped.
    auto done = guarded(lifetime().token(), [this](std::optional<Image> image) {
        choosing_ = false;
        if (!delegate_) {
            return;
        }
        if (image && !image->isNull()) {
            delegate_->imagePickerDidFinishPicking(*this, *image);
        } else {
            delegate_->imagePickerDidCancel(*this);
        }
    });
    // A chooser set for tests takes the place of the file dialog.
    if (libraryChooser()) {
        libraryChooser()(done);
    } else {
        fileDialogChooser(done);
    }
}

void ImagePickerController::startCamera() {
    // A simulated camera gives one frame per start, not a live feed.
    if (simulatedCamera()) {
        showFrame(simulatedCamera()(device_));
        return;
    }
    if (camera_) {
        return;
    }
    // Without the media module no feed starts, so the viewfinder stays empty and takePicture only
    // logs.
    if (const auto* media = ModuleLoader::table<MediaModule>()) {
        // The feed goes with the screen, before the screen's lifetime.
        camera_ = media->startCamera(device_ == CameraDevice::Front,
                                     [this](const QImage& frame) { showFrame(frame); });
    }
}

void ImagePickerController::stopCamera() {
    camera_.reset();
}

// Null frames are skipped, so lastFrame_ keeps the last good frame. Frames are stored as
// premultiplied ARGB32, and the viewfinder exists only for the camera source.
void ImagePickerController::showFrame(const QImage& frame) {
    if (frame.isNull()) {
        return;
    }
    lastFrame_ = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (viewfinder_) {
        viewfinder_->setImage(Image(lastFrame_));
    }
}

void ImagePickerController::takePicture() {
    // A simulated camera is asked again at the shutter, so the picture is its frame at that
    // moment.
    if (simulatedCamera()) {
        showFrame(simulatedCamera()(device_));
    }
    // With no frame yet, only a log line is written and the delegate hears nothing.
    if (lastFrame_.isNull()) {
        qCInfo(lcPlatform) << "the camera has shown no picture yet";
        return;
    }
    // The picker does not dismiss itself; that is left to the delegate.
    if (delegate_) {
        delegate_->imagePickerDidFinishPicking(*this, Image(lastFrame_));
    }
}

void ImagePickerController::cancel() {
    if (delegate_) {
        delegate_->imagePickerDidCancel(*this);
    }
}

}  // namespace platform
