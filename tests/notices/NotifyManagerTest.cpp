#include "NoticesFixture.h"

#include "DemoData.h"
#include "Platform/Core/NotificationCenter.h"

using platform::MainQueue;
using standin::Reply;

namespace {

void advance(double seconds) {
    MainQueue::instance().advance(seconds);
    testing_support::spin(20);
}

}  // namespace

// The timer keeps ticking while nobody is signed in, and no request goes out.
TEST_F(NoticesTest, NothingIsSentWhileNoMemberIsSignedIn) {
    answerNotices(item(3, "n1"));
    poller().initNotifyTimer();
    for (int i = 0; i < 3; ++i) {
        advance(30);
    }
    testing_support::spin(100);
    EXPECT_EQ(service().requestCount(), 0);
}

// Signed in, the first poll comes 30 s after the start and then every 30 s,
// a signed GET with only the signature's keys.
TEST_F(NoticesTest, PollsEveryThirtySecondsWithOnlyTheSignature) {
    signIn("1001");
    answerNotices(QString());
    poller().initNotifyTimer();
    poller().initNotifyTimer();  // a second start does not double the rate

    advance(29.9);
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(), 0);
    advance(0.1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    const auto request = service().lastRequest();
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_EQ(request.path, QStringLiteral("/api/notifies"));
    QStringList keys = request.paramKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"hash", "ts"}));
    EXPECT_TRUE(request.signatureOk);

    ASSERT_TRUE(testing_support::waitUntil([&] { return !poller().isPolling(); }));
    advance(30);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 2; }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !poller().isPolling(); }));
    advance(30);
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 3; }));
}

// A tick while the last poll is still out sends nothing more.
TEST_F(NoticesTest, OnePollIsInFlightAtATime) {
    signIn("1001");
    service().answer("GET", "/api/notifies",
                     Reply::delayed(600, R"({"error":0,"message_groups":[]})"));
    poller().getNotifies();
    poller().getNotifies();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !poller().isPolling(); }));
    EXPECT_EQ(service().requestCount(), 1);
    pollNow();
    EXPECT_EQ(service().requestCount(), 2);
}

// The unread total sets the badge on every poll and is never recorded.
TEST_F(NoticesTest, UnreadTotalSetsTheBadgeOnEveryPoll) {
    signIn("1001");
    answerNotices(R"({"type":1,"total_unaccepted_num":3,"notify_no":"u1"})");
    pollNow();
    pollNow();
    EXPECT_EQ(badges, (QList<quint64>{3, 3}));
    EXPECT_EQ(poller().totalUnacceptedNum(), 3u);
    EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("u1")));
    EXPECT_TRUE(poller().getArrayTopMessages().isEmpty());
    EXPECT_TRUE(poller().getArrayBottomMessages().isEmpty());
}

// Each notice is handled once per member: again in the next poll and after a
// restart on the same store it is ignored; another member gets it once.
TEST_F(NoticesTest, ANoticeIsHandledOncePerMemberAcrossRestarts) {
    signIn("1001");
    answerNotices(item(3, "n7"));
    pollNow();
    pollNow();
    EXPECT_EQ(topNumbers(), QStringList{"n7"});

    // A new process on the same device store.
    SLStoreUtil::close();
    SLStoreUtil::initialize();
    NotifyManager::share().resetState();
    signIn("1001");
    pollNow();
    EXPECT_TRUE(topNumbers().isEmpty());

    signIn("2002");
    pollNow();
    pollNow();
    EXPECT_EQ(topNumbers(), QStringList{"n7"});
}

// Kinds go where they belong; 6 and unknown kinds are recorded and dropped,
// and a later notice with a recorded number is ignored whatever its kind.
TEST_F(NoticesTest, NoticesAreSortedByKind) {
    signIn("1001");
    answerNotices(item(2, "q1") + "," + item(4, "h1") + "," + item(5, "c1") + "," + item(7, "l1") +
                  "," + item(6, "s6") + "," + item(9, "x9"));
    pollNow();
    ASSERT_EQ(poller().getBottomNotifiesCount(), 1);
    EXPECT_EQ(poller().getArrayBottomMessages().first()->notify_no, QStringLiteral("q1"));
    EXPECT_EQ(topNumbers(), (QStringList{"h1", "c1", "l1"}));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("s6")));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("x9")));

    answerNotices(item(3, "s6"));
    pollNow();
    EXPECT_EQ(topNumbers(), (QStringList{"h1", "c1", "l1"}));
}

// Every top notice is announced once, after it has joined the list.
TEST_F(NoticesTest, EachTopNoticeIsAnnouncedAfterItIsListed) {
    signIn("1001");
    platform::Lifetime observer;
    QList<QStringList> seen;
    platform::NotificationCenter::defaultCenter().addObserver(
        observer, NotifyManager::kTopViewAnimation,
        [&](const platform::Notification&) { seen.append(topNumbers()); });
    answerNotices(item(3, "a") + "," + item(3, "b"));
    pollNow();
    EXPECT_EQ(seen, (QList<QStringList>{{"a"}, {"a", "b"}}));
    EXPECT_EQ(bannerCalls, 1);
}

