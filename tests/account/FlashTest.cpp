// The first screen: device activation, the automatic sign-in decision and
// its outcomes, the wait for sign-up, the account switch and quick sign-up.
#include <QRegularExpression>
#include <QUuid>

#include "AccountFixture.h"
#include "Platform/Services/KeychainCredentialStore.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ActivityIndicator.h"
#include "ViewControllers/Account/Flash.h"

namespace {

const QString kActive = QStringLiteral("/api/users/active");
const QString kLogin = QStringLiteral("/api/users/login");
const QString kRegister = QStringLiteral("/api/users/pre_register");

// Every launch under FlashTest gets an activation answer with error 0 and device number "dev-77".
// Reaching sign-up shows up as otherOnTop() returning "Login/Register".
class FlashTest : public AccountTest {
  protected:
    // This runs after AccountTest::SetUp, which resets the storyboard registry, so the sign-up
    // scene registered here is not wiped before the test starts.
    void SetUp() override {
        AccountTest::SetUp();
        service().answer(QStringLiteral("POST"), kActive,
                         standin::Reply::json(R"({"error":0,"device_no":"dev-77"})"));
        // The sign-up screen is another step of the road; here it only has to
        // be reached.
        platform::StoryboardRegistry::shared().registerScene(
            QStringLiteral("Login"), QStringLiteral("Register"),
            [] { return std::make_shared<OtherScreen>(QStringLiteral("Login/Register")); });
    }

    // Flash is the bottom of the navigation stack, not the top, so it is read from front(). The
    // result is nullptr when the root is not a navigation controller, the stack is empty or the
    // bottom screen is of another type, which is why tests assert it before use.
    Flash* flash() const {
        return nav() && !nav()->viewControllers().empty()
                   ? dynamic_cast<Flash*>(nav()->viewControllers().front().get())
                   : nullptr;
    }
    // Only the newest request to `path` is returned, so a case that expects several requests
    // checks their count with requestsTo instead.
    standin::RecordedRequest requestTo(const QString& path) { return lastRequestTo(path); }
    // Writes the login row straight into the store without waiting for its secrets. The fixed
    // login_name is not what the automatic sign-in sends: the tests below expect the request's
    // login_name to be the uid "1001".
    static void saveLogin(const QString& uid, const QString& sid, const QString& password) {
        ModeUser user;
        user.uid = uid;
        user.sid = sid;
        user.password = password;
        user.login_name = QStringLiteral("13800000000");
        SLStoreUtil::createLoginedUser(user);
    }
};

// A first launch sends the activation and stores the device number. A second launch in the same
// process finds the store active and sends nothing more.
TEST_F(FlashTest, TheActivationSendsTheDeviceDescriptionOnceAcrossTwoLaunches) {
    launch();
    ASSERT_NE(flash(), nullptr);
    ASSERT_TRUE(settleNow([] { return SLStoreUtil::isActive(); }));

    const auto request = requestTo(kActive);
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The keys are sorted so the comparison checks the exact set of nine parameters without
    // depending on their order.
    QStringList keys = request.paramKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"code", "fr", "hash", "ifa", "platform", "resolution", "ts",
                                 "version_code", "version_name"}));
    EXPECT_EQ(request.param("fr"), "market_appstore_01");
    EXPECT_EQ(request.param("platform"), "jailbreak");
    EXPECT_EQ(request.param("code"), "velamor");
    EXPECT_EQ(request.param("version_code"), "150");
    EXPECT_FALSE(request.param("version_name").isEmpty());
    // The resolution is the 320×568 launch size, each side written with six decimals and joined by
    // "X".
    EXPECT_EQ(request.param("resolution"), "320.000000X568.000000");
    EXPECT_EQ(SLStoreUtil::getActive(), "dev-77");

    // launch() replaces the driver and application but keeps the store, so the saved "dev-77" is
    // still there for the second launch.
    launch();
    ASSERT_NE(flash(), nullptr);
    driver->advance(0.5);
    testing_support::spin(50);
    // The count includes the first launch's request, so 1 means the second launch sent none, even
    // after half a second of clock and 50 spins.
    EXPECT_EQ(requestsTo(kActive), 1);
}

