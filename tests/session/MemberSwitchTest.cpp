// Answers that arrive after another member signed in: each belongs to the
// member who asked and never changes the session of the one signed in now.
#include <atomic>

#include "AnswerGate.h"
#include "Platform/Core/MainQueue.h"
#include "SessionFixture.h"

namespace {

using standin::Reply;

// Each case asks as member 1001 with the answer held back, switches the owner to 2002 once the
// request has reached the service, then lets the held answer land on B's session.
TEST_F(SessionTest, AnswersForTheMemberWhoAskedStayOutOfTheNextMembersSession) {
    struct Case {
        const char* name;
        const char* path;
        QByteArray body;
        // Starts the request as the current owner; the privacy and radar-confirmation cases make
        // the same call and differ only in which path is answered late.
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"own profile", "/api/users/profile", R"({"error":0,"uid":"1001","sid":"s-a2"})",
         [] { manager().getUserSync(); }},
        {"privacy settings", "/api/users/privacy",
         R"({"error":0,"allow_location":true,"allow_push":true})",
         [] { manager().refreshPrivacyAndConfirm(); }},
        {"radar confirmation", "/api/users/radar_confirm", R"({"error":0,"confirm":true})",
         [] { manager().refreshPrivacyAndConfirm(); }},
        {"location switch", "/api/users/privacy", R"({"error":0,"allow_location":1})",
         [] { manager().setPrivacySwitch(UsersManager::PrivacySwitch::Location, true, {}); }},
        {"push switch", "/api/users/privacy", R"({"error":0,"allow_push":1})",
         [] { manager().setPrivacySwitch(UsersManager::PrivacySwitch::Push, true, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State and recorded requests are cleared each round, so the previous case's owner or
        // request count cannot satisfy this case's wait.
        manager().resetState();
        service().clearRequests();
        manager().setUserOwner(member("1001", "s-a", "pw-a", 1));
        // The 300 ms delay is shorter than the 500 ms given to letAnswersArrive below, so A's
        // answer arrives during that wait, after the switch.
        service().answer("GET", QLatin1String(c.path), Reply::delayed(300, c.body));
        c.ask();
        // Switching only after the request is seen means the answer was asked for on A's behalf;
        // switching earlier would only check B's own request.
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return requestsTo(QLatin1String(c.path)) > 0; }));
        // B starts with sex 0 and every flag unset, so a leaked body would show below as uid 1001,
        // sid s-a2 or a flag turned true.
        manager().setUserOwner(member("2002", "s-b", "pw-b", 0));

        ASSERT_TRUE(testing_support::letAnswersArrive(500));
        EXPECT_EQ(manager().getUid(), "2002");
        EXPECT_EQ(manager().getSid(), "s-b");
        EXPECT_EQ(manager().getSex(), 0);
        // getLocation, getWillPush and confirm report the values that the privacy and radar bodies
        // set to true or 1.
        EXPECT_FALSE(manager().getLocation());
        EXPECT_FALSE(manager().getWillPush());
        EXPECT_FALSE(manager().confirm());
    }
}

// Member A's read is held, then A's write, and B signs in and reads the
// record. A's answers come last, the write accepted: B keeps what B's read
// brought, and nothing of A's read or write reaches B's session.
TEST_F(SessionTest, ALastMembersHeldReadAndAcceptedWriteChangeNothingOfTheNext) {
    // Each case pairs a read and a write of one record; isWrite tells the write apart when it
    // shares the reads' GET path, and keepsTheNextMembers checks the state B's read should leave.
    struct Case {
        const char* name;
        const char* path;
        QByteArray olderRead;  // A's read, answered last
        QByteArray newerRead;  // B's read, answered at once
        QByteArray written;    // the answer of A's write
        std::function<void()> read;
        std::function<void()> write;
        // Left empty for the own-record case, whose write goes by POST to /api/users/update rather
        // than to the read path.
        std::function<bool(const standin::RecordedRequest&)> isWrite;
        std::function<bool()> keepsTheNextMembers;
    };
    const Case cases[] = {
        {"own record",
         "/api/users/profile",
         R"({"error":0,"uid":"1001","sid":"s-a2","height":"170"})",
         R"({"error":0,"uid":"2002","sid":"s-b","height":"155"})",
         R"({"error":0})",
         [] { manager().getUserSync(); },
         [] {
             // The write sends height 180, unlike both reads' 170 and 155, so any of A's values
             // that reached B would break the 155 check.
             manager().getUserOwner()->height = QStringLiteral("180");
             manager().updateUser();
         },
         {},
         [] {
             return manager().getUid() == "2002" && manager().getSid() == "s-b" &&
                    manager().getUserOwner()->height == "155";
         }},
        {"privacy switches", "/api/users/privacy", R"({"error":0,"allow_location":1})",
         R"({"error":0,"allow_location":0})", R"({"error":0,"allow_location":1})",
         [] { manager().refreshPrivacyAndConfirm(); },
         [] { manager().setPrivacySwitch(UsersManager::PrivacySwitch::Location, true, {}); },
         [](const standin::RecordedRequest& request) {
             return !request.param(QStringLiteral("allow_location")).isEmpty();
         },
         [] { return manager().getUid() == "2002" && !manager().getLocation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager().resetState();
        service().clearRequests();
        // A's read and write answers are made through this gate and come out only when open() is
        // called below.
        testing_support::AnswerGate gate;
        const QString path = QLatin1String(c.path);
        auto heldRead = gate.holding(Reply::json(c.olderRead));
        auto heldWrite = gate.holding(Reply::json(c.written));
        // A shared counter: only the first GET that is not a write gets the held older read, and
        // every later read, B's, gets the newer body at once.
        auto reads = std::make_shared<std::atomic<int>>(0);
        service().answerWith("GET", path,
                             [&c, heldRead, heldWrite, reads,
                              newer = Reply::json(c.newerRead)](const auto& request) {
                                 // The write is tested first because the privacy write uses the
                                 // reads' GET path; without this check it would count as the first
                                 // read.
                                 if (c.isWrite && c.isWrite(request)) {
                                     return heldWrite(request);
                                 }
                                 return reads->fetch_add(1) == 0 ? heldRead(request) : newer;
                             });
        service().answerWith("POST", QStringLiteral("/api/users/update"), heldWrite);
        manager().setUserOwner(member("1001", "s-a", "pw-a", 1));
        c.read();
        c.write();
        // Two recorded requests show that A's read and A's write both went out under A before the
        // switch.
        ASSERT_TRUE(testing_support::waitUntil([&] { return service().requests().size() >= 2; }));
        manager().setUserOwner(member("2002", "s-b", "pw-b", 0));
        c.read();
        // B's read is answered while A's requests are still held.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            // Queued main-queue work runs on each poll so that B's answer is applied while A's
            // answers are still held.
            platform::MainQueue::instance().runDue();
            return c.keepsTheNextMembers();
        }));

        // Opening the gate now makes A's answers arrive after B's read, which is the order under
        // test.
        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(500));
        EXPECT_TRUE(c.keepsTheNextMembers());
    }
}

}  // namespace
