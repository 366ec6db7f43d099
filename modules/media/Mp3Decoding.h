#pragma once

#include <QString>

#include <optional>

#include "Platform/Services/Mp3Decoder.h"

namespace media {

// libmpg123's decoding behind platform::decodeMp3File (same contract).
std::optional<platform::DecodedAudio> decodeMp3File(
    const QString& path, QString* error = nullptr,
    const platform::Mp3Limits& limits = platform::Mp3Limits());

// The same on a thread of the app's pool; `done` gets the audio (or none and
// the reason) as a task of the app's main queue.
void decodeMp3FileInBackground(const QString& path, platform::Mp3Decoded done,
                               platform::Mp3Limits limits = platform::Mp3Limits());

}  // namespace media