// An activation answered with error -1 is not stored, and the next launch asks again, bringing the
// count to 2.
TEST_F(FlashTest, ARefusedActivationIsNotStoredAndIsSentAgainNextLaunch) {
    service().answer(QStringLiteral("POST"), kActive,
                     standin::Reply::json(R"({"error":-1,"error_reason":"busy"})"));
    launch();
    ASSERT_TRUE(settleNow([&] { return requestsTo(kActive) == 1; }));
    // Waiting for the answer to be handled before checking isActive keeps the check from passing
    // only because the refusal had not arrived yet.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_FALSE(SLStoreUtil::isActive());

    launch();
    ASSERT_TRUE(settleNow([&] { return requestsTo(kActive) == 2; }));
}

// Only a saved login whose uid, sid and password are all present signs in. A sid of "(null)", an
// empty password, and a uid or password made only of blanks or tabs each count as missing and lead
// to sign-up instead.
TEST_F(FlashTest, OnlyACompleteSavedLoginSignsInAutomatically) {
    struct Case {
        const char* uid;
        const char* sid;
        const char* password;
        bool signsIn;
    };
    const Case cases[] = {
        {"1001", "sid-1", "pw", true},     {"1001", "(null)", "pw", false},
        {"1001", "sid-1", "", false},      {"   ", "sid-1", "pw", false},
        {"1001", "sid-1", "\t \t", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.uid, c.sid, c.password).toStdString());
        // Clearing t_Logined makes this case's row the only saved login.
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Logined"), QVariantList{});
        saveLogin(QLatin1String(c.uid), QLatin1String(c.sid), QLatin1String(c.password));
        // Clearing the recorded requests makes requestsTo count only this case.
        service().clearRequests();
        // The sign-in answer is held back far longer than the seconds this case advances, so a
        // sent sign-in stays pending and keeps Flash on top.
        service().answer(QStringLiteral("POST"), kLogin, standin::Reply::delayed(60000));
        launch();
        ASSERT_NE(flash(), nullptr);
        EXPECT_TRUE(flash()->loadingView()->isAnimating());
        if (c.signsIn) {
            ASSERT_TRUE(settleNow([&] { return requestsTo(kLogin) == 1; }));
            EXPECT_EQ(requestTo(kLogin).param("login_name"), "1001");
            EXPECT_EQ(requestTo(kLogin).param("password"), "pw");
            // After 3.1 seconds, past the point where the other cases open sign-up, the pending
            // sign-in still keeps Flash on top.
            driver->advance(3.1);
            EXPECT_EQ(top(), flash());
        } else {
            // Sign-up opens between 2.9 and 3.0 seconds after launch, and no sign-in request is
            // sent.
            driver->advance(2.9);
            EXPECT_EQ(top(), flash());
            driver->advance(0.1);
            EXPECT_EQ(otherOnTop(), "Login/Register");
            EXPECT_EQ(requestsTo(kLogin), 0);
        }
    }
}

