// Every record of the list of held records that has an order is played
// through the orders that matter, on its session class or screen and the
// stand-in service: an older read answered after an accepted write, and
// after an accepted write and a refused one, the newest read failing after
// an older one came, and an older answer dropped while a newer one shows;
// every paged list the app writes, a page asked before an accepted delete
// and a refused one. A record the list gains needs a player here.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <map>

#include "AnswerGate.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Screens/MenuController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/Switch.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"
#include "UserCenterFixture.h"
#include "Util/HeldRecords.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Messages/Messages.h"
#include "ViewControllers/Messages/MessagesScreens.h"
#include "ViewControllers/Messages/RecordVoiceViewController.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"
#include "ViewControllers/Questions/ZDResetQuestionInfoController.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserCenter.h"
#include "ViewControllers/UserDetails/UserDetails.h"

namespace {

using standin::RecordedRequest;
using standin::Reply;

// A question set of `count` questions, each with its answer picked.
Reply questionSet(int count) {
    // Question ids run from 101. Each question's two answers have ids id*10+1 and id*10+2, and the
    // first is the one picked. For count 2 this gives questions 101 and 102, with picks 1011 and
    // 1021. need_question_num stays 5 whatever the count.
    QJsonArray questions;
    for (int id = 101; id < 101 + count; ++id) {
        questions.append(QJsonObject{
            {"id", id},
            {"content", QStringLiteral("问题%1").arg(id)},
            {"question_selected", id * 10 + 1},
            {"answers", QJsonArray{QJsonObject{{"id", id * 10 + 1}, {"content", "答案1"}},
                                   QJsonObject{{"id", id * 10 + 2}, {"content", "答案2"}}}}});
    }
    const QJsonObject set{{"error", 0},
                          {"need_question_num", 5},
                          {"categories", QJsonArray{QJsonObject{{"id", 11}, {"title", "分类1"}}}},
                          {"questions", questions}};
    return Reply::json(QJsonDocument(set).toJson(QJsonDocument::Compact));
}

// Ordered records whose writes can only follow a read their screen has
// shown (a set of questions is saved from the picks it showed, a photo is
// deleted from the grid): the orders of a read and a write are played by
// the test named, in the suite of their screen. Their reads, if a player
// has them, are played here as any other.
const std::map<QString, const char*> kWritesPlayedElsewhere = {
    {"question set", "SetEditorTest.AFetchAskedBeforeAnAcceptedSaveLeavesTheSavedPicks"},
    {"own album", "AlbumViewControllerTest.AListAskedBeforeAnAcceptedUploadKeepsTheUploadedPhoto"},
};

// Runs ordered records through held answers. A gate holds one answer while the others pass, so the
// tests choose which answer comes last.
class RecordRulesTest : public UserCenterTest {
  protected:
    // How one record is read, written and seen on its screens.
    struct Player {
        // Both values differ from the record's value at sign-in, so showing either of them proves
        // an answer was applied.
        QString first;  // two values the record can hold, other than its start
        QString second;
        QString readPath;  // GET
        std::function<Reply(const QString& value)> readReply;
        // Empty also means writePath, writeReply, write and wrote go unused. The order test
        // asserts that this matches the record's rule.
        QString writeMethod;  // empty: the app never writes the record
        QString writePath;
        std::function<Reply(const QString& value)> writeReply;
        std::function<void()> open;       // shows the screen; its read goes out
        std::function<void()> readAgain;  // a newer read
        std::function<void(const QString& value)> write;
        std::function<bool()> wrote;  // the write's answer came
        std::function<bool(const QString& value)> shows;
        // What an accepted write leaves shown, where it is not shows(value).
        std::function<bool()> keepsWrite;
        // Tells a read from a write where both go to one address.
        std::function<bool(const RecordedRequest&)> isRead;
    };