// Answers that bring nothing change nothing: no banner, no badge, no list.
TEST_F(NoticesTest, AnswersWithoutNoticesChangeNothing) {
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        {"empty list", Reply::json(R"({"error":0,"message_groups":[]})")},
        {"no list", Reply::json(R"({"error":0})")},
        {"transport failure", Reply::dropped()},
        {"server error status", Reply::json(R"({"error":0})", 500)},
        {"undecodable", Reply::json(R"({"error":0,"message_groups":"x"})")},
        {"refusal", Reply::json(R"({"error":-1,"message_groups":[)"
                                R"({"type":1,"total_unaccepted_num":5},)"
                                R"({"type":3,"notify_no":"r1"}]})")},
    };
    signIn("1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer("GET", "/api/notifies", c.reply);
        pollNow();
        EXPECT_EQ(bannerCalls, 0);
        EXPECT_TRUE(badges.isEmpty());
        EXPECT_TRUE(topNumbers().isEmpty());
        EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("r1")));
    }
}

// A slow answer to a poll sent before a sign-in arrives after the newer
// poll's answer: it is ignored and nothing of it is recorded.
TEST_F(NoticesTest, AnOlderAnswerAfterANewerOneIsIgnored) {
    signIn("1001");
    service().answerWith("GET", "/api/notifies", [](const standin::RecordedRequest& request) {
        if (request.header("x-sid") == QStringLiteral("sid-1001")) {
            return Reply::delayed(800, R"({"error":0,"message_groups":[)"
                                       R"({"type":3,"notify_no":"old","uid":"5"}]})");
        }
        return Reply::json(R"({"error":0,"message_groups":[{"type":4,"notify_no":"new"}]})");
    });
    poller().getNotifies();
    ASSERT_TRUE(testing_support::waitUntil([&] { return service().requestCount() == 1; }));
    signIn("2002");
    pollNow();
    EXPECT_EQ(topNumbers(), QStringList{"new"});
    ASSERT_TRUE(testing_support::letAnswersArrive(0));  // the late answer of the first member
    EXPECT_EQ(topNumbers(), QStringList{"new"});
    EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("old")));
}

// A sign-in, also of another member on the same device, starts with empty
// lists; the unread count is kept for the badge.
TEST_F(NoticesTest, SignInEmptiesTheLists) {
    signIn("1001");
    answerNotices(item(2, "q1") + "," + item(3, "s1"));
    pollNow();
    ASSERT_EQ(poller().getBottomNotifiesCount(), 1);
    ASSERT_EQ(topNumbers().size(), 1);
    auto& top = poller().getArrayTopMessages();

    AppManager::share().setIsLogined(false);
    signIn("2002");
    EXPECT_EQ(poller().getBottomNotifiesCount(), 0);
    EXPECT_TRUE(top.isEmpty());  // the live list the views hold
}

// Takers: the oldest card first; the top list by position or by the record.
TEST_F(NoticesTest, TakersRemoveTheVeryRecordTheyGet) {
    signIn("1001");
    answerNotices(item(2, "q1") + "," + item(2, "q2") + "," + item(3, "a") + "," + item(4, "b") +
                  "," + item(5, "c"));
    pollNow();
    EXPECT_EQ(poller().getBottomNotifiesItem()->notify_no, QStringLiteral("q1"));
    EXPECT_EQ(poller().getBottomNotifiesCount(), 1);
    EXPECT_EQ(poller().getTopNotifiesItem(1)->notify_no, QStringLiteral("b"));
    EXPECT_EQ(poller().getTopNotifiesItem(2), nullptr);
    EXPECT_EQ(poller().getTopNotifiesItem(-1), nullptr);
    auto copy = std::make_shared<ModeNotifiesItem>(*poller().getArrayTopMessages().first());
    poller().removeTopNotifiesItem(copy);  // an equal record is not that record
    EXPECT_EQ(topNumbers(), (QStringList{"a", "c"}));
    poller().removeTopNotifiesItem(poller().getArrayTopMessages().first());
    EXPECT_EQ(topNumbers(), QStringList{"c"});
    poller().getBottomNotifiesItem();
    EXPECT_EQ(poller().getBottomNotifiesItem(), nullptr);
}

// The demo data brings one notice of every kind: the badge, one card, four
// top notices in the server's order, and the kind that is only recorded.
TEST_F(NoticesTest, DemoNoticesCoverEveryKind) {
    ASSERT_GT(standin::installDemoData(service()), 0);
    signIn("1001");
    pollNow();
    EXPECT_EQ(badges, QList<quint64>{3});
    ASSERT_EQ(poller().getBottomNotifiesCount(), 1);
    const auto card = poller().getArrayBottomMessages().first();
    EXPECT_FALSE(card->question.isEmpty());
    EXPECT_FALSE(card->second_answer.isEmpty());
    EXPECT_GT(card->expire_at, 0);
    EXPECT_EQ(topNumbers(),
              (QStringList{"demo-seen-1", "demo-hi-1", "demo-chat-1", "demo-loveshow-1"}));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("demo-other-1")));
    EXPECT_EQ(bannerCalls, 1);
}
