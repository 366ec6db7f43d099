// The password reset and the password change with the mobile number editor.
#include "AccountFixture.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Account/ChangePassword.h"
#include "ViewControllers/Account/ForgetPassword.h"

namespace {

// These are the three POST paths used below: asking for a password, changing it, and updating the
// profile's mobile number.
const QString kRequest = QStringLiteral("/api/users/req_passwd");
const QString kChange = QStringLiteral("/api/users/change_password");
const QString kUpdate = QStringLiteral("/api/users/update");

class ForgetPasswordTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        screen = std::make_shared<ForgetPassword>();
        show(screen);
    }
    // The number is typed straight into the field. The request count taken before the tap makes
    // the first wait end only on this tap's request, and the second wait ends once the answer has
    // filled the inline alert label.
    void request(const QString& mobile, const QByteArray& body, int status = 200) {
        service().answer(QStringLiteral("POST"), kRequest, standin::Reply::json(body, status));
        screen->textFieldMobile()->setText(mobile);
        const int before = requestsTo(kRequest);
        ASSERT_TRUE(driver->tap(QStringLiteral("forget.request")));
        ASSERT_TRUE(settleNow([&] { return requestsTo(kRequest) > before; }));
        ASSERT_TRUE(settleNow([&] { return !screen->alertLabel()->text().isEmpty(); }));
    }
    // The screen is treated as ready again when the area that asks for a password accepts touches.
    bool ready() const { return screen->getPsswordView()->isUserInteractionEnabled(); }

    std::shared_ptr<ForgetPassword> screen;
};

TEST_F(ForgetPasswordTest, AnEmptyNumberIsAskedForInlineAndNothingIsSent) {
    ASSERT_TRUE(driver->tap(QStringLiteral("forget.request")));
    driver->advance(0.5);
    EXPECT_EQ(screen->alertLabel()->text(), "友情提示：请填写手机号");
    EXPECT_EQ(requestsTo(kRequest), 0);
}

// The rest lasts 60 seconds. After 1 s the label reads 59. After 59 s it reads 1 and the area
// still refuses touches. At 60 s the label shows its retry text and the area is ready.
TEST_F(ForgetPasswordTest, AnAcceptedRequestRestsTheAreaForAMinute) {
    request(QStringLiteral("13800138000"), R"({"error":0,"error_reason":"密码已发送"})");
    EXPECT_EQ(lastRequestTo(kRequest).param("mobile"), "13800138000");
    EXPECT_EQ(screen->alertLabel()->text(), "友情提示：密码已发送");
    EXPECT_FALSE(ready());
    driver->advance(1.0);
    EXPECT_EQ(screen->getPasswordLabel()->text(), "59");
    driver->advance(58.0);
    EXPECT_EQ(screen->getPasswordLabel()->text(), "1");
    EXPECT_FALSE(ready());
    driver->advance(1.0);
    EXPECT_EQ(screen->getPasswordLabel()->text(), "重新获取");
    EXPECT_TRUE(ready());
}

TEST_F(ForgetPasswordTest, ARefusalOrATransportErrorStartsNoCountdown) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString alert;
    };
    const Case cases[] = {
        {"error 1", R"({"error":1,"error_reason":"该手机号没有绑定账号"})", 200,
         "友情提示：该手机号没有绑定账号"},
        {"transport error", "", 500, "友情提示：网络异常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert label is emptied before each case, so request()'s second wait ends on this
        // case's answer and not on the previous case's text.
        screen->alertLabel()->setText(QString());
        request(QStringLiteral("13800138000"), c.body, c.status);
        EXPECT_EQ(screen->alertLabel()->text(), c.alert);
        driver->advance(2.0);
        EXPECT_TRUE(ready());
        EXPECT_EQ(screen->countDownTime(), 0);
    }
}

class ChangePasswordTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // createUser is called twice with the same owner, giving two t_Users rows, and
        // createLoginedUser gives one t_Logined row. Later tests compare against these counts: 2
        // and 1 stay after a refusal, and become 1 and 2 after a late accepted change.
        ModeUser owner;
        owner.uid = QStringLiteral("4004");
        owner.sid = QStringLiteral("sid-old");
        owner.password = QStringLiteral("old-secret");
        owner.login_name = QStringLiteral("4004");
        UsersManager::share().setUserOwner(owner);
        SLStoreUtil::createUser(owner);
        SLStoreUtil::createUser(owner);
        SLStoreUtil::createLoginedUser(owner);
        screen = std::make_shared<ChangePassword>();
        show(screen);
        driver->advance(0.5);
    }
    void TearDown() override {
        // Clearing the toasts keeps one test's leftover toast from satisfying the next test's wait
        // in awaitAnswer.
        Show::clearShown();
        AccountTest::TearDown();
    }
    // The alert shown over the window, if any.
    platform::AlertView* alert() {
        // Returns the first AlertView found among the overlay's subviews, or null when no alert is
        // open.
        for (const auto& view : driver->keyWindow().overlayView().subviews()) {
            if (auto* shown = dynamic_cast<platform::AlertView*>(view.get())) {
                return shown;
            }
        }
        return nullptr;
    }
    void dismissAlert() {
        if (auto* shown = alert()) {
            shown->dismissWithClickedButtonIndex(0, false);
            driver->advance(0.5);
        }
    }
    // Opens the password box from its row, types into the box's field and confirms. Whether a
    // request follows depends on the screen's length check.
    void confirmPassword(const QString& password) {
        ASSERT_TRUE(driver->tap(QStringLiteral("password.line")));
        auto* field = dynamic_cast<platform::TextField*>(driver->find("password.box.field"));
        ASSERT_NE(field, nullptr);
        field->setText(password);
        ASSERT_TRUE(driver->tap(QStringLiteral("password.box.yes")));
    }
    void answerChange(const QByteArray& body, int status = 200) {
        service().answer(QStringLiteral("POST"), kChange, standin::Reply::json(body, status));
    }
    // Waits for the change's answer (its toast).
    void awaitAnswer() {
        // Only the toast shows that the answer was handled, so callers must clear the shown toasts
        // before confirming.
        ASSERT_TRUE(settleNow([] { return !Show::shown().isEmpty(); }));
    }

    std::shared_ptr<ChangePassword> screen;
};

TEST_F(ChangePasswordTest, ThePasswordIsNeverShownInClear) {
    EXPECT_EQ(screen->userID()->text(), "4004");
    EXPECT_FALSE(screen->userPassWord()->text().contains("old-secret"));
    EXPECT_EQ(screen->userPassWord()->text(), "••••••••••     修改密码 >");
    EXPECT_EQ(screen->currentPassWordLabel()->text(), "原密码:         ••••••••••");
    EXPECT_EQ(screen->userTeleNumber()->text(), "未绑定 >");
    EXPECT_TRUE(screen->passWordView()->isHidden());
    ASSERT_TRUE(driver->tap(QStringLiteral("password.line")));
    EXPECT_FALSE(screen->passWordView()->isHidden());
}

TEST_F(ChangePasswordTest, ThePasswordLengthIsCheckedBeforeSending) {
    struct Case {
        const char* name;
        QString password;
        QString alert;  // "" when it is sent
    };
    // Lengths 16 and 17 mark the upper bound. The punctuation-only case is sent, so that input
    // passes the check. The empty input gets its own alert, not the length alert.
    const Case cases[] = {
        {"empty", QString(), "请重新输入"},
        {"16 characters", QString(16, QLatin1Char('a')), ""},
        {"17 characters", QString(17, QLatin1Char('a')), "亲，密码为1-16的数字或字母"},
        {"punctuation only", QStringLiteral("!?.,;"), ""},
    };
    // A single refusing answer serves every case. Each case that is sent therefore ends on its
    // toast, and nothing is saved between cases.
    answerChange(R"({"error":-1,"error_reason":"稍后再试"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        Show::clearShown();
        confirmPassword(c.password);
        if (c.alert.isEmpty()) {
            awaitAnswer();
            EXPECT_EQ(lastRequestTo(kChange).param("password"), c.password);
            EXPECT_TRUE(screen->passWordView()->isHidden());
        } else {
            driver->advance(0.5);
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->message(), c.alert);
            EXPECT_EQ(requestsTo(kChange), 0);
            dismissAlert();
        }
    }
}

TEST_F(ChangePasswordTest, AnAcceptedChangeLeavesOneAccountAndANewSavedLogin) {
    // The answer's uid "other" is ignored: the saved account stays 4004. The two duplicate t_Users
    // rows from SetUp end up as one account carrying the new password and session id.
    answerChange(R"({"error":0,"error_reason":"密码修改成功","sid":"sid-new","uid":"other"})");
    confirmPassword(QStringLiteral("new-secret"));
    awaitAnswer();
    EXPECT_EQ(toastTexts(), QStringList{"密码修改成功"});
    EXPECT_EQ(UsersManager::share().getSid(), "sid-new");
    EXPECT_EQ(UsersManager::share().getPassword(), "new-secret");
    EXPECT_EQ(screen->userPassWord()->text(), "••••••••••");

    QList<ModeUser> accounts;
    bool read = false;
    SLStoreUtil::getUsers([&](QList<ModeUser> users) {
        accounts = std::move(users);
        read = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return read; }));
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].uid, "4004");
    EXPECT_EQ(accounts[0].password, "new-secret");
    EXPECT_EQ(accounts[0].sid, "sid-new");
    ModeUserLogined saved;
    read = false;
    SLStoreUtil::getLastLogined([&](ModeUserLogined login) {
        saved = std::move(login);
        read = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return read; }));
    EXPECT_EQ(saved.uid, "4004");
    EXPECT_EQ(saved.password, "new-secret");
    EXPECT_EQ(saved.sid, "sid-new");
}