    // The keys must match the names in HeldRecords::records(). The lambdas capture the fixture by
    // reference and read its screen pointers when called, so they see the screens that `open`
    // created.
    std::map<QString, Player> players() {
        std::map<QString, Player> all;
        // The values are heights. Sign-in sets 160, so 170 and 180 each show that an answer was
        // applied.
        all["own record"] = {
            QStringLiteral("170"),
            QStringLiteral("180"),
            QStringLiteral("/api/users/profile"),
            [](const QString& height) {
                return Reply::json(
                    QStringLiteral(R"({"error":0,"uid":"880001","sid":"s1","height":"%1"})")
                        .arg(height)
                        .toUtf8());
            },
            QStringLiteral("POST"),
            QStringLiteral("/api/users/update"),
            [](const QString&) { return Reply::json(R"({"error":0})"); },
            [&] { openCentre(); },
            [&] { centre->getUserData(); },
            [](const QString& height) {
                // The write changes the owner's height and then saves it. `wrote` counts it done
                // once the session is no longer saving the profile.
                UsersManager::share().getUserOwner()->height = height;
                UsersManager::share().updateUser();
            },
            [] { return !UsersManager::share().isSavingProfile(); },
            [&](const QString& height) {
                return UsersManager::share().getUserOwner()->height == height &&
                       centre->thisUser() && centre->thisUser()->height == height;
            },
            {},
            {}};
        // Reads and writes both go as GET to one path. isRead tells them apart by the missing
        // allow_location parameter. `wrote` is true only once location is on, so waiting on it
        // fits a write of "1".
        all["privacy switches"] = {
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("/api/users/privacy"),
            [](const QString& on) {
                return Reply::json(
                    QStringLiteral(R"({"error":0,"allow_location":%1})").arg(on).toUtf8());
            },
            QStringLiteral("GET"),
            QStringLiteral("/api/users/privacy"),
            [](const QString& on) {
                return Reply::json(
                    QStringLiteral(R"({"error":0,"allow_location":%1})").arg(on).toUtf8());
            },
            [&] { openPairs(); },
            [&] { openPairs(); },
            [&](const QString& on) { switchLocation(on == "1"); },
            [] { return UsersManager::share().getLocation(); },
            [&](const QString& on) { return locationShown(on == "1"); },
            {},
            [](const RecordedRequest& request) {
                return request.param(QStringLiteral("allow_location")).isEmpty();
            }};
        // Read only. Opening and reading again both push a fresh destiny list, whose appearance
        // sends the read.
        all["radar confirmation"] = {
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("/api/users/radar_confirm"),
            [](const QString& confirmed) {
                return Reply::json(
                    QStringLiteral(R"({"error":0,"confirm":%1})").arg(confirmed).toUtf8());
            },
            {},
            {},
            {},
            [&] { openPairs(); },
            [&] { openPairs(); },
            {},
            {},
            [](const QString& confirmed) {
                return UsersManager::share().confirm() == (confirmed == "1");
            },
            {},
            {}};
        // The value is the star count shown on the credit label, for example "3星".
        all["integrity"] = {
            QStringLiteral("3"),
            QStringLiteral("5"),
            QStringLiteral("/api/users/honest"),
            [](const QString& stars) {
                return Reply::json(QStringLiteral(R"({"error":0,"total":%1})").arg(stars).toUtf8());
            },
            {},
            {},
            {},
            [&] { openCredit(); },
            [&] { reappear(); },
            {},
            {},
            [&](const QString& stars) { return credit->creditLabel()->text() == stars + "星"; },
            {},
            {}};
        all["voice greeting"] = {
            QStringLiteral("old.mp3"),
            QStringLiteral("new.mp3"),
            QStringLiteral("/api/ring_messages"),
            [this](const QString& file) {
                return Reply::json(
                    QStringLiteral(R"({"error":0,"content":"%1/media/%2","duration":5})")
                        .arg(service().baseUrl(), file)
                        .toUtf8());
            },
            QStringLiteral("POST"),
            QStringLiteral("/api/ring_messages"),
            [](const QString&) { return Reply::json(R"({"error":0,"error_reason":"ok"})"); },
            [&] { openVoice(); },
            [&] { reappear(); },
            [&](const QString&) { recordGreeting(); },
            [] { return testing_support::toastTexts().contains("设置语音招呼成功"); },
            [&](const QString& file) {
                return voice->model() && voice->model()->content.endsWith("/media/" + file);
            },
            [&] {
                return !voice->model() && !voice->filePath2().isEmpty() &&
                       !voice->recordVoiceFinishView()->isHidden();
            },
            {}};
        all["member profile"] = {
            QStringLiteral("20031"),
            QStringLiteral("20032"),
            QStringLiteral("/api/users/profile"),
            [](const QString& uid) {
                // The answer's uid comes from the value, not from the request, so a screen opened
                // for 20021 shows 20031 or 20032.
                return Reply::json(QStringLiteral(R"({"error":0,"uid":"%1","nickname":"那位"})")
                                       .arg(uid)
                                       .toUtf8());
            },
            {},
            {},
            {},
            [&] { openProfile(); },
            [&] { ASSERT_TRUE(driver->tap(QStringLiteral("details.next"))); },
            {},
            {},
            [&](const QString& uid) {
                return profile->thisUser() && profile->thisUser()->uid == uid;
            },
            {},
            {}};
        // Only its read is played here; kWritesPlayedElsewhere keeps its writes out, so
        // writeMethod must stay empty.
        all["question set"] = {
            QStringLiteral("1"),
            QStringLiteral("2"),
            QStringLiteral("/api/revuver_questions"),
            [](const QString& count) { return questionSet(count.toInt()); },
            {},
            {},
            {},
            [&] { openOver(questions = std::make_shared<ZDResetQuestionInfoController>()); },
            [&] { reappear(); },
            {},
            {},
            [&](const QString& count) {
                return questions->resetQuestion()->myQuestionArr().size() == count.toInt();
            },
            {},
            {}};
        // The path names gift 42, the id openGift sets on the screen.
        all["gift details"] = {
            QStringLiteral("99"),
            QStringLiteral("120"),
            QStringLiteral("/api/gifts/42"),
            [](const QString& amount) {
                return Reply::json(
                    QStringLiteral(
                        R"({"error":0,"id":42,"name":"钻戒","amount":%1,"vip_amount":90})")
                        .arg(amount)
                        .toUtf8());
            },
            {},
            {},
            {},
            [&] { openGift(); },
            [&] { reappear(); },
            {},
            {},
            [&](const QString& amount) {
                return gift->data() && gift->data()->amount == amount.toInt();
            },
            {},
            {}};
        return all;
    }

