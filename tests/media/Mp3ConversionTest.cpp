/*
 * Tests recording a tone through ZDChatManagerMedia with a fake audio input and player, converting
 * the CAF recording to MP3, and decoding the result back. The fixture switches the main queue to
 * virtual time, so the start of recording runs at a known point through runDue. It then feeds a
 * stereo 440 Hz sine at 11025 Hz in 1000-frame chunks before stopping. Other cases write broken
 * CAF bytes or patch the sample rate, then check the error kind and that no MP3 is left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <limits>

#include "AudioFixtures.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Services/Mp3Decoder.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"
#include "Util/CafFile.h"
#include "Util/Mp3Encoder.h"

namespace {

class Mp3ConversionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With virtual time, posted work runs only when runDue is called, which makes the order of
        // recording steps deterministic.
        platform::MainQueue::instance().useVirtualTime();
        input_ = std::make_shared<platform::FakeAudioInput>();
    }

    std::unique_ptr<ZDChatManagerMedia> makeMedia(const QString& folder) {
        // The folder may not exist yet, for example the nested non-ASCII one.
        QDir().mkpath(folder);
        // The player factory gives a new fake player on every call.
        return std::make_unique<ZDChatManagerMedia>(
            folder, input_, [] { return std::make_shared<platform::FakeAudioPlayer>(); });
    }

    // Records `seconds` of a 440 Hz tone through the engine, fed in chunks
    // the size a microphone hands over, and converts it.
    ZDChatManagerMedia::Conversion recordTone(ZDChatManagerMedia& media, double seconds) {
        media.recordAudio([](bool) {});
        // Runs the work recordAudio posted, so recording has started before any samples are fed.
        platform::MainQueue::instance().runDue();
        EXPECT_TRUE(media.isRecording());
        // 2 seconds gives 22050 frames, fed as 22 chunks of 1000 and a last chunk of 50.
        const qint64 total = qint64(seconds * 11025);
        for (qint64 at = 0; at < total; at += 1000) {
            const qint64 frames = std::min<qint64>(1000, total - at);
            // Passing the chunk's start frame keeps the sine's phase continuous across chunk
            // borders.
            input_->feed(audio_fixtures::stereoSine(440, double(frames) / 11025, 11025, 12000, at));
        }
        return media.stopRecordAudio();
    }

    std::shared_ptr<platform::FakeAudioInput> input_;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An ASSERT in this void helper only returns from the helper; the calling test goes on.
    file.write(bytes);
}

}  // namespace

TEST_F(Mp3ConversionTest, ATwoSecondToneDecodesBackWithItsRateChannelsLengthAndPitch) {
    auto media = makeMedia(testing_support::documentsDir());
    const auto conversion = recordTone(*media, 2);
    ASSERT_FALSE(conversion.error.has_value()) << conversion.error->description.toStdString();

    QString problem;
    const auto decoded = platform::decodeMp3File(conversion.path, &problem);
    ASSERT_TRUE(decoded.has_value()) << problem.toStdString();
    EXPECT_EQ(decoded->sampleRate, 11025);
    EXPECT_EQ(decoded->channels, 2);
    // The decoded length must be within 0.15 s of the 2 s that were fed.
    EXPECT_NEAR(decoded->seconds(), 2.0, 0.15);
    // dominantFrequency searches 100 to 1000 Hz in 1 Hz steps over one second from the middle, and
    // the pitch must come out within 10 Hz of 440.
    EXPECT_NEAR(audio_fixtures::dominantFrequency(decoded->samples, 2, 11025), 440, 10);
}

TEST_F(Mp3ConversionTest, AFullMinuteLosesNoChunk) {
    auto media = makeMedia(testing_support::documentsDir());
    // 60 seconds is 661500 frames, or 662 fed chunks.
    const auto conversion = recordTone(*media, 60);
    ASSERT_FALSE(conversion.error.has_value());
    const auto decoded = platform::decodeMp3File(conversion.path);
    ASSERT_TRUE(decoded.has_value());
    // One lost chunk of 8192 frames would take 0.74 s away.
    EXPECT_NEAR(decoded->seconds(), 60.0, 0.15);
}

TEST_F(Mp3ConversionTest, AFolderWithChineseCharactersWorks) {
    // A folder path with Chinese characters, to check that non-ASCII paths survive recording and
    // conversion.
    auto media = makeMedia(testing_support::documentsDir() + QStringLiteral("/文档/录音"));
    const auto conversion = recordTone(*media, 1);
    ASSERT_FALSE(conversion.error.has_value());
    EXPECT_TRUE(conversion.path.contains(QStringLiteral("录音")));
    const auto decoded = platform::decodeMp3File(conversion.path);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_NEAR(decoded->seconds(), 1.0, 0.15);
}

TEST_F(Mp3ConversionTest, BrokenOrMissingRecordingsFailAndLeaveNoMp3) {
    // A case either writes the given bytes as the recording or, with no bytes, leaves the
    // recording missing. In the last case a description chunk header declares more bytes than
    // follow.
    struct Case {
        const char* name;
        std::optional<QByteArray> caf;  // none: no recording file
        VoiceError::Kind kind;
    } cases[] = {
        {"missing", std::nullopt, VoiceError::Kind::NoRecording},
        {"shorter than its header", QByteArray("caff\x00\x01", 6), VoiceError::Kind::BadRecording},
        {"not a CAF file", QByteArray(5000, 'x'), VoiceError::Kind::BadRecording},
        {"description cut short",
         QByteArray("caff\x00\x01\x00\x00"
                    "desc\0\0\0\0\0\0\0\x20"
                    "ab",
                    22),
         VoiceError::Kind::BadRecording},
    };
    auto media = makeMedia(testing_support::documentsDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the recording left by the previous case, so each case sees only its own bytes.
        QFile::remove(media->recordUrlStr());
        if (c.caf) {
            writeFile(media->recordUrlStr(), *c.caf);
        }
        // An older MP3 is written first, so the test can check that a failed conversion deletes
        // it.
        writeFile(media->mp3Path(), "the previous conversion");
        const auto conversion = media->transformCAFToMP3();
        // The MP3 path is reported even when the conversion fails.
        EXPECT_EQ(conversion.path, media->mp3Path());
        ASSERT_TRUE(conversion.error.has_value());
        EXPECT_EQ(conversion.error->kind, c.kind);
        EXPECT_FALSE(QFile::exists(media->mp3Path()));
    }
}

TEST_F(Mp3ConversionTest, ARecordingWithoutSamplesGivesTheEncodersFlushAlone) {
    CafWriter writer;
    const QString caf = testing_support::documentsDir() + "/empty.caf";
    ASSERT_TRUE(writer.open(caf, 11025, 2));
    // A CAF with a header and no samples; encoding it is expected to succeed and still create the
    // MP3 file.
    ASSERT_TRUE(writer.finish());
    const QString mp3 = testing_support::documentsDir() + "/empty.mp3";
    EXPECT_FALSE(Mp3Encoder::encodeCaf(caf, mp3).has_value());
    EXPECT_TRUE(QFile::exists(mp3));
}

TEST_F(Mp3ConversionTest, EachRecordingIsConvertedOnceAndThenDeleted) {
    auto media = makeMedia(testing_support::documentsDir());
    const auto first = recordTone(*media, 1.5);
    ASSERT_FALSE(first.error.has_value());
    // 1.5 × 11025 = 16537.5, truncated to 16537 frames, which is about 1.49995 s, within the 0.001
    // allowed.
    EXPECT_EQ(first.frames, qint64(1.5 * 11025));
    EXPECT_NEAR(first.seconds(), 1.5, 0.001);
    // After conversion, the CAF recording is deleted.
    EXPECT_FALSE(QFile::exists(media->recordUrlStr()));
    const auto decoded = platform::decodeMp3File(first.path);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_NEAR(decoded->seconds(), 1.5, 0.15);

    // A second stop has no recording left to convert.
    const auto again = media->stopRecordAudio();
    // A second stop finds no recording, so it reports NoRecording and zero frames, and no file
    // exists at its path.
    ASSERT_TRUE(again.error.has_value());
    EXPECT_EQ(again.error->kind, VoiceError::Kind::NoRecording);
    EXPECT_EQ(again.frames, 0);
    EXPECT_FALSE(QFile::exists(again.path));
}

TEST_F(Mp3ConversionTest, ARecordingWithoutAPositiveSampleRateIsRefusedBeforeEncoding) {
    struct Case {
        const char* name;
        double rate;
    } cases[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"zero", 0},
        {"negative", -11025},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"too high for the encoder", 96000},
    };
    const QString caf = testing_support::documentsDir() + "/rate.caf";
    const QString mp3 = testing_support::documentsDir() + "/rate.mp3";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CafWriter writer;
        ASSERT_TRUE(writer.open(caf, 11025, 2));
        // 22050 samples of value 500 are 11025 stereo frames, that is one second.
        const QVector<qint16> samples(2 * 11025, 500);
        ASSERT_TRUE(writer.append(samples.constData(), 11025));
        ASSERT_TRUE(writer.finish());
        QFile file(caf);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        char rate[8];
        // CAF stores the sample rate as a big-endian double, so the test value is written the same
        // way.
        qToBigEndian<double>(c.rate, rate);
        // 8 bytes of file header plus 12 bytes of chunk type and size reach the first field of the
        // description chunk.
        ASSERT_TRUE(file.seek(8 + 12));  // the description's sample rate
        ASSERT_EQ(file.write(rate, 8), 8);
        file.close();
        // frames starts at -1 so the test can see that encodeCaf sets it to 0 on refusal.
        qint64 frames = -1;
        const auto failed = Mp3Encoder::encodeCaf(caf, mp3, &frames);
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(failed->kind, VoiceError::Kind::BadRecording);
        EXPECT_EQ(frames, 0);
        // The rate is refused before encoding starts, so no MP3 file is created.
        EXPECT_FALSE(QFile::exists(mp3));
    }
}
