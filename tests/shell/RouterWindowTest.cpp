/*
 * Checks the router transfers that replace the window's root or present a web browser, using the
 * driven window and the test's HTTP service. A helper builds signed-in users from a uid and sid.
 * The fixture subclass finds the browser presented over the root screen and waits until its page
 * has loaded and the presentation has finished. The tests cover switching to the tab frame,
 * account switching, session-id encoding on the push-settings page, which yf links reach the link
 * router, the product-link decision table, refusal of non-web addresses, and the demo pages.
 */
#include "RouterFixture.h"

#include <QUrlQuery>

#include "DemoData.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Screens/WebBrowserViewController.h"

using platform::PlatformError;
using platform::WebBrowserViewController;
using standin::Reply;

namespace {

// Only the uid and sid are set; every other field keeps its default.
ModeUser member(const QString& uid, const QString& sid) {
    ModeUser user;
    user.uid = uid;
    user.sid = sid;
    return user;
}

class RouterWindowTest : public RouterTest {
  protected:
    // The browser the router presented from the root screen, once it shows.
    WebBrowserViewController* presentedBrowser() {
        // The router presents a navigation controller wrapping the browser, so this unwraps one
        // level. The result is null while nothing is presented.
        auto* presented =
            dynamic_cast<platform::NavigationController*>(root->presentedViewController());
        return presented ? dynamic_cast<WebBrowserViewController*>(presented->topViewController())
                         : nullptr;
    }
    // The page has loaded and the presentation has finished.
    bool pageShown(WebBrowserViewController* browser) {
        // Waits until loading has stopped and an address is set. The extra second afterwards lets
        // the presentation finish before the test acts on the page.
        const bool shown = settle([&] {
            return !browser->webView().isLoading() && !browser->webView().address().isEmpty();
        });
        driver.advance(1.0);
        return shown;
    }
};

// The tab frame must become the window's root, and initMainBoard must run exactly once with that
// frame.
TEST_F(RouterWindowTest, MainFrameReplacesTheRootAndHasTheTabsSetUpOnce) {
    // Registers a real TabBarController as YFMain's initial scene, so the cast below can succeed.
    platform::StoryboardRegistry::shared().registerInitialScene(
        QStringLiteral("YFMain"), [] { return std::make_shared<platform::TabBarController>(); });
    std::vector<platform::ViewController*> setUps;
    AppManager::share().setDelegateHooks(
        {.initMainBoard = [&](platform::ViewController& tabFrame) { setUps.push_back(&tabFrame); },
         .setDirectLogining = {}});
    // Loads a welcome PK list first, so the test can check that switching to the main frame clears
    // it.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/pk"),
                     Reply::json(R"({"list":[{"uid":"7","nickname":"小雨"}]})"));
    UsersManager::share().getWelcomePk();
    ASSERT_TRUE(settle([] { return UsersManager::share().getWelcomePkList().has_value(); }));
    // The test's own references are dropped, so only the window keeps the old root and the pushed
    // screen alive. The weak pointers then show whether the switch releases them. callerView stays
    // valid because the stack still holds its screen.
    auto pushed = std::make_shared<platform::ViewController>();
    nav->pushViewController(pushed, false);
    std::weak_ptr<platform::ViewController> oldRoot = nav;
    std::weak_ptr<platform::ViewController> caller = pushed;
    platform::View* callerView = pushed->view().get();
    pushed.reset();
    root.reset();
    nav.reset();

    // Called with only a view, not a controller.
    EXPECT_FALSE(AppManager::share().transferMainFrame(callerView));
    EXPECT_FALSE(UsersManager::share().getWelcomePkList().has_value());
    // SetUp cleared the flag, so the switch itself marks the user as logged in.
    EXPECT_TRUE(AppManager::share().isLogined());
    auto* tabFrame = driver.keyWindow().rootViewController();
    ASSERT_NE(dynamic_cast<platform::TabBarController*>(tabFrame), nullptr);
    EXPECT_EQ(setUps, std::vector<platform::ViewController*>{tabFrame});
    // Moves the clock before checking that the old screens were released.
    driver.advance(0.1);
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_TRUE(caller.expired());
}

// Without a registered YFMain board, the switch fails with NotFound, keeps the root and skips the
// setup hook.
TEST_F(RouterWindowTest, MainFrameWithoutARegisteredTabFrameFailsAndKeepsTheRoot) {
    bool setUp = false;
    AppManager::share().setDelegateHooks(
        {.initMainBoard = [&](platform::ViewController&) { setUp = true; },
         .setDirectLogining = {}});
    const auto result = AppManager::share().transferMainFrame(root->view().get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, PlatformError::Kind::NotFound);
    EXPECT_EQ(driver.keyWindow().rootViewController(), nav.get());
    EXPECT_FALSE(setUp);
    // The flag is still set even though the switch failed.
    EXPECT_TRUE(AppManager::share().isLogined());
}

