/*
 * Exercises ZDMsgCellUtil over the MsgCellFixture. It covers row heights per content type, the
 * cell factory and its reuse identifiers, the burn-text countdown with its stored end time and
 * server deletions, voice playing flags, avatar taps, and gift send and unpack answers. Each test
 * drives the util directly or through the fixture's host (rows, reloads, fetches). It then lets
 * queued work run with settle or drain and checks the requests the fixture's service recorded.
 * Time moves only through MainQueue advance or runDue, so countdown ticks fall on exact seconds.
 * UserDefaults outlive a rebuilt util, which is how a relaunch is played.
 */
#include <gtest/gtest.h>

#include "AnswerGate.h"
#include "App/AppScreens.h"
#include "MsgCellFixture.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Gifts/GiftGivingView.h"
#include "ViewControllers/Gifts/ZDGiftMsgCell.h"
#include "ViewControllers/Messages/ZDAudioMsgCell.h"
#include "ViewControllers/Messages/ZDPicMsgCell.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

using namespace msgcells_test;

namespace {

using platform::UserDefaults;

// Path of every burn-message deletion; deletesOf filters the recorded requests by it.
const QString kDelete = QStringLiteral("/api/messages/delete_chat");

// Counts recorded deletion requests for one chat id. Each matching request must also carry uid 77,
// the partner uid these tests use, so a deletion sent under another conversation fails even when
// the count is right.
int deletesOf(standin::StandinService& service, const QString& chatId) {
    int count = 0;
    for (const auto& request : service.requests()) {
        if (request.path == kDelete && request.param(QStringLiteral("chat_id")) == chatId) {
            EXPECT_EQ(request.param(QStringLiteral("uid")), QStringLiteral("77"));
            ++count;
        }
    }
    return count;
}

// Empty subclass so these tests get their own suite name over the shared fixture.
class MsgCellUtilTest : public MsgCellFixture {};

}  // namespace

// The stored state of a burn text opened `left` seconds before its end.
qint64 endIn(double left) {
    // Uses the main queue's clock rather than the wall clock, so the value matches what the util
    // compares after advance(). For example, left 5 at clock t stores t + 5000.
    return platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch() +
           qint64(left * 1000);
}

TEST_F(MsgCellUtilTest, RowHeightsFollowTheContentType) {
    // Marks the text with chat id "opened" as counting with 5 s left, so it measures like a
    // one-line text rather than the closed 70.
    UserDefaults::standard().setInteger(ZDMsgCellUtil::openedKey(QStringLiteral("opened")),
                                        endIn(5));
    auto gift = makeMessage(QStringLiteral("gift"), QStringLiteral("g1"));
    auto unpacked = makeMessage(QStringLiteral("gift"), QStringLiteral("g2"));
    unpacked->unpack = true;
    // Measured rather than fixed, since a text cell's height comes from text layout; the bounds
    // only keep it plausible.
    const double oneLine = ZDTextMsgCell::heightForCellWithMsg(*makeMessage("text", "t"));
    EXPECT_GE(oneLine, 60);
    EXPECT_LT(oneLine, 80);
    // Burn and bottle texts with an empty chat id get 0. With an id but not opened they get the
    // closed 70. Images get 190, voices 70, a packed gift 130, an unpacked one 100, and yf_match
    // and video fall to 30.
    struct Case {
        MessageRecord message;
        double height;
    } cases[] = {
        {makeMessage(QStringLiteral("text"), QStringLiteral("t1")), oneLine},
        {makeMessage(QStringLiteral("text_burn"), QString()), 0},
        {makeMessage(QStringLiteral("text_bottle"), QString()), 0},
        {makeMessage(QStringLiteral("text_burn"), QStringLiteral("closed")), 70},
        {makeMessage(QStringLiteral("text_bottle"), QStringLiteral("bottle")), 70},
        {makeMessage(QStringLiteral("text_burn"), QStringLiteral("opened")), oneLine},
        {makeMessage(QStringLiteral("image"), QStringLiteral("i1")), 190},
        {makeMessage(QStringLiteral("image_burn"), QStringLiteral("i2")), 190},
        {makeMessage(QStringLiteral("sound"), QStringLiteral("s1")), 70},
        {makeMessage(QStringLiteral("sound_burn"), QStringLiteral("s2")), 70},
        {gift, 130},
        {unpacked, 100},
        {makeMessage(QStringLiteral("yf_match"), QStringLiteral("q")), 30},
        {makeMessage(QStringLiteral("video"), QStringLiteral("v")), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.message->content_type + QLatin1Char('/') + c.message->chat_id).toStdString());
        // Both values of the second argument must give the same height for every case.
        EXPECT_DOUBLE_EQ(util_->cellHeightForMsg(*c.message, false), c.height);
        EXPECT_DOUBLE_EQ(util_->cellHeightForMsg(*c.message, true), c.height);
    }
}

