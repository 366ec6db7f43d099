// The media module's entries: the tables the app's loader asks for.
#include "Platform/Services/MediaModule.h"

#include "Camera.h"
#include "MediaHost.h"
#include "Mp3Decoding.h"
#include "Mp3Encoding.h"
#include "QtAudioInput.h"
#include "QtAudioPlayer.h"
#include "QtSystemSounds.h"
#include "Util/Mp3EncoderModule.h"

namespace {

// Forwards to the libmpg123 decoder with the exact signature the table's decode entry takes.
std::optional<platform::DecodedAudio> decode(const QString& path, QString* error,
                                             const platform::Mp3Limits& limits) {
    return media::decodeMp3File(path, error, limits);
}

// The entries follow the order the platform::MediaModule table declares: the version, then
// factories for the input, player and system sounds (each call makes a new object and returns it
// as a shared pointer to its interface), then the decoder and camera functions.
const platform::MediaModule kMedia{
    platform::MediaModule::kVersion,
    [] {
        return std::shared_ptr<platform::AudioInput>(std::make_shared<platform::QtAudioInput>());
    },
    [] {
        return std::shared_ptr<platform::AudioPlayer>(std::make_shared<platform::QtAudioPlayer>());
    },
    [] {
        return std::shared_ptr<platform::SystemSounds>(
            std::make_shared<platform::QtSystemSounds>());
    },
    &decode,
    &media::cameras,
    &media::startCamera,
};

const Mp3EncoderModule kEncoder{Mp3EncoderModule::kVersion, &media::encodeCaf};

}  // namespace

// Stores the host before handing out the table, so the table's functions can reach the main queue
// and pool through host().
extern "C" Q_DECL_EXPORT const void* velamorMediaModule(const platform::ModuleHost* host) {
    media::setHost(host);
    return &kMedia;
}

// Both entry points write the same stored host, so whichever is called last is the one host()
// returns.
extern "C" Q_DECL_EXPORT const void* velamorMp3EncoderModule(const platform::ModuleHost* host) {
    media::setHost(host);
    return &kEncoder;
}
