#include "Platform/Services/AudioInput.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/QtAudioInput.h"
#include "Platform/Services/QtAudioPlayer.h"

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

}  // namespace

std::shared_ptr<AudioInput> AudioInput::make() {
    if (const auto& factory = inputFactory()) {
        return factory();
    }
    return std::make_shared<QtAudioInput>();
}

void AudioInput::setFactory(Factory factory) {
    inputFactory() = std::move(factory);
}

std::shared_ptr<AudioPlayer> AudioPlayer::make() {
    if (const auto& factory = playerFactory()) {
        return factory();
    }
    return std::make_shared<QtAudioPlayer>();
}

void AudioPlayer::setFactory(Factory factory) {
    playerFactory() = std::move(factory);
}

}  // namespace platform
