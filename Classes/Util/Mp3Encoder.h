#pragma once

#include <QString>

#include <optional>

#include "Util/VoiceError.h"

// Encodes a CAF recording (16-bit little-endian stereo PCM) into an MP3 file
// with LAME: the input rate of the recording, the library's default VBR
// mode, every other setting at the library's default. The samples are read
// in chunks of 8192 frames; the output buffer holds the worst case of a
// chunk (1.25 × 8192 + 7200 bytes), so no chunk is dropped. The file is
// written atomically: on any failure no MP3 file is left at mp3Path. A
// recording whose sample rate is not a number from 8000 to 48000 Hz is
// refused before the encoder is made. The encoder lives in the media module,
// loaded on the first call; when it cannot be loaded the call fails with
// Kind::EncoderFailed.
class Mp3Encoder {
  public:
    static constexpr int kChunkFrames = 8192;
    static constexpr int kOutputBytes = kChunkFrames * 5 / 4 + 7200;

    // `frames`, when given, gets the number of frames encoded.
    static std::optional<VoiceError> encodeCaf(const QString& cafPath, const QString& mp3Path,
                                               qint64* frames = nullptr);
};