// The member leaves the screen while the change is under way: the server has
// the new password and session id, so the session and the device take them.
TEST_F(ChangePasswordTest, AChangeAnsweredAfterTheMemberLeftIsStillKept) {
    // The driver and application are rebuilt so that the screen sits on a navigation stack and can
    // be popped. gone tracks the screen's destruction.
    driver.reset();
    platform::Application::shared().reset();
    std::weak_ptr<ChangePassword> gone = screen;
    screen.reset();
    auto settings = std::make_shared<platform::ViewController>();
    show(settings);
    screen = std::make_shared<ChangePassword>();
    gone = screen;
    nav()->pushViewController(screen, false);
    driver->advance(0.5);
    // The answer is delayed 300 ms, so the pop and the screen's destruction both happen before it
    // arrives.
    service().answer(QStringLiteral("POST"), kChange,
                     standin::Reply::delayed(
                         300, R"({"error":0,"error_reason":"密码修改成功","sid":"sid-new"})"));
    confirmPassword(QStringLiteral("new-secret"));
    ASSERT_TRUE(settleNow([&] { return requestsTo(kChange) == 1; }));
    nav()->popViewController(false);
    screen.reset();
    driver->advance(0.5);
    ASSERT_TRUE(gone.expired());

    ASSERT_TRUE(testing_support::letAnswersArrive(400));
    driver->advance(0.5);
    EXPECT_EQ(UsersManager::share().getSid(), "sid-new");
    EXPECT_EQ(UsersManager::share().getPassword(), "new-secret");
    // Once the answer lands, t_Users holds one row and t_Logined holds two: the SetUp row plus a
    // new one with the new password. No toast is shown because the screen is gone.
    EXPECT_EQ(rowCount("t_Users"), 1);
    EXPECT_EQ(rowCount("t_Logined"), 2);
    std::optional<ModeUserLogined> saved;
    SLStoreUtil::getLastLogined([&](ModeUserLogined login) { saved = std::move(login); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved->uid, "4004");
    EXPECT_EQ(saved->password, "new-secret");
    EXPECT_EQ(saved->sid, "sid-new");
    EXPECT_TRUE(toastTexts().isEmpty());
}

// Member A changes the password, switches accounts and signs in as B before
// the answer comes: the answer is A's. B's session and the newest saved login
// stay B's; only A's saved account takes the new password and session id.
TEST_F(ChangePasswordTest, AChangeAnsweredAfterAnotherSignInIsFiledUnderTheAsker) {
    // The 400 ms delay leaves time to sign in as 5005 before the change's answer arrives.
    service().answer(QStringLiteral("POST"), kChange,
                     standin::Reply::delayed(
                         400, R"({"error":0,"error_reason":"密码修改成功","sid":"sid-new"})"));
    confirmPassword(QStringLiteral("new-secret"));
    ASSERT_TRUE(settleNow([&] { return requestsTo(kChange) == 1; }));
    signInAnother(QStringLiteral("5005"), QStringLiteral("b-secret"), QStringLiteral("sid-b"));

    ASSERT_TRUE(testing_support::letAnswersArrive(500));
    driver->advance(0.5);
    expectStillSignedIn(QStringLiteral("5005"), QStringLiteral("b-secret"),
                        QStringLiteral("sid-b"));
    const QList<ModeUser> accounts = savedAccounts();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].uid, "4004");
    EXPECT_EQ(accounts[0].password, "new-secret");
    EXPECT_EQ(accounts[0].sid, "sid-new");
}

