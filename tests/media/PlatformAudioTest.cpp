/*
 * Tests the audio plumbing beneath voice playback. PcmConverter turns a device's float mono
 * stream, at any rate and fed in chunks of any size, into 11025 Hz stereo 16-bit samples that keep
 * their pitch, length and level. decodeMp3File and AudioPlayer::prepare must both refuse a file
 * that is not MPEG audio.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <numbers>

#include "AudioFixtures.h"
#include "PcmConverter.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/Mp3Decoder.h"
#include "TestSupport.h"

namespace {

// Builds frames × 4 bytes of native float samples at amplitude 0.4.
QByteArray floatMonoSine(double frequency, int rate, qint64 frames) {
    QByteArray bytes(frames * qint64(sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    for (qint64 i = 0; i < frames; ++i) {
        out[i] = float(0.4 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    }
    return bytes;
}

}  // namespace

TEST(PlatformAudio, ADevicesOwnFormatBecomesElevenKilohertzStereoWithItsPitchAndLength) {
    struct Case {
        const char* name;
        int rate;
        int chunkBytes;
    } cases[] = {
        {"44.1 kHz in odd chunks", 44100, 1001},
        {"48 kHz in large chunks", 48000, 64000},
        {"8 kHz in single samples", 8000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAudioFormat format;
        format.setSampleRate(c.rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        platform::PcmConverter converter(format, 11025, 2);
        const QByteArray source = floatMonoSine(440, c.rate, 2 * c.rate);
        QVector<qint16> out;
        // Chunks of 1001 bytes split floats across calls, and 4-byte chunks hold one sample each.
        // The expected output holds only if the converter carries state between calls.
        for (qsizetype at = 0; at < source.size(); at += c.chunkBytes) {
            converter.convert(source.mid(at, c.chunkBytes), out);
        }
        ASSERT_EQ(out.size() % 2, 0);
        // Two seconds at 11025 Hz is 22050 stereo frames, allowed to be two frames off.
        EXPECT_NEAR(double(out.size() / 2), 2.0 * 11025, 2);
        EXPECT_NEAR(audio_fixtures::dominantFrequency(out, 2, 11025), 440, 2);
        for (qsizetype i = 0; i < out.size(); i += 2) {
            ASSERT_EQ(out[i], out[i + 1]) << "mono reaches both channels";
        }
        const auto peak = *std::max_element(out.cbegin(), out.cend());
        // 0.4 × 32768 is about 13107, allowed to be 200 off.
        EXPECT_NEAR(peak, 0.4 * 32768, 200);
    }
}

TEST(PlatformAudio, ThePlayerRefusesAFileThatIsNotMpegAudio) {
    const QString path = testing_support::documentsDir() + "/not-audio.mp3";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4000, '\x17'));
    file.close();
    QString problem;
    EXPECT_FALSE(platform::decodeMp3File(path, &problem).has_value());
    EXPECT_FALSE(problem.isEmpty());
    // A missing file gives no audio even when no problem string is passed.
    EXPECT_FALSE(platform::decodeMp3File(path + ".missing").has_value());
    EXPECT_FALSE(platform::AudioPlayer::make()->prepare(path));
}
