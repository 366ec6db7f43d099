// A new member's road against the stand-in service's demo answers, driven
// like a person on the virtual clock: launch, activation, the wait, sign-up,
// the profile questions, the avatar step, the daily recommendations and the
// tab frame; and a returning member's launch straight into the tab frame.
#include "AccountFixture.h"
#include "App/AppScreens.h"
#include "DemoData.h"
#include "ViewControllers/Account/Flash.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/VerifyMobile.h"

namespace {

class SignUpRoadTest : public AccountTest {
  protected:
    void SetUp() override {
        withRoadEnd = true;
        AccountTest::SetUp();
        // The demo answers are installed after the base setup, and the test stops if none were
        // installed.
        ASSERT_GT(standin::installDemoData(service()), 0);
    }
};

TEST_F(SignUpRoadTest, ANewMemberWalksFromLaunchToTheTabFrame) {
    launch();
    // Launch activates the device first; the road waits until the store reports it.
    ASSERT_TRUE(settleNow([] { return SLStoreUtil::isActive(); }));
    // Three seconds on the virtual clock cover the wait before the sign-up screen appears.
    driver->advance(3.0);
    ASSERT_TRUE(settle([&] { return dynamic_cast<Register*>(top()) != nullptr; }));
    driver->advance(0.5);

    ASSERT_TRUE(driver->tap(QStringLiteral("register.man")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<RegisterQuestion*>(top()) != nullptr; }));
    driver->advance(0.5);
    // The man's sign-up, answered by the demo, stores one user with uid 880001 and opens the
    // questions.
    EXPECT_EQ(rowCount("t_Users"), 1);
    EXPECT_EQ(SLStoreUtil::getLastLogined().uid, "880001");
    // savePng writes a picture of each stage to the output path.
    driver->savePng(testing_support::outputPath(QStringLiteral("account-road-questions.png")));

    // One tag per panel in the man's order; 1004 gives the occupation checked below.
    for (int tag : {1004, 1010, 1016, 1020, 1033, 1045}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(QStringLiteral("question.%1").arg(tag)));
        driver->advance(0.5);
    }
    ASSERT_TRUE(settle([&] { return dynamic_cast<UserCenterUpdateAvatar*>(top()) != nullptr; }));
    const ModeUser* member = UsersManager::share().getUserOwner();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->occupation, "企业职工");
    EXPECT_FALSE(member->height.isEmpty());
    // The six answers are saved exactly once.
    ASSERT_TRUE(settleNow([&] { return requestsTo(QStringLiteral("/api/users/update")) == 1; }));
    EXPECT_TRUE(static_cast<UserCenterUpdateAvatar*>(top())->isRegister());
    driver->advance(0.5);
    driver->savePng(testing_support::outputPath(QStringLiteral("account-road-avatar.png")));

    // A man who skips the avatar gets the daily recommendations, two at a
    // time from the demo list of four, and greets one of each pair.
    ASSERT_TRUE(driver->tap(QStringLiteral("avatar.skip")));
    // Waits until PKNormal is on top and its first recommendation has arrived.
    ASSERT_TRUE(settle([&] {
        auto* pk = dynamic_cast<PKNormal*>(top());
        return pk && pk->pkUser1().has_value();
    }));
    driver->advance(0.5);
    driver->savePng(testing_support::outputPath(QStringLiteral("account-road-pk.png")));
    // Each tap greets one of a pair; the second tap, on the next pair, ends the recommendations
    // and swaps the root for the tab frame.
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user1")));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("pk.user2")));
    ASSERT_TRUE(
        settle([&] { return dynamic_cast<MainTabBarController*>(rootScreen()) != nullptr; }));
    EXPECT_TRUE(AppManager::share().isLogined());
    // The skipped avatar means nothing is uploaded.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 0);
    // Two rings are sent, one per greeting.
    ASSERT_TRUE(settleNow([&] { return requestsTo(QStringLiteral("/api/messages/ring")) == 2; }));
    driver->advance(1.0);
    driver->savePng(testing_support::outputPath(QStringLiteral("account-road-tab-frame.png")));
}