TEST_F(MsgCellUtilTest, TheFactoryMakesEachTypeItsCellUnderItsOwnIdentifier) {
    platform::TableView table(QRectF(0, 0, 320, 480));
    ModeMessageUser partner;
    partner.uid = QStringLiteral("77");
    struct Case {
        const char* type;
        const char* identifier;  // null: no cell
        const char* cellClass;
    } cases[] = {
        {"text", "textcell", "text"},          {"text_burn", "textcell", "text"},
        {"text_bottle", "textcell", "text"},   {"image", "imagecell", "picture"},
        {"sound", "audiocell_sound", "voice"}, {"sound_burn", "audiocell_sound_burn", "voice"},
        {"image_burn", nullptr, nullptr},      {"yf_match", nullptr, nullptr},
        {"gift", "giftcell", nullptr},  // no gift cell maker installed
        {"video", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto message = makeMessage(QString::fromLatin1(c.type), QStringLiteral("m1"));
        // reuseIdentifierFor is static and settles the identifier alone; tableView must then
        // return a cell under that same identifier, or no cell at all.
        const std::optional<QString> identifier = ZDMsgCellUtil::reuseIdentifierFor(*message);
        EXPECT_EQ(identifier.has_value(), c.identifier != nullptr);
        if (identifier) {
            EXPECT_EQ(*identifier, QString::fromLatin1(c.identifier));
        }
        // With the last argument true, every text type below yields a cell whose isBurn is true
        // and which holds the very message passed in.
        auto cell = util_->tableView(table, message, partner, true);
        ASSERT_EQ(cell != nullptr, c.cellClass != nullptr);
        if (!cell) {
            continue;
        }
        EXPECT_EQ(cell->reuseIdentifier(), QString::fromLatin1(c.identifier));
        const QString kind = QString::fromLatin1(c.cellClass);
        if (kind == QLatin1String("text")) {
            auto text = std::dynamic_pointer_cast<ZDTextMsgCell>(cell);
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->isBurn());
            EXPECT_EQ(text->dialogue(), message);
        } else if (kind == QLatin1String("picture")) {
            ASSERT_TRUE(std::dynamic_pointer_cast<ZDPicMsgCell>(cell));
        } else {
            auto voice = std::dynamic_pointer_cast<ZDAudioMsgCell>(cell);
            ASSERT_TRUE(voice);
            EXPECT_EQ(voice->dialogue(), message);
        }
    }
}

