// Answers that arrive after another member signed in: each belongs to the
// member who asked and never changes the session of the one signed in now.
#include "SessionFixture.h"

namespace {

using standin::Reply;

TEST_F(SessionTest, AnswersForTheMemberWhoAskedStayOutOfTheNextMembersSession) {
    struct Case {
        const char* name;
        const char* path;
        QByteArray body;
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
        manager().resetState();
        service().clearRequests();
        manager().setUserOwner(member("1001", "s-a", "pw-a", 1));
        service().answer("GET", QLatin1String(c.path), Reply::delayed(300, c.body));
        c.ask();
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return requestsTo(QLatin1String(c.path)) > 0; }));
        manager().setUserOwner(member("2002", "s-b", "pw-b", 0));

        ASSERT_TRUE(testing_support::letAnswersArrive(500));
        EXPECT_EQ(manager().getUid(), "2002");
        EXPECT_EQ(manager().getSid(), "s-b");
        EXPECT_EQ(manager().getSex(), 0);
        EXPECT_FALSE(manager().getLocation());
        EXPECT_FALSE(manager().getWillPush());
        EXPECT_FALSE(manager().confirm());
    }
}

}  // namespace