    // The first read is held until the gate opens and answers `older`;
    // every other read answers `newer`, the first write `written` and every
    // later one `later` (`written` too when none is given).
    void answer(testing_support::AnswerGate& gate, const Player& player, const Reply& older,
                const Reply& newer, const Reply& written,
                const std::optional<Reply>& later = std::nullopt) {
        // Only the first read goes through `held`, so only that one waits for the gate.
        auto held = gate.holding(older);
        // The counters are shared so the copies of each lambda stored with the service count
        // together after this call returns.
        auto reads = std::make_shared<std::atomic<int>>(0);
        auto writes = std::make_shared<std::atomic<int>>(0);
        // The first write answers `written` and every later one answers `later`. In the
        // accepted-then-refused order, `later` is the refusal, so the second write fails.
        const auto write = [writes, written, later = later.value_or(written)] {
            return writes->fetch_add(1) == 0 ? written : later;
        };
        service().answerWith(
            QStringLiteral("GET"), player.readPath,
            [held, reads, newer, write, isRead = player.isRead](const RecordedRequest& request) {
                // Where reads and writes share the GET route, requests that isRead rejects are
                // writes: they take write replies and are not counted as reads.
                if (isRead && !isRead(request)) {
                    return write();
                }
                return reads->fetch_add(1) == 0 ? held(request) : newer;
            });
        // A separate write route is registered unless the write is the GET on the read path, which
        // the handler above already serves.
        if (!player.writeMethod.isEmpty() &&
            (player.writeMethod != QStringLiteral("GET") || player.writePath != player.readPath)) {
            service().answerWith(player.writeMethod, player.writePath,
                                 [write](const RecordedRequest&) { return write(); });
        }
    }