TEST_F(MsgCellUtilTest, BurnTextCountsLiveApartFromOtherSettings) {
    // Settings whose names happen to equal server ids open nothing.
    UserDefaults::standard().setInteger(QStringLiteral("b7"), 5);
    UserDefaults::standard().setString(QStringLiteral("burnMode"), QStringLiteral("burnMode"));
    auto stray = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b7"));
    // The util reads only its own prefixed key, so a plain integer stored under "b7" does not
    // count as opened, and the text keeps the closed height 70.
    EXPECT_FALSE(util_->isOpened(QStringLiteral("b7")));
    EXPECT_DOUBLE_EQ(util_->cellHeightForMsg(*stray, false), 70);

    // Opening a text whose id is a setting's name leaves that setting alone.
    auto named = makeMessage(QStringLiteral("text_burn"), QStringLiteral("burnMode"));
    // The message is put in the host's rows before the tap, as in the other tap tests.
    host_->rows = {named};
    util_->checkContentTapAction(named);
    EXPECT_TRUE(util_->isOpened(QStringLiteral("burnMode")));
    // The end time lands under burn_opened/<id>, the form openedKey builds, so the plain
    // "burnMode" string and "b7" integer stay as they were.
    EXPECT_GT(UserDefaults::standard().integerForKey(QStringLiteral("burn_opened/burnMode")), 0);
    // A fresh open reports 11 before the clock moves.
    EXPECT_EQ(util_->remainingCount(*named), std::optional<int>(11));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("burnMode")), "burnMode");
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("b7")), 5);
}

TEST_F(MsgCellUtilTest, OpeningASecondBurnTextDeletesTheFirstAndRestartsAtEleven) {
    auto first = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    auto second = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b2"));
    host_->rows = {first, second};

    util_->checkContentTapAction(first);
    EXPECT_EQ(util_->count(), 11);
    EXPECT_TRUE(util_->isOpened(QStringLiteral("b1")));
    // Four ticks take 11 down to 7.
    platform::MainQueue::instance().advance(3.5);  // ticks at once, then at 1, 2 and 3 s
    EXPECT_EQ(util_->count(), 7);

    // Opening b2 restarts the one shared count at 11. The earlier b1 is posted for deletion once
    // and leaves the host's rows, so only one burn text counts at a time.
    util_->checkContentTapAction(second);
    EXPECT_EQ(util_->count(), 11);
    // Removal follows the server's answer, so the test waits for it instead of checking at once.
    ASSERT_TRUE(settle([&] { return host_->rows.size() == 1; }));
    EXPECT_EQ(host_->rows.front(), second);
    EXPECT_EQ(deletesOf(service(), QStringLiteral("b1")), 1);
    EXPECT_TRUE(util_->isOpened(QStringLiteral("b2")));
    EXPECT_FALSE(util_->isBurnedOut(*second));
}

TEST_F(MsgCellUtilTest, AnEarlierBurnTextStaysListedWhenTheServerRefusesItsDeletion) {
    // Deletions are answered with error -1, so b1's removal is refused.
    service().answer(QStringLiteral("POST"), kDelete,
                     standin::Reply::json(R"({"error":-1,"error_reason":"busy"})"));
    auto first = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    auto second = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b2"));
    host_->rows = {first, second};
    util_->checkContentTapAction(first);
    util_->checkContentTapAction(second);
    ASSERT_TRUE(settle([&] { return deletesOf(service(), QStringLiteral("b1")) == 1; }));
    drain();
    // Rows are removed only after a deletion is accepted, so both stay listed.
    EXPECT_EQ(host_->rows.size(), 2);
    // Its time is over: hidden, and deleted again the next time a page lists it.
    EXPECT_DOUBLE_EQ(util_->cellHeightForMsg(*first), 0);
    // Listing the same rows for partner 77 again sends a second deletion of b1.
    util_->notePage(host_->rows, QStringLiteral("77"));
    ASSERT_TRUE(settle([&] { return deletesOf(service(), QStringLiteral("b1")) == 2; }));
}

