// Two requests of one kind out at once, the older one answered last: what
// the screen shows and what the session holds are the newer request's; where
// the newer one fails, the older one's answer decides. Two screens asking for
// the own record each get their own answer.

#include "AnswerGate.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/Switch.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Tab5/SettingViewController.h"
#include "ViewControllers/Tab5/UserCenter.h"

namespace {

using standin::Reply;

const QString kProfile = QStringLiteral("/api/users/profile");
const QString kPrivacy = QStringLiteral("/api/users/privacy");
const QString kHonest = QStringLiteral("/api/users/honest");

// The answer of a request that did not get through.
Reply serverError() {
    return Reply::json("", 500);
}

class NewestAnswerTest : public UserCenterTest {
  protected:
    // One request to `path`, then a second for the same thing; the older
    // one's answer held until the newer one's came.
    struct Case {
        const char* name;
        QString path;
        Reply older;
        Reply newer;
        std::function<void()> ask;  // first the older request, then the newer
        std::function<void()> askAgain;
        std::function<bool()> shows;  // what the case expects once both came
        std::function<bool(const standin::RecordedRequest&)> isOlder;
    };

    // Plays `c` from a fresh session: the older answer comes last. When
    // `newerShowsFirst`, the newer answer must already show what `c.shows`
    // expects before the older one is let through.
    void playOlderLast(const Case& c, bool newerShowsFirst) {
        freshSession();
        testing_support::AnswerGate gate;
        answerOlderHeld(gate, c.path, c.older, c.newer, c.isOlder);
        c.ask();
        ASSERT_TRUE(settle([&] { return requestsTo(c.path).size() == 1; }));
        c.askAgain();
        awaitNewerAnswer(c.path, newerShowsFirst ? c.shows : std::function<bool()>());

        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
    }

    // The older request to `path` gets `older` once the gate opens, every
    // other one `newer` at once. The older one is told by what it asks when
    // `isOlder` is given, otherwise it is the first to come.
    void answerOlderHeld(testing_support::AnswerGate& gate, const QString& path, const Reply& older,
                         const Reply& newer,
                         std::function<bool(const standin::RecordedRequest&)> isOlder = {}) {
        service().answerWith(QStringLiteral("GET"), path,
                             gate.holdingFirst(older, newer, std::move(isOlder)));
    }
    // Both requests to `path` went out and the newer one's answer is in: only
    // the held one is still on its way.
    void awaitNewerAnswer(const QString& path, const std::function<bool()>& shown = {}) {
        ASSERT_TRUE(settle([&] {
            return requestsTo(path).size() == 2 &&
                   ApiSessionClient::sharedClient().requestsInFlight() == 1 && (!shown || shown());
        }));
        driver->advance(0.5);
    }
    void freshSession() {
        dropDriver();
        UsersManager::share().resetState();
        service().clearRequests();
        Show::clearShown();
        signIn();
    }
    void reappear() {
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        driver->advance(0.5);
    }
    static bool asksLocationOn(const standin::RecordedRequest& request) {
        return request.param(QStringLiteral("allow_location")) == "1";
    }

    // The screens the cases ask from.
    void openCentre() {
        centre = std::make_shared<UserCenter>();
        show(centre);
    }
    bool centreShowsNickname(const QString& nickname) const {
        return UsersManager::share().getUserNickName() == nickname && centre->thisUser() &&
               centre->thisUser()->nickname == nickname;
    }
    // The privacy screen with location sharing off, then switched on.
    void switchLocationOnFromOff() {
        UsersManager::share().setCanLoccation(false);
        privacy = std::make_shared<SettingViewController>();
        show(privacy);
        driver->advance(0.5);
        ASSERT_TRUE(driver->tap(QStringLiteral("privacy.location")));
    }
    void tapLocation() { ASSERT_TRUE(driver->tap(QStringLiteral("privacy.location"))); }
    bool locationShown(bool on) const {
        return UsersManager::share().getLocation() == on && privacy->userSwitch()->isOn() == on;
    }
    void openCredit() {
        show(std::make_shared<platform::ViewController>());
        credit = std::make_shared<Credit>();
        nav()->pushViewController(credit, false);
    }