    // Screens go before the session reset so that no old screen reacts to the new session. Height
    // 160 and location off are the start state, so each played value is a change from it.
    void freshSession() {
        dropDriver();
        dropScreens();
        UsersManager::share().resetState();
        service().clearRequests();
        Show::clearShown();
        signIn([](ModeUser& member) { member.height = QStringLiteral("160"); });
        UsersManager::share().setCanLoccation(false);
    }
    // Counts the write method and path, leaving out requests that isRead marks as reads where both
    // share one route.
    int writesOut(const Player& player) {
        int count = 0;
        for (const auto& request : service().requests()) {
            count += request.method == player.writeMethod && request.path == player.writePath &&
                             !(player.isRead && player.isRead(request))
                         ? 1
                         : 0;
        }
        return count;
    }
    // Counts requests on the read path that isRead accepts, or all of them when there is no
    // isRead.
    int readsOut(const Player& player) {
        int count = 0;
        for (const auto& request : requestsTo(player.readPath)) {
            count += !player.isRead || player.isRead(request) ? 1 : 0;
        }
        return count;
    }
    // Plays one order: the first read held; `between` runs once it is out;
    // then the gate opens.
    void play(const Player& player, const Reply& older, const Reply& newer, const Reply& written,
              const std::function<void()>& between,
              const std::optional<Reply>& laterWrites = std::nullopt) {
        freshSession();
        testing_support::AnswerGate gate;
        answer(gate, player, older, newer, written, laterWrites);
        player.open();
        // `between` runs only once exactly one read is out, the one the gate holds.
        ASSERT_TRUE(settle([&] { return readsOut(player) == 1; }));
        between();
        // An ASSERT inside `between` returns only from that lambda; this check stops play before
        // the gate opens on a failed setup.
        if (HasFatalFailure()) {
            return;
        }
        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
    }

    // The screens the players ask from.
    void openCentre() {
        centre = std::make_shared<UserCenter>();
        show(centre);
    }
    // A destiny list, which reads the privacy switches and the radar
    // confirmation as it opens; over the one shown, when there is one.
    void openPairs() {
        // With no driver yet, the first call shows the list as root; later calls push another one
        // over it, and its read goes out as it appears.
        if (!driver) {
            show(std::make_shared<Fate>());
            return;
        }
        nav()->pushViewController(std::make_shared<Fate>(), false);
        driver->advance(0.5);
    }
    // The privacy screen is pushed once and reused. The switch is tapped only when it differs from
    // `on`, so asking for the state already shown sends no write.
    void switchLocation(bool on) {
        if (!privacy) {
            privacy = std::make_shared<SettingViewController>();
            nav()->pushViewController(privacy, false);
            driver->advance(0.5);
        }
        if (privacy->userSwitch()->isOn() != on) {
            ASSERT_TRUE(driver->tap(QStringLiteral("privacy.location")));
        }
    }
    // The switch is checked only while the privacy screen exists; before that, the session's value
    // alone decides.
    bool locationShown(bool on) const {
        return UsersManager::share().getLocation() == on &&
               (!privacy || privacy->userSwitch()->isOn() == on);
    }
    void openCredit() { openOver(credit = std::make_shared<Credit>()); }
    // `screen` pushed over a plain one.
    void openOver(const platform::ViewController::Ptr& screen) {
        show(std::make_shared<platform::ViewController>());
        nav()->pushViewController(screen, false);
    }
    void openVoice() {
        voice = std::make_shared<RecordVoiceViewController>();
        voice->setPushType(1);
        voice->setMedia(media.get());
        openOver(voice);
    }
    // Records a greeting of four seconds, which the screen uploads.
    void recordGreeting() {
        // Re-record and unlock start a recording. The fake input gets a constant tone, and time
        // runs 4.2 s before the stop, so the full four seconds are captured.
        voice->reRecordVoiceBtnAction();
        voice->recordViewUnLockRecord();
        driver->advance(0);  // the permission answer
        audioInput->feed(QVector<qint16>(2 * 4000, 800));
        driver->advance(4.2);
        voice->recordViewStopRecord();
    }
    // The search item must be set before the details screen is made, since that is where it reads
    // the member to fetch.
    void openProfile() {
        ModeSearchItem item;
        item.uid = QStringLiteral("20021");
        UsersManager::share().setSearchItem(item);
        openOver(profile = std::make_shared<UserDetails>());
    }
    void openGift() {
        gift = std::make_shared<Custom2ViewController>();
        gift->setGiftShowStatus(Custom2ViewController::kFromMessage);
        gift->setGiftId(QStringLiteral("42"));
        gift->setUserSelf(0);
        openOver(gift);
    }
    void reappear() {
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        driver->advance(0.5);
    }
    // True when no progress overlay is left on the top screen's view, or when there is no
    // navigation at all.
    bool noBoxShown() const {
        auto* top = nav() ? nav()->topViewController() : nullptr;
        return !top || ProgressOverlay::visibleCount(top->view().get()) == 0;
    }

