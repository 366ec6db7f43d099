#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Services/AudioInput.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/Mp3Decoder.h"
#include "Platform/Services/SystemSounds.h"

namespace platform {

// A running camera: it hands every frame it captures to its handler on the
// main thread until it is destroyed.
class CameraFeed {
  public:
    virtual ~CameraFeed() = default;
};

// The functions of the media module (libvelamor-media.so), which holds the
// code linking Qt Multimedia, LAME and libmpg123: the microphone, playback,
// system sounds, MP3 decoding and the camera.
struct MediaModule {
    static constexpr const char* kModule = "media";
    static constexpr const char* kEntry = "velamorMediaModule";
    static constexpr int kVersion = 1;

    int version;
    std::shared_ptr<AudioInput> (*makeAudioInput)();
    std::shared_ptr<AudioPlayer> (*makeAudioPlayer)();
    std::shared_ptr<SystemSounds> (*makeSystemSounds)();
    // decodeMp3File's work, with its contract.
    std::optional<DecodedAudio> (*decodeMp3File)(const QString& path, QString* error,
                                                 const Mp3Limits& limits);
    // Which cameras the machine has (one that does not say where it faces
    // counts as a rear camera).
    void (*cameras)(bool* rear, bool* front);
    // Starts the camera facing the front or the rear (any camera when none
    // says where it faces); none when there is no camera.
    std::unique_ptr<CameraFeed> (*startCamera)(bool front,
                                               std::function<void(const QImage&)> onFrame);
};

}  // namespace platform