// Each box opens below the "手机号" row and inside the screen, under the bar.
TEST_F(ChangePasswordTest, TheBoxesOpenClearOfTheRows) {
    // Each size rebuilds the application and the driver. The device screen size is set before the
    // screen is constructed, and the driver starts with the same size, so the two agree.
    for (const QSize size : {QSize(320, 480), QSize(320, 568), QSize(375, 667)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        driver.reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(size);
        screen = std::make_shared<ChangePassword>();
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        ASSERT_TRUE(driver->start(&delegate, std::make_shared<platform::NavigationController>(
                                                 std::make_shared<platform::ViewController>())));
        nav()->pushViewController(screen, false);
        driver->advance(0.5);
        ASSERT_TRUE(driver->tap(QStringLiteral("password.line")));
        const platform::View* root = screen->view().get();
        // The row and each box have different superviews, so both frames are converted into the
        // root view's coordinates before they are compared.
        const QRectF mobileRow = screen->userTeleNumber()->superview()->convertRectTo(
            screen->userTeleNumber()->frame(), root);
        for (const platform::View* box : {screen->passWordView(), screen->teleNumberView()}) {
            const QRectF frame = box->superview()->convertRectTo(box->frame(), root);
            EXPECT_GE(frame.top(), mobileRow.bottom());
            EXPECT_LE(frame.bottom(), size.height());
        }
    }
}

// The refusal carries a session id, yet the session must keep sid-old. The row counts from SetUp
// stay at 2 and 1 in both cases.
TEST_F(ChangePasswordTest, ARefusalOrATransportErrorChangesNothing) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString toast;
    };
    const Case cases[] = {
        {"refusal", R"({"error":-1,"error_reason":"密码过于简单","sid":"sid-x"})", 200,
         "密码过于简单"},
        {"transport error", "", 500, "网络异常"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        answerChange(c.body, c.status);
        confirmPassword(QStringLiteral("abc"));
        awaitAnswer();
        EXPECT_EQ(toastTexts(), QStringList{c.toast});
        EXPECT_EQ(UsersManager::share().getSid(), "sid-old");
        EXPECT_EQ(rowCount("t_Users"), 2);
        EXPECT_EQ(rowCount("t_Logined"), 1);
    }
}

TEST_F(ChangePasswordTest, AStoreFailureDuringTheChangeKeepsTheSavedAccount) {
    // Deleting the old account fails after the new rows were written.
    ASSERT_TRUE(SLStoreUtil::executeStatements(
        QStringLiteral("create trigger keep_users before delete on t_Users begin "
                       "select raise(abort, 'injected'); end;")));
    answerChange(R"({"error":0,"error_reason":"密码修改成功","sid":"sid-new"})");
    confirmPassword(QStringLiteral("new-secret"));
    awaitAnswer();
    // The injected trigger aborts every delete on t_Users. Both old rows remain, the first still
    // holds the old password, and t_Logined gets no new row.
    EXPECT_EQ(rowCount("t_Users"), 2);
    EXPECT_EQ(rowCount("t_Logined"), 1);
    QList<ModeUser> accounts;
    bool read = false;
    SLStoreUtil::getUsers([&](QList<ModeUser> users) {
        accounts = std::move(users);
        read = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return read; }));
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[0].password, "old-secret");
    // The session goes on with the server's new session id.
    EXPECT_EQ(UsersManager::share().getSid(), "sid-new");
}

TEST_F(ChangePasswordTest, AMobileNumberIsElevenDigits) {
    struct Case {
        const char* name;
        QString mobile;
        bool accepted;
    };
    // Only eleven ASCII digits are accepted. Ten or twelve digits, a letter, or eleven full-width
    // digits are all refused.
    const Case cases[] = {
        {"10 digits", QStringLiteral("1380013800"), false},
        {"11 digits", QStringLiteral("13800138000"), true},
        {"12 digits", QStringLiteral("138001380001"), false},
        {"a letter", QStringLiteral("1380013800a"), false},
        {"full-width digits", QStringLiteral("１３８００１３８０００"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // The row text is read before each case. The accepted case changes it, so each later
        // refusal is compared with whatever the row showed just before that case.
        const QString shown = screen->userTeleNumber()->text();
        ASSERT_TRUE(driver->tap(QStringLiteral("password.mobile")));
        auto* field = dynamic_cast<platform::TextField*>(driver->find("mobile.box.field"));
        ASSERT_NE(field, nullptr);
        field->setText(c.mobile);
        ASSERT_TRUE(driver->tap(QStringLiteral("mobile.box.yes")));
        driver->advance(0.5);
        if (c.accepted) {
            EXPECT_EQ(alert(), nullptr);
            EXPECT_EQ(screen->userTeleNumber()->text(), c.mobile);
            EXPECT_TRUE(screen->teleNumberView()->isHidden());
            // An accepted number is shown in the row and the box closes. One profile update is
            // posted carrying that number, while a refusal posts nothing.
            ASSERT_TRUE(settleNow([&] { return requestsTo(kUpdate) == 1; }));
            EXPECT_EQ(lastRequestTo(kUpdate).param("mobile"), c.mobile);
        } else {
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->title(), "手机号码错误");
            EXPECT_EQ(alert()->message(), "请输入合法的手机号码");
            EXPECT_EQ(screen->userTeleNumber()->text(), shown);
            EXPECT_EQ(requestsTo(kUpdate), 0);
            dismissAlert();
        }
    }
}

}  // namespace
