/*
 * A scripted player moving through Made, Prepared, Playing, Paused, Stopped and Ended; the test
 * ends a playback with finish or failDecoding, and only a playing player reports it.
 */
#include "Platform/Services/FakeAudioPlayer.h"

namespace platform {

bool FakeAudioPlayer::prepare(const QString& path) {
    path_ = path;
    // The path is recorded even when the suffix makes prepare refuse.
    if (path.endsWith(unplayableSuffix_)) {
        return false;
    }
    state_ = State::Prepared;
    return true;
}

void FakeAudioPlayer::play(double volume, FinishHandler onFinish) {
    volume_ = volume;
    onFinish_ = std::move(onFinish);
    state_ = State::Playing;
}

void FakeAudioPlayer::pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
    }
}

void FakeAudioPlayer::stop() {
    state_ = State::Stopped;
    onFinish_ = nullptr;
}

void FakeAudioPlayer::finish() {
    end(true);
}

void FakeAudioPlayer::failDecoding() {
    end(false);
}

void FakeAudioPlayer::end(bool successfully) {
    // Paused, stopped or already ended players ignore the end, so the handler runs at most once
    // per play.
    if (state_ != State::Playing) {
        return;
    }
    state_ = State::Ended;
    // onFinish_ is cleared before the call, so a handler that plays again keeps its new handler.
    if (auto handler = std::exchange(onFinish_, nullptr)) {
        handler(successfully);
    }
    // Like a platform player, it goes on after its handler has returned.
    ++ends_;
}

}  // namespace platform
