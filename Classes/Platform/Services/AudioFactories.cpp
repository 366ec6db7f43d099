/*
 * Hands out the microphone and player the app uses. A factory a test has installed wins; otherwise
 * the app gets a wrapper that loads the media module on demand and forwards to the module's own
 * object. Each wrapper makes its inner object once and keeps it. Without the module, permission is
 * refused asynchronously, start and prepare return false, and play reports a failed finish through
 * the main queue. The factory slots are function-local statics, so they exist on first use
 * whatever the order of static initialisation.
 */
#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/AudioInput.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/MediaModule.h"

namespace platform {

namespace {

AudioInput::Factory& inputFactory() {
    static AudioInput::Factory factory;
    return factory;
}

AudioPlayer::Factory& playerFactory() {
    static AudioPlayer::Factory factory;
    return factory;
}

const MediaModule* media() {
    return ModuleLoader::table<MediaModule>();
}

// The microphone the app gets: the media module's, made on the first call.
// Without the module the permission is refused and nothing starts.
class ModuleAudioInput : public AudioInput {
  public:
    void requestRecordPermission(PermissionHandler handler) override {
        if (auto* real = inner()) {
            real->requestRecordPermission(std::move(handler));
            return;
        }
        // Posting the refusal instead of calling the handler here keeps the promise that the
        // answer arrives after requestRecordPermission has returned.
        MainQueue::instance().post([handler = std::move(handler)] {
            if (handler) {
                handler(false);
            }
        });
    }
    bool start(int sampleRate, int channels, FramesHandler onFrames) override {
        auto* real = inner();
        return real && real->start(sampleRate, channels, std::move(onFrames));
    }
    void stop() override {
        // Uses inner_ rather than inner(), so stopping never loads the module or makes an input
        // that was never started.
        if (inner_) {
            inner_->stop();
        }
    }

  private:
    AudioInput* inner() {
        if (!inner_) {
            if (const auto* module = media()) {
                inner_ = module->makeAudioInput();
            }
        }
        return inner_.get();
    }

    std::shared_ptr<AudioInput> inner_;
};

// The player the app gets: the media module's, made by prepare. Without the
// module prepare fails.
class ModuleAudioPlayer : public AudioPlayer {
  public:
    bool prepare(const QString& path) override {
        // Only prepare makes the module's player; play, pause and stop act on nothing until a
        // prepare has done so.
        if (!inner_) {
            if (const auto* module = media()) {
                inner_ = module->makeAudioPlayer();
            }
        }
        return inner_ && inner_->prepare(path);
    }
    void play(double volume, FinishHandler onFinish) override {
        if (inner_) {
            inner_->play(volume, std::move(onFinish));
        } else if (onFinish) {
            // With no player the failure is still reported asynchronously, tied to lifetime_'s
            // token, not called inside play.
            MainQueue::instance().post(
                guarded(lifetime_.token(), [onFinish = std::move(onFinish)] { onFinish(false); }));
        }
    }
    void pause() override {
        if (inner_) {
            inner_->pause();
        }
    }
    void stop() override {
        if (inner_) {
            inner_->stop();
        }
    }

  private:
    std::shared_ptr<AudioPlayer> inner_;
    Lifetime lifetime_;
};

}  // namespace

std::shared_ptr<AudioInput> AudioInput::make() {
    // An empty Factory (as resetFactory leaves it) tests false, so make falls back to the
    // module-backed wrapper.
    if (const auto& factory = inputFactory()) {
        return factory();
    }
    return std::make_shared<ModuleAudioInput>();
}

void AudioInput::setFactory(Factory factory) {
    inputFactory() = std::move(factory);
}

std::shared_ptr<AudioPlayer> AudioPlayer::make() {
    if (const auto& factory = playerFactory()) {
        return factory();
    }
    return std::make_shared<ModuleAudioPlayer>();
}

void AudioPlayer::setFactory(Factory factory) {
    playerFactory() = std::move(factory);
}

}  // namespace platform
