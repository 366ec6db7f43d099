/*
 * Checks the limits on MP3 decoding using sine-tone files written with LAME into the documents
 * folder. With default limits, platform::decodeMp3File cuts a ten-minute file to sixty seconds,
 * and a small maxFileBytes cuts it shorter still. decodeMp3FileInBackground must call
 * limits.proceed on a worker thread and deliver its result on the main thread, and never before it
 * returns. Device paths must yield no audio.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <lame/lame.h>

#include <atomic>
#include <cmath>
#include <numbers>

#include "Platform/Core/MainQueue.h"
#include "Platform/Services/Mp3Decoder.h"
#include "TestSupport.h"

namespace {

// An MP3 file of `seconds` of a 440 Hz tone, mono at 8000 Hz, without a VBR
// header (so no frame count tells the decoder where it ends).
QString writeToneMp3(const QString& name, double seconds) {
    const QString path = QDir(testing_support::documentsDir()).filePath(name);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, 8000);
    lame_set_out_samplerate(lame, 8000);
    lame_set_brate(lame, 16);
    lame_set_quality(lame, 9);
    lame_set_bWriteVbrTag(lame, 0);
    EXPECT_EQ(lame_init_params(lame), 0);
    QByteArray out;
    const int chunk = 8000;
    std::vector<short> samples(chunk);
    // The encoder's worst-case output is 1.25 times the samples plus 7200 bytes, so each chunk of
    // 8000 samples gets 17200 bytes.
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    // At 8000 samples a second, 600 seconds is 4,800,000 samples, encoded in 600 full chunks.
    const qint64 total = qint64(seconds * 8000);
    for (qint64 at = 0; at < total; at += chunk) {
        // Only the last chunk can be short, and only when seconds times 8000 is not a multiple of
        // 8000.
        const int n = int(std::min<qint64>(chunk, total - at));
        for (int i = 0; i < n; ++i) {
            // The amplitude is 8000, about a quarter of full scale. Indexing by at + i keeps the
            // phase continuous across chunk boundaries.
            samples[size_t(i)] =
                short(8000 * std::sin(2 * std::numbers::pi * 440 * double(at + i) / 8000));
        }
        // The mono buffer is passed as both the left and the right input.
        const int bytes = lame_encode_buffer(lame, samples.data(), samples.data(), n, buffer.data(),
                                             int(buffer.size()));
        out.append(reinterpret_cast<const char*>(buffer.data()), bytes);
    }
    // Flushing emits the frames still held inside the encoder; without it the file would end
    // early.
    const int bytes = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    out.append(reinterpret_cast<const char*>(buffer.data()), bytes);
    lame_close(lame);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out);
    return path;
}

TEST(Mp3DecodeLimit, AVoiceFileDecodesToItsFirstMinuteAtMost) {
    const QString tenMinutes = writeToneMp3(QStringLiteral("ten-minutes.mp3"), 600);
    const QString halfMinute = writeToneMp3(QStringLiteral("half-minute.mp3"), 30);
    platform::Mp3Limits fewBytes;
    fewBytes.maxFileBytes = 16 * 1024;  // 8 seconds at 16 kbit/s
    struct Case {
        const char* name;
        QString path;
        platform::Mp3Limits limits;
        double low;
        double high;
    } cases[] = {
        {"ten minutes", tenMinutes, {}, 60.0, 60.0},
        {"half a minute", halfMinute, {}, 29.8, 30.2},
        {"a file larger than its limit", tenMinutes, fewBytes, 7.0, 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        // On failure, problem carries the reason, which the assertion below prints.
        const auto audio = platform::decodeMp3File(c.path, &problem, c.limits);
        ASSERT_TRUE(audio.has_value()) << problem.toStdString();
        EXPECT_EQ(audio->sampleRate, 8000);
        // For the ten-minute case, low equals high, so these two checks demand exactly 60 seconds.
        // The file-size case expects about 16384 / 2000 ≈ 8.2 seconds.
        EXPECT_GE(audio->seconds(), c.low);
        EXPECT_LE(audio->seconds(), c.high);
    }
}

TEST(Mp3DecodeLimit, DecodingInTheBackgroundRunsOffTheMainThreadAndAnswersOnIt) {
    // Real time is needed because the decode runs on another thread and the answer arrives through
    // the main queue.
    platform::MainQueue::instance().useRealTime();
    const QString path = writeToneMp3(QStringLiteral("ten-minutes.mp3"), 600);
    std::atomic<bool> askedOnTheMainThread{false};
    std::atomic<int> asked{0};
    platform::Mp3Limits limits;
    // Counts the calls and records any that come on the main thread. Returning true lets decoding
    // go on.
    limits.proceed = [&] {
        ++asked;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            askedOnTheMainThread = true;
        }
        return true;
    };
    std::optional<platform::DecodedAudio> decoded;
    bool answeredOnTheMainThread = false;
    platform::decodeMp3FileInBackground(
        path,
        [&](std::optional<platform::DecodedAudio> audio, const QString&) {
            answeredOnTheMainThread =
                QThread::currentThread() == QCoreApplication::instance()->thread();
            decoded = std::move(audio);
        },
        limits);
    // The callback must not have run synchronously inside decodeMp3FileInBackground.
    EXPECT_FALSE(decoded.has_value());
    // Waits up to 60000 ms for the answer to arrive on the main thread.
    ASSERT_TRUE(testing_support::waitUntil([&] { return decoded.has_value(); }, 60000));
    EXPECT_GT(asked.load(), 0);
    EXPECT_FALSE(askedOnTheMainThread.load());
    EXPECT_TRUE(answeredOnTheMainThread);
    // Only proceed is set here, so the default sixty-second cut still applies.
    EXPECT_NEAR(decoded->seconds(), 60.0, 0.01);
}

TEST(Mp3DecodeLimit, APipeOrADeviceIsNeverRead) {
    // /dev/zero never reaches end of file and /dev/null is empty; neither is a regular file, and
    // both must give no audio.
    for (const char* path : {"/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(path);
        QString problem;
        EXPECT_FALSE(platform::decodeMp3File(QString::fromLatin1(path), &problem).has_value());
    }
}

}  // namespace
