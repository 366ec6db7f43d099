// The daily recommendations at the end of sign-up: pairs from the end of the
// list, one greeting per pair, and the tab frame once nobody is left.

#include "AccountFixture.h"
#include "AnswerGate.h"
#include "Platform/Views/Accessibility.h"
#include "ViewControllers/Discovery/PKNormal.h"

namespace {

class PKNormalTest : public AccountTest {
  protected:
    // The nib is registered before any screen is opened. A signed-in owner with sex 1 is set, and
    // the greeting path is answered with error 0 so that each greeting request succeeds.
    void SetUp() override {
        AccountTest::SetUp();
        PKNormal::registerNib();
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("demo-session-880001");
        member.sex = 1;
        UsersManager::share().setUserOwner(member);
        service().answer(QStringLiteral("POST"), QStringLiteral("/api/messages/ring"),
                         standin::Reply::json(R"({"error":0})"));
    }

    // The second argument is the member's index, read before it is appended, so it becomes the
    // last digit of age and height. For example, the third uid "C" is built when members.size() is
    // 2, giving age "22" and height "162"; its nickname and province carry the uid.
    static QByteArray listOf(const QStringList& uids) {
        QStringList members;
        for (const QString& uid : uids) {
            members << QStringLiteral(R"({"uid":"%1","nickname":"会员%1","age":"2%2",)"
                                      R"("height":"16%2","province":"省%1","small_avatar":""})")
                           .arg(uid, QString::number(members.size()));
        }
        return QStringLiteral(R"({"list":[%1]})").arg(members.join(u',')).toUtf8();
    }

    // The list answer must be registered before transferPK, which fetches it. The cast returns
    // null when the top controller is not the pairs screen, which the tests assert against.
    PKNormal* openWith(const QByteArray& answer) {
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                         standin::Reply::json(answer));
        show(std::make_shared<platform::ViewController>());
        AppManager::share().transferPK(nav());
        driver->advance(0.5);
        return dynamic_cast<PKNormal*>(top());
    }

    // Collects the uid form field of every greeting request in the order the requests were
    // recorded. The caller sorts the result when the arrival order is not fixed.
    QStringList greeted() {
        QStringList uids;
        for (const auto& request : service().requests()) {
            if (request.path == QStringLiteral("/api/messages/ring")) {
                for (const auto& [key, value] : request.form) {
                    if (key == QStringLiteral("uid")) {
                        uids << value;
                    }
                }
            }
        }
        return uids;
    }
};

// Four members give two pairs, taken from the end of the list: D against C first. The "22岁 | 162cm
// | 省C" line is member C's, built from index 2 in listOf.
TEST_F(PKNormalTest, PairsComeFromTheEndAndThePickedMemberAloneIsGreeted) {
    PKNormal* screen = openWith(listOf({"A", "B", "C", "D"}));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle([&] { return screen->pkUser1().has_value(); }));
    EXPECT_EQ(screen->pairsLeftLabel()->text(), "2");
    EXPECT_EQ(screen->pkUser1()->uid, "D");
    EXPECT_EQ(screen->pkUser2()->uid, "C");
    EXPECT_NE(
        platform::Accessibility::findByText(*screen->view(), QStringLiteral("22岁 | 162cm | 省C")),
        nullptr);
    driver->savePng(testing_support::outputPath(QStringLiteral("pk-normal.png")));

    // Picking C greets C, drops the count to 1 and shows the next pair, B against A.
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user2")));
    EXPECT_EQ(screen->pairsLeftLabel()->text(), "1");
    EXPECT_EQ(screen->pkUser1()->uid, "B");
    // Picking from the last pair replaces the window's root. This strong reference keeps the
    // screen alive, so the later reads through the raw pointer still work.
    const auto keep = screen->self();  // outlives the window's new root
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user1")));
    EXPECT_EQ(screen->pairsLeftLabel()->text(), "0");
    ASSERT_TRUE(settle([&] { return otherOnTop() == "YFMain"; }));
    // One greeting is sent per pick, so two picks give exactly C and B, and never the members
    // passed over.
    ASSERT_TRUE(settleNow([&] { return greeted().size() == 2; }));
    // The two greetings travel on their own connections: either may land first.
    QStringList uids = greeted();
    uids.sort();
    EXPECT_EQ(uids, (QStringList{"B", "C"}));
    EXPECT_TRUE(AppManager::share().isLogined());
}