    // The screens go before the service and the session they talk to.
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

// The gate opens only once the newer answer is in, so that the older answer
// is the last to come in every run.
TEST_F(NewestAnswerTest, AnOlderAnswerArrivingLastChangesNothing) {
    const Case cases[] = {
        {"own record refreshed twice",
         kProfile,
         Reply::json(R"({"error":0,"uid":"880001","sid":"s1","nickname":"旧名字"})"),
         Reply::json(R"({"error":0,"uid":"880001","sid":"s1","nickname":"新名字"})"),
         [&] { openCentre(); },
         [&] { centre->getUserData(); },
         [&] { return centreShowsNickname(QStringLiteral("新名字")); },
         {}},
        {"location switched on, then off", kPrivacy,
         Reply::json(R"({"error":0,"allow_location":1})"),
         Reply::json(R"({"error":0,"allow_location":0})"), [&] { switchLocationOnFromOff(); },
         [&] { tapLocation(); }, [&] { return locationShown(false); }, asksLocationOn},
        {"integrity centre shown twice",
         kHonest,
         Reply::json(R"({"error":0,"total":3})"),
         Reply::json(R"({"error":0,"total":5})"),
         [&] { openCredit(); },
         [&] { reappear(); },
         [&] { return credit->creditLabel()->text() == "5星"; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playOlderLast(c, true);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(c.shows());
        EXPECT_EQ(toastTexts(), QStringList());
    }
}

// The older request went through; the newer one fails (refused, or no
// answer). What the older one brought is shown and held, as the server has
// it: a privacy switch the server took is not shown off, an own record or
// integrity count that came is not dropped.
TEST_F(NewestAnswerTest, WhereTheNewestRequestFailsTheOlderAnswerThatCameDecides) {
    const Case cases[] = {
        {"location on taken, off refused", kPrivacy,
         Reply::json(R"({"error":0,"allow_location":1})"),
         Reply::json(R"({"error":-1,"error_reason":"操作太频繁"})"),
         [&] { switchLocationOnFromOff(); }, [&] { tapLocation(); },
         [&] { return locationShown(true); }, asksLocationOn},
        {"own record, the newer refresh lost",
         kProfile,
         Reply::json(R"({"error":0,"uid":"880001","sid":"s1","nickname":"新名字"})"),
         serverError(),
         [&] { openCentre(); },
         [&] { reappear(); },
         [&] { return centreShowsNickname(QStringLiteral("新名字")); },
         {}},
        {"integrity centre, the newer fetch lost",
         kHonest,
         Reply::json(R"({"error":0,"total":3})"),
         serverError(),
         [&] { openCredit(); },
         [&] { reappear(); },
         [&] { return credit->creditLabel()->text() == "3星"; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playOlderLast(c, false);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(c.shows());
    }
}

// The member switches location sharing on, then off again; the change to
// off fails while the change to on is still out, which the server then
// confirms. The switch shows on, as the server holds it, and the failed
// change says so.
TEST_F(NewestAnswerTest, ARefusedPrivacyChangeSaysSoWhereAnOlderConfirmationDecides) {
    struct Failure {
        const char* name;
        Reply reply;
        QString told;
    };
    const Failure failures[] = {
        {"refused", Reply::json(R"({"error":-1,"error_reason":"操作太频繁"})"), "操作太频繁"},
        {"lost", serverError(), "设置失败，请稍后再试"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        const Case c{"location on taken, off failed",
                     kPrivacy,
                     Reply::json(R"({"error":0,"allow_location":1})"),
                     f.reply,
                     [&] { switchLocationOnFromOff(); },
                     [&] { tapLocation(); },
                     [&] { return locationShown(true); },
                     asksLocationOn};
        playOlderLast(c, false);
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_TRUE(locationShown(true));
        EXPECT_EQ(toastTexts(), QStringList{f.told});
    }
}

// The user centre's fetch is answered after the search screen's refresh,
// which went out later: the centre still gets its own answer and shows the
// visitors the session holds.
TEST_F(NewestAnswerTest, AnotherScreensNewerRefreshDoesNotKeepTheCentresAnswerFromIt) {
    freshSession();
    const Reply record = Reply::json(
        R"({"error":0,"uid":"880001","sid":"s1","nickname":"小雨","total_visitors":7})");
    testing_support::AnswerGate gate;
    answerOlderHeld(gate, kProfile, record, record);
    openCentre();
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 1; }));
    // The search screen's refresh, as a page that allows searching online
    // makes it.
    UsersManager::share().getUserSync();
    awaitNewerAnswer(kProfile,
                     [] { return UsersManager::share().getUserOwner()->total_visitors == 7; });

    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    ASSERT_TRUE(centre->thisUser().has_value());
    EXPECT_EQ(centre->thisUser()->total_visitors, 7);
    EXPECT_EQ(UsersManager::share().getUserOwner()->total_visitors, 7);
}

// The destiny list reads the privacy switches as it opens; before that read
// is answered the member turns location sharing on, and the server takes it.
// The read answers last, with sharing still off: the session and the privacy
// screens, the one open and one opened afterwards, show sharing on, and the
// other switch the read brought is kept.
TEST_F(NewestAnswerTest, APrivacyReadAskedBeforeAnAcceptedChangeKeepsTheChange) {
    freshSession();
    UsersManager::share().setCanLoccation(false);
    UsersManager::share().setWillPush(false);
    testing_support::AnswerGate gate;
    answerOlderHeld(gate, kPrivacy, Reply::json(R"({"error":0,"allow_location":0,"allow_push":1})"),
                    Reply::json(R"({"error":0,"allow_location":1})"),
                    [](const standin::RecordedRequest& request) {
                        return request.param(QStringLiteral("allow_location")).isEmpty();
                    });
    show(std::make_shared<Fate>());
    ASSERT_TRUE(settle([&] { return requestsTo(kPrivacy).size() == 1; }));
    privacy = std::make_shared<SettingViewController>();
    nav()->pushViewController(privacy, false);
    driver->advance(0.5);
    tapLocation();
    ASSERT_TRUE(settle([&] { return requestsTo(kPrivacy).size() == 2 && locationShown(true); }));

    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    EXPECT_TRUE(locationShown(true));
    EXPECT_TRUE(UsersManager::share().getWillPush());
    nav()->popViewController(false);
    driver->advance(0.5);
    privacy = std::make_shared<SettingViewController>();
    nav()->pushViewController(privacy, false);
    driver->advance(0.5);
    EXPECT_TRUE(locationShown(true));
}

}  // namespace
