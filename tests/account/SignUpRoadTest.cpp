// A new member's road against the stand-in service's demo answers, driven
// like a person on the virtual clock: launch, activation, the wait, sign-up,
// the profile questions, the avatar step; and a returning member's launch
// straight into the tab frame.
#include "AccountFixture.h"
#include "App/AppScreens.h"
#include "DemoData.h"
#include "ViewControllers/Account/Flash.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"

namespace {

class SignUpRoadTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_GT(standin::installDemoData(service()), 0);
    }
};

TEST_F(SignUpRoadTest, ANewMemberWalksFromLaunchToTheAvatarStep) {
    launch();
    ASSERT_TRUE(settleNow([] { return SLStoreUtil::isActive(); }));
    driver->advance(3.0);
    ASSERT_TRUE(settle([&] { return dynamic_cast<Register*>(top()) != nullptr; }));
    driver->advance(0.5);

    ASSERT_TRUE(driver->tap(QStringLiteral("register.man")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<RegisterQuestion*>(top()) != nullptr; }));
    driver->advance(0.5);
    EXPECT_EQ(rowCount("t_Users"), 1);
    EXPECT_EQ(SLStoreUtil::getLastLogined().uid, "880001");
    driver->savePng(testing_support::outputPath(QStringLiteral("account-road-questions.png")));

    for (int tag : {1004, 1010, 1016, 1020, 1033, 1045}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(QStringLiteral("question.%1").arg(tag)));
        driver->advance(0.5);
    }
    ASSERT_TRUE(settle([&] { return otherOnTop() == "UserCenterUpdateAvatar"; }));
    const ModeUser* member = UsersManager::share().getUserOwner();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->occupation, "企业职工");
    EXPECT_FALSE(member->height.isEmpty());
    ASSERT_TRUE(settleNow([&] { return requestsTo(QStringLiteral("/api/users/update")) == 1; }));
}

TEST_F(SignUpRoadTest, AReturningMemberLandsInTheTabFrame) {
    ModeUser saved;
    saved.uid = QStringLiteral("880001");
    saved.sid = QStringLiteral("old-session");
    saved.password = QStringLiteral("demo-pass-31");
    SLStoreUtil::createLoginedUser(saved);
    launch();
    ASSERT_TRUE(settle([&] { return otherOnTop() == "YFMain"; }));
    EXPECT_TRUE(AppManager::share().isLogined());
    EXPECT_EQ(UsersManager::share().getSid(), "demo-session-880001");
}

TEST_F(AccountTest, TheAppStartsFromTheFirstScreenInANavigationStack) {
    platform::StoryboardRegistry::shared().reset();
    AppScreens::registerAll();
    const auto first = platform::StoryboardRegistry::shared().instantiateInitial(
        platform::StoryboardRegistry::shared().mainStoryboardName());
    ASSERT_TRUE(first);
    auto* stack = dynamic_cast<platform::NavigationController*>(first.value.get());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<Flash*>(stack->topViewController()), nullptr);
}

}  // namespace
