// The member profile: its load, rows, header lines, next member, refusals,
// overlapping loads and the blacklist refresh.
#include <QElapsedTimer>
#include <QJsonObject>

#include "AnswerGate.h"
#include "Models/Profiles/ModeFollower.h"
#include "Models/Profiles/ModeVisitItem.h"
#include "Models/Record.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "ProfileFixture.h"

namespace {

// Reduces each row to its type pair so a whole layout can be compared in one expectation.
QList<QPair<int, int>> rowTypes(const QList<ModeUserDetails>& rows) {
    QList<QPair<int, int>> types;
    for (const ModeUserDetails& row : rows) {
        types.append({row.userDetailsType, row.userDetailsTypeNext});
    }
    return types;
}

}  // namespace

// These eight pairs end every layout. Albums add one pair of rows in front, and a monologue adds
// another. With both, the album rows come first, so a bare member has 8 rows and "both" has 12.
TEST(UserDetails2Rows, RowsFollowAlbumsAndMonologue) {
    const QList<QPair<int, int>> always = {{4, 7}, {7, 0}, {4, 8},  {8, 0},
                                           {4, 9}, {9, 0}, {62, 0}, {3, 0}};
    struct Case {
        const char* name;
        int albums;
        QString monologue;
        QList<QPair<int, int>> head;
    };
    const Case cases[] = {
        {"bare", 0, QString(), {}},
        {"photos", 2, QString(), {{4, 5}, {5, 0}}},
        {"monologue", 0, QStringLiteral("你好"), {{4, 6}, {6, 0}}},
        {"both", 1, QStringLiteral("你好"), {{4, 5}, {5, 0}, {4, 6}, {6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeUser user;
        user.total_albums = c.albums;
        user.monologue = c.monologue;
        const QList<ModeUserDetails> rows = UserDetails2::rowsFor(user);
        EXPECT_EQ(rowTypes(rows), c.head + always);
        // Besides the type order, the layout's height is pinned. The final row is zero high and
        // the one before it is 60.
        EXPECT_EQ(rows.constLast().cell_height, 0);
        EXPECT_EQ(rows.at(rows.size() - 2).cell_height, 60);
    }
}

// Two characters fit one line and give the minimum height of 30. A text of 400 repeated characters
// wraps and must be taller.
TEST(UserDetails2Rows, OneLineMonologueIsThirtyHigh) {
    EXPECT_EQ(UserDetails2::heightForCellWithPost(QStringLiteral("你好")), 30);
    const QString longText(400, QChar(0x597D));
    EXPECT_GT(UserDetails2::heightForCellWithPost(longText), 30);
}

// The search keys live in the shared defaults, so they are removed first and again at the end to
// keep other tests' values out.
TEST_F(ProfileTest, NextMemberSendsOnlyTheSavedSearchKeys) {
    auto& defaults = platform::UserDefaults::standard();
    for (const char* key : {"MIN_AGE", "MAX_AGE", "PROVINCE_ID", "MIN_HEIGHT", "MAX_HEIGHT"}) {
        defaults.removeObjectForKey(QLatin1String(key));
    }
    // With no saved keys, only random=1 is sent.
    Parameters none = UserDetails2::nextParameters();
    EXPECT_EQ(none, (Parameters{{"random", "1"}}));
    defaults.setString(QStringLiteral("MIN_AGE"), QStringLiteral("20"));
    // A value of only spaces counts as absent, so only min_age joins random=1.
    defaults.setString(QStringLiteral("MAX_AGE"), QStringLiteral("  "));
    EXPECT_EQ(UserDetails2::nextParameters(), (Parameters{{"random", "1"}, {"min_age", "20"}}));
    defaults.removeObjectForKey(QStringLiteral("MIN_AGE"));
    defaults.removeObjectForKey(QStringLiteral("MAX_AGE"));
}

// The member's uid is sent as the request parameter. The header lines come back padded with
// spaces, and the shared instance points at this screen while it is open.
TEST_F(ProfileTest, LoadsTheHandedOverMemberAndShowsHeaderAndRows) {
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    open(QStringLiteral("880101"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    EXPECT_EQ(requestsTo(kProfile).constFirst().param("uid"), "880101");
    EXPECT_EQ(screen->lableTopMessage1()->text(), " 晓晴 ");
    EXPECT_EQ(screen->lableTopMessage2()->text(), "  26岁 | 165 | 北京 | 未婚 ");
    EXPECT_EQ(screen->tableViewData().size(), 12);
    EXPECT_EQ(UserDetails2::sharedUserDetails2(), screen.get());
}

// An empty uid with nothing handed over makes no request, shows no rows and creates no next
// button.
TEST_F(ProfileTest, NoHandedOverMemberStaysEmptyWithoutRequest) {
    open(QString());
    driver->advance(1);
    EXPECT_TRUE(screen->tableViewData().isEmpty());
    EXPECT_TRUE(requestsTo(kProfile).isEmpty());
    EXPECT_EQ(screen->button_next(), nullptr);
}

TEST_F(ProfileTest, RefusalKeepsTheShownMemberAndToasts) {
    // Only the next-member request, the one with random=1, is refused. The first load by uid
    // succeeds.
    service().answerWith("GET", kProfile, [](const standin::RecordedRequest& request) {
        if (request.param("random") == "1") {
            return standin::Reply::json(R"({"error":-1,"error_reason":"没有符合条件的会员"})");
        }
        return standin::Reply::json(profileJson());
    });
    open(QStringLiteral("880101"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    screen->buttonPressedNext();
    ASSERT_TRUE(settle([&] { return toastTexts().contains("没有符合条件的会员"); }));
    EXPECT_EQ(screen->thisUser()->uid, "880101");
    EXPECT_EQ(screen->tableViewData().size(), 12);
}

// The first load answers after a 400 delay and the second answers at once. The screen must keep
// the member asked for last.
TEST_F(ProfileTest, OverlappingLoadsShowTheLastOneAskedFor) {
    service().answerWith("GET", kProfile, [](const standin::RecordedRequest& request) {
        if (request.param("uid") == "880101") {
            return standin::Reply::delayed(400, profileJson("880101"));
        }
        return standin::Reply::json(profileJson("880109"));
    });
    open(QStringLiteral("880101"));
    screen->getUser(QStringLiteral("880109"));
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 2 && loaded(); }));
    // Lets the slower, earlier answer arrive too.
    QElapsedTimer waited;
    waited.start();
    settle([&] { return waited.elapsed() > 800; });
    EXPECT_EQ(screen->thisUser()->uid, "880109");
}

// The next member is asked while the first load is slow, and that newer
// load fails: the member the older load brings is shown, and no failure is
// told, as the member of the newest load that came decides.
TEST_F(ProfileTest, WhereTheNewestLoadFailsTheMemberTheOlderOneBroughtIsShown) {
    service().answerWith("GET", kProfile, [](const standin::RecordedRequest& request) {
        if (request.param("uid") == "880101") {
            return standin::Reply::delayed(400, profileJson("880101"));
        }
        return standin::Reply::dropped();
    });
    open(QStringLiteral("880101"));
    screen->getUser(QStringLiteral("880109"));
    // The newer load is dropped, so loaded() can only become true through the older answer.
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 2 && loaded(); }));
    driver->advance(0.5);
    EXPECT_EQ(screen->thisUser()->uid, "880101");
    EXPECT_EQ(screen->tableViewData().size(), 12);
    // The dropped newer load must not raise a toast.
    EXPECT_EQ(toastTexts(), QStringList());
}

// The first load is held while a second one is answered: each load's box
// stays over the screen until its own answer, superseded or not.
TEST_F(ProfileTest, EachLoadShowsItsBoxUntilItsOwnAnswer) {
    // Holds the first answer until gate.open() while later requests are answered at once.
    testing_support::AnswerGate gate;
    service().answerWith("GET", kProfile,
                         gate.holdingFirst(standin::Reply::json(profileJson("880101")),
                                           standin::Reply::json(profileJson("880109"))));
    open(QStringLiteral("880101"));
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 1; }));
    driver->advance(1);
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 1);

    screen->getUser(QStringLiteral("880109"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    driver->advance(0.5);
    // The second load's box went away with its answer, and the first load's box remains.
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 1) << "the first is still out";

    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    // Both boxes are gone once the held answer arrives. The member asked for later stays shown
    // even though its answer came first.
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    EXPECT_EQ(screen->thisUser()->uid, "880109");
}

