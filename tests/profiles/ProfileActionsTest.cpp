// The profile's actions: follow, greet, next member, gift, and the blacklist
// row.
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Views/Button.h"
#include "ProfileFixture.h"
#include "ViewControllers/Profiles/UserDatails2ButtonCell.h"

namespace {

// Path of the blacklist request; both blacklist tests answer it and look up what was posted to it.
const QString kBlacks = QStringLiteral("/api/blacks");

class ProfileActionsTest : public ProfileTest {
  protected:
    // The profile answer is registered before open because the pushed screen asks for the member
    // as soon as it loads.
    void openLoaded() {
        service().answer("GET", kProfile, standin::Reply::json(profileJson()));
        open(QStringLiteral("880101"));
        ASSERT_TRUE(settle([&] { return loaded(); }));
    }
    // The row sits at the bottom: the table is scrolled there first.
    UserDatails2ButtonCell* buttonRow() {
        // The button row is second to last in tableViewData; scrolling to the bottom and advancing
        // lets the table lay that row out before cellForRow is asked for it. The cast gives null
        // when no such cell is there, and callers assert on that.
        screen->tableView()->setContentOffset(screen->tableView()->maximumOffset());
        driver->advance(0.1);
        return dynamic_cast<UserDatails2ButtonCell*>(
            screen->tableView()->cellForRow({0, int(screen->tableViewData().size()) - 2}));
    }
};

TEST_F(ProfileActionsTest, BarButtonsCallTheirOperations) {
    openLoaded();
    // The follow reply's error_reason text is what the toast later shows.
    service().answer("POST", "/api/users/follow",
                     standin::Reply::json(R"({"error":0,"error_reason":"关注成功"})"));
    screen->button_follow()->sendActions(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(settle([&] { return toastTexts().contains("关注成功"); }));
    EXPECT_EQ(requestsTo("/api/users/follow").constFirst().param("uid"), "880101");

    // Next asks for another member with random=1, which makes a second profile request.
    screen->button_next()->sendActions(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(settle([&] { return requestsTo(kProfile).size() == 2; }));
    EXPECT_EQ(requestsTo(kProfile).constLast().param("random"), "1");
}

TEST_F(ProfileActionsTest, GiftButtonStoresTheReceiver) {
    openLoaded();
    screen->sendGiftBtn()->sendActions(platform::ControlEventTouchUpInside);
    EXPECT_EQ(UsersManager::share().getAcceptUid(), "880101");
}

TEST_F(ProfileActionsTest, BlacklistDisablesThenReloadsTheMember) {
    openLoaded();
    UserDatails2ButtonCell* row = buttonRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->buttonBlacks()->isEnabled());
    EXPECT_EQ(row->buttonBlacks()->titleForState(platform::ControlStateNormal), "加黑");
    // The 200 delay keeps the blacklist request in flight, so the disabled button and its new
    // title can be checked before the reply lands.
    service().answer("POST", kBlacks, standin::Reply::delayed(200, R"({"error":0})"));
    // The reload after a successful blacklist gets a member with block set.
    service().answer("GET", kProfile,
                     standin::Reply::json(profileJson("880101", R"(,"block":true)")));
    row->buttonBlacks()->sendActions(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(row->buttonBlacks()->isEnabled());
    EXPECT_EQ(row->buttonBlacks()->titleForState(platform::ControlStateNormal), "已加黑");
    // No reload yet: it waits for the blacklist reply.
    EXPECT_EQ(requestsTo(kProfile).size(), 1);
    ASSERT_TRUE(settle([&] { return screen->thisUser()->block; }));
    EXPECT_EQ(requestsTo(kBlacks).constFirst().param("uid"), "880101");
    EXPECT_EQ(requestsTo(kProfile).size(), 2);
    // The reload rebuilds the table, so the row is fetched again; with block set it comes back
    // disabled.
    UserDatails2ButtonCell* rebuilt = buttonRow();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->buttonBlacks()->isEnabled());
}

TEST_F(ProfileActionsTest, BlacklistTransportFailureRestoresTheButton) {
    openLoaded();
    UserDatails2ButtonCell* row = buttonRow();
    ASSERT_NE(row, nullptr);
    // A dropped reply fails in transport: the button is enabled again with its first title, a
    // toast is shown and no reload follows.
    service().answer("POST", kBlacks, standin::Reply::dropped());
    row->buttonBlacks()->sendActions(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(settle([&] { return row->buttonBlacks()->isEnabled(); }));
    EXPECT_EQ(row->buttonBlacks()->titleForState(platform::ControlStateNormal), "加黑");
    EXPECT_FALSE(toastTexts().isEmpty());
    EXPECT_EQ(requestsTo(kProfile).size(), 1);
}

}  // namespace
