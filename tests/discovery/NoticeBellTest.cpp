/*
 * Tests how a NoticeBell reacts to the posted ring and stop notifications. The bell is built in a
 * screen's viewDidLoad and placed as that screen's left bar button. The tests cover how it trims
 * the shared NotifyManager top list, shows or hides its notice list and plays a sound.
 * NotifyManager is a shared singleton, so SetUp and TearDown both reset it, and TearDown also
 * restores the audio player factory. A bell exists only after its screen's view has loaded, which
 * theBell brings about.
 */
#include <gtest/gtest.h>

#include <memory>

#include "App/NotifyManager.h"
#include "App/TopView.h"
#include "App/TopViewCell.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Views/ImageView.h"
#include "ViewControllers/Discovery/NoticeBell.h"

using namespace platform;

namespace {

// A screen that carries a bell the way the discovery screens do.
class BellScreen : public ViewController {
  public:
    explicit BellScreen(NoticeBell::Options options) : options_(options) {}
    void viewDidLoad() override {
        bell = std::make_unique<NoticeBell>(*this, options_);
        navigationItem().setLeftBarButtonItem(bell->barButtonItem());
    }
    // Touching view() runs viewDidLoad the first time, so bell is set before it is dereferenced.
    NoticeBell& theBell() {
        view();
        return *bell;
    }
    std::unique_ptr<NoticeBell> bell;

  private:
    NoticeBell::Options options_;
};

NotifyManager::Notices& topList() {
    return NotifyManager::share().getTopNotifiesArray();
}

// Numbers the notices from 1 to count, with uids from 30001 upward and notify_no "n1" upward,
// appended in that order so the last one is the newest. For example, count 3 gives n1, n2, n3.
void queueNotices(int count) {
    for (int i = 1; i <= count; ++i) {
        auto notice = std::make_shared<ModeNotifiesItem>();
        notice->type = 3;
        notice->uid = QString::number(30000 + i);
        notice->notify_no = QStringLiteral("n%1").arg(i);
        topList().append(notice);
    }
}

void postRing() {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NotifyManager::kTopViewAnimation));
}

class NoticeBellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NotifyManager::share().resetState();
        // The bell's top view makes its rows from this nib, so it is registered before any bell is
        // built.
        TopViewCell::registerNib();
    }
    void TearDown() override {
        NotifyManager::share().resetState();
        AudioPlayer::resetFactory();
    }
};

}  // namespace

TEST_F(NoticeBellTest, RingingKeepsTheTwentyNewestNoticesAndShowsThatVeryList) {
    struct Case {
        int queued;
        int kept;
        const char* oldestKept;
    };
    // With 25 queued, ringing drops n1 to n5, leaving n6 first and n25 last. With 20 or 3 queued,
    // every notice stays and n1 is first.
    for (const Case& c : {Case{25, 20, "n6"}, Case{20, 20, "n1"}, Case{3, 3, "n1"}}) {
        SCOPED_TRACE(c.queued);
        // The list is reset per case, so each case starts empty instead of adding to the previous
        // one.
        NotifyManager::share().resetState();
        auto screen = std::make_shared<BellScreen>(NoticeBell::Options{});
        NoticeBell& bell = screen->theBell();
        queueNotices(c.queued);

        postRing();

        EXPECT_TRUE(bell.isRinging());
        ASSERT_EQ(topList().size(), c.kept);
        EXPECT_EQ(topList().first()->notify_no, QString::fromLatin1(c.oldestKept));
        EXPECT_EQ(topList().last()->notify_no, QStringLiteral("n%1").arg(c.queued));
        // Comparing addresses checks that the top view shows the manager's list object itself, not
        // a copy.
        EXPECT_EQ(&bell.topView()._tableViewData(), &topList());
    }
}