// Answers with error 0 and error 3 are both treated as accepted: they open the main board and mark
// the app signed in. A refusal with error -1 opens sign-in and shows its error_reason as a toast.
// A 500 reply opens sign-in without a toast.
TEST_F(FlashTest, TheAutomaticSignInFollowsTheServersAnswer) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString opens;
        QStringList toasts;
        bool signedIn;
    };
    const Case cases[] = {
        {"accepted",
         standin::Reply::json(R"({"error":0,"uid":"1001","sid":"sid-new","nickname":"Ann"})"),
         "YFMain",
         {},
         true},
        {"accepted with a notice",
         standin::Reply::json(R"({"error":3,"uid":"1001","sid":"sid-new"})"),
         "YFMain",
         {},
         true},
        {"refused",
         standin::Reply::json(R"({"error":-1,"error_reason":"密码错误"})"),
         "YFLogin/UserLogin",
         {"密码错误"},
         false},
        {"transport error", standin::Reply::json("oops", 500), "YFLogin/UserLogin", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // launch() does not clear the session, the signed-in flag or the toasts, so each case
        // resets them along with the saved logins.
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Logined"), QVariantList{});
        UsersManager::share().resetState();
        AppManager::share().setIsLogined(false);
        Show::clearShown();
        saveLogin(QStringLiteral("1001"), QStringLiteral("sid-1"), QStringLiteral("pw"));
        service().answer(QStringLiteral("POST"), kLogin, c.reply);
        launch();
        // The wait ends as soon as any OtherScreen is either the window's root or the top of the
        // stack; the following check then says which one.
        ASSERT_TRUE(settleNow([&] { return !otherOnTop().isEmpty(); }));
        EXPECT_EQ(otherOnTop(), c.opens);
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(AppManager::share().isLogined(), c.signedIn);
        if (c.signedIn) {
            // An accepted sign-in adds a second row next to the saved one. The newest row carries
            // the answered sid and keeps the saved password, because the answer has no password. A
            // refusal leaves only the saved row.
            EXPECT_EQ(rowCount("t_Logined"), 2);
            const ModeUserLogined newest = SLStoreUtil::getLastLogined();
            EXPECT_EQ(newest.sid, "sid-new");
            EXPECT_EQ(newest.password, "pw");
            ASSERT_NE(UsersManager::share().getUserOwner(), nullptr);
            EXPECT_EQ(UsersManager::share().getUserOwner()->password, "pw");
        } else {
            EXPECT_EQ(rowCount("t_Logined"), 1);
        }
    }
}

// Where the saved login's secrets are kept across a restart.
enum class Keyring { Memory, SecretService };

// A launch in a new process: the store's file and the credential store are
// all that is left of the last run. The store's connection goes (and with it
// every copy of the secrets it held), the session starts empty, and the
// credential store is opened again (the same entries, a new client).
class FlashRestartTest : public FlashTest, public ::testing::WithParamInterface<Keyring> {
  protected:
    // A fresh UUID gives each run its own Secret Service name, so entries from other runs are
    // never read back. The memory store is made once and kept, so every openKeyring hands back the
    // same entries, as a new process would find them.
    void SetUp() override {
        FlashTest::SetUp();
        service_ =
            QStringLiteral("velamor-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (GetParam() == Keyring::Memory) {
            memory_ = std::make_shared<platform::MemoryCredentialStore>();
        }
        openKeyring();
    }
    // With Keyring::SecretService, each call makes a new client over the same service name. This
    // is the "new client, same entries" of a restart.
    void openKeyring() {
        if (memory_) {
            platform::CredentialStore::setShared(memory_);
        } else {
            platform::CredentialStore::setShared(
                std::make_shared<platform::KeychainCredentialStore>(service_));
        }
    }
    // Saves the login as a sign-in does and waits until its secrets are kept.
    void saveKept(const QString& uid, const QString& sid, const QString& password) {
        ModeUser user;
        user.uid = uid;
        user.sid = sid;
        user.password = password;
        user.login_name = QStringLiteral("13800000000");
        // The callback reports whether the secrets were kept. The test waits for it and requires
        // true, so restart() never races the write.
        std::optional<bool> kept;
        SLStoreUtil::createLoginedUser(user, [&](bool ok) { kept = ok; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return kept.has_value(); }));
        ASSERT_TRUE(*kept);
    }
    // The driver, application and store connection go first, then the credential store and
    // session. The keyring is opened again before the store is initialized, so the store reads the
    // secrets through the new client. isNull, not isEmpty, checks that the secrets were never set
    // in this process.
    void restart() {
        driver.reset();
        platform::Application::shared().reset();
        SLStoreUtil::close();
        platform::CredentialStore::resetShared();
        UsersManager::share().resetState();
        AppManager::share().setIsLogined(false);
        openKeyring();
        SLStoreUtil::initialize();
        // Nothing of the last run's secrets is left in this process.
        ASSERT_TRUE(SLStoreUtil::getLastLogined().password.isNull());
        ASSERT_TRUE(UsersManager::share().getSid().isNull());
    }

    std::shared_ptr<platform::MemoryCredentialStore> memory_;
    QString service_;
};

