#pragma once

#include <QVector>

#include "Platform/Services/AudioInput.h"

namespace platform {

// A microphone that tests drive by hand: they choose the permission answer
// and feed frames, which reach the handler at once (as the main thread would
// get them).
class FakeAudioInput : public AudioInput {
  public:
    explicit FakeAudioInput(bool granted = true) : granted_(granted) {}

    void requestRecordPermission(PermissionHandler handler) override;
    bool start(int sampleRate, int channels, FramesHandler onFrames) override;
    void stop() override;

    void setGranted(bool granted) { granted_ = granted; }
    void setFailsToStart(bool fails) { failsToStart_ = fails; }
    // Feeds interleaved samples (a whole number of frames); ignored while
    // not started.
    void feed(const QVector<qint16>& samples);

    bool isRunning() const { return running_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int permissionRequests() const { return permissionRequests_; }
    int starts() const { return starts_; }

  private:
    bool granted_;
    bool failsToStart_ = false;
    bool running_ = false;
    int sampleRate_ = 0;
    int channels_ = 0;
    int permissionRequests_ = 0;
    int starts_ = 0;
    FramesHandler onFrames_;
};

}  // namespace platform
