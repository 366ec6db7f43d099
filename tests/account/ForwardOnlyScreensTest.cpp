// The screens of the sign-up road that are left only forwards: each hides
// its back control, so an edge swipe leaves it where it is.
#include <functional>

#include "AccountFixture.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/RegisterQuestion.h"
#include "ViewControllers/Account/UserLogin.h"
#include "ViewControllers/Discovery/PKMulti.h"
#include "ViewControllers/Discovery/PKNormal.h"

namespace {

// The owner with uid, sid and sex 1 and the two-member pk list give the daily recommendation
// screens data to load when they are pushed.
class ForwardOnlyScreensTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sid = QStringLiteral("sid-880001");
        member.sex = 1;
        UsersManager::share().setUserOwner(member);
        service().answer(
            QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
            standin::Reply::json(R"({"list":[)"
                                 R"({"uid":"1","nickname":"一","small_avatar":""},)"
                                 R"({"uid":"2","nickname":"二","small_avatar":""}]})"));
    }
};

// Each screen is pushed over a plain root, so there is somewhere to go back to. The drag from x =
// 4 to x = 200 in 8 steps is an edge swipe that would pop a screen allowing it. After a second,
// the screen must still be on top. show() makes a new driver each time, so the old one and the
// application are reset at the end of each case.
TEST_F(ForwardOnlyScreensTest, EachHidesItsBackControlAndStaysUnderAnEdgeSwipe) {
    struct Case {
        const char* name;
        std::function<platform::ViewController::Ptr()> make;
    };
    const Case cases[] = {
        {"sign-up", [] { return std::make_shared<Register>(); }},
        {"profile questions", [] { return std::make_shared<RegisterQuestion>(); }},
        {"sign-in from the first screen", [] { return std::make_shared<UserLogin>(); }},
        {"daily recommendations in pairs", [] { return std::make_shared<PKNormal>(); }},
        {"daily recommendations in a grid", [] { return std::make_shared<PKMulti>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(std::make_shared<platform::ViewController>());
        const platform::ViewController::Ptr screen = c.make();
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
        EXPECT_TRUE(screen->navigationItem().hidesBackButton());
        driver->drag({4, 240}, {200, 245}, 8);
        driver->advance(1);
        EXPECT_EQ(top(), screen.get());
        driver.reset();
        platform::Application::shared().reset();
    }
}

}  // namespace