// A password with non-ASCII characters must come back through the keyring unchanged, as shown by
// the exact value sent in the sign-in request.
TEST_P(FlashRestartTest, ASavedLoginSignsInAfterARestart) {
    saveKept(QStringLiteral("1001"), QStringLiteral("sid-1"), QStringLiteral("pw-秘密"));
    service().answer(
        QStringLiteral("POST"), kLogin,
        standin::Reply::json(R"({"error":0,"uid":"1001","sid":"sid-new","nickname":"Ann"})"));
    restart();

    launch();
    ASSERT_NE(flash(), nullptr);
    EXPECT_TRUE(flash()->loadingView()->isAnimating());
    ASSERT_TRUE(settleNow([&] { return otherOnTop() == "YFMain"; }));
    EXPECT_EQ(requestsTo(kLogin), 1);
    EXPECT_EQ(requestTo(kLogin).param("login_name"), "1001");
    EXPECT_EQ(requestTo(kLogin).param("password"), "pw-秘密");
    EXPECT_TRUE(AppManager::share().isLogined());
    EXPECT_EQ(UsersManager::share().getSid(), "sid-new");
}

// The name generator gives each instance a readable suffix instead of its index.
INSTANTIATE_TEST_SUITE_P(Keyrings, FlashRestartTest,
                         ::testing::Values(Keyring::Memory, Keyring::SecretService),
                         [](const ::testing::TestParamInfo<Keyring>& info) {
                             return info.param == Keyring::Memory ? "Memory" : "SecretService";
                         });

