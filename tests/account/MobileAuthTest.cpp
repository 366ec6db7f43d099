// Mobile binding: the code request and its countdown, and the check.
#include "AccountFixture.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Account/MobileAuth.h"

namespace {

// These are the two POST paths the screen uses. The first asks for a code for a number; the second
// sends the number and the code to be checked.
const QString kRequest = QStringLiteral("/api/users/req_mobile_auth");
const QString kCheck = QStringLiteral("/api/users/check_mobile_verify_code");

class MobileAuthTest : public AccountTest {
  protected:
    // The screen is pushed onto a plain root controller so that it sits on a navigation stack,
    // which lets the check test see it popped. advance(0.5) completes the push before any view
    // lookup.
    void SetUp() override {
        AccountTest::SetUp();
        show(std::make_shared<platform::ViewController>());
        screen = std::make_shared<MobileAuth>();
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
    }
    // A failed ASSERT here returns only from this helper. The calling test goes on and then fails
    // on its own later checks.
    void setField(const char* name, const QString& text) {
        auto* field = dynamic_cast<platform::TextField*>(driver->find(QLatin1String(name)));
        ASSERT_NE(field, nullptr);
        field->setText(text);
    }
    // Taps a button and waits for the toast of its answer.
    void tapAndAwait(const char* button, const QString& path, const QByteArray& body,
                     int status = 200) {
        // The answer is registered before the tap so the request finds it. Clearing the shown
        // toasts first makes the wait end on this answer's toast, not on one left from an earlier
        // step.
        service().answer(QStringLiteral("POST"), path, standin::Reply::json(body, status));
        Show::clearShown();
        ASSERT_TRUE(driver->tap(QLatin1String(button)));
        ASSERT_TRUE(settleNow([] { return !Show::shown().isEmpty(); }));
    }

    std::shared_ptr<MobileAuth> screen;
};

// Both buttons are tapped with empty fields. Each shows its own prompt toast, in tap order, and
// neither tap reaches either path.
TEST_F(MobileAuthTest, EmptyFieldsAreAskedForAndNothingIsSent) {
    ASSERT_TRUE(driver->tap(QStringLiteral("mobileAuth.request")));
    ASSERT_TRUE(driver->tap(QStringLiteral("mobileAuth.check")));
    EXPECT_EQ(toastTexts(), (QStringList{"请填写手机号", "请输入验证码"}));
    EXPECT_EQ(requestsTo(kRequest) + requestsTo(kCheck), 0);
}

// The countdown lasts 120 seconds. After 1 s the label reads 119. After 119 s it reads 1 and the
// button is still off. At 120 s the label switches to its retry text and the button comes back.
TEST_F(MobileAuthTest, AnAcceptedCodeRequestRestsTheButtonFor120Seconds) {
    setField("mobileAuth.mobile", QStringLiteral("13900001111"));
    tapAndAwait("mobileAuth.request", kRequest, R"({"error":0,"error_reason":"已发送"})");
    EXPECT_EQ(lastRequestTo(kRequest).param("mobile"), "13900001111");
    EXPECT_EQ(toastTexts(), QStringList{"已发送"});
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    driver->advance(1);
    EXPECT_EQ(screen->authStr()->text(), "119");
    driver->advance(118);
    EXPECT_EQ(screen->authStr()->text(), "1");
    EXPECT_FALSE(screen->codeButton()->isEnabled());
    driver->advance(1);
    EXPECT_EQ(screen->authStr()->text(), "重新获取");
    EXPECT_TRUE(screen->codeButton()->isEnabled());
}

// A refusal (error 1) shows the server's reason, and an HTTP 500 shows the network-failure toast.
// Two seconds later the button is still enabled and the label still shows its first text, so
// neither answer started a countdown.
TEST_F(MobileAuthTest, ARefusedOrFailedCodeRequestLeavesTheButtonReady) {
    setField("mobileAuth.mobile", QStringLiteral("139"));
    tapAndAwait("mobileAuth.request", kRequest, R"({"error":1,"error_reason":"号码有误"})");
    EXPECT_EQ(toastTexts(), QStringList{"号码有误"});
    tapAndAwait("mobileAuth.request", kRequest, "", 500);
    EXPECT_EQ(toastTexts(), QStringList{"网络异常"});
    driver->advance(2);
    EXPECT_TRUE(screen->codeButton()->isEnabled());
    EXPECT_EQ(screen->authStr()->text(), "获取验证码");
}

// The number is changed after the code request, and the check must send the field as it reads at
// tap time. An answer with error 0 keeps the screen on top whatever its reason text says; only
// error 1 pops it.
TEST_F(MobileAuthTest, TheCheckSendsTheNumberAsItIsNowAndLeavesOnlyOnErrorOne) {
    setField("mobileAuth.mobile", QStringLiteral("13900001111"));
    tapAndAwait("mobileAuth.request", kRequest, R"({"error":0,"error_reason":"已发送"})");
    setField("mobileAuth.mobile", QStringLiteral("13900002222"));
    setField("mobileAuth.code", QStringLiteral("5678"));

    tapAndAwait("mobileAuth.check", kCheck, R"({"error":0,"error_reason":"验证码错误"})");
    EXPECT_EQ(lastRequestTo(kCheck).param("mobile"), "13900002222");
    EXPECT_EQ(lastRequestTo(kCheck).param("verify_code"), "5678");
    EXPECT_EQ(toastTexts(), QStringList{"验证码错误"});
    driver->advance(1);
    EXPECT_EQ(top(), screen.get());

    tapAndAwait("mobileAuth.check", kCheck, R"({"error":1,"error_reason":"绑定成功"})");
    EXPECT_EQ(toastTexts(), QStringList{"绑定成功"});
    driver->advance(1);
    EXPECT_NE(top(), screen.get());
}

// The frames are worked out for a 320-point-wide screen. The number field starts at x 15 and is
// 150 wide (320 − 170). The code button starts at x 185 (320 − 135) and is 100 wide.
TEST_F(MobileAuthTest, TheContentIsLaidOutByTheScreenWidth) {
    auto* mobile = driver->find(QStringLiteral("mobileAuth.mobile"));
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->frame(), QRectF(15, 10, 320 - 170, 40));
    EXPECT_EQ(screen->codeButton()->frame(), QRectF(320 - 135, 9, 100, 44));
    EXPECT_EQ(screen->title(), "绑定手机");
}

}  // namespace