    // The media manager records from the fake input and plays through fresh fake players. The
    // voice screen receives it in openVoice.
    void SetUp() override {
        UserCenterTest::SetUp();
        audioInput = std::make_shared<platform::FakeAudioInput>();
        media = std::make_unique<ZDChatManagerMedia>(
            testing_support::documentsDir(), audioInput,
            [] { return std::make_shared<platform::FakeAudioPlayer>(); });
    }
    // The driver and screens go before the media they use, and all of them go before the base
    // fixture's service and session.
    void TearDown() override {
        dropDriver();
        dropScreens();
        media.reset();
        UserCenterTest::TearDown();
    }
    void dropScreens() {
        centre.reset();
        privacy.reset();
        credit.reset();
        voice.reset();
        profile.reset();
        questions.reset();
        gift.reset();
    }

    std::shared_ptr<UserCenter> centre;
    std::shared_ptr<SettingViewController> privacy;
    std::shared_ptr<Credit> credit;
    std::shared_ptr<RecordVoiceViewController> voice;
    std::shared_ptr<UserDetails> profile;
    std::shared_ptr<ZDResetQuestionInfoController> questions;
    std::shared_ptr<Custom2ViewController> gift;
    std::shared_ptr<platform::FakeAudioInput> audioInput;
    std::unique_ptr<ZDChatManagerMedia> media;
};

TEST_F(RecordRulesTest, EveryOrderedRecordKeepsItsRuleInEveryOrder) {
    const auto all = players();
    // Only records with an order are played. A record added to HeldRecords with one of these rules
    // fails below until it has a player.
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        if (record.rule != HeldRecords::Rule::ReadsAndWrites &&
            record.rule != HeldRecords::Rule::NewestRead) {
            continue;
        }
        const QString name = QString::fromLatin1(record.name);
        SCOPED_TRACE(record.name);
        // A record whose writes are played elsewhere is skipped when it has no player. When it has
        // one, as "question set" does, its reads are still played here.
        const bool elsewhere = kWritesPlayedElsewhere.count(name) > 0;
        const auto found = all.find(name);
        if (found == all.end() && elsewhere) {
            continue;
        }
        ASSERT_NE(found, all.end()) << "no player for this record";
        const Player& player = found->second;
        // The player must write exactly when the rule says reads and writes and the writes are not
        // played elsewhere.
        const bool writes = record.rule == HeldRecords::Rule::ReadsAndWrites && !elsewhere;
        ASSERT_EQ(writes, !player.writeMethod.isEmpty());

        const QString& first = player.first;
        const QString& second = player.second;
        {
            SCOPED_TRACE("an older answer dropped while a newer one shows");
            // The held first read brings `first`, and the second read brings `second` at once.
            // After the gate opens, `first` arrives last and must not replace `second`. The write
            // reply is unused.
            play(player, player.readReply(first), player.readReply(second), Reply::json("{}"), [&] {
                player.readAgain();
                ASSERT_TRUE(settle([&] { return readsOut(player) == 2 && player.shows(second); }));
                driver->advance(0.5);
            });
            EXPECT_TRUE(player.shows(second));
            EXPECT_TRUE(noBoxShown());
        }
        {
            SCOPED_TRACE("the newest read fails after an older one came");
            // The newer read fails with a 500. The held older read then brings `first`, which must
            // be shown, with no progress box left behind.
            play(player, player.readReply(first), Reply::json("", 500), Reply::json("{}"), [&] {
                player.readAgain();
                ASSERT_TRUE(settle([&] { return readsOut(player) == 2; }));
                driver->advance(0.5);
            });
            EXPECT_TRUE(player.shows(first));
            EXPECT_TRUE(noBoxShown());
        }
        if (writes) {
            SCOPED_TRACE("an older read answered after an accepted write");
            // The held read carries `second`, the value from before the write. The accepted write
            // of `first` lands first, and the late read must not undo it.
            play(player, player.readReply(second), player.readReply(first),
                 player.writeReply(first), [&] {
                     player.write(first);
                     ASSERT_TRUE(settle(player.wrote));
                     driver->advance(0.5);
                 });
            // Players whose accepted write shows something other than shows(value) supply
            // keepsWrite, as the voice greeting does.
            EXPECT_TRUE(player.keepsWrite ? player.keepsWrite() : player.shows(first));
        }
        if (writes) {
            // The server kept the accepted change: the read asked before both
            // shows it, and the refused change leaves it.
            SCOPED_TRACE("an older read answered after an accepted write and a refused one");
            // The first write is accepted and the second, of `second`, is refused through the
            // `later` reply. The held read then brings `second`, and the accepted `first` must
            // stay.
            play(
                player, player.readReply(second), player.readReply(first), player.writeReply(first),
                [&] {
                    player.write(first);
                    ASSERT_TRUE(settle(player.wrote));
                    driver->advance(0.5);
                    player.write(second);
                    // Two writes out and one request in flight means the refusal came and only the
                    // held read is still pending.
                    ASSERT_TRUE(settle([&] {
                        return writesOut(player) == 2 &&
                               ApiSessionClient::sharedClient().requestsInFlight() == 1;
                    }));
                    driver->advance(0.5);
                },
                Reply::json(R"({"error":-1,"error_reason":"没有通过"})"));
            EXPECT_TRUE(player.keepsWrite ? player.keepsWrite() : player.shows(first));
        }
    }
}