// Both bundles call the setDirectLogining hook, but only the second replaces the root with the
// YFLogin initial scene.
TEST_F(RouterWindowTest, AccountSwitchSetsTheFlagAndOnlyThisProductGoesToItsSignInBoard) {
    registerEverything();
    int flagged = 0;
    AppManager::share().setDelegateHooks(
        {.initMainBoard = {}, .setDirectLogining = [&] { ++flagged; }});
    useBundle("com.kestrane.oradel");
    EXPECT_FALSE(AppManager::share().directUserLogin(root.get()));
    EXPECT_EQ(flagged, 1);
    // With the first bundle the root stays the fixture's navigation stack.
    EXPECT_EQ(driver.keyWindow().rootViewController(), nav.get());

    useBundle("com.quorvin.velamor");
    EXPECT_FALSE(AppManager::share().directUserLogin(root.get()));
    EXPECT_EQ(flagged, 2);
    // With the second bundle the root becomes the registered initial:YFLogin screen.
    auto* signIn = dynamic_cast<MadeScreen*>(driver.keyWindow().rootViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->madeAs, QStringLiteral("initial:YFLogin"));
}

TEST_F(RouterWindowTest, PushSettingsPageCarriesTheSessionIdPercentEncoded) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/users/push_config/"),
                     Reply::text("<html><title>免打扰</title><body>设置</body></html>",
                                 QStringLiteral("text/html; charset=utf-8")));
    // The sid contains &, =, /, space, + and %, each of which would split or change the query if
    // it were sent unencoded.
    const QString sid = QStringLiteral("a&b=c/d e+f%");
    UsersManager::share().setUserOwner(member(QStringLiteral("10"), sid));

    EXPECT_FALSE(AppManager::share().transferAvoidDisturb(root.get()));
    ASSERT_TRUE(settle([&] { return presentedBrowser() != nullptr; }));
    WebBrowserViewController* browser = presentedBrowser();
    ASSERT_TRUE(pageShown(browser));
    // The push-settings browser is shown without page shadows or bouncing.
    EXPECT_FALSE(browser->showsPageShadows());
    EXPECT_FALSE(browser->webView().bounces());

    const auto request = service().lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/m/users/push_config/"));
    // Exactly two parameters are sent, so no other session field leaks into the query.
    ASSERT_EQ(request.query.size(), 2);
    EXPECT_EQ(request.param(QStringLiteral("payment_type")), QStringLiteral("apple"));
    // The decoded sid matches the original byte for byte.
    EXPECT_EQ(request.param(QStringLiteral("sid")), sid);
}

