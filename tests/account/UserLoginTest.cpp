// Sign-in: the prefill, the request and its outcomes, the account chooser,
// the keyboard and the links.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "AccountFixture.h"
#include "App/UsageStatsManager.h"
#include "Core/AppConfig.h"
#include "DemoData.h"
#include "Platform/Input/Keyboard.h"
#include "Platform/Services/UsageStatsSdk.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TextField.h"
#include "ViewControllers/Account/ForgetPassword.h"
#include "ViewControllers/Account/UserLogin.h"

namespace {

const QString kLogin = QStringLiteral("/api/users/login");

// Builds a saved member whose login name is the same as its uid.
ModeUser member(const char* uid, const char* password, const char* sid) {
    ModeUser user;
    user.uid = QLatin1String(uid);
    user.login_name = QLatin1String(uid);
    user.password = QLatin1String(password);
    user.sid = QLatin1String(sid);
    return user;
}

// The newest saved login with its secrets.
ModeUserLogined newestSavedLogin() {
    ModeUserLogined saved;
    bool done = false;
    // The read answers through a callback, so the result is copied out and a flag marks its
    // arrival.
    SLStoreUtil::getLastLogined([&](ModeUserLogined read) {
        saved = std::move(read);
        done = true;
    });
    // EXPECT rather than ASSERT, because the function returns a value; on timeout it returns a
    // default-constructed login.
    EXPECT_TRUE(testing_support::waitUntil([&] { return done; }));
    return saved;
}

class UserLoginTest : public AccountTest {
  protected:
    // The screen size is set before the screen is built so its layout uses it. Each call makes a
    // new driver and replaces any earlier one, which is how the failure cases start over.
    void open(const QSize& size = QSize(320, 568)) {
        platform::DeviceInfo::setScreenSize(size);
        screen = std::make_shared<UserLogin>();
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(size));
        ASSERT_TRUE(
            driver->start(&delegate, std::make_shared<platform::NavigationController>(screen)));
        driver->advance(0.5);
    }
    void fill(const QString& uid, const QString& password) {
        screen->textFieldUid()->setText(uid);
        screen->textPassword()->setText(password);
    }
    // Registers the answer before the tap. It then waits for the single login request and for the
    // progress overlay to clear, so the outcome is already on screen when the checks run.
    void signIn(const QByteArray& body, int status = 200) {
        service().answer(QStringLiteral("POST"), kLogin, standin::Reply::json(body, status));
        ASSERT_TRUE(driver->tap(QStringLiteral("login.signIn")));
        ASSERT_TRUE(settleNow([&] { return requestsTo(kLogin) == 1; }));
        ASSERT_TRUE(
            settleNow([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 0; }));
        driver->advance(0.5);
    }

    std::shared_ptr<UserLogin> screen;
};

TEST_F(UserLoginTest, OpensWithTheNewestSavedLoginAndMasksThePassword) {
    // Two logins are saved in order; the later one, 1002, is the one expected in the fields.
    SLStoreUtil::createLoginedUser(member("1001", "old-pw", "s1"));
    SLStoreUtil::createLoginedUser(member("1002", "new-pw", "s2"));
    SLStoreUtil::close();  // a new launch: the secrets are read from the credential store
    AppManager::share().setIsLogined(true);
    open();
    ASSERT_TRUE(settle([&] { return !screen->textFieldUid()->text().isEmpty(); }));
    EXPECT_EQ(screen->textFieldUid()->text(), "1002");
    EXPECT_EQ(screen->textPassword()->text(), "new-pw");
    EXPECT_TRUE(screen->textPassword()->isSecureTextEntry());
    EXPECT_FALSE(AppManager::share().isLogined());
    ASSERT_NE(nav(), nullptr);
    EXPECT_TRUE(nav()->isNavigationBarHidden());
}

TEST_F(UserLoginTest, WithoutASavedLoginTheFieldsStayEmpty) {
    open();
    driver->advance(1);
    EXPECT_EQ(screen->textFieldUid()->text(), "");
    EXPECT_EQ(screen->textPassword()->text(), "");
}

