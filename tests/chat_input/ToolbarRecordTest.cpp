/*
 * Checks the record panel of the toolbar, which every test here opens in voice mode. One group of
 * tests covers the panel alone: the level-to-picture mapping, the clock label and its limit
 * report, and the start and stop reports that press and release send to the delegate. The last
 * test runs a whole recording through ZDChatManagerMedia fed by FakeAudioInput. RecordingOwner
 * turns the delegate's start and stop calls into engine calls and sends the engine's levels back
 * to the toolbar, so the panel follows real audio.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>
#include <numbers>

#include "Platform/Input/TouchDriver.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"
#include "ToolbarFixture.h"

namespace chat_input {
namespace {

class ToolbarRecordTest : public ToolbarTest {
  protected:
    // Every test here starts in voice mode, with the record panel docked.
    void SetUp() override {
        ToolbarTest::SetUp();
        tapButton(toolbar->styleChangeButton());
    }
    ZDRecordView& panel() { return *toolbar->recordView(); }
    QPointF recordButtonCenter() {
        return platform::TouchDriver::centerOf(*panel().recordBtnUnlock());
    }
};

// Boundary cases of the level-to-picture mapping: anything at or below 0 uses the first picture,
// and exactly 0.05 still gives the second while a hair above gives the third. 1 gives the last
// picture, and every name must also load as an image.
TEST(RecordViewLevelTest, EachLevelShowsItsPicture) {
    const std::pair<double, const char*> cases[] = {
        {-0.5, "VoiceSearchFeedback001"}, {0, "VoiceSearchFeedback001"},
        {0.05, "VoiceSearchFeedback002"}, {0.0500001, "VoiceSearchFeedback003"},
        {0.5, "VoiceSearchFeedback007"},  {0.8, "VoiceSearchFeedback010"},
        {0.9, "VoiceSearchFeedback012"},  {0.95, "VoiceSearchFeedback013"},
        {1, "VoiceSearchFeedback013"},
    };
    for (const auto& [level, name] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(ZDRecordView::voiceImageName(level), QString::fromLatin1(name));
        EXPECT_FALSE(platform::Image::named(QString::fromLatin1(name)).isNull());
    }
}

TEST_F(ToolbarRecordTest, TheClockShows0059After6000TicksAndReportsTheLimitOnce) {
    toolbar->beginAudioRecord();
    driver->advance(1);
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("00:01"));
    driver->advance(59);
    // The 60 s advanced so far, 6000 ticks, leave the clock short of a full minute. One more kTick
    // reaches the limit, reported once as type 3 with 60 seconds, while the label stays at 00:59.
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("00:59")) << "6000 ticks sum below 60";
    EXPECT_TRUE(delegate.records.empty());
    driver->advance(ZDRecordView::kTick);
    EXPECT_EQ(delegate.records, (std::vector<std::pair<int, int>>{{3, 60}}));
    driver->advance(2);
    EXPECT_EQ(delegate.records.size(), 1u) << "reported once";
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("00:59"));

    // Stopping resets the label to its idle text and the time to 0 and hides the level picture. It
    // also turns the clock off, so a new start counts from zero.
    toolbar->stopAudioRecord();
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("按住说话"));
    EXPECT_EQ(panel().recordTime(), 0);
    EXPECT_TRUE(panel().imgPlayAnmations()->isHidden());
    driver->advance(1);
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("按住说话")) << "the clock is off";
    toolbar->beginAudioRecord();
    driver->advance(1);
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("00:01"));
}

// A press reports type 1 and a release type 2. A release 150 points above the button, after a drag
// to x 20, still reports 2, so leaving the button does not cancel the recording.
TEST_F(ToolbarRecordTest, PressAndReleaseInsideOrOutsideTheButtonStartAndSend) {
    platform::TouchDriver touch(driver->keyWindow().window());
    touch.down(recordButtonCenter());
    EXPECT_EQ(delegate.records, (std::vector<std::pair<int, int>>{{1, 0}}));
    touch.up(recordButtonCenter());
    touch.down(recordButtonCenter());
    touch.move(QPointF(20, recordButtonCenter().y() - 150));
    touch.up(QPointF(20, recordButtonCenter().y() - 150));
    EXPECT_EQ(delegate.records, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {1, 0}, {2, 0}}));
}

// The owner's side of a voice message: the engine records what the test
// feeds, its levels reach the panel, and the release leaves an MP3 file.
struct RecordingOwner : RecordingDelegate {
    // The base call comes first, so records keeps every call. A start wires the engine's level
    // callback to the panel and asks the engine to record; the panel's clock starts only once the
    // microphone is granted. Any other type stops the engine, keeps the MP3 path and resets the
    // panel.
    void recordAudio(int type, int seconds) override {
        RecordingDelegate::recordAudio(type, seconds);
        if (type == RecordStart) {
            media->audioPowerBlock = [this](double level) { toolbar->updateAudioPower(level); };
            media->recordAudio([this](bool granted) {
                if (granted) {
                    toolbar->beginAudioRecord();
                }
            });
        } else {
            mp3 = media->stopRecordAudio().path;
            toolbar->stopAudioRecord();
        }
    }
    // Both pointers must be set before the toolbar is given this delegate.
    ZDChatManagerMedia* media = nullptr;
    ChatInputToolbar* toolbar = nullptr;
    QString mp3;
};

// Interleaved stereo: each frame writes the same sample to both channels, so 0.1 s yields twice
// 0.1 × kSampleRate samples. The amplitude 30000 stays inside the qint16 range.
QVector<qint16> loudSine(double seconds) {
    const int frames = static_cast<int>(seconds * ZDChatManagerMedia::kSampleRate);
    QVector<qint16> samples(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<qint16>(
            std::lround(30000 * std::sin(2 * std::numbers::pi * 440 * i / 11025.0)));
        samples[i * 2] = v;
        samples[i * 2 + 1] = v;
    }
    return samples;
}

TEST_F(ToolbarRecordTest, AVoiceMessageRecordsThroughTheEngineWhileThePanelFollows) {
    auto input = std::make_shared<platform::FakeAudioInput>();
    ZDChatManagerMedia media(testing_support::documentsDir(), input,
                             [] { return std::make_shared<platform::FakeAudioPlayer>(); });
    RecordingOwner owner;
    owner.media = &media;
    owner.toolbar = toolbar.get();
    toolbar->setDelegate(&owner);

    platform::TouchDriver touch(driver->keyWindow().window());
    touch.down(recordButtonCenter());
    // The short advance lets the grant callback run, which starts the input.
    driver->advance(0.05);
    ASSERT_TRUE(input->isRunning());
    // Twenty 0.1 s chunks, each followed by 0.1 s of clock, make 2 s. The label then reads 00:02
    // and the level picture has been set.
    for (int i = 0; i < 20; ++i) {
        input->feed(loudSine(0.1));
        driver->advance(0.1);
    }
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("00:02"));
    EXPECT_FALSE(panel().imgPlayAnmations()->isHidden());
    EXPECT_FALSE(panel().imgPlayAnmations()->image().isNull());
    touch.up(recordButtonCenter());
    EXPECT_EQ(owner.records.back(), std::make_pair(2, 0));
    EXPECT_FALSE(input->isRunning());
    EXPECT_GT(QFileInfo(owner.mp3).size(), 0);
    EXPECT_EQ(panel().labelText()->text(), QStringLiteral("按住说话"));
    // owner lives on this test's stack; handing back the fixture's delegate keeps the toolbar from
    // pointing at it after the test.
    toolbar->setDelegate(&delegate);
}

}  // namespace
}  // namespace chat_input
