/*
 * Tests ZDChatManagerMedia's recording against a FakeAudioInput under virtual time. Permission is
 * asked and answered on a later turn, and fed stereo 16-bit frames at 11025 Hz go into a CAF file
 * whose samples begin at byte 4096. A level meter ticks every tenth of a second, and the capture
 * stops by itself at kMaxFrames. stopRecordAudio then converts the file to MP3 and reports frames,
 * path and any error. One test renders the microphone-refused alert through a ScreenDriver.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "AudioFixtures.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"
#include "Util/CafFile.h"

namespace {

class VoiceRecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::MainQueue::instance().useVirtualTime();
        input_ = std::make_shared<platform::FakeAudioInput>();
    }

    // Every test shares input_ so it can feed frames and inspect starts. Each playback gets a
    // fresh FakeAudioPlayer.
    std::unique_ptr<ZDChatManagerMedia> makeMedia(const QString& folder = documents()) {
        return std::make_unique<ZDChatManagerMedia>(
            folder, input_, [] { return std::make_shared<platform::FakeAudioPlayer>(); });
    }

    static QString documents() { return testing_support::documentsDir(); }

    // Asks to record and returns the permission answer.
    static std::optional<bool> askToRecord(ZDChatManagerMedia& media) {
        // Stays empty if the media never answers, which the caller sees as std::nullopt.
        std::optional<bool> answer;
        media.recordAudio([&](bool granted) { answer = granted; });
        EXPECT_FALSE(answer.has_value()) << "the answer comes on a later turn";
        // Running the due work delivers the permission answer.
        platform::MainQueue::instance().runDue();
        return answer;
    }

    // Returns the data chunk's bytes, or an empty array if the header cannot be read. infoOut,
    // when given, receives the parsed header.
    static QByteArray recordedSamples(const QString& cafPath, CafInfo* infoOut = nullptr) {
        QFile file(cafPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto info = readCafHeader(file);
        EXPECT_TRUE(info.has_value());
        if (!info) {
            return {};
        }
        if (infoOut) {
            *infoOut = *info;
        }
        // Samples are read from dataOffset for exactly dataBytes, so header padding is never part
        // of the result.
        file.seek(info->dataOffset);
        return file.read(info->dataBytes);
    }

    std::shared_ptr<platform::FakeAudioInput> input_;
};

// Lays out each sample as low byte then high byte. For example, -32768 becomes 0x00 then 0x80, the
// layout the CAF header must declare.
QByteArray littleEndianBytes(const QVector<qint16>& samples) {
    QByteArray bytes;
    for (qint16 s : samples) {
        bytes.append(char(s & 0xff));
        bytes.append(char((s >> 8) & 0xff));
    }
    return bytes;
}

}  // namespace

TEST_F(VoiceRecordingTest, ARefusedMicrophoneAnswersNoAndRecordsNothing) {
    // With the microphone refused, no capture may start and no file may appear.
    input_->setGranted(false);
    auto media = makeMedia();
    EXPECT_EQ(askToRecord(*media), false);
    EXPECT_EQ(input_->starts(), 0);
    EXPECT_FALSE(media->isRecording());
    EXPECT_FALSE(QFile::exists(media->recordUrlStr()));
}

TEST_F(VoiceRecordingTest, TheRecordingHoldsExactlyTheFedFramesFromByte4096) {
    auto media = makeMedia();
    ASSERT_EQ(askToRecord(*media), true);
    EXPECT_EQ(input_->sampleRate(), 11025);
    EXPECT_EQ(input_->channels(), 2);
    const auto first = audio_fixtures::stereoSine(440, 0.3);
    auto second = audio_fixtures::stereoSine(440, 0.25, 11025, 9000);
    second[1] = -32768;  // channels stay apart, extremes survive
    input_->feed(first);
    input_->feed(second);
    // Silence up to the limit ends the capture and closes the file, which the
    // conversion would delete.
    const qint64 fed = (first.size() + second.size()) / 2;
    // Pads with silence up to kMaxFrames, two samples per frame, so the limit is reached exactly.
    input_->feed(QVector<qint16>(2 * (ZDChatManagerMedia::kMaxFrames - fed), 0));
    EXPECT_FALSE(media->isRecording());
    EXPECT_FALSE(input_->isRunning());
    CafInfo info;
    const QByteArray fedBytes = littleEndianBytes(first) + littleEndianBytes(second);
    const QByteArray recorded = recordedSamples(media->recordUrlStr(), &info);
    // Each frame is 4 bytes: two channels of two bytes.
    EXPECT_EQ(recorded.size(), ZDChatManagerMedia::kMaxFrames * 4);
    EXPECT_EQ(recorded.left(fedBytes.size()), fedBytes);
    // The header must report the samples starting at byte 4096.
    EXPECT_EQ(info.dataOffset, 4096);
    EXPECT_EQ(info.sampleRate, 11025);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bitsPerChannel, 16);
    EXPECT_TRUE(info.linearPcm && info.littleEndian && !info.floatingPoint);
}

TEST_F(VoiceRecordingTest, AskingAgainWhileRecordingAnswersYesAndLeavesTheRecordingAlone) {
    auto media = makeMedia();
    ASSERT_EQ(askToRecord(*media), true);
    const auto part = audio_fixtures::stereoSine(300, 0.1);
    input_->feed(part);
    EXPECT_EQ(askToRecord(*media), true);
    input_->feed(part);
    // Asking again must not restart the input.
    EXPECT_EQ(input_->starts(), 1);
    EXPECT_EQ(media->stopRecordAudio().frames, part.size());  // both parts, two channels each
}

TEST_F(VoiceRecordingTest, TheLevelEveryTenthOfASecondFollowsTheRmsOfChannelZero) {
    struct Case {
        const char* name;
        qint16 left;
        qint16 right;
        double level;
    } cases[] = {
        {"silence", 0, 20000, 0.0},
        {"-20 dBFS", 3277, 0, 0.875},
        {"-6 dBFS", 16423, 0, 0.9625},
        {"full scale", -32767, 0, 1.0},
    };
    auto media = makeMedia();
    std::vector<double> levels;
    media->audioPowerBlock = [&](double level) { levels.push_back(level); };
    ASSERT_EQ(askToRecord(*media), true);
    ASSERT_EQ(levels.size(), 1u) << "the meter ticks at once";
    EXPECT_DOUBLE_EQ(levels[0], 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A square wave's RMS is its amplitude.
        QVector<qint16> samples;
        // 1102 frames is about 0.1 s at 11025 Hz. The sign flips every 10 frames, making a square
        // wave.
        for (int i = 0; i < 1102; ++i) {
            const qint16 sign = (i / 10) % 2 ? -1 : 1;
            samples << qint16(sign * c.left) << c.right;
        }
        levels.clear();
        input_->feed(samples);
        // One tenth of a second of virtual time must yield exactly one tick.
        platform::MainQueue::instance().advance(0.1);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_NEAR(levels[0], c.level, 0.001);
    }
    media->stopRecordAudio();
    levels.clear();
    // A full second after stopping must bring no further ticks.
    platform::MainQueue::instance().advance(1);
    EXPECT_TRUE(levels.empty()) << "no ticks once stopped";
}

TEST_F(VoiceRecordingTest, MakingTheEngineDeletesALeftOverRecording) {
    // Plants a stale selfRecord.caf, which creating the engine must remove.
    const QString caf = QDir(documents()).filePath("selfRecord.caf");
    QFile file(caf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old recording");
    file.close();
    auto media = makeMedia();
    EXPECT_EQ(media->recordUrlStr(), caf);
    EXPECT_FALSE(QFile::exists(caf));
}

TEST_F(VoiceRecordingTest, ARecordingThatReachesSixtySecondsStopsAndIsKept) {
    auto media = makeMedia();
    int limits = 0;
    media->audioLimitBlock = [&] { ++limits; };
    ASSERT_EQ(askToRecord(*media), true);
    // Chunks of 7777 frames: the limit falls inside the 86th.
    for (int chunk = 0; chunk < 90; ++chunk) {
        // Offsetting each chunk's start by chunk × 7777 frames keeps the tone continuous. The 90
        // chunks total 699930 frames, more than the limit.
        input_->feed(audio_fixtures::stereoSine(440, 7777.0 / 11025, 11025, 8000, chunk * 7777LL));
    }
    // The limit callback fires once, even though chunks keep arriving after the stop.
    EXPECT_EQ(limits, 1);
    EXPECT_FALSE(media->isRecording());
    EXPECT_FALSE(input_->isRunning());
    // 661500 frames is 60 s × 11025 Hz, at 4 bytes a frame.
    EXPECT_EQ(recordedSamples(media->recordUrlStr()).size(), 661500 * 4);

    const auto conversion = media->stopRecordAudio();
    EXPECT_FALSE(conversion.error.has_value());
    EXPECT_EQ(conversion.frames, 661500);
    // The MP3 goes beside the CAF with the name myselfRecord_00.mp3, and the CAF is deleted.
    EXPECT_EQ(conversion.path, QDir(documents()).filePath("myselfRecord_00.mp3"));
    EXPECT_GT(QFileInfo(conversion.path).size(), 0);
    EXPECT_FALSE(QFile::exists(media->recordUrlStr()));
}

TEST_F(VoiceRecordingTest, AMicrophoneThatCannotStartLeavesNothingToConvert) {
    // Permission is still granted, but the input fails to start, so stopping has nothing to
    // convert and reports an error with no file.
    input_->setFailsToStart(true);
    auto media = makeMedia();
    EXPECT_EQ(askToRecord(*media), true);
    EXPECT_FALSE(media->isRecording());
    const auto conversion = media->stopRecordAudio();
    ASSERT_TRUE(conversion.error.has_value());
    EXPECT_FALSE(QFile::exists(conversion.path));
}

TEST(MicrophoneAlert, TellsWhereToAllowTheMicrophoneWithOneButton) {
    platform::ScreenDriver driver;
    driver.setRoot(std::make_shared<platform::ViewController>());
    driver.keyWindow().makeKeyAndVisible();
    const auto alert = ZDChatManagerMedia::showMicrophoneRefusedAlert();
    driver.advance(0.5);
    // Saves a PNG of the alert to the output folder, after half a second for it to appear.
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("microphone-refused-alert.png")));
    EXPECT_EQ(alert->title(), QStringLiteral("麦克风被禁用"));
    EXPECT_EQ(alert->message(),
              QStringLiteral("请在iPhone的\"设置-隐私-麦克风\"中允许Lumeno访问你的麦克风"));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // Tapping the single button must dismiss the alert.
    ASSERT_TRUE(driver.tap(QStringLiteral("确定")));
    driver.advance(0.5);
    EXPECT_FALSE(alert->isVisible());
}