TEST_F(MsgCellUtilTest, TheTickReloadsOnlyWhileTheCountIsNotNegative) {
    auto burn = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    host_->rows = {burn};
    util_->checkContentTapAction(burn);
    struct Step {
        int count;
        bool reloads;
    } steps[] = {{10, true}, {9, true}, {1, true}, {0, true}, {-1, false}, {-5, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        // setCount takes the value before the tick, since imageChange decrements first.
        // setCount(1) then a tick gives 0 and still reloads; setCount(0) gives -1 and reloads
        // nothing.
        util_->setCount(s.count + 1);
        const int before = host_->reloads;
        util_->imageChange();
        EXPECT_EQ(util_->count(), s.count);
        // Only whether at least one reload happened is checked, not how many.
        EXPECT_EQ(host_->reloads - before >= 1, s.reloads);
    }
}

TEST_F(MsgCellUtilTest, ABurnTextWhoseTimeIsUpIsHiddenEvenWhenItsDeletionFailsAndIsRetried) {
    // The deletion request gets no reply at all.
    service().answer(QStringLiteral("POST"), kDelete, standin::Reply::dropped());
    auto burn = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    host_->rows = {burn};
    util_->checkContentTapAction(burn);
    platform::MainQueue::instance().advance(10.5);  // at once, then ten more seconds
    // Eleven ticks bring 11 down to 0, which marks the text burned out and gives it height 0.
    EXPECT_EQ(util_->count(), 0);
    EXPECT_TRUE(util_->isBurnedOut(*burn));
    EXPECT_DOUBLE_EQ(util_->cellHeightForMsg(*burn), 0);
    ASSERT_TRUE(settle([&] { return deletesOf(service(), QStringLiteral("b1")) >= 1; }));
    drain();
    // The unanswered deletion leaves the row listed, though it no longer shows.
    EXPECT_EQ(host_->rows.size(), 1);

    // Later deletions succeed with error 0, so the next page listing b1 removes it from the rows.
    service().answer(QStringLiteral("POST"), kDelete, standin::Reply::json(R"({"error":0})"));
    util_->notePage({burn}, QStringLiteral("77"));  // listed again
    ASSERT_TRUE(settle([&] { return host_->rows.isEmpty(); }));
}

TEST_F(MsgCellUtilTest, AnOpenedBurnTextKeepsItsRemainingCountAfterARestart) {
    auto burn = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    host_->rows = {burn};
    util_->checkContentTapAction(burn);
    // Five ticks, at once and at 1 to 4 s, take 11 to 6.
    platform::MainQueue::instance().advance(4.5);
    EXPECT_EQ(util_->count(), 6);

    // A new launch: a fresh util over the same user defaults.
    util_ = std::make_unique<ZDMsgCellUtil>(*media_);
    util_->setHost(host_);
    // The remaining count is rebuilt from the stored end time, since the new util has no count of
    // its own.
    EXPECT_EQ(util_->remainingCount(*burn), std::optional<int>(6));
    EXPECT_GT(util_->cellHeightForMsg(*burn), 0);
    // Noting the page resumes the countdown at the stored 6 rather than restarting at 11.
    util_->notePage({burn}, QStringLiteral("77"));
    EXPECT_EQ(util_->count(), 6);
    platform::MainQueue::instance().advance(2.5);
    // Two more ticks in 2.5 s take 6 to 4; time is not up, so nothing is deleted.
    EXPECT_EQ(util_->count(), 4);
    EXPECT_EQ(deletesOf(service(), QStringLiteral("b1")), 0);
}

TEST_F(MsgCellUtilTest, ACountdownEndsWithItsOwnConversationsUidWhicheverIsOpen) {
    auto burn = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    host_->rows = {burn};
    const qint64 openedAt = platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch();
    util_->checkContentTapAction(burn);
    // Written once when it opens: the time its count ends.
    const QString key = ZDMsgCellUtil::openedKey("b1");
    // The stored value is the end time, open time plus 10000 ms, while the count shows 11 because
    // the first tick falls at once.
    EXPECT_EQ(UserDefaults::standard().integerForKey(key), openedAt + 10000);
    platform::MainQueue::instance().advance(1.5);
    // A mark behind the util's back: any write while the count runs replaces it.
    const qint64 stored = openedAt + 10001;
    // Overwritten by hand to prove the util does not rewrite the key on each tick.
    UserDefaults::standard().setInteger(key, stored);

    // Another conversation opens while the count runs.
    auto other = std::make_shared<FakeHost>();
    other->partner = QStringLiteral("99");
    other->rows = {makeMessage(QStringLiteral("text"), QStringLiteral("t9"))};
    // The host and chat partner switch to uid 99 while b1 still counts under the earlier host.
    util_->setHost(other);
    ModeMessageUser partnerB;
    partnerB.uid = QStringLiteral("99");
    UsersManager::share().set_userChatter(partnerB);
    platform::MainQueue::instance().advance(4);
    EXPECT_EQ(UserDefaults::standard().integerForKey(ZDMsgCellUtil::openedKey("b1")), stored)
        << "the count is not written while it runs";
    // After 1.5 + 4 + 5 s the eleven ticks are done and the count is 0.
    platform::MainQueue::instance().advance(5);
    EXPECT_EQ(util_->count(), 0);
    // On reaching 0 the key is reset to 0, the same stored value the layout test below uses for a
    // burned-out text.
    EXPECT_EQ(UserDefaults::standard().integerForKey(ZDMsgCellUtil::openedKey("b1")), 0);
    ASSERT_TRUE(settle([&] { return deletesOf(service(), QStringLiteral("b1")) == 1; }));
    // No request carries uid 99: b1's deletion goes out under its own conversation's uid, which
    // deletesOf already requires to be 77.
    for (const auto& request : service().requests()) {
        EXPECT_NE(request.param(QStringLiteral("uid")), QStringLiteral("99"));
    }
    EXPECT_EQ(other->rows.size(), 1) << "the other conversation's rows stay";
}

TEST_F(MsgCellUtilTest, LayingRowsOutSendsNothingAndAPageNotesThem) {
    auto burnedOut = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b1"));
    auto counting = makeMessage(QStringLiteral("text_burn"), QStringLiteral("b2"));
    // b1 is stored as 0, burned out; b2 has 4 s left.
    UserDefaults::standard().setInteger(ZDMsgCellUtil::openedKey("b1"), 0);
    UserDefaults::standard().setInteger(ZDMsgCellUtil::openedKey("b2"), endIn(4));
    host_->rows = {burnedOut, counting, makeMessage(QStringLiteral("text"), QStringLiteral("t1"))};
    ModeMessageUser partner;
    partner.uid = QStringLiteral("77");
    // RowsTable serves the table as data source and delegate, asking the util for heights and
    // cells the way a real list does.
    RowsTable source(*util_, *host_, partner);
    auto table = platform::View::make<platform::TableView>(QRectF(0, 0, 320, 480));
    table->setDataSource(&source);
    table->setDelegate(&source);
    // Three reload and layout passes must neither send a deletion nor start the countdown timer.
    for (int pass = 0; pass < 3; ++pass) {
        table->reloadData();
        table->layoutIfNeeded();
    }
    drain();
    EXPECT_TRUE(service().requests().isEmpty());
    EXPECT_FALSE(util_->hasTimer());

    // Only noting the page acts: b2 resumes at 4 and b1 is deleted once.
    util_->notePage(host_->rows, QStringLiteral("77"));
    EXPECT_EQ(util_->count(), 4) << "the text opened before counts on";
    ASSERT_TRUE(settle([&] { return deletesOf(service(), QStringLiteral("b1")) == 1; }));
    EXPECT_EQ(deletesOf(service(), QStringLiteral("b2")), 0);
}

namespace {

// One voice tap sequence and the playing flags it must leave.
struct VoiceCase {
    const char* name;
    std::vector<int> taps;  // indexes into (A, B)
    bool aBurn;
    bool bBurn;
    bool endNaturally;  // the last playback then runs to its end
    // Expected audioIsPlay of A and of B after the taps.
    bool aPlaying;
    bool bPlaying;
    std::vector<const char*> deleted;  // burn voices deleted on the server
};

}  // namespace

TEST_F(MsgCellUtilTest, VoiceTapsLeaveEveryMessageWithTheRightPlayingFlag) {
    // Tapping a playing voice stops it and a third tap plays it again. Moving from A to B leaves
    // only B playing. A burn voice is deleted once it is stopped, left for another voice or played
    // to its end. A plain voice is never deleted.
    const VoiceCase cases[] = {
        {"A", {0}, false, false, false, true, false, {}},
        {"A,A plain", {0, 0}, false, false, false, false, false, {}},
        {"A,A,A plain", {0, 0, 0}, false, false, false, true, false, {}},
        {"A,A burn", {0, 0}, true, false, false, false, false, {"a"}},
        {"A,B plain", {0, 1}, false, false, false, false, true, {}},
        {"A,B burn then plain", {0, 1}, true, false, false, false, true, {"a"}},
        {"A,B burn then burn", {0, 1}, true, true, false, false, true, {"a"}},
        {"A,B plain then burn", {0, 1}, false, true, false, false, true, {}},
        {"A,B then B ends", {0, 1}, true, true, true, false, false, {"a", "b"}},
        {"A ends plain", {0}, false, false, true, false, false, {}},
        {"A ends burn", {0}, true, false, true, false, false, {"a"}},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the recorded requests and builds a new util, so one case's playback and
        // deletions do not reach the next.
        service().clearRequests();
        util_ = std::make_unique<ZDMsgCellUtil>(*media_);
        util_->setHost(host_);
        const QString suffix = QString::fromLatin1(c.name);
        auto a = makeMessage(c.aBurn ? "sound_burn" : "sound", QStringLiteral("a"));
        auto b = makeMessage(c.bBurn ? "sound_burn" : "sound", QStringLiteral("b"));
        a->localPath = QStringLiteral("/voices/a.mp3");
        b->localPath = QStringLiteral("/voices/b.mp3");
        const MessageRecord both[] = {a, b};
        for (int tap : c.taps) {
            util_->playAudio(both[tap]);
            // runDue lets the player queued by the tap start before the next tap.
            platform::MainQueue::instance().runDue();
        }
        if (c.endNaturally) {
            ASSERT_FALSE(players_.empty());
            // Finishing the last player made stands for playback running to its end.
            players_.back()->finish();
        }
        EXPECT_EQ(a->audioIsPlay, c.aPlaying);
        EXPECT_EQ(b->audioIsPlay, c.bPlaying);
        drain();
        for (const char* id : {"a", "b"}) {
            const bool expected = std::find_if(c.deleted.begin(), c.deleted.end(), [&](auto d) {
                                      return QString::fromLatin1(d) == QLatin1String(id);
                                  }) != c.deleted.end();
            EXPECT_EQ(deletesOf(service(), QString::fromLatin1(id)), expected ? 1 : 0) << id;
        }
    }
}

TEST_F(MsgCellUtilTest, AVoiceThePlayerCannotPlayIsResetAndNotDeleted) {
    auto voice = makeMessage(QStringLiteral("sound_burn"), QStringLiteral("a"));
    voice->localPath = QStringLiteral("/voices/a.bad");
    util_->playAudio(voice);
    // The flag is set at the tap, before the player starts, and cleared when the start fails; no
    // deletion follows.
    EXPECT_TRUE(voice->audioIsPlay);
    platform::MainQueue::instance().runDue();  // the player fails to start
    EXPECT_FALSE(voice->audioIsPlay);
    drain();
    EXPECT_EQ(deletesOf(service(), QStringLiteral("a")), 0);

    auto uncached = makeMessage(QStringLiteral("sound"), QStringLiteral("c"));
    // This voice has no local path set, so the tap never raises its flag.
    util_->playAudio(uncached);
    EXPECT_FALSE(uncached->audioIsPlay);
}

TEST_F(MsgCellUtilTest, AHeardBurnVoiceIsDeletedOnceAndTheRowsAreFetchedAgain) {
    auto voice = makeMessage(QStringLiteral("sound_burn"), QStringLiteral("a"));
    voice->localPath = QStringLiteral("/voices/a.mp3");
    util_->playAudio(voice);
    platform::MainQueue::instance().runDue();
    util_->playAudio(voice);  // stopped while playing: heard
    // Passing the heard voice's id makes the host fetch its rows once, while the deletion is still
    // sent only once.
    util_->checkAudioTapAction2(QStringLiteral("a"));
    ASSERT_TRUE(settle([&] { return host_->fetches == 1; }));
    drain();
    EXPECT_EQ(deletesOf(service(), QStringLiteral("a")), 1);
}

TEST_F(MsgCellUtilTest, AnAvatarTapDoesNothingForTheAssistant) {
    ModeMessageUser assistant;
    // For uid 0 the tap leaves the stored search item untouched.
    assistant.uid = QStringLiteral("0");
    UsersManager::share().set_userChatter(assistant);
    ModeSearchItem before;
    before.uid = QStringLiteral("before");
    UsersManager::share().setSearchItem(before);
    util_->headImageTapAction();
    const std::optional<ModeSearchItem> kept = UsersManager::share().getSearchItem();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->uid, QStringLiteral("before"));

    ModeMessageUser member;
    member.uid = QStringLiteral("77");
    UsersManager::share().set_userChatter(member);
    // For a member the tap stores a search item carrying that member's uid.
    util_->headImageTapAction();
    const std::optional<ModeSearchItem> shown = UsersManager::share().getSearchItem();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->uid, QStringLiteral("77"));
}

