// Mobile sign-up: the code request, its countdown and the sign-up.
#include "AccountFixture.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Account/VerifyMobile.h"

namespace {

const QString kCode = QStringLiteral("/api/users/register_verify_code");
const QString kMobileRegister = QStringLiteral("/api/users/mobile_register");

// Every test starts on a VerifyMobile with age 27 and sex "0", which the sign-up request must
// carry. The question screen is registered so an accepted sign-up has somewhere to go.
class VerifyMobileTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        platform::StoryboardRegistry::shared().registerScene(
            QStringLiteral("Login"), QStringLiteral("RegisterQuestion"),
            [] { return std::make_shared<OtherScreen>(QStringLiteral("Login/RegisterQuestion")); });
        // Answered with an empty list, so any call to this path during these tests succeeds.
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                         standin::Reply::json(R"({"error":0,"list":[]})"));
        screen = std::make_shared<VerifyMobile>();
        screen->setAge(QStringLiteral("27"));
        screen->setSex(QStringLiteral("0"));
        show(screen);
    }

    void typeInto(const char* field, const QString& text) {
        ASSERT_TRUE(driver->tap(QLatin1String(field)));
        ASSERT_TRUE(driver->type(text));
    }
    // Requests a code and waits for its answer's toast.
    void requestCode(const QByteArray& answer) {
        service().answer(QStringLiteral("GET"), kCode, standin::Reply::json(answer));
        // Counts the toasts shown so far, so the wait below finds a new one even if earlier ones
        // remain.
        const qsizetype before = Show::shown().size();
        ASSERT_TRUE(driver->tap(QStringLiteral("verify.getCode")));
        ASSERT_TRUE(settleNow([&] { return Show::shown().size() > before; }));
    }
    // The code button counts as ready when it accepts touches again.
    bool codeButtonReady() const { return screen->getVerifyButton()->isUserInteractionEnabled(); }

    std::shared_ptr<VerifyMobile> screen;
};

TEST_F(VerifyMobileTest, AnAcceptedCodeRequestRestsTheButtonFor121Seconds) {
    typeInto("verify.mobile", QStringLiteral("13912345678"));
    requestCode(R"({"error":0,"error_reason":"验证码已发送"})");
    EXPECT_EQ(lastRequestTo(kCode).param("mobile"), "13912345678");
    EXPECT_EQ(toastTexts(), QStringList{"验证码已发送"});
    EXPECT_FALSE(codeButtonReady());

    driver->advance(1.0);
    // One second after the accepted request the label reads 120, so the countdown starts from 121.
    EXPECT_EQ(screen->secondLabel()->text(), "120秒之后重发");
    driver->advance(119.0);
    // After 120 seconds in all it reads 1 and the button is still locked; at 121 seconds it
    // resets.
    EXPECT_EQ(screen->secondLabel()->text(), "1秒之后重发");
    EXPECT_FALSE(codeButtonReady());
    driver->advance(1.0);
    EXPECT_EQ(screen->secondLabel()->text(), "免费获取验证码");
    EXPECT_TRUE(codeButtonReady());
    driver->advance(5.0);
    // Five more seconds change nothing: the countdown does not start again on its own.
    EXPECT_EQ(screen->secondLabel()->text(), "免费获取验证码");
}

TEST_F(VerifyMobileTest, ARefusedCodeRequestShowsItsReasonAndStartsNothing) {
    requestCode(R"({"error":-1,"error_reason":"手机号码有误"})");
    EXPECT_EQ(toastTexts(), QStringList{"手机号码有误"});
    driver->advance(2.0);
    // A refused request never locks the button.
    EXPECT_TRUE(codeButtonReady());
    EXPECT_EQ(screen->secondLabel()->text(), "免费获取验证码");
}

TEST_F(VerifyMobileTest, TheCountdownEndsWithItsScreen) {
    requestCode(R"({"error":0,"error_reason":"ok"})");
    std::weak_ptr<VerifyMobile> weak = screen;
    // Drops the test's own reference and replaces the root, so nothing else should keep the screen
    // alive.
    screen.reset();
    driver->setRoot(std::make_shared<platform::ViewController>());
    driver->advance(1.0);
    // The screen is freed within a second even though its countdown was still running.
    EXPECT_TRUE(weak.expired());
    // Runs well past the countdown's end with no screen; the test fails if that later tick is not
    // harmless.
    driver->advance(130.0);
}