TEST_F(ProfileTest, BlacklistNoticeForTheMemberReloadsIt) {
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    open(QStringLiteral("880101"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    service().answer("GET", kProfile,
                     standin::Reply::json(profileJson("880101", R"(,"block":true)")));
    // A notice whose uid matches the shown member triggers a second profile request. The block
    // flag then comes from that new answer.
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("JIAHEI"), nullptr, QVariantMap{{QStringLiteral("uid"), "880101"}});
    ASSERT_TRUE(settle([&] { return screen->thisUser()->block; }));
    EXPECT_EQ(requestsTo(kProfile).size(), 2);
}

TEST_F(ProfileTest, DestroyedProfileIsNotNotified) {
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    open(QStringLiteral("880101"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    // The navigation still holds the screen until the pop finishes, so the pop runs before the
    // test's own reference is dropped.
    nav()->popViewController(false);
    driver->advance(0.5);
    std::weak_ptr<UserDetails2> gone = screen;
    screen.reset();
    driver->advance(0.5);
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(UserDetails2::sharedUserDetails2(), nullptr);
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("JIAHEI"), nullptr, QVariantMap{{QStringLiteral("uid"), "880101"}});
    driver->advance(1);
    // The count stays at the first load's single request, so the freed screen no longer reacts to
    // the notice.
    EXPECT_EQ(requestsTo(kProfile).size(), 1);
}

namespace {

// Decodes a list row of type R from the server's keys and hands it over.
template <typename R>
bool handOver(const QJsonObject& row) {
    R record;
    // Returns false on a failed decode so the test's assertion stops before a screen opens with an
    // older handed-over item.
    if (!record::decodeInto(record, row)) {
        return false;
    }
    UsersManager::share().setSearchItem(record);
    return true;
}

}  // namespace

// Each kind of list row is handed over and the screen is opened with no uid. The handed-over row
// then supplies uid 880105, and its isWriteLetter flag picks the ring button's title.
TEST_F(ProfileTest, SearchVisitorAndFollowerRowsEachOpenTheirMember) {
    struct Case {
        const char* name;
        std::function<bool(const QJsonObject&)> handOver;
    };
    const Case cases[] = {
        {"search result", handOver<ModeSearchItem>},
        {"visitor", handOver<ModeVisitItem>},
        {"follower", handOver<ModeFollower>},
    };
    service().answer("GET", kProfile, standin::Reply::json(profileJson("880105")));
    for (const Case& c : cases) {
        for (const bool letter : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, letter %2").arg(c.name).arg(letter).toStdString());
            // Cleared each round so constFirst is this round's request, not an earlier round's.
            service().clearRequests();
            ASSERT_TRUE(c.handOver(QJsonObject{{QStringLiteral("uid"), QStringLiteral("880105")},
                                               {QStringLiteral("isWriteLetter"), letter}}));
            open(QString());
            ASSERT_TRUE(settle([&] { return loaded(); }));
            EXPECT_EQ(requestsTo(kProfile).constFirst().param("uid"), "880105");
            EXPECT_EQ(screen->button_ring()->titleForState(platform::ControlStateNormal),
                      letter ? "写信" : "打招呼");
        }
    }
}

TEST_F(ProfileTest, BlacklistNoticeForAnotherMemberLeavesTheShownOneAlone) {
    service().answerWith("GET", kProfile, [](const standin::RecordedRequest& request) {
        return standin::Reply::json(profileJson(request.param("uid")));
    });
    open(QStringLiteral("880109"));
    ASSERT_TRUE(settle([&] { return loaded(); }));
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("JIAHEI"), nullptr, QVariantMap{{QStringLiteral("uid"), "880101"}});
    // Gives any reload the notice might start time to arrive before the count is checked.
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo(kProfile).size(), 1);
    EXPECT_EQ(screen->thisUser()->uid, "880109");
}