// A yf link reaches the link router when the page came from the API's host, and is dropped from
// any other host.
TEST_F(RouterWindowTest, YfLinksReachTheLinkRouterOnlyFromPagesOfTheApiHost) {
    // The page holds a yf link and a relative link.
    const QByteArray page =
        "<html><body><a href=\"yf://100001/1\">资料</a><a href=\"/m/more\">更多</a></body></html>";
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/products"),
                     Reply::text(page, QStringLiteral("text/html; charset=utf-8")));
    // A second service with the same signature salt, reached through a different base URL.
    standin::StandinService elsewhere(AppConfig::instance().signatureSalt());
    ASSERT_TRUE(elsewhere.start());
    elsewhere.answer(QStringLiteral("GET"), QStringLiteral("/m/products"),
                     Reply::text(page, QStringLiteral("text/html; charset=utf-8")));
    QStringList routed;
    // Records each link the router receives and checks it was opened from the presenting screen.
    AppManager::share().setLinkRouter([&](platform::ViewController& screen, const QString& link) {
        EXPECT_EQ(&screen, root.get());  // opened from the presenting screen
        routed.append(link);
    });

    struct Case {
        const char* name;
        QString base;
        QStringList routed;
    };
    const Case cases[] = {
        {"the API's own host", service().baseUrl(), {QStringLiteral("yf://100001/1")}},
        {"another host", elsewhere.baseUrl(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routed.clear();
        // The full URL decides which host the page belongs to.
        EXPECT_FALSE(AppManager::share().transferProductsWeb(
            root.get(), c.base + QStringLiteral("/m/products")));
        ASSERT_TRUE(settle([&] { return presentedBrowser() != nullptr; }));
        WebBrowserViewController* browser = presentedBrowser();
        ASSERT_TRUE(pageShown(browser));
        const QString shown = browser->webView().address();
        // Activates the yf link directly rather than through the page's markup.
        browser->webView().activateLink(QStringLiteral("yf://100001/1"));
        EXPECT_EQ(routed, c.routed);
        EXPECT_EQ(browser->webView().address(), shown);  // never loaded as a page
        driver.advance(1.0);                             // the presentation has finished
        // Dismisses the browser so the next case starts with nothing presented.
        root->dismissViewController(false);
        ASSERT_EQ(root->presentedViewController(), nullptr);
    }
}

// A yf link is routed only from a page on the API base. http and https links load from any page.
// Every other scheme is refused, and the yf scheme must be written in lower case.
TEST_F(RouterWindowTest, ProductPageLinksLoadOnlyOverHttpOrHttps) {
    const QString api = AppConfig::instance().apiBaseUrl();
    struct Case {
        const char* link;
        const char* page;
        AppManager::LinkDecision decision;
    };
    using D = AppManager::LinkDecision;
    // The bytes are kept in a named array so that the constData pointers in the table stay valid.
    const QByteArray apiPage = (api + QStringLiteral("/m/users/push_config/")).toUtf8();
    const Case cases[] = {
        {"yf://100001/1", apiPage.constData(), D::Route},
        {"yf://100001/1", "http://evil.example/m/users/push_config/", D::Refuse},
        {"yf://100001/1", "", D::Refuse},
        {"https://example.com/pay", apiPage.constData(), D::Load},
        {"http://example.com/x", "http://evil.example/", D::Load},
        {"file:///etc/passwd", apiPage.constData(), D::Refuse},
        {"javascript:alert(1)", apiPage.constData(), D::Refuse},
        {"tel:10086", apiPage.constData(), D::Refuse},
        {"YF://100001/1", apiPage.constData(), D::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " on " + c.page);
        // decideProductLink is static, so it needs no window or service.
        EXPECT_EQ(AppManager::decideProductLink(QLatin1String(c.link), QLatin1String(c.page)),
                  c.decision);
    }
}

// A file address, a relative path, a yf link and an empty string are all refused with
// InvalidArgument before anything is presented; only the full web address opens.
TEST_F(RouterWindowTest, WebPagesOpenOnlyForWebAddresses) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/m/love"),
                     Reply::text("<html><title>爱情秀</title></html>",
                                 QStringLiteral("text/html; charset=utf-8")));
    for (const char* address : {"file:///etc/passwd", "/m/love", "yf://100001/1", ""}) {
        SCOPED_TRACE(address);
        const auto refused = AppManager::share().transferWWW(root.get(), QLatin1String(address));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->kind, PlatformError::Kind::InvalidArgument);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    EXPECT_FALSE(AppManager::share().transferWWW(root.get(),
                                                 service().baseUrl() + QStringLiteral("/m/love")));
    ASSERT_TRUE(settle([&] { return presentedBrowser() != nullptr; }));
    ASSERT_TRUE(pageShown(presentedBrowser()));
    EXPECT_EQ(presentedBrowser()->webView().title(), QStringLiteral("爱情秀"));
}

TEST_F(RouterWindowTest, DemoServiceServesThePushSettingsPageWithARoutableLink) {
    // installDemoData returns how many answers it added, so a positive count means the pages
    // exist.
    ASSERT_GT(standin::installDemoData(service()), 0);
    QStringList routed;
    AppManager::share().setLinkRouter(
        [&](platform::ViewController&, const QString& link) { routed.append(link); });
    UsersManager::share().setUserOwner(member(QStringLiteral("10"), QStringLiteral("s1")));
    EXPECT_FALSE(AppManager::share().transferAvoidDisturb(root.get()));
    ASSERT_TRUE(settle([&] { return presentedBrowser() != nullptr; }));
    WebBrowserViewController* browser = presentedBrowser();
    ASSERT_TRUE(pageShown(browser));
    EXPECT_EQ(browser->webView().title(), QStringLiteral("消息免打扰"));
    // The link must exist on the served page before it is activated.
    ASSERT_TRUE(browser->webView().links().contains(QStringLiteral("yf://100300/1")));
    browser->webView().activateLink(QStringLiteral("yf://100300/1"));
    EXPECT_EQ(routed, QStringList{QStringLiteral("yf://100300/1")});

    // The agreement page linked from it loads in the same browser.
    browser->webView().activateLink(QStringLiteral("/m/users/agreement?code=velamor"));
    ASSERT_TRUE(settle([&] { return browser->webView().title() == QStringLiteral("用户协议"); }));
    // Saves a screenshot of the agreement page to the test output path.
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("shell-agreement-page.png")));
}

}  // namespace
