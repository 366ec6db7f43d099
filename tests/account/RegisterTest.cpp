// Sign-up: the age picker, the request, and what each answer leads to.
#include "AccountFixture.h"
#include "Models/Notices/ModeNotifiesItem.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Account/ProtocolForUser.h"
#include "ViewControllers/Account/Register.h"
#include "ViewControllers/Account/VerifyMobile.h"

namespace {

const QString kRegister = QStringLiteral("/api/users/pre_register");

class RegisterTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The question screen of the Login storyboard is built as an OtherScreen named
        // "Login/RegisterQuestion", the name the answer table below expects.
        platform::StoryboardRegistry::shared().registerScene(
            QStringLiteral("Login"), QStringLiteral("RegisterQuestion"),
            [] { return std::make_shared<OtherScreen>(QStringLiteral("Login/RegisterQuestion")); });
        service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                         standin::Reply::json(R"({"error":0,"list":[]})"));
        screen = std::make_shared<Register>();
        show(screen);
    }

    // The status defaults to 200; 500 with an empty body is the transport-error case.
    void answerWith(const QByteArray& body, int status = 200) {
        service().answer(QStringLiteral("POST"), kRegister, standin::Reply::json(body, status));
    }
    // Taps a sign-up button and waits for the answer to be handled.
    void signUp(const char* button) {
        ASSERT_TRUE(driver->tap(QLatin1String(button)));
        // Waits for exactly one request, so callers clear the recorded requests before each
        // sign-up; the overlay being gone then marks the answer as handled.
        ASSERT_TRUE(settleNow([&] { return requestsTo(kRegister) == 1; }));
        ASSERT_TRUE(
            settleNow([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 0; }));
        driver->advance(0.5);
    }

    // The overlay shown for the request has gone again.
    static bool answered() {
        // Walks the overlay events in order: a Hidden counts only after a Shown, so a Hidden left
        // over from earlier does not make this true.
        bool shown = false;
        for (const auto& event : ProgressOverlay::events()) {
            shown = shown || event.action == ProgressOverlay::Action::Shown;
            if (shown && event.action == ProgressOverlay::Action::Hidden) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<Register> screen;
};

TEST_F(RegisterTest, TheRequestCarriesTheChosenSexAndAge) {
    // The activation record supplies the number sent as device_no.
    SLStoreUtil::createActive([] {
        ModeDeviceActive active;
        active.device_no = QStringLiteral("dev-9");
        return active;
    }());
    answerWith(R"({"error":0,"auth":"x"})");
    struct Case {
        const char* button;
        int row;  // -1: the picker is not touched
        const char* sex;
        const char* age;
    };
    // Picker rows map to age 18 plus the row: 12 gives 30, 47 gives 65, 0 gives 18. The first case
    // leaves the picker untouched and sends the default 24.
    const Case cases[] = {{"register.man", -1, "1", "24"},
                          {"register.woman", 12, "0", "30"},
                          {"register.man", 47, "1", "65"},
                          {"register.woman", 0, "0", "18"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.row >= 0) {
            // didSelectRow is called directly; the label then shows the chosen entry of
            // pickerViewData.
            screen->didSelectRow(*screen->picker(), c.row, 0);
            EXPECT_EQ(screen->labelAge()->text(),
                      QStringLiteral("请选择年龄 : %1").arg(screen->pickerViewData().at(c.row)));
        }
        // Cleared each round because signUp waits for exactly one request.
        service().clearRequests();
        signUp(c.button);
        const auto request = lastRequestTo(kRegister);
        EXPECT_EQ(request.param("fr"), "market_appstore_01");
        EXPECT_EQ(request.param("sex"), c.sex);
        EXPECT_EQ(request.param("age"), c.age);
        EXPECT_EQ(request.param("device_no"), "dev-9");
        EXPECT_TRUE(request.hasParam("ifa"));
    }
    // 48 entries cover ages 18 to 65; the label ends on the last case's row 0.
    EXPECT_EQ(screen->pickerViewData().size(), 48);
    EXPECT_EQ(screen->labelAge()->text(), "请选择年龄 : 18岁");
}

TEST_F(RegisterTest, WithoutAnActivationTheDeviceNumberIsLeftOut) {
    answerWith(R"({"error":0,"auth":"x"})");
    signUp("register.woman");
    // Without an activation record, device_no is left out entirely rather than sent empty.
    EXPECT_FALSE(lastRequestTo(kRegister).hasParam("device_no"));
}

TEST_F(RegisterTest, TheNoticesAreEmptiedAsTheSignUpIsSent) {
    NotifyManager::share().getArrayTopMessages().append(std::make_shared<ModeNotifiesItem>());
    NotifyManager::share().getArrayBottomMessages().append(std::make_shared<ModeNotifiesItem>());
    // The 500 reply does not matter here: the notice lists are checked right after the tap, before
    // any answer is awaited.
    answerWith("", 500);
    ASSERT_TRUE(driver->tap(QStringLiteral("register.man")));
    EXPECT_TRUE(NotifyManager::share().getArrayTopMessages().isEmpty());
    EXPECT_TRUE(NotifyManager::share().getArrayBottomMessages().isEmpty());
}

TEST_F(RegisterTest, EachAnswerLeadsWhereItShould) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString toast;
        int rows;
        QString opens;  // "" stays, "VerifyMobile", or another feature's screen
    };
    // The member fields shared by the accepted cases, including two questions; each case adds its
    // own auth value or none.
    const QByteArray member =
        R"("error":0,"uid":"3003","sid":"sid-3","login_name":"u3003","password":"pw3","nickname":"Mia","sex":0,)"
        R"("questions":[{"id":4},{"id":5}])";
    const Case cases[] = {
        {"transport error", "", 500, "登陆失败，请检查网络", 0, ""},
        {"refusal", R"({"error":-1,"error_reason":"注册太频繁"})", 200, "注册太频繁", 0, ""},
        {"auth none", "{" + member + R"(,"auth":"none"})", 200, "", 1, "Login/RegisterQuestion"},
        {"auth absent", "{" + member + "}", 200, "", 1, "Login/RegisterQuestion"},
        {"auth mobile", "{" + member + R"(,"auth":"mobile"})", 200, "", 0, "VerifyMobile"},
        {"auth unknown", "{" + member + R"(,"auth":"x"})", 200, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts clean: both tables, the user state, toasts, recorded requests, and
        // navigation back to the form.
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Users"), QVariantList{});
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Logined"), QVariantList{});
        UsersManager::share().resetState();
        Show::clearShown();
        service().clearRequests();
        nav()->popToRootViewController(false);
        driver->advance(1);
        // Row 2 is age 20, which the mobile screen must then receive as "20" together with sex
        // "0".
        screen->didSelectRow(*screen->picker(), 2, 0);  // "20岁"
        answerWith(c.body, c.status);
        signUp("register.woman");

        // A toast appears only for the transport error (the network text) and the refusal (the
        // server's reason).
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(rowCount("t_Users"), c.rows);
        EXPECT_EQ(rowCount("t_Logined"), c.rows);
        // An owner exists only in the cases that stored rows.
        EXPECT_EQ(UsersManager::share().getUserOwner() != nullptr, c.rows == 1);
        if (c.opens.isEmpty()) {
            EXPECT_EQ(top(), screen.get());
        } else if (c.opens == "VerifyMobile") {
            auto* verify = dynamic_cast<VerifyMobile*>(top());
            // On failure, the message names the class on top.
            ASSERT_NE(verify, nullptr) << (top() ? top()->className().toStdString() : "none");
            EXPECT_EQ(verify->age(), "20");
            EXPECT_EQ(verify->sex(), "0");
        } else {
            EXPECT_EQ(otherOnTop(), c.opens);
            // The reply's two questions reach UsersManager.
            EXPECT_EQ(UsersManager::share().getQuestionListCount(), 2);
            const ModeUserLogined saved = SLStoreUtil::getLastLogined();
            EXPECT_EQ(saved.uid, "3003");
            EXPECT_EQ(saved.sid, "sid-3");
            // The saved login holds the uid, session id and password from the reply.
            EXPECT_EQ(saved.password, "pw3");
            SLResultSet names =
                SLStoreUtil::executeQuery2(QStringLiteral("SELECT login_name FROM t_Users"));
            ASSERT_TRUE(names.next());
            EXPECT_EQ(names.stringForColumn(0), "u3003");
        }
    }
}

TEST_F(RegisterTest, TheAgreementLinkOpensThePageAndBackReturnsUnchanged) {
    screen->didSelectRow(*screen->picker(), 12, 0);
    ASSERT_TRUE(driver->tap(QStringLiteral("register.protocol")));
    driver->advance(1);
    EXPECT_EQ(top()->title(), "使用协议及隐私政策");
    // The agreement address has a fixed path and query.
    const QUrl page(ProtocolForUser::address());
    EXPECT_EQ(page.path(), "/m/users/agreement");
    EXPECT_EQ(page.query(), "code=velamor");
    nav()->popViewController(false);
    driver->advance(1);
    EXPECT_EQ(top(), screen.get());
    // Returning from the agreement page keeps age 30, picked by row 12.
    EXPECT_EQ(screen->age(), "30");
}

}  // namespace
