#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"

namespace platform {

class CameraFeed;
class ImagePickerController;

class ImagePickerDelegate {
  public:
    virtual ~ImagePickerDelegate() = default;
    // The picture as taken or picked, unedited. The delegate dismisses the
    // picker.
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker,
                                             const Image& original) = 0;
    virtual void imagePickerDidCancel(ImagePickerController& picker) = 0;
};

// The platform's photo picker, presented modally. Its source is the photo
// library or the camera.
//
// On the desktop the library is a file dialog (any picture Qt reads) shown
// when the picker appears, and the camera is a viewfinder over Qt
// Multimedia's camera (the media module, loaded when the devices are asked
// for or the camera starts; without it there is no camera) with "拍照" and
// "取消". Both can be replaced (tests):
// a library chooser and a camera that hands out still frames. The delegate
// is not owned. Main thread only.
class ImagePickerController : public ViewController {
  public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    enum class CameraDevice { Rear, Front };
    static inline const QString kMediaTypeImage = QStringLiteral("public.image");
    static inline const QString kMediaTypeMovie = QStringLiteral("public.movie");

    // What the device offers.
    struct Devices {
        bool rearCamera = false;
        bool frontCamera = false;
        bool library = true;
    };
    static Devices devices();
    static bool isSourceTypeAvailable(SourceType source);
    static bool isCameraDeviceAvailable(CameraDevice device);
    static QStringList availableMediaTypesForSourceType(SourceType source);

    // Tests: the devices to report (none = ask the system).
    static void setSimulatedDevices(std::optional<Devices> devices);
    // Picks a picture (or none: cancelled) and hands it to `done`.
    using LibraryChooser = std::function<void(std::function<void(std::optional<Image>)> done)>;
    static void setLibraryChooser(LibraryChooser chooser);  // null: the file dialog
    // A camera that gives the frame seen now (null: Qt Multimedia's camera).
    using SimulatedCamera = std::function<QImage(CameraDevice)>;
    static void setSimulatedCamera(SimulatedCamera camera);

    ImagePickerController();
    ~ImagePickerController() override;

    SourceType sourceType() const { return source_; }
    void setSourceType(SourceType source) { source_ = source; }
    CameraDevice cameraDevice() const { return device_; }
    void setCameraDevice(CameraDevice device) { device_ = device; }
    QStringList mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(const QStringList& types) { mediaTypes_ = types; }
    void setDelegate(ImagePickerDelegate* delegate) { delegate_ = delegate; }
    ImagePickerDelegate* delegate() const { return delegate_; }

    // The camera's shutter and the cancel button.
    void takePicture();
    void cancel();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void chooseFromLibrary();
    void startCamera();
    void stopCamera();
    void showFrame(const QImage& frame);

    SourceType source_ = SourceType::PhotoLibrary;
    CameraDevice device_ = CameraDevice::Rear;
    QStringList mediaTypes_{kMediaTypeImage};
    ImagePickerDelegate* delegate_ = nullptr;
    bool choosing_ = false;
    std::shared_ptr<ImageView> viewfinder_;
    QImage lastFrame_;
    std::unique_ptr<CameraFeed> camera_;
};

}  // namespace platform