TEST_F(SignUpRoadTest, AReturningMemberLandsInTheTabFrame) {
    ModeUser saved;
    saved.uid = QStringLiteral("880001");
    saved.sid = QStringLiteral("old-session");
    saved.password = QStringLiteral("demo-pass-31");
    SLStoreUtil::createLoginedUser(saved);
    // A new process: only the store's file and the credential store are left.
    SLStoreUtil::close();
    UsersManager::share().resetState();
    launch();
    ASSERT_TRUE(
        settle([&] { return dynamic_cast<MainTabBarController*>(rootScreen()) != nullptr; }));
    EXPECT_TRUE(AppManager::share().isLogined());
    // The session comes from the demo's fresh login, not the saved "old-session".
    EXPECT_EQ(UsersManager::share().getSid(), "demo-session-880001");
}

// The demo answers a woman's sign-up with a woman: her road leads past the
// avatar step to the voice greeting recorder.
TEST_F(SignUpRoadTest, AWomansRoadReachesTheVoiceGreetingRecorder) {
    // The recorder is built as an OtherScreen under its class name so the road can end there.
    platform::StoryboardRegistry::shared().registerScreenClass(
        QStringLiteral("RecordVoiceViewController"),
        [] { return std::make_shared<OtherScreen>(QStringLiteral("RecordVoiceViewController")); });
    launch();
    driver->advance(3.0);
    ASSERT_TRUE(settle([&] { return dynamic_cast<Register*>(top()) != nullptr; }));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("register.woman")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<RegisterQuestion*>(top()) != nullptr; }));
    // The demo's reply makes the owner a woman, sex 0.
    EXPECT_EQ(UsersManager::share().getSex(), 0);
    driver->advance(0.5);
    // In her order, the height tap 1043 comes fourth.
    for (int tag : {1002, 1009, 1014, 1043, 1020, 1031}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(QStringLiteral("question.%1").arg(tag)));
        driver->advance(0.5);
    }
    ASSERT_TRUE(settle([&] { return dynamic_cast<UserCenterUpdateAvatar*>(top()) != nullptr; }));
    EXPECT_EQ(UsersManager::share().getUserOwner()->personalities, "可爱");
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("avatar.skip")));
    // For her, skipping the avatar leads to the recorder instead of the recommendations.
    ASSERT_TRUE(settle([&] { return otherOnTop() == "RecordVoiceViewController"; }));
}

// The demo asks the youngest for a mobile number: the sign-up goes through
// the mobile screen.
TEST_F(SignUpRoadTest, TheYoungestAgeSignsUpWithAMobileNumber) {
    launch();
    driver->advance(3.0);
    ASSERT_TRUE(settle([&] { return dynamic_cast<Register*>(top()) != nullptr; }));
    auto* signUp = static_cast<Register*>(top());
    driver->advance(0.5);
    // Row 0 is the youngest age, 18.
    signUp->didSelectRow(*signUp->picker(), 0, 0);
    ASSERT_TRUE(driver->tap(QStringLiteral("register.man")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<VerifyMobile*>(top()) != nullptr; }));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.mobile")));
    // The number is typed into the field focused by the tap before it.
    ASSERT_TRUE(driver->type(QStringLiteral("13900000001")));
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.getCode")));
    // Exactly one code request is sent for the typed number.
    ASSERT_TRUE(settleNow(
        [&] { return requestsTo(QStringLiteral("/api/users/register_verify_code")) == 1; }));
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.code")));
    ASSERT_TRUE(driver->type(QStringLiteral("5678")));
    driver->advance(4.0);
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.register")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<RegisterQuestion*>(top()) != nullptr; }));
    // The mobile sign-up carries age 18, ends on the questions and takes the demo's uid.
    EXPECT_EQ(lastRequestTo(QStringLiteral("/api/users/mobile_register")).param("age"), "18");
    EXPECT_EQ(UsersManager::share().getUid(), "880001");
}

TEST_F(AccountTest, TheAppStartsFromTheFirstScreenInANavigationStack) {
    // The registry is reset and then filled by registerAll, so the initial screen comes from the
    // app's own registrations alone.
    platform::StoryboardRegistry::shared().reset();
    AppScreens::registerAll();
    const auto first = platform::StoryboardRegistry::shared().instantiateInitial(
        platform::StoryboardRegistry::shared().mainStoryboardName());
    ASSERT_TRUE(first);
    // The initial controller must be a navigation stack with Flash at its top.
    auto* stack = dynamic_cast<platform::NavigationController*>(first.value.get());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<Flash*>(stack->topViewController()), nullptr);
}

}  // namespace