TEST_F(MsgCellUtilTest, GiftSendAndUnpackAnswersAreHandledByTheirCode) {
    struct Case {
        const char* answer;
        bool toast;
        bool refetch;
    } cases[] = {
        {R"({"error":0})", false, true},
        {R"({"error":-1,"error_reason":"余额不足"})", true, false},
        {R"({"error":-2,"error_reason":"余额不足"})", true, false},
        {R"({"error":-3,"error_reason":"余额不足"})", false, false},
        {nullptr, false, false},  // no answer
    };
    // The accept uid becomes the recipient of a sent gift, checked as the uid parameter below.
    UsersManager::share().setAcceptUid(QStringLiteral("55"));
    for (bool unpack : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(unpack ? "unpack " : "send ") +
                         (c.answer ? c.answer : "none"));
            const QString path =
                unpack ? QStringLiteral("/api/gifts/unpack") : QStringLiteral("/api/messages");
            service().answer(QStringLiteral("POST"), path,
                             c.answer ? standin::Reply::json(c.answer) : standin::Reply::dropped());
            service().clearRequests();
            Show::clearShown();
            host_->fetches = 0;
            if (unpack) {
                util_->openGiftWithCell(makeMessage(QStringLiteral("gift"), QStringLiteral("g9")));
            } else {
                // Quantity 3 and gift id 12, as the posted parameters show.
                util_->sendGift(3, 12, true);
            }
            // Each action must post exactly one request, whatever the answer.
            ASSERT_TRUE(settle([&] { return service().requestCount() == 1; }));
            drain();
            const auto request = service().lastRequest();
            if (unpack) {
                EXPECT_EQ(request.param(QStringLiteral("chat_id")), QStringLiteral("g9"));
            } else {
                EXPECT_EQ(request.param(QStringLiteral("content_type")), QStringLiteral("gift"));
                EXPECT_EQ(request.param(QStringLiteral("gift_id")), QStringLiteral("12"));
                EXPECT_EQ(request.param(QStringLiteral("quantity")), QStringLiteral("3"));
                EXPECT_EQ(request.param(QStringLiteral("uid")), QStringLiteral("55"));
            }
            // A give lost on its way says so; a lost unpack shows nothing.
            const bool lostGive = !c.answer && !unpack;
            EXPECT_EQ(!Show::shown().isEmpty(), c.toast || lostGive);
            if (c.toast) {
                EXPECT_EQ(Show::shown().last().text, QStringLiteral("余额不足"));
            } else if (lostGive && !Show::shown().isEmpty()) {
                EXPECT_EQ(Show::shown().last().text, QStringLiteral("网络开小差了,请稍后再试"));
            }
            EXPECT_EQ(host_->fetches, c.refetch ? 1 : 0);
        }
    }
}