TEST_F(PKNormalTest, ALastMemberWithoutAPartnerStillHasAWayOn) {
    // With three members, the first pair is C against B. Picking C leaves A alone, shown without a
    // second slot, and one more pick still moves on to the tab frame.
    PKNormal* screen = openWith(listOf({"A", "B", "C"}));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle([&] { return screen->pkUser1().has_value(); }));
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user1")));
    EXPECT_EQ(screen->pkUser1()->uid, "A");
    EXPECT_FALSE(screen->pkUser2().has_value());
    EXPECT_EQ(platform::Accessibility::find(*screen->view(), QStringLiteral("pk.user2")), nullptr);
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user1")));
    EXPECT_TRUE(settle([&] { return otherOnTop() == "YFMain"; }));
}

TEST_F(PKNormalTest, AnEmptyListOrAFailedFetchOpensTheTabFrameAtOnce) {
    // An empty QByteArray in this loop means a dropped connection. That case cannot use openWith,
    // which always registers a JSON reply, so it registers the drop and opens the screen by hand.
    for (const QByteArray& answer : {QByteArray(R"({"list":[]})"), QByteArray()}) {
        SCOPED_TRACE(answer.toStdString());
        if (answer.isEmpty()) {
            service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                             standin::Reply::dropped());
            show(std::make_shared<platform::ViewController>());
            AppManager::share().transferPK(nav());
        } else {
            openWith(answer);
        }
        EXPECT_TRUE(settle([&] { return otherOnTop() == "YFMain"; }));
    }
    // Neither an empty list nor a failed fetch gives anyone to pick, so no greeting is ever sent.
    EXPECT_TRUE(greeted().isEmpty());
}

// The recommendations fetched after a sign-up are the new member's: answered
// only after that member switched to another account, they are not the
// list the next member's pairs screen shows.
TEST_F(PKNormalTest, ALateListForAMemberWhoLeftIsNotTheNextMembersList) {
    // The gate holds back the first pk answer (A1, A2) until open() and serves the second request
    // (B1, B2) at once. The held list is fetched by getWelcomePk for the first member.
    testing_support::AnswerGate gate;
    service().answerWith(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                         gate.holdingFirst(standin::Reply::json(listOf({"A1", "A2"})),
                                           standin::Reply::json(listOf({"B1", "B2"}))));
    show(std::make_shared<platform::ViewController>());
    UsersManager::share().getWelcomePk();
    ASSERT_TRUE(settleNow([&] { return requestsTo(QStringLiteral("/api/users/pk")) == 1; }));

    signInAnother(QStringLiteral("880002"), QStringLiteral("secret2"),
                  QStringLiteral("demo-session-880002"));
    // The A list is released only after the switch to member 880002. It must not be stored as the
    // welcome list, so the check that follows expects no stored list.
    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    EXPECT_FALSE(UsersManager::share().getWelcomePkList().has_value());

    show(std::make_shared<platform::ViewController>());
    // Opening the pairs screen now makes a second fetch, which gets the B list. Its pair comes
    // from the end: B2 against B1.
    AppManager::share().transferPK(nav());
    driver->advance(0.5);
    auto* screen = dynamic_cast<PKNormal*>(top());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle([&] { return screen->pkUser1().has_value(); }));
    EXPECT_EQ(screen->pkUser1()->uid, "B2");
    EXPECT_EQ(screen->pkUser2()->uid, "B1");
}

}  // namespace
