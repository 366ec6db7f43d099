// The identity check, the integrity centre and the local integrity steps.
#include "AccountFixture.h"
#include "Models/Account/ModeHonest.h"
#include "Models/ModeUser.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Account/Credit.h"
#include "ViewControllers/Account/Identity.h"
#include "ViewControllers/Account/IntegrityAuth.h"
#include "ViewControllers/Account/MobileAuth.h"

namespace {

// The identity submission is posted to kIdcard. The integrity centre fetches its counts with GET
// from kHonest.
const QString kIdcard = QStringLiteral("/api/users/idcard_auth");
const QString kHonest = QStringLiteral("/api/users/honest");

// Identity is pushed over a plain root so it can be popped. The half-second advance lets the push
// finish.
class IdentityTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        show(std::make_shared<platform::ViewController>());
        screen = std::make_shared<Identity>();
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
    }
    std::shared_ptr<Identity> screen;
};

// With nothing typed, name and idcard are still sent as empty parameters rather than left out. The
// answer's error_reason, given without an error field, becomes the toast.
TEST_F(IdentityTest, EmptyFieldsAreSentAsTheyStand) {
    service().answer(QStringLiteral("POST"), kIdcard,
                     standin::Reply::json(R"({"error_reason":"请填写姓名"})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("identity.submit")));
    ASSERT_TRUE(settleNow([] { return !Show::shown().isEmpty(); }));
    ASSERT_EQ(requestsTo(kIdcard), 1);
    const auto request = lastRequestTo(kIdcard);
    EXPECT_TRUE(request.hasParam(QStringLiteral("name")));
    EXPECT_EQ(request.param("name"), "");
    EXPECT_TRUE(request.hasParam(QStringLiteral("idcard")));
    EXPECT_EQ(request.param("idcard"), "");
    EXPECT_EQ(toastTexts(), QStringList{"请填写姓名"});
}

// Two quick taps send two requests and show two toasts. The typed fields keep their text
// afterwards.
TEST_F(IdentityTest, TwoTapsSendTwoRequestsAndShowTwoToasts) {
    screen->nameTextField()->setText(QStringLiteral("张三"));
    screen->identtyTextField()->setText(QStringLiteral("310101199001011234"));
    service().answer(QStringLiteral("POST"), kIdcard,
                     standin::Reply::json(R"({"error_reason":"已提交审核"})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("identity.submit")));
    ASSERT_TRUE(driver->tap(QStringLiteral("identity.submit")));
    ASSERT_TRUE(settleNow([] { return Show::shown().size() == 2; }));
    EXPECT_EQ(requestsTo(kIdcard), 2);
    EXPECT_EQ(lastRequestTo(kIdcard).param("name"), "张三");
    EXPECT_EQ(lastRequestTo(kIdcard).param("idcard"), "310101199001011234");
    EXPECT_EQ(toastTexts(), (QStringList{"已提交审核", "已提交审核"}));
    EXPECT_EQ(screen->nameTextField()->text(), "张三");
}

// A 500 reply with an empty body shows the fixed network toast.
TEST_F(IdentityTest, ATransportFailureIsToldWithAToast) {
    service().answer(QStringLiteral("POST"), kIdcard, standin::Reply::json("", 500));
    ASSERT_TRUE(driver->tap(QStringLiteral("identity.submit")));
    ASSERT_TRUE(settleNow([] { return !Show::shown().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{"网络异常"});
}

// While Identity is on top, the bar has a background image. Popping it puts back the plain root's
// null background.
TEST_F(IdentityTest, TheBarBackgroundIsPutBackWhenTheScreenCloses) {
    const platform::Image painted = nav()->navigationBar().backgroundImage();
    EXPECT_FALSE(painted.isNull());
    nav()->popViewController(false);
    driver->advance(0.5);
    EXPECT_TRUE(nav()->navigationBar().backgroundImage().isNull());
    EXPECT_EQ(screen->title(), "身份认证");
}

class CreditTest : public AccountTest {
  protected:
    // open() waits until the fetch is sent, so the answer set before open() is the one the screen
    // receives.
    void open() {
        show(std::make_shared<platform::ViewController>());
        screen = std::make_shared<Credit>();
        nav()->pushViewController(screen, false);
        ASSERT_TRUE(settleNow([this] { return requestsTo(kHonest) >= 1; }));
        driver->advance(0.1);
    }
    // The labels are returned in a fixed order, so they can be compared before and after.
    QStringList labels() const {
        return {screen->creditLabel()->text(), screen->informationNum()->text(),
                screen->phoneNum()->text(), screen->phoneApproveLabel()->text(),
                screen->approveLabel()->text()};
    }
    std::shared_ptr<Credit> screen;
};

// Each label shows one field of the answer: total as stars, integrity with integrity_stars,
// album_stars, mobile_stars and idcard_stars.
TEST_F(CreditTest, TheLabelsShowTheServersCounts) {
    service().answer(QStringLiteral("GET"), kHonest,
                     standin::Reply::json(R"({"error":0,"total":5,"integrity":72,)"
                                          R"("integrity_stars":0,"album_stars":1,)"
                                          R"("mobile_stars":1,"idcard_stars":2})"));
    open();
    ASSERT_TRUE(settleNow([this] { return screen->creditLabel()->text() == "5星"; }));
    EXPECT_EQ(labels(),
              (QStringList{"5星", "当前资料完善度：72％  已获0颗星",
                           "上传三张以上照片可获得一颗星，已获1颗星",
                           "手机号码认证可获1颗星，已获1颗星", "身份证认证可获2颗星，已获2颗星"}));
    EXPECT_EQ(screen->title(), "诚信中心");
}

// Coming back from Identity fetches again, making 2 requests. A failed fetch shows a toast and
// leaves every label as before. settle moves the clock here, unlike settleNow.
TEST_F(CreditTest, EveryAppearanceFetchesAgainAndAFailureKeepsTheFigures) {
    service().answer(QStringLiteral("GET"), kHonest,
                     standin::Reply::json(R"({"error":0,"total":3,"idcard_stars":2})"));
    open();
    ASSERT_TRUE(settleNow([this] { return screen->creditLabel()->text() == "3星"; }));
    const QStringList before = labels();

    ASSERT_TRUE(driver->tap(QStringLiteral("credit.approve")));
    driver->advance(1);
    ASSERT_NE(dynamic_cast<Identity*>(top()), nullptr);
    // The failing answer is set while Identity is on top, so it applies only to the second fetch.
    service().answer(QStringLiteral("GET"), kHonest, standin::Reply::json("", 500));
    Show::clearShown();
    nav()->popViewController(false);
    ASSERT_TRUE(settle([] { return !Show::shown().isEmpty(); }));
    EXPECT_EQ(requestsTo(kHonest), 2);
    EXPECT_EQ(toastTexts(), QStringList{"诚信信息加载失败，请稍后再试"});
    EXPECT_EQ(labels(), before);
}

TEST_F(CreditTest, TheMobileButtonOpensTheBinding) {
    service().answer(QStringLiteral("GET"), kHonest, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(driver->tap(QStringLiteral("credit.phoneApprove")));
    driver->advance(1);
    EXPECT_NE(dynamic_cast<MobileAuth*>(top()), nullptr);
}

// Step 1 turns on at integrity 90 but not 89. Step 2 turns on at 3 albums but not 2. Steps 3 and 4
// follow the mobile and id-card flags. A null user earns nothing.
TEST(IntegrityAuthSteps, ThresholdsDecideEachStep) {
    struct Case {
        int integrity;
        int albums;
        bool mobile;
        bool idcard;
        std::array<bool, 4> earned;
    };
    const Case cases[] = {
        {89, 2, false, false, {false, false, false, false}},
        {90, 3, false, false, {true, true, false, false}},
        {90, 2, true, false, {true, false, true, false}},
        {0, 0, false, true, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("integrity %1 albums %2").arg(c.integrity).arg(c.albums).toStdString());
        ModeUser user;
        user.integrity = c.integrity;
        user.total_albums = c.albums;
        user.mobile_auth_status = c.mobile;
        user.idcard_auth_status = c.idcard;
        EXPECT_EQ(IntegrityAuth::earnedSteps(&user), c.earned);
    }
    EXPECT_EQ(IntegrityAuth::earnedSteps(nullptr), (std::array<bool, 4>{}));
}

// Step 1 gets the marker "123" and step 2 none. The cards are 300×100 and sit 10 points apart.
// Tapping step 4 opens the identity check.
TEST_F(AccountTest, IntegrityStepCardsShowTheFixedTextsByTheMembersRecord) {
    ModeUser user;
    user.uid = QStringLiteral("1001");
    user.integrity = 90;
    user.total_albums = 2;
    user.mobile_auth_status = true;
    UsersManager::share().setUserOwner(user);
    show(std::make_shared<platform::ViewController>());
    auto screen = std::make_shared<IntegrityAuth>();
    nav()->pushViewController(screen, false);
    driver->advance(0.5);
    EXPECT_EQ(screen->stepLabel(1)->text(), "资料完善度90％可获得一颗星，目前45％;已获得1颗星");
    EXPECT_EQ(screen->stepLabel(2)->text(), "上传三张照片可以获得一颗星;已获得0颗星");
    EXPECT_EQ(screen->stepLabel(3)->text(), "手机号码认证可以获得一颗星;已获得1颗星");
    EXPECT_EQ(screen->stepLabel(4)->text(), "身份认证可获得两颗星;已获得0颗星");
    EXPECT_EQ(screen->marker(1), "123");
    EXPECT_EQ(screen->marker(2), "");
    const QRectF second = screen->stepCard(2)->frame();
    EXPECT_EQ(second.top() - screen->stepCard(1)->frame().bottom(), 10);
    EXPECT_EQ(second.size(), QSizeF(300, 100));
    ASSERT_TRUE(driver->tap(QStringLiteral("integrityAuth.step4")));
    driver->advance(1);
    EXPECT_NE(dynamic_cast<Identity*>(top()), nullptr);
}

}  // namespace