TEST_F(MsgCellUtilTest, GiftRowsComeFromTheGiftFeatureAndTheirPopupGivesBackToThePartner) {
    AppScreens::registerAll();
    platform::ScreenDriver driver(QSizeF(320, 568));
    driver.setRoot(host_->screen);
    driver.keyWindow().makeKeyAndVisible();
    platform::TableView table(QRectF(0, 0, 320, 480));
    ModeMessageUser partner;
    partner.uid = QStringLiteral("77");
    // Gift id 12 is what the popup looks up below.
    auto gift = makeMessage(QStringLiteral("gift"), QStringLiteral("g1"), 0);
    gift->gift_id = QStringLiteral("12");
    gift->quantity = 2;
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ZDGiftMsgCell>(util_->tableView(table, gift, partner, false)));

    // The gift's lookup is held back: a give before it answers posts nothing.
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), QStringLiteral("/api/gifts/12"),
        gate.holding(standin::Reply::json(R"({"error":0,"id":12,"name":"玫瑰"})")));
    util_->showGiftWithCell(gift);
    // One second lets the popup come up over the host's screen.
    platform::MainQueue::instance().advance(1);
    auto* popup = dynamic_cast<Custom2ViewController*>(host_->screen->presentedViewController());
    ASSERT_NE(popup, nullptr);
    // The popup knows it was opened from a message row.
    EXPECT_EQ(popup->giftShowStatus(), Custom2ViewController::kFromMessage);
    const auto gives = [&] {
        QList<standin::RecordedRequest> found;
        for (const auto& request : service().requests()) {
            if (request.path == QLatin1String("/api/messages")) {
                found.append(request);
            }
        }
        return found;
    };
    // The lookup is sent once before the give is tried.
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/gifts/12")) == 1; }));
    popup->sendGiftBtnAction();
    testing_support::spin(50);
    platform::MainQueue::instance().advance(0.5);
    // While the lookup is held, a give posts nothing and the popup stays up.
    EXPECT_TRUE(gives().isEmpty());
    ASSERT_EQ(host_->screen->presentedViewController(), popup);

    // Releasing the answer fills the popup's data; only then does a give post.
    gate.open();
    ASSERT_TRUE(settle([&] { return popup->data().has_value(); }));
    popup->sendGiftBtnAction();
    ASSERT_TRUE(settle([&] { return !gives().isEmpty(); }));
    ASSERT_EQ(gives().size(), 1);
    EXPECT_EQ(gives()[0].param(QStringLiteral("content_type")), QStringLiteral("gift"));
    EXPECT_EQ(gives()[0].param(QStringLiteral("gift_id")), QStringLiteral("12"));
    // The give goes to the partner of the row, uid 77.
    EXPECT_EQ(gives()[0].param(QStringLiteral("uid")), QStringLiteral("77"));
    platform::MainQueue::instance().advance(1);
    // The popup is dismissed after the give.
    EXPECT_EQ(host_->screen->presentedViewController(), nullptr);
}

TEST_F(MsgCellUtilTest, AnUnpackedGiftPlaysItsShowAndThenFetchesTheRowsAgain) {
    AppScreens::registerAll();
    platform::ScreenDriver driver(QSizeF(320, 568));
    driver.setRoot(host_->screen);
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/gifts/unpack"),
                     standin::Reply::json(R"({"error":0})"));
    // The sender avatar is served by the fixture's service, so the show's images can load.
    util_->openGiftWithCell(makeMessage(QStringLiteral("gift"), QStringLiteral("g1"), 0,
                                        service().baseUrl() + QStringLiteral("/avatars/4.png")));
    // Waits until the giving show appears in the key window's overlay.
    ASSERT_TRUE(settle([&] {
        const auto& overlays = driver.keyWindow().overlayView().subviews();
        return std::any_of(overlays.begin(), overlays.end(), [](const auto& view) {
            return dynamic_cast<GiftGivingView*>(view.get()) != nullptr;
        });
    }));
    EXPECT_EQ(host_->fetches, 0);
    platform::MainQueue::instance().advance(8);
    // The rows are fetched again only after the show has run, here within 8 s.
    EXPECT_EQ(host_->fetches, 1);
}