TEST_F(UserLoginTest, AnAcceptedSignInKeepsTheTypedPasswordAndLeavesTheAccountsAlone) {
    SLStoreUtil::createUser(member("1001", "pw-a", "s-a"));
    open();
    fill(QStringLiteral("2002"), QStringLiteral("typed-pw"));
    // The server's answer carries a different password from the one typed, so the assertions below
    // show which one is saved.
    signIn(R"({"error":0,"uid":"2002","sid":"sid-2002","password":"server-pw","nickname":"小林"})");

    const auto& request = lastRequestTo(kLogin);
    EXPECT_EQ(request.param("login_name"), "2002");
    EXPECT_EQ(request.param("password"), "typed-pw");
    EXPECT_EQ(otherOnTop(), "YFMain");
    EXPECT_TRUE(AppManager::share().isLogined());
    EXPECT_EQ(rowCount("t_Users"), 1);
    const ModeUserLogined saved = newestSavedLogin();
    EXPECT_EQ(saved.uid, "2002");
    // The saved login keeps the typed password, not the server's.
    EXPECT_EQ(saved.password, "typed-pw");
    EXPECT_EQ(saved.sid, "sid-2002");
    EXPECT_EQ(UsersManager::share().getSid(), "sid-2002");
}

TEST_F(UserLoginTest, AFailedSignInShowsWhyAndStoresNothing) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString toast;
    };
    // A transport failure and an undecodable body (a JSON array) both get the same network toast.
    // A refusal shows the server's error_reason word for word.
    const Case cases[] = {
        {"transport error", "", 500, "登陆失败，请检查网络"},
        {"refusal", R"({"error":-1,"error_reason":"账号或密码错误"})", 200, "账号或密码错误"},
        {"undecodable", "[1,2]", 200, "登陆失败，请检查网络"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts and requests are cleared for each case, and open() below replaces the driver, so
        // no case sees another's leftovers.
        Show::clearShown();
        service().clearRequests();
        open();
        fill(QString(), QString());
        signIn(c.body, c.status);
        // Empty fields still send the request, with an empty login_name.
        EXPECT_EQ(lastRequestTo(kLogin).param("login_name"), "");
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        // A failed sign-in writes nothing to t_Logined.
        EXPECT_EQ(rowCount("t_Logined"), 0);
        EXPECT_FALSE(AppManager::share().isLogined());
        EXPECT_EQ(otherOnTop(), "");
    }
}

TEST_F(UserLoginTest, TheChooserFillsBothFieldsAsItsWheelRests) {
    SLStoreUtil::createUser(member("3001", "pw-1", "s-1"));
    SLStoreUtil::createUser(member("3002", "pw-2", "s-2"));
    open();
    ASSERT_TRUE(driver->tap(QStringLiteral("login.users")));
    ASSERT_TRUE(settle([&] { return screen->optionsPanel() != nullptr; }));
    OptionsPanelView* panel = screen->optionsPanel();
    // The chooser lists the saved accounts' uids, 3001 before 3002.
    EXPECT_EQ(panel->options(), (QStringList{"3001", "3002"}));
    EXPECT_EQ(panel->lableTitle().text(), "请选择账号");
    // The panel is 200 tall and sits at the bottom of the 568-point screen: y = 368.
    EXPECT_EQ(panel->frame(), QRectF(0, 568 - 200, 320, 200));

    // Resting the wheel on row 1 fills both the uid and that account's saved password, before any
    // confirm.
    screen->didSelectRowValue(QStringLiteral("3002"), 1, 0);
    EXPECT_EQ(screen->textFieldUid()->text(), "3002");
    EXPECT_EQ(screen->textPassword()->text(), "pw-2");
    // Confirming the panel closes it.
    panel->tapSelectedEvent();
    EXPECT_EQ(screen->optionsPanel(), nullptr);
}

TEST_F(UserLoginTest, WithNoSavedAccountsTheChooserButtonDoesNothing) {
    open();
    ASSERT_TRUE(driver->tap(QStringLiteral("login.users")));
    driver->advance(1);
    // With no saved accounts, the chooser opens no panel at all.
    EXPECT_EQ(screen->optionsPanel(), nullptr);
}

TEST_F(UserLoginTest, OnA480PointScreenTheFormTakesItsFixedFrames) {
    open(QSize(320, 480));
    // On a 480-point-tall screen the form uses these fixed frames rather than scaling them.
    EXPECT_EQ(screen->textFieldUid()->frame(), QRectF(50, 224, 220, 30));
    EXPECT_EQ(screen->buttonUserLogin()->frame(), QRectF(170, 330, 100, 31));
}

