/*
 * Decodes the start of an MP3 file with libmpg123 into 16-bit interleaved samples, capped by
 * Mp3Limits in file bytes and seconds and stoppable through its proceed callback. The capped file
 * is read into memory and fed to a feed-mode decoder in one go, then read back in 16 KiB pieces
 * until the data runs out, the stream ends, the format changes or the cap is reached. The
 * background variant runs the same decode on the host's pool and posts the result and any error
 * text to the main queue.
 */
#include "Mp3Decoding.h"

#include <QFile>
#include <QFileInfo>

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "MediaHost.h"

namespace media {

using platform::DecodedAudio;
using platform::Mp3Decoded;
using platform::Mp3Limits;

namespace {

// Stores the reason only when the caller asked for one, so each failure path is a single return.
std::optional<DecodedAudio> fail(QString* error, const QString& reason) {
    if (error) {
        *error = reason;
    }
    return std::nullopt;
}

// Used by unique_ptr so every return path closes the stream and frees the decoder.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

}  // namespace

std::optional<DecodedAudio> decodeMp3File(const QString& path, QString* error,
                                          const Mp3Limits& limits) {
    // A plain file only (a pipe or a device would block or never end), and
    // only its beginning.
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("cannot open the file"));
    }
    // A negative limit reads nothing, and the decode then fails as having no audio.
    const QByteArray bytes = file.read(std::max<qint64>(0, limits.maxFileBytes));

    static std::once_flag initialised;
    // mpg123_init is process-wide; call_once keeps concurrent background decodes from running it
    // twice.
    std::call_once(initialised, [] { mpg123_init(); });
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &status));
    if (!handle) {
        return fail(error, QStringLiteral("cannot make a decoder"));
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate and channel count, always as 16-bit signed samples.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    // The whole read is fed up front, so a later MPG123_NEED_MORE means the data is used up, not a
    // request for more.
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                    size_t(bytes.size())) != MPG123_OK) {
        return fail(error, QString::fromUtf8(mpg123_strerror(handle.get())));
    }

    DecodedAudio audio;
    // Stays -1 until the first NEW_FORMAT, so no cap applies before the rate and channel count are
    // known.
    qsizetype maxSamples = -1;  // known once the format is
    unsigned char buffer[16384];
    for (;;) {
        if (limits.proceed && !limits.proceed()) {
            return fail(error, QStringLiteral("the decoding was stopped"));
        }
        size_t done = 0;
        status = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // The first format counts: a stream that changes it later ends
            // where it does.
            if (audio.channels > 0 &&
                (audio.sampleRate != int(rate) || audio.channels != channels)) {
                break;
            }
            audio.sampleRate = int(rate);
            audio.channels = channels;
            // For example, 60 seconds at 44100 Hz stereo gives 60 * 44100 * 2 = 5292000 samples.
            maxSamples = qsizetype(limits.maxSeconds * double(rate)) * channels;
        }
        if (done > 0) {
            qsizetype count = qsizetype(done / sizeof(qint16));
            const qsizetype at = audio.samples.size();
            if (maxSamples >= 0) {
                // Trims the last piece so the cap is met exactly; count cannot go negative,
                // because the loop breaks as soon as the cap is reached.
                count = std::min(count, maxSamples - at);
            }
            audio.samples.resize(at + count);
            std::memcpy(audio.samples.data() + at, buffer, size_t(count) * sizeof(qint16));
        }
        if (maxSamples >= 0 && audio.samples.size() >= maxSamples) {
            break;
        }
        // Nothing more will be fed, so needing more data is the end of the stream here.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
            break;
        }
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            return fail(error, QString::fromUtf8(mpg123_strerror(handle.get())));
        }
    }
    // A file without a decodable frame is left with no format or no samples.
    if (audio.channels <= 0 || audio.sampleRate <= 0 || audio.samples.isEmpty()) {
        return fail(error, QStringLiteral("no MPEG audio in the file"));
    }
    return audio;
}

void decodeMp3FileInBackground(const QString& path, Mp3Decoded done, Mp3Limits limits) {
    // The path, the callback and the limits are captured by value, so the caller's own copies can
    // go right after this call.
    host().runInBackground([path, done = std::move(done), limits = std::move(limits)]() mutable {
        QString problem;
        std::optional<DecodedAudio> audio = media::decodeMp3File(path, &problem, limits);
        // The result is handed back on the main thread even though the decode ran on the pool; an
        // empty done is skipped.
        postToMain([audio = std::move(audio), problem, done = std::move(done)]() mutable {
            if (done) {
                done(std::move(audio), problem);
            }
        });
    });
}

}  // namespace media
