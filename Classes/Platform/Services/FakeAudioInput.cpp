/*
 * A scripted microphone: permission answers are posted to the main queue, start records its
 * arguments unless told to fail, and feed pushes samples straight into the frames handler while
 * running.
 */
#include "Platform/Services/FakeAudioInput.h"

#include "Platform/Core/MainQueue.h"

namespace platform {

void FakeAudioInput::requestRecordPermission(PermissionHandler handler) {
    ++permissionRequests_;
    // granted_ is captured now, so a setGranted after the request does not change an answer
    // already posted.
    MainQueue::instance().post([handler = std::move(handler), granted = granted_] {
        if (handler) {
            handler(granted);
        }
    });
}

bool FakeAudioInput::start(int sampleRate, int channels, FramesHandler onFrames) {
    if (failsToStart_) {
        return false;
    }
    ++starts_;
    sampleRate_ = sampleRate;
    channels_ = channels;
    onFrames_ = std::move(onFrames);
    running_ = true;
    return true;
}

void FakeAudioInput::stop() {
    running_ = false;
    onFrames_ = nullptr;
}

void FakeAudioInput::feed(const QVector<qint16>& samples) {
    if (!running_ || channels_ <= 0) {
        return;
    }
    // A copy keeps the handler alive if it calls stop, which clears onFrames_.
    const FramesHandler handler = onFrames_;
    if (handler) {
        // The frame count is samples divided by channels, e.g. 6 samples at 2 channels gives 3
        // frames; the channels_ check above avoids dividing by zero.
        handler(samples.constData(), samples.size() / channels_);
    }
}

}  // namespace platform
