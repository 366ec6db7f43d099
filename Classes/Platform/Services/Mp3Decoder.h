#pragma once

#include <QString>
#include <QVector>

#include <functional>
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

// What decoding one voice file may take: the recorder's own limit of audio
// (at the file's rate) and of file bytes read. A longer or larger file gives
// its beginning.
struct Mp3Limits {
    static constexpr double kMaxSeconds = 60;
    static constexpr qint64 kMaxFileBytes = qint64(8) * 1024 * 1024;

    double maxSeconds = kMaxSeconds;
    qint64 maxFileBytes = kMaxFileBytes;
    // Asked between pieces of the decoding, on the decoding thread; false
    // stops it (no one waits for the audio any more).
    std::function<bool()> proceed;
};

// Decodes an MP3 file with libmpg123 (in the media module, loaded on the
// first call) within the limits. None, with the reason in `error`, when the
// file cannot be read, holds no decodable MPEG audio, the decoding was
// stopped or the media module cannot be loaded. Safe on any thread.
std::optional<DecodedAudio> decodeMp3File(const QString& path, QString* error = nullptr,
                                          const Mp3Limits& limits = Mp3Limits());

// The same on a thread of the pool; `done` gets the audio (or none and the
// reason) as a task of the main queue.
using Mp3Decoded = std::function<void(std::optional<DecodedAudio> audio, QString error)>;
void decodeMp3FileInBackground(const QString& path, Mp3Decoded done,
                               Mp3Limits limits = Mp3Limits());

}  // namespace platform
