// The camera through Qt Multimedia: a capture session over the chosen camera
// whose video sink hands each frame on as a picture.
#include "Camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "MediaHost.h"

namespace media {

namespace {

QCameraDevice cameraFor(bool front) {
    const auto wanted = front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    for (const QCameraDevice& input : inputs) {
        if (input.position() == wanted) {
            return input;
        }
    }
    // A desktop camera usually does not say where it faces: any will do.
    return inputs.isEmpty() ? QCameraDevice() : QMediaDevices::defaultVideoInput();
}

class QtCameraFeed : public platform::CameraFeed {
  public:
    QtCameraFeed(const QCameraDevice& device, std::function<void(const QImage&)> onFrame)
        : camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        QObject::connect(
            &sink_, &QVideoSink::videoFrameChanged, &sink_,
            [onFrame = std::move(onFrame)](const QVideoFrame& frame) { onFrame(frame.toImage()); });
        camera_.start();
    }
    ~QtCameraFeed() override {
        sink_.disconnect();
        camera_.stop();
    }

  private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
};

}  // namespace

void cameras(bool* rear, bool* front) {
    *rear = false;
    *front = false;
    for (const QCameraDevice& input : QMediaDevices::videoInputs()) {
        if (input.position() == QCameraDevice::FrontFace) {
            *front = true;
        } else {
            *rear = true;  // back-facing or unspecified
        }
    }
}

std::unique_ptr<platform::CameraFeed> startCamera(bool front,
                                                  std::function<void(const QImage&)> onFrame) {
    const QCameraDevice device = cameraFor(front);
    if (device.isNull()) {
        qCWarning(lcMedia) << "no camera to show";
        return nullptr;
    }
    return std::make_unique<QtCameraFeed>(device, std::move(onFrame));
}

}  // namespace media
