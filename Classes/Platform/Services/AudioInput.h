#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

// The platform's microphone: the record permission and a stream of 16-bit
// signed, interleaved frames at the sample rate and channel count asked for
// (the input converts when the device records another format). The
// permission answer and every batch of frames arrive on the main thread, the
// answer always after requestRecordPermission has returned; frames only
// between a successful start and stop. A handler may call stop from inside.
class AudioInput {
  public:
    using PermissionHandler = std::function<void(bool granted)>;
    using FramesHandler = std::function<void(const qint16* samples, qint64 frames)>;
    using Factory = std::function<std::shared_ptr<AudioInput>()>;

    virtual ~AudioInput() = default;

    virtual void requestRecordPermission(PermissionHandler handler) = 0;
    // False when the device cannot be opened.
    virtual bool start(int sampleRate, int channels, FramesHandler onFrames) = 0;
    virtual void stop() = 0;

    // A new microphone: Qt Multimedia's default input unless a test put in
    // its own. The media module is loaded on the microphone's first call;
    // without it the permission is refused and start fails.
    static std::shared_ptr<AudioInput> make();
    static void setFactory(Factory factory);
    static void resetFactory() { setFactory(nullptr); }
};

}  // namespace platform