TEST_F(UserLoginTest, TheViewRisesWhileTheKeyboardIsUp) {
    open();
    ASSERT_TRUE(driver->tap(QStringLiteral("login.password")));
    driver->advance(1);
    // While the password field is being edited, the whole view is shifted up by kKeyboardRise;
    // ending the edit puts it back at 0.
    EXPECT_EQ(screen->view()->frame().top(), -UserLogin::kKeyboardRise);
    screen->view()->endEditing();
    driver->advance(1);
    EXPECT_EQ(screen->view()->frame().top(), 0);
}

TEST_F(UserLoginTest, TheLinksReportTheirEventsAndOpenTheirScreens) {
    auto& config = AppConfig::instance();
    // The stats key is looked up by bundle id, so both values are set before tracking starts.
    config.setValue(QStringLiteral("app/bundle_id"), QStringLiteral("com.quorvin.velamor"));
    config.setValue(QStringLiteral("stats/app_key/com.quorvin.velamor"),
                    QStringLiteral("0123456789abcdef01234567"));
    platform::UsageStatsSdk::shared().reset();
    // The SDK is reset and its report file removed, so the file read below holds only this test's
    // events.
    QFile::remove(platform::UsageStatsSdk::shared().reportPath());
    UsageStatsManager::share().usageTrack();
    platform::StoryboardRegistry::shared().registerScene(
        QStringLiteral("Login"), QStringLiteral("Register"),
        [] { return std::make_shared<OtherScreen>(QStringLiteral("Login/Register")); });
    // A 500 answer keeps the sign-in on this screen with a toast, so the other links can still be
    // tapped.
    service().answer(QStringLiteral("POST"), kLogin, standin::Reply::json("", 500));
    open();

    ASSERT_TRUE(driver->tap(QStringLiteral("login.signIn")));
    // Waiting for the toast makes sure the sign-in event is recorded before the next link is
    // tapped.
    ASSERT_TRUE(settleNow([] { return !Show::shown().isEmpty(); }));
    ASSERT_TRUE(driver->tap(QStringLiteral("login.retrieve")));
    driver->advance(1);
    EXPECT_NE(dynamic_cast<ForgetPassword*>(top()), nullptr);
    // Pops the forgotten-password screen back to the login screen before tapping the register
    // link.
    nav()->popViewController(false);
    driver->advance(1);
    ASSERT_TRUE(driver->tap(QStringLiteral("login.register")));
    driver->advance(1);
    EXPECT_EQ(otherOnTop(), "Login/Register");

    QStringList events;
    QFile file(platform::UsageStatsSdk::shared().reportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report holds one JSON object per line. Lines that do not parse give an empty object and
    // are skipped by the contains check.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        if (report.contains(QStringLiteral("event"))) {
            events << report.value(QStringLiteral("event")).toString() + QLatin1Char(' ') +
                          report.value(QStringLiteral("attributes"))
                              .toObject()
                              .value(QStringLiteral("name"))
                              .toString();
        }
    }
    // Each event is recorded as its id followed by the name attribute, in the order the links were
    // tapped.
    EXPECT_EQ(events, (QStringList{"1016 登录", "1017 忘记密码", "1018 注册"}));
    // Resets again so later tests start with no events.
    platform::UsageStatsSdk::shared().reset();
}

}  // namespace

namespace {

TEST_F(UserLoginTest, TheDemoServiceRefusesAnEmptyPasswordAndLetsTheDemoMemberIn) {
    // The demo data answers the login request, so no answer is registered here.
    standin::installDemoData(service());
    open();
    struct Case {
        const char* name;
        QString password;
        QString toast;
        QString opens;
    };
    const Case cases[] = {
        {"empty password", QString(), "账号或密码错误", ""},
        {"a password", QStringLiteral("demo-pass-31"), "", "YFMain"},
    };
    // Both cases run on the same open screen; the fields are refilled each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        fill(QStringLiteral("880001"), c.password);
        ASSERT_TRUE(driver->tap(QStringLiteral("login.signIn")));
        ASSERT_TRUE(settleNow([&] { return requestsTo(kLogin) == 1; }));
        // Waits for whichever outcome comes first: a toast or a pushed screen.
        ASSERT_TRUE(settle([&] { return !Show::shown().isEmpty() || !otherOnTop().isEmpty(); }));
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(otherOnTop(), c.opens);
    }
}

}  // namespace