// A record's screen is closed while its write is held. The write's answer
// comes after it: nothing breaks, and the next screen opened on the record
// shows what the server holds, the write only where the server took it.
TEST_F(RecordRulesTest, AWriteAnsweredAfterItsScreenClosedLeavesTheNextScreenTheServersRecord) {
    // Each record that reads and writes here is played twice, once with the held write taken and
    // once with it refused.
    const auto all = players();
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        if (record.rule != HeldRecords::Rule::ReadsAndWrites ||
            kWritesPlayedElsewhere.count(QString::fromLatin1(record.name)) > 0) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const auto found = all.find(QString::fromLatin1(record.name));
        ASSERT_NE(found, all.end()) << "no player for this record";
        const Player& player = found->second;
        for (const bool taken : {true, false}) {
            SCOPED_TRACE(taken ? "the write taken" : "the write refused");
            freshSession();
            testing_support::AnswerGate gate;
            // The server's record: `first` until it takes the write, `second`
            // after.
            auto holds = std::make_shared<std::atomic<bool>>(false);
            auto held = gate.holding(taken ? player.writeReply(player.second)
                                           : Reply::json(R"({"error":-1})"));
            const auto write = [held, holds, taken](const RecordedRequest& request) {
                Reply reply = held(request);
                holds->store(taken);
                return reply;
            };
            const auto read = [&player, holds](const RecordedRequest&) {
                return player.readReply(holds->load() ? player.second : player.first);
            };
            // Where the write is the GET on the read path, one handler splits reads from writes by
            // isRead.
            if (player.writeMethod == QStringLiteral("GET") &&
                player.writePath == player.readPath) {
                service().answerWith(QStringLiteral("GET"), player.readPath,
                                     [&player, read, write](const RecordedRequest& request) {
                                         return player.isRead(request) ? read(request)
                                                                       : write(request);
                                     });
            } else {
                service().answerWith(QStringLiteral("GET"), player.readPath, read);
                service().answerWith(player.writeMethod, player.writePath, write);
            }
            player.open();
            // The record's start value must be shown before the write, so the later check is about
            // what the write left.
            ASSERT_TRUE(settle([&] { return player.shows(player.first); }));
            driver->advance(0.5);
            player.write(player.second);
            ASSERT_TRUE(settle([&] { return writesOut(player) == 1; }));
            // The driver and screens go while the write is still held, so its answer arrives with
            // no screen to receive it.
            dropDriver();
            dropScreens();

            gate.open();
            ASSERT_TRUE(testing_support::letAnswersArrive(100));
            // Clearing the requests makes readsOut count only the reads of the screen opened next.
            service().clearRequests();
            player.open();
            // A taken write leaves `second` on the server, and a refused one leaves `first`.
            const QString& kept = taken ? player.second : player.first;
            // The screen comes to show the record kept, and every box it put
            // up for its reads goes.
            EXPECT_TRUE(settle(
                [&] { return readsOut(player) >= 1 && player.shows(kept) && noBoxShown(); }));
            EXPECT_TRUE(player.shows(kept));
        }
    }
}

// A paged list the app writes, as its screen shows it: a page of three
// rows ("a", "b", "c"), a reload held, and the delete of a row.
struct PagedPlayer {
    // One page serves both the first load and the held reload.
    QString readPath;
    QByteArray page;
    QString writeMethod;
    QString writePath;             // where the delete of a row goes ("%1": its key)
    std::function<void()> open;    // shows the list; its first page comes
    std::function<void()> reload;  // asks the page again
    std::function<void(const QString& key)> remove;
    std::function<QStringList()> shown;  // the keys of the rows shown
    // The key a delete names, where its path does not.
    std::function<QString(const RecordedRequest&)> keyOf;
};

