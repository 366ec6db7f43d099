// Every record of the list of held records that has an order is played
// through the orders that matter, on its screens and the stand-in service:
// an older read answered after an accepted write, the newest read failing
// after an older one came, and an older answer dropped while a newer one
// shows. A record the list gains needs a player here, or the name of the
// test of its own suite that plays it.

#include <atomic>
#include <map>

#include "AnswerGate.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "Session/HeldRecords.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserCenter.h"

namespace {

using standin::RecordedRequest;
using standin::Reply;

// The ordered records whose screens live in other suites, and the test there
// that plays them.
const QMap<QString, const char*> kPlayedElsewhere = {
    {"voice greeting",
     "RecordVoiceTest.ALateFetchOfTheOldGreetingLeavesAFreshRecording, "
     "RecordVoiceTest.AnOlderGreetingAnsweredLastLeavesTheNewerOne"},
    {"member profile", "ClassicProfileTest.AnOlderMemberAnsweredAfterNextDoesNotComeBack"},
    {"question set",
     "SetEditorTest.AnOlderFetchAnsweredLastLeavesTheNewerSetShown, "
     "SetEditorTest.AFetchAskedBeforeAnAcceptedSaveLeavesTheSavedPicks"},
    {"gift details", "GivePopupTest.AnOlderLookupAnsweredLastLeavesTheNewerDetails"},
    {"own album", "AlbumViewControllerTest.AListAskedBeforeAnAcceptedUploadKeepsTheUploadedPhoto"},
};

class RecordRulesTest : public UserCenterTest {
  protected:
    // How one record is read, written and seen on its screens.
    struct Player {
        QString first;  // two values the record can hold, other than its start
        QString second;
        QString readPath;  // GET
        std::function<Reply(const QString& value)> readReply;
        QString writeMethod;  // empty: the app never writes the record
        QString writePath;
        std::function<Reply(const QString& value)> writeReply;
        std::function<void()> open;       // shows the screen; its read goes out
        std::function<void()> readAgain;  // a newer read
        std::function<void(const QString& value)> write;
        std::function<bool()> wrote;  // the write's answer came
        std::function<bool(const QString& value)> shows;
        // Tells a read from a write where both go to one address.
        std::function<bool(const RecordedRequest&)> isRead;
    };

    std::map<QString, Player> players() {
        std::map<QString, Player> all;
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
                UsersManager::share().getUserOwner()->height = height;
                UsersManager::share().updateUser();
            },
            [] { return !UsersManager::share().isSavingProfile(); },
            [&](const QString& height) {
                return UsersManager::share().getUserOwner()->height == height &&
                       centre->thisUser() && centre->thisUser()->height == height;
            },
            {}};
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
            [](const RecordedRequest& request) {
                return request.param(QStringLiteral("allow_location")).isEmpty();
            }};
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
            {}};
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
            {}};
        return all;
    }

    // The first read is held until the gate opens and answers `older`;
    // every other read answers `newer`, every write `written`.
    void answer(testing_support::AnswerGate& gate, const Player& player, const Reply& older,
                const Reply& newer, const Reply& written) {
        auto held = gate.holding(older);
        auto reads = std::make_shared<std::atomic<int>>(0);
        service().answerWith(
            QStringLiteral("GET"), player.readPath,
            [held, reads, newer, written, isRead = player.isRead](const RecordedRequest& request) {
                if (isRead && !isRead(request)) {
                    return written;
                }
                return reads->fetch_add(1) == 0 ? held(request) : newer;
            });
        if (!player.writeMethod.isEmpty() && player.writePath != player.readPath) {
            service().answer(player.writeMethod, player.writePath, written);
        }
    }

    void freshSession() {
        dropDriver();
        centre.reset();
        privacy.reset();
        credit.reset();
        UsersManager::share().resetState();
        service().clearRequests();
        Show::clearShown();
        signIn([](ModeUser& member) { member.height = QStringLiteral("160"); });
        UsersManager::share().setCanLoccation(false);
    }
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
              const std::function<void()>& between) {
        freshSession();
        testing_support::AnswerGate gate;
        answer(gate, player, older, newer, written);
        player.open();
        ASSERT_TRUE(settle([&] { return readsOut(player) == 1; }));
        between();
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
        if (!driver) {
            show(std::make_shared<Fate>());
            return;
        }
        nav()->pushViewController(std::make_shared<Fate>(), false);
        driver->advance(0.5);
    }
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
    bool locationShown(bool on) const {
        return UsersManager::share().getLocation() == on &&
               (!privacy || privacy->userSwitch()->isOn() == on);
    }
    void openCredit() {
        show(std::make_shared<platform::ViewController>());
        credit = std::make_shared<Credit>();
        nav()->pushViewController(credit, false);
    }
    void reappear() {
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        driver->advance(0.5);
    }
    bool noBoxShown() const {
        auto* top = nav() ? nav()->topViewController() : nullptr;
        return !top || ProgressOverlay::visibleCount(top->view().get()) == 0;
    }

    void TearDown() override {
        centre.reset();
        privacy.reset();
        credit.reset();
        UserCenterTest::TearDown();
    }

    std::shared_ptr<UserCenter> centre;
    std::shared_ptr<SettingViewController> privacy;
    std::shared_ptr<Credit> credit;
};

TEST_F(RecordRulesTest, EveryOrderedRecordKeepsItsRuleInEveryOrder) {
    const auto all = players();
    for (const HeldRecords::Record& record : HeldRecords::records()) {
        if (record.rule != HeldRecords::Rule::ReadsAndWrites &&
            record.rule != HeldRecords::Rule::NewestRead) {
            continue;
        }
        const QString name = QString::fromLatin1(record.name);
        SCOPED_TRACE(record.name);
        if (kPlayedElsewhere.contains(name)) {
            continue;
        }
        const auto found = all.find(name);
        ASSERT_NE(found, all.end()) << "no player for this record";
        const Player& player = found->second;
        const bool writes = record.rule == HeldRecords::Rule::ReadsAndWrites;
        ASSERT_EQ(writes, !player.writeMethod.isEmpty());

        const QString& first = player.first;
        const QString& second = player.second;
        {
            SCOPED_TRACE("an older answer dropped while a newer one shows");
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
            play(player, player.readReply(second), player.readReply(first),
                 player.writeReply(first), [&] {
                     player.write(first);
                     ASSERT_TRUE(settle(player.wrote));
                     driver->advance(0.5);
                 });
            EXPECT_TRUE(player.shows(first));
        }
    }
}

}  // namespace
