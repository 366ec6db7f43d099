#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace platform {

// Decoded audio: 16-bit signed interleaved samples.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    QVector<qint16> samples;

    qint64 frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

// Decodes a whole MP3 file with libmpg123. None, with the reason in `error`,
// when the file cannot be read or holds no decodable MPEG audio.
std::optional<DecodedAudio> decodeMp3File(const QString& path, QString* error = nullptr);

}  // namespace platform