TEST_F(VerifyMobileTest, TheSignUpSendsTheNumberTheCodeWentTo) {
    struct Case {
        const char* name;
        QByteArray answer;
        int rows;
        QString toast;
    };
    const Case cases[] = {
        {"refused", R"({"error":-1,"error_reason":"验证码错误"})", 0, "验证码错误"},
        {"accepted",
         R"({"error":0,"uid":"4004","sid":"sid-4","login_name":"m4004","password":"pw4","questions":[{"id":4}]})",
         1, ""},
    };
    typeInto("verify.mobile", QStringLiteral("13900000001"));
    requestCode(R"({"error":0,"error_reason":"已发送"})");
    // The mobile field is changed after the code request; the checks below expect the number the
    // code went to.
    typeInto("verify.mobile", QStringLiteral("999"));
    typeInto("verify.code", QStringLiteral("5678"));
    driver->advance(4.0);  // the toast has gone
    // The refused case runs first, so the accepted case still starts on this screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        service().answer(QStringLiteral("POST"), kMobileRegister, standin::Reply::json(c.answer));
        // Four more seconds clear the previous case's toast, so the wait below sees only this
        // case's outcome.
        driver->advance(4.0);
        ASSERT_TRUE(driver->tap(QStringLiteral("verify.register")));
        ASSERT_TRUE(settleNow([&] { return !toastTexts().isEmpty() || !otherOnTop().isEmpty(); }));
        const auto request = lastRequestTo(kMobileRegister);
        EXPECT_EQ(request.param("mobile"), "13900000001");
        EXPECT_EQ(request.param("verify_code"), "5678");
        EXPECT_EQ(request.param("sex"), "0");
        EXPECT_EQ(request.param("age"), "27");
        // The channel value is sent as a fixed string with every sign-up.
        EXPECT_EQ(request.param("fr"), "market_appstore_01");
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(rowCount("t_Users"), c.rows);
        // An accepted sign-up adds one row to each table; a refusal adds none.
        EXPECT_EQ(rowCount("t_Logined"), c.rows);
        if (c.rows == 1) {
            EXPECT_EQ(otherOnTop(), "Login/RegisterQuestion");
            // The count comes from the one-entry questions array in the answer.
            EXPECT_EQ(UsersManager::share().getQuestionListCount(), 1);
        }
    }
}

// The visitor goes back while the sign-up is under way: the server made the
// account, so the device keeps it, and nothing is pushed from the gone screen.
TEST_F(VerifyMobileTest, ASignUpAnsweredAfterBackIsStillKept) {
    // The driver and application are rebuilt so that VerifyMobile is pushed onto a stack rather
    // than being its root, which lets Back pop it.
    driver.reset();
    platform::Application::shared().reset();
    std::weak_ptr<VerifyMobile> gone = screen;
    screen.reset();
    auto signUp = std::make_shared<platform::ViewController>();
    show(signUp);
    {
        // The only strong reference is local to this block; once it ends, only the navigation
        // stack keeps the screen alive.
        auto verify = std::make_shared<VerifyMobile>();
        verify->setAge(QStringLiteral("27"));
        verify->setSex(QStringLiteral("0"));
        gone = verify;
        nav()->pushViewController(verify, false);
    }
    driver->advance(0.5);
    // The answer is held for 300 ms, so it arrives after Back has popped and freed the screen.
    service().answer(
        QStringLiteral("POST"), kMobileRegister,
        standin::Reply::delayed(
            300,
            R"({"error":0,"uid":"4004","sid":"sid-4","login_name":"m4004","password":"pw4","sex":0,"questions":[{"id":4},{"id":5}]})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.register")));
    ASSERT_TRUE(settleNow([&] { return requestsTo(kMobileRegister) == 1; }));
    nav()->popViewController(false);  // Back
    driver->advance(0.5);
    // The screen must already be gone before the answer is let through.
    ASSERT_TRUE(gone.expired());

    // Lets held answers arrive over up to 400 ms, past the 300 ms delay.
    ASSERT_TRUE(testing_support::letAnswersArrive(400));
    driver->advance(0.5);
    ASSERT_NE(UsersManager::share().getUserOwner(), nullptr);
    EXPECT_EQ(UsersManager::share().getUserOwner()->uid, "4004");
    EXPECT_EQ(UsersManager::share().getSid(), "sid-4");
    // Two questions in the answer give a count of 2, even with no screen to show them.
    EXPECT_EQ(UsersManager::share().getQuestionListCount(), 2);
    EXPECT_EQ(rowCount("t_Users"), 1);
    EXPECT_EQ(rowCount("t_Logined"), 1);
    std::optional<ModeUserLogined> saved;
    SLStoreUtil::getLastLogined([&](ModeUserLogined login) { saved = std::move(login); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved->uid, "4004");
    EXPECT_EQ(saved->password, "pw4");
    EXPECT_EQ(saved->sid, "sid-4");
    // The sign-up screen stays on top and no toast appears, since the screen that would react is
    // gone.
    EXPECT_EQ(top(), signUp.get());
    EXPECT_TRUE(toastTexts().isEmpty());
}

// The visitor goes back and signs in as an existing member before the
// sign-up's answer comes: the session stays that member's, and the new
// account is only offered among the saved accounts.
TEST_F(VerifyMobileTest, ASignUpAnsweredAfterAnotherSignInLeavesTheSessionAlone) {
    // Held for 400 ms so another member can sign in before the answer arrives.
    service().answer(
        QStringLiteral("POST"), kMobileRegister,
        standin::Reply::delayed(
            400,
            R"({"error":0,"uid":"4004","sid":"sid-4","login_name":"m4004","password":"pw4","questions":[{"id":4}]})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("verify.register")));
    ASSERT_TRUE(settleNow([&] { return requestsTo(kMobileRegister) == 1; }));
    signInAnother(QStringLiteral("5005"), QStringLiteral("b-secret"), QStringLiteral("sid-b"));

    // 500 ms covers the 400 ms delay.
    ASSERT_TRUE(testing_support::letAnswersArrive(500));
    driver->advance(0.5);
    expectStillSignedIn(QStringLiteral("5005"), QStringLiteral("b-secret"),
                        QStringLiteral("sid-b"));
    // The late answer's question does not replace the active session's count.
    EXPECT_EQ(UsersManager::share().getQuestionListCount(), 0);
    const QList<ModeUser> accounts = savedAccounts();
    ASSERT_EQ(accounts.size(), 1);
    // The saved accounts hold just the new account, with the password from the answer.
    EXPECT_EQ(accounts[0].uid, "4004");
    EXPECT_EQ(accounts[0].password, "pw4");
}

}  // namespace
