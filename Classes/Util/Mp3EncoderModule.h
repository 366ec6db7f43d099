#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

#include "Util/VoiceError.h"

// The MP3 encoder's functions in the media module (libvelamor-media.so),
// which holds the code linking LAME.
struct Mp3EncoderModule {
    static constexpr const char* kModule = "media";
    static constexpr const char* kEntry = "velamorMp3EncoderModule";
    static constexpr int kVersion = 1;

    int version;
    // Mp3Encoder::encodeCaf's work, with its contract.
    std::optional<VoiceError> (*encodeCaf)(const QString& cafPath, const QString& mp3Path,
                                           qint64* frames);
};
