/*
 * Tests ZDChatManagerMedia's playback under the virtual main queue. Each player the media asks for
 * is a FakeAudioPlayer kept in players_, and every call of audioOverBlock is appended to ends_.
 * Starting, pausing and creating a player happen only when nextTurn runs the due work, while
 * finish and failDecoding on a fake report back at once. The cases cover replacement by a second
 * playback, stopping, failure, empty paths, and a finish callback that starts or stops playback.
 */
#include <gtest/gtest.h>

#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Session/ZDChatManagerMedia.h"
#include "TestSupport.h"

namespace {

using platform::FakeAudioPlayer;

class VoicePlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Virtual time: queued work runs only on runDue or advance, so each test decides when a
        // turn happens.
        platform::MainQueue::instance().useVirtualTime();
        // The factory is called once per playback and keeps a shared reference, so each test can
        // drive any player it made.
        media_ = std::make_unique<ZDChatManagerMedia>(
            testing_support::documentsDir(), std::make_shared<platform::FakeAudioInput>(), [this] {
                players_.push_back(std::make_shared<FakeAudioPlayer>());
                return players_.back();
            });
        // true marks a natural finish and false a failure.
        media_->audioOverBlock = [this](bool finished) { ends_.push_back(finished); };
    }

    // Runs only what is already due, without moving virtual time.
    static void nextTurn() { platform::MainQueue::instance().runDue(); }

    std::unique_ptr<ZDChatManagerMedia> media_;
    std::vector<std::shared_ptr<FakeAudioPlayer>> players_;
    std::vector<bool> ends_;
};

}  // namespace

TEST_F(VoicePlaybackTest, PlaybackStartsOnTheNextTurnAtHalfVolume) {
    media_->playAudio("/voices/a.mp3");
    // Nothing is created until the queued start runs.
    EXPECT_TRUE(players_.empty());
    nextTurn();
    ASSERT_EQ(players_.size(), 1u);
    EXPECT_EQ(players_[0]->state(), FakeAudioPlayer::State::Playing);
    EXPECT_EQ(players_[0]->path(), "/voices/a.mp3");
    EXPECT_DOUBLE_EQ(players_[0]->volume(), 0.5);

    players_[0]->finish();
    EXPECT_EQ(ends_, std::vector<bool>{true});
}

TEST_F(VoicePlaybackTest, ASecondPlaybackDropsTheFirstAndOnlyItsEndCallsBack) {
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    media_->playAudio("/voices/b.mp3");
    nextTurn();
    ASSERT_EQ(players_.size(), 2u);
    // The replaced player is stopped, and its later finish must not reach ends_.
    EXPECT_EQ(players_[0]->state(), FakeAudioPlayer::State::Stopped);
    players_[0]->finish();
    EXPECT_TRUE(ends_.empty());
    players_[1]->finish();
    EXPECT_EQ(ends_, std::vector<bool>{true});
}

TEST_F(VoicePlaybackTest, StoppingGivesNoCallback) {
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    media_->stopPlayingAudio();
    EXPECT_EQ(players_[0]->state(), FakeAudioPlayer::State::Stopped);
    players_[0]->finish();
    // Advancing a second gives any deferred callback time to run; none must arrive after a stop.
    platform::MainQueue::instance().advance(1);
    EXPECT_TRUE(ends_.empty());
}

TEST_F(VoicePlaybackTest, AFileThatCannotBePlayedOrFailsWhilePlayingCallsBackWithFailure) {
    media_->playAudio("/voices/broken.bad");
    nextTurn();
    // A path that cannot be played reports false on the same turn, without a finish.
    EXPECT_EQ(ends_, std::vector<bool>{false});

    ends_.clear();
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    players_.back()->failDecoding();
    EXPECT_EQ(ends_, std::vector<bool>{false});
}

TEST_F(VoicePlaybackTest, AnEmptyPathDoesNothing) {
    media_->playAudio(QString());
    // A null and an empty QString are both ignored.
    media_->playAudio(QStringLiteral(""));
    nextTurn();
    EXPECT_TRUE(players_.empty());
    EXPECT_TRUE(ends_.empty());
}

TEST_F(VoicePlaybackTest, PauseTakesEffectOnTheNextTurn) {
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    media_->pauseAudio();
    // The pause is queued, so the player still plays until the next turn.
    EXPECT_EQ(players_[0]->state(), FakeAudioPlayer::State::Playing);
    nextTurn();
    EXPECT_EQ(players_[0]->state(), FakeAudioPlayer::State::Paused);
    EXPECT_TRUE(ends_.empty());
}

TEST_F(VoicePlaybackTest, TheFinishCallbackMayStartTheNextPlayback) {
    media_->audioOverBlock = [this](bool finished) {
        ends_.push_back(finished);
        if (ends_.size() == 1) {
            media_->playAudio("/voices/next.mp3");
        }
    };
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    players_[0]->finish();
    // A playback started inside the callback is itself deferred to the following turn.
    nextTurn();
    ASSERT_EQ(players_.size(), 2u);
    EXPECT_EQ(players_[1]->path(), "/voices/next.mp3");
    EXPECT_EQ(players_[1]->state(), FakeAudioPlayer::State::Playing);
}

TEST_F(VoicePlaybackTest, TheFinishCallbackMayStopThePlaybackThatCalledIt) {
    media_->audioOverBlock = [this](bool finished) {
        ends_.push_back(finished);
        media_->stopPlayingAudio();
    };
    media_->playAudio("/voices/a.mp3");
    nextTurn();
    // After players_ is cleared, only the media holds the player. The player must survive its own
    // callback and be released on the next turn.
    std::weak_ptr<FakeAudioPlayer> player = players_[0];
    players_.clear();
    player.lock()->finish();
    EXPECT_EQ(ends_, std::vector<bool>{true});
    ASSERT_FALSE(player.expired()) << "the player outlives its own callback";
    EXPECT_EQ(player.lock()->ends(), 1);
    nextTurn();
    EXPECT_TRUE(player.expired());
}