// The message screens and the detail view are registered before any list is shown.
class PagedRecordRulesTest : public RecordRulesTest {
  protected:
    void SetUp() override {
        RecordRulesTest::SetUp();
        UserDetailBottomView::registerNib();
        MessagesScreens::registerScreens();
        ConversationScreens::registerScreens();
    }
    void TearDown() override {
        dropDriver();
        messages.reset();
        conversation.reset();
        RecordRulesTest::TearDown();
    }

    // The template's "%1" is replaced by "a", "b" and "c" in turn, giving three rows on one page
    // with totals of 3.
    static QByteArray listOf(const char* row) {
        QStringList rows;
        for (const char* key : {"a", "b", "c"}) {
            rows << QString::fromLatin1(row).arg(QLatin1String(key));
        }
        return QStringLiteral(R"({"error":0,"total_pages":1,"total_entries":3,"can_message":true,)"
                              R"("followers_num":3,"list":[%1]})")
            .arg(rows.join(u','))
            .toUtf8();
    }
    // The conversations segment is the screen's start, so only the other segments need a switch.
    // The wait ends once at least the three page rows are there.
    void openMessages(int segment) {
        messages = std::make_shared<Messages>();
        show(messages);
        if (segment != Messages::kConversations) {
            messages->segmentedControl()->setSelectedSegmentIndex(segment);
            messages->segmentAction();
        }
        ASSERT_TRUE(settle([&] { return messages->rows().size() >= 3; }));
        driver->advance(0.5);
    }
    // Rows are variants of entry types; std::visit reads the uid of whichever type the row holds.
    // The delete goes to that row's index in section 0.
    void removeListRow(const QString& key) {
        for (size_t row = 0; row < messages->rows().size(); ++row) {
            const QString uid =
                std::visit([](const auto& entry) { return entry.uid; }, messages->rows()[row]);
            if (uid == key) {
                messages->commitDeleteRow(*messages->tableView(), {0, int(row)});
                return;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    QStringList listShown() const {
        QStringList keys;
        for (const Messages::Row& row : messages->rows()) {
            const QString uid = std::visit([](const auto& entry) { return entry.uid; }, row);
            // Rows with an empty uid are left out, so only the page's keyed rows count.
            if (!uid.isEmpty()) {
                keys << uid;
            }
        }
        return keys;
    }
    // The chat partner must be set before the screen is made; the wait ends once the three
    // messages are there.
    void openConversation() {
        ModeMessageUser partner;
        partner.uid = QStringLiteral("880101");
        UsersManager::share().set_userChatter(partner);
        openOver(conversation = std::make_shared<MessagerViewController>());
        ASSERT_TRUE(settle([&] { return conversation->tableViewData().size() == 3; }));
        driver->advance(0.5);
    }
    // A long press at the row's centre selects the message, and the menu's delete then acts on it.
    void removeMessage(const QString& key) {
        for (int row = 0; row < conversation->tableViewData().size(); ++row) {
            if (conversation->tableViewData().at(row)->chat_id == key) {
                conversation->handleLongPress(
                    conversation->tableView()->rectForRow({0, row}).center());
                conversation->deleteMenuAction();
                return;
            }
        }
        ADD_FAILURE() << "no message " << key.toStdString();
    }
    // The keys of the messages shown, in the page's order (newest first).
    QStringList conversationShown() const {
        QStringList keys;
        for (const auto& message : conversation->tableViewData()) {
            // Prepending reverses the screen's order back into the page's order.
            keys.prepend(message->chat_id);
        }
        return keys;
    }

    std::map<QString, PagedPlayer> pagedPlayers() {
        std::map<QString, PagedPlayer> all;
        // The delete names its key in the path, so keyOf is left empty and one route is registered
        // per key.
        all["conversation list"] = {
            QStringLiteral("/api/messages"),
            listOf(R"({"uid":"%1","nickname":"会员","content_type":"text","last_content":"你好"})"),
            QStringLiteral("DELETE"),
            QStringLiteral("/api/messages/%1"),
            [&] { openMessages(Messages::kConversations); },
            [&] { messages->insertRowAtTop(); },
            [&](const QString& key) { removeListRow(key); },
            [&] { return listShown(); },
            {}};
        all["follow list"] = {
            QStringLiteral("/api/followers"),
            listOf(R"({"uid":"%1","nickname":"会员","age":25,"height":170,"province":"上海"})"),
            QStringLiteral("DELETE"),
            QStringLiteral("/api/followers/%1"),
            [&] { openMessages(Messages::kFollows); },
            [&] { messages->insertRowAtTop(); },
            [&](const QString& key) { removeListRow(key); },
            [&] { return listShown(); },
            {}};
        // Every delete goes by POST to one path, and the key travels as the chat_id parameter.
        all["conversation"] = {
            QStringLiteral("/api/messages/show"),
            listOf(R"({"chat_id":"%1","content_type":"text","content":"消息","is_self":0,)"
                   R"("created_at":1456560000})"),
            QStringLiteral("POST"),
            QStringLiteral("/api/messages/delete_chat"),
            [&] { openConversation(); },
            [&] { reappear(); },
            [&](const QString& key) { removeMessage(key); },
            [&] { return conversationShown(); },
            [](const RecordedRequest& request) {
                return request.param(QStringLiteral("chat_id"));
            }};
        return all;
    }

    std::shared_ptr<Messages> messages;
    std::shared_ptr<MessagerViewController> conversation;
};

// A page asked first answers last, after the server took the delete of "a"
// and refused that of "b": it comes without "a" and with "b", as the server
// kept them.
TEST_F(PagedRecordRulesTest, APageAskedBeforeAnAcceptedDeleteAndARefusedOneShowsWhatTheServerKept) {
    // Only paged records that write are played; each one needs an entry in pagedPlayers.
    const auto all = pagedPlayers();
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        if (record.rule != HeldRecords::Rule::Paged || QByteArray(record.writes).isEmpty()) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const auto found = all.find(QString::fromLatin1(record.name));
        ASSERT_NE(found, all.end()) << "no player for this record";
        const PagedPlayer& player = found->second;
        freshSession();
        // The first load is answered at once, so the list shows a, b and c before the held reload
        // starts.
        service().answer(QStringLiteral("GET"), player.readPath, Reply::json(player.page));
        player.open();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(player.shown(), (QStringList{"a", "b", "c"}));

        testing_support::AnswerGate gate;
        // From here on, the reload waits at the gate with the same three-row page.
        service().answerWith(QStringLiteral("GET"), player.readPath,
                             gate.holding(Reply::json(player.page)));
        // The server takes the delete of "a" and refuses that of "b".
        const auto deleted = [](const QString& key) {
            return key == QLatin1String("a") ? Reply::json(R"({"error":0})")
                                             : Reply::json(R"({"error":-1,"error_reason":"不行"})");
        };
        // With keyOf, one route answers each delete by the key it carries. Without it, each key's
        // own path is registered.
        if (player.keyOf) {
            service().answerWith(player.writeMethod, player.writePath,
                                 [deleted, keyOf = player.keyOf](const RecordedRequest& request) {
                                     return deleted(keyOf(request));
                                 });
        } else {
            for (const QString& key : {QStringLiteral("a"), QStringLiteral("b")}) {
                service().answer(player.writeMethod, player.writePath.arg(key), deleted(key));
            }
        }
        // Clearing the requests makes the reload the only read counted below.
        service().clearRequests();
        player.reload();
        ASSERT_TRUE(settle([&] { return requestsTo(player.readPath).size() == 1; }));
        player.remove(QStringLiteral("a"));
        // "a" leaves the list as soon as its delete is answered, before the held reload returns.
        ASSERT_TRUE(settle([&] { return !player.shown().contains("a"); }));
        player.remove(QStringLiteral("b"));
        // The refusal toast has shown, and only the held reload is still in flight.
        ASSERT_TRUE(settle([&] {
            return ApiSessionClient::sharedClient().requestsInFlight() == 1 &&
                   toastTexts().contains("不行");
        }));
        driver->advance(0.5);

        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
        // The late page still lists a, b and c, yet the list must show b and c: "a" stays gone and
        // the refused "b" stays.
        EXPECT_EQ(player.shown(), (QStringList{"b", "c"}));
        // freshSession does not reset these two screens, so each record's loop resets them itself
        // before the next one.
        dropDriver();
        messages.reset();
        conversation.reset();
    }
}

}  // namespace