// If the keyring is missing, sign-up opens at Flash::kRegisterDelay. A slow keyring still answers
// in time, so the sign-in is sent. A hung keyring holds the decision until the credential store's
// default wait, then sign-up opens. Each case checks that Flash is still on top 0.1 s before its
// time and checks the outcome 0.1 s after it.
TEST_F(FlashTest, AKeyringThatIsMissingOrHungMeansSignUpWithinItsWait) {
    struct Case {
        const char* name;
        bool available;
        platform::MemoryCredentialStore::Answering answering;
        double signUpAfter;  // seconds from the launch
    };
    const double wait = platform::CredentialStore::kDefaultWaitSeconds;
    const Case cases[] = {
        {"missing", false, platform::MemoryCredentialStore::Answering::AtOnce,
         Flash::kRegisterDelay},
        {"slow", true, platform::MemoryCredentialStore::Answering::Later, Flash::kRegisterDelay},
        {"hung", true, platform::MemoryCredentialStore::Answering::Never, wait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto keyring = std::make_shared<platform::MemoryCredentialStore>();
        platform::CredentialStore::setShared(keyring);
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Logined"), QVariantList{});
        saveLogin(QStringLiteral("1001"), QStringLiteral("sid-1"), QStringLiteral("pw"));
        SLStoreUtil::close();  // the next launch reads the secrets again
        UsersManager::share().resetState();
        // Availability and answering are changed only after the login is saved, so the save itself
        // went through a working keyring.
        keyring->setAvailable(c.available);
        keyring->setAnswering(c.answering);
        service().clearRequests();
        service().answer(QStringLiteral("POST"), kLogin, standin::Reply::delayed(60000));

        launch();
        ASSERT_NE(flash(), nullptr);
        EXPECT_TRUE(flash()->loadingView()->isAnimating());
        // For the hung case this advances to kDefaultWaitSeconds − 0.1, and for the other cases to
        // kRegisterDelay − 0.1.
        driver->advance(c.signUpAfter - 0.1);
        EXPECT_EQ(top(), flash());
        driver->advance(0.2);
        if (c.available && c.answering != platform::MemoryCredentialStore::Answering::Never) {
            // A slow answer still comes in time: the login is signed in.
            EXPECT_TRUE(settleNow([&] { return requestsTo(kLogin) == 1; }));
            EXPECT_EQ(top(), flash());
        } else {
            EXPECT_EQ(otherOnTop(), "Login/Register");
            EXPECT_EQ(requestsTo(kLogin), 0);
        }
    }
}

// When the delegate source reports an account switch, Flash opens sign-in at launch without moving
// the clock. After 4 seconds no request of any kind, activation included, has been sent, and no
// location manager has been made.
TEST_F(FlashTest, AfterAnAccountSwitchTheSignInScreenOpensAtOnce) {
    directLogining = true;
    saveLogin(QStringLiteral("1001"), QStringLiteral("sid-1"), QStringLiteral("pw"));
    launch();
    EXPECT_EQ(otherOnTop(), "YFLogin/UserLogin");
    driver->advance(4);
    testing_support::spin(50);
    EXPECT_EQ(service().requestCount(), 0);
    EXPECT_EQ(LocationManager::share().manager, nullptr);
}

// A 320×480 launch must give the logo and the picture these exact frames, in points.
TEST_F(FlashTest, ThreePointFiveInchScreensGetTheirOwnFrames) {
    launch(QSize(320, 480));
    auto* logo = platform::Accessibility::find(*flash()->view(), QStringLiteral("flash.logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->frame(), QRectF(94, 320, 140, 80));
    EXPECT_EQ(
        platform::Accessibility::find(*flash()->view(), QStringLiteral("flash.picture"))->frame(),
        QRectF(30, 30, 260, 240));
}

// Quick sign-up is started by calling btn() directly, not by a tap. It sends sex 1 and age 24. An
// accepted answer leaves one row in each table and sets the owner. A refusal leaves both tables
// empty and no owner.
TEST_F(FlashTest, QuickSignUpKeepsOnlyAnAcceptedAccount) {
    struct Case {
        const char* name;
        const char* body;
        int rows;
    };
    const Case cases[] = {
        {"accepted", R"({"error":0,"uid":"2002","sid":"s","password":"p","login_name":"u2002"})",
         1},
        {"refused", R"({"error":-2,"error_reason":"closed"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables and the session are cleared so the row counts and the owner reflect only
        // this case.
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Users"), QVariantList{});
        SLStoreUtil::executeUpdate(QStringLiteral("DELETE FROM t_Logined"), QVariantList{});
        UsersManager::share().resetState();
        service().clearRequests();
        service().answer(QStringLiteral("POST"), kRegister, standin::Reply::json(c.body));
        launch();
        flash()->btn();
        ASSERT_TRUE(settleNow([&] { return requestsTo(kRegister) == 1; }));
        EXPECT_EQ(requestTo(kRegister).param("sex"), "1");
        EXPECT_EQ(requestTo(kRegister).param("age"), "24");
        // Spinning and a zero advance let the answer be handled before the tables are counted.
        testing_support::spin(100);
        driver->advance(0);
        EXPECT_EQ(rowCount("t_Users"), c.rows);
        EXPECT_EQ(rowCount("t_Logined"), c.rows);
        EXPECT_EQ(UsersManager::share().getUserOwner() != nullptr, c.rows == 1);
    }
}

// On a plain navigation stack, transferSplash returns false. The top stays a plain screen, so
// otherOnTop() is "", until sign-up opens between 1.9 and 2.1 seconds later.
TEST_F(FlashTest, TheSplashOpensSignUpAfterTwoSeconds) {
    show(std::make_shared<platform::ViewController>());
    ASSERT_FALSE(AppManager::share().transferSplash(nav()));
    driver->advance(1.9);
    EXPECT_EQ(otherOnTop(), "");
    driver->advance(0.2);
    EXPECT_EQ(otherOnTop(), "Login/Register");
}

}  // namespace