TEST_F(NoticeBellTest, StopTopAnimatingStopsEveryBellAndATapOnOneStopsTheOther) {
    auto search = std::make_shared<BellScreen>(NoticeBell::Options{});
    auto swipe = std::make_shared<BellScreen>(NoticeBell::Options{
        .underNavigationBar = false, .bringListToFront = true, .playsSound = true});
    search->theBell();
    swipe->theBell();
    postRing();
    ASSERT_TRUE(search->theBell().isRinging());
    ASSERT_TRUE(swipe->theBell().isRinging());

    // One stop notification stops every bell, whatever options it was built with.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NoticeBell::kStopNotification));
    EXPECT_FALSE(search->theBell().isRinging());
    EXPECT_FALSE(swipe->theBell().isRinging());

    postRing();
    // A toggle on one ringing bell stops both rings but opens only that bell's list; the other
    // list stays hidden.
    search->theBell().toggle();
    EXPECT_FALSE(search->theBell().isRinging());
    EXPECT_FALSE(swipe->theBell().isRinging());
    EXPECT_FALSE(search->theBell().isListHidden());
    EXPECT_TRUE(swipe->theBell().isListHidden());
}

TEST_F(NoticeBellTest, TheSoundPlaysOnTheSixthAndTwelfthCountOnly) {
    std::vector<std::shared_ptr<FakeAudioPlayer>> players;
    // The factory is called each time a sound starts, so a growing players vector marks a play.
    AudioPlayer::setFactory([&players] {
        players.push_back(std::make_shared<FakeAudioPlayer>());
        return players.back();
    });
    auto swipe = std::make_shared<BellScreen>(NoticeBell::Options{.playsSound = true});
    auto search = std::make_shared<BellScreen>(NoticeBell::Options{});
    NoticeBell& bell = swipe->theBell();
    search->theBell();

    QList<int> playedAt;
    for (int i = 0; i < 12; ++i) {
        const size_t before = players.size();
        postRing();
        if (players.size() > before) {
            // playTime is read right after the ring that started the sound, so it records the
            // count at which the sound played. The two bells share the rings, but only the one
            // with playsSound may play.
            playedAt.append(bell.playTime());
            EXPECT_EQ(players.back()->state(), FakeAudioPlayer::State::Playing);
            EXPECT_TRUE(players.back()->path().endsWith(QStringLiteral("notify_sound.mp3")));
        }
    }
    EXPECT_EQ(playedAt, (QList<int>{6, 12}));
    EXPECT_EQ(bell.playTime(), 17);

    // "stopTopAnimating" silences the sound too.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NoticeBell::kStopNotification));
    // The newest player, the one started at the twelfth count, must now be stopped.
    EXPECT_EQ(players.back()->state(), FakeAudioPlayer::State::Stopped);
}

TEST_F(NoticeBellTest, ManyTogglesKeepTheListVisibilityAndAddTheHideTapOnce) {
    auto screen = std::make_shared<BellScreen>(NoticeBell::Options{});
    NoticeBell& bell = screen->theBell();
    ASSERT_TRUE(bell.isListHidden());
    const size_t recognizersAtStart = bell.topView().gestureRecognizers().size();

    // The list starts hidden, so odd toggles show it and even toggles hide it. After the seventh
    // toggle it is shown.
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        bell.toggle();
        EXPECT_EQ(bell.isListHidden(), i % 2 == 0);
        EXPECT_EQ(bell.topView().isHidden(), bell.isListHidden());
    }
    // Seven toggles showed the list four times, yet only one hide-tap recognizer was added.
    EXPECT_EQ(bell.topView().gestureRecognizers().size(), recognizersAtStart + 1);

    // Shown now; a tap on the empty list hides it, and the bell shows it again.
    ASSERT_FALSE(bell.isListHidden());
    // hideList does what the tap on the empty list does.
    bell.hideList();
    EXPECT_TRUE(bell.isListHidden());
    bell.toggle();
    EXPECT_FALSE(bell.isListHidden());
}

// With two notices queued the list is not empty, so showing and hiding it adds no recognizer.
TEST_F(NoticeBellTest, WithNoticesQueuedTheBellAddsNoHideTap) {
    auto screen = std::make_shared<BellScreen>(NoticeBell::Options{});
    NoticeBell& bell = screen->theBell();
    const size_t recognizersAtStart = bell.topView().gestureRecognizers().size();
    queueNotices(2);
    bell.toggle();
    bell.toggle();
    EXPECT_EQ(bell.topView().gestureRecognizers().size(), recognizersAtStart);
}
