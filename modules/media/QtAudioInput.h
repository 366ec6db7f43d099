#pragma once

#include <QObject>

#include <memory>

#include "Platform/Services/AudioInput.h"

class QAudioSource;
class QIODevice;

namespace media {
class RepeatingTask;
}  // namespace media

namespace platform {

class PcmConverter;

// The default microphone through Qt Multimedia. It records in the asked
// format when the device offers it and converts the device's own format
// otherwise. What the device captured is read every 20 ms on the main queue
// and whenever the device says it has data.
// On the desktop the record permission is granted when a microphone exists.
class QtAudioInput : public QObject, public AudioInput {
    Q_OBJECT
  public:
    QtAudioInput();
    ~QtAudioInput() override;

    void requestRecordPermission(PermissionHandler handler) override;
    bool start(int sampleRate, int channels, FramesHandler onFrames) override;
    void stop() override;

  private:
    void readAvailable();

    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<PcmConverter> converter_;
    std::unique_ptr<media::RepeatingTask> poll_;
    QIODevice* device_ = nullptr;
    FramesHandler onFrames_;
    int channels_ = 0;
};

}  // namespace platform
