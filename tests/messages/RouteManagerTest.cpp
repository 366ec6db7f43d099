// The in-app router of yf:// links: its grammar, its route table and the
// avatar change through the camera component.
#include <QImage>

#include "App/MessagesRouteManager.h"
#include "MessagesFixture.h"
#include "Platform/Screens/ImagePickerController.h"
#include "Platform/Screens/WebBrowserViewController.h"

using Route = MessagesRouteManager::Route;

namespace {

class RouteManagerTest : public MessagesTest {
  protected:
    void SetUp() override {
        MessagesTest::SetUp();
        screen = std::make_shared<platform::ViewController>();
        show(screen);
        driver->advance(0.5);
    }
    void TearDown() override {
        platform::ImagePickerController::setSimulatedDevices(std::nullopt);
        platform::ImagePickerController::setLibraryChooser(nullptr);
        MessagesTest::TearDown();
    }
    MessagesRouteManager& router() { return MessagesRouteManager::share(); }

    std::shared_ptr<platform::ViewController> screen;
};

TEST(RouteTableTest, ALinkNeedsItsSchemeACodeAndASubCodeReadAsTheyStand) {
    const std::pair<const char*, Route> cases[] = {
        {"yf://100100/100101", Route::AvatarChange},
        {"yf://100100/100101/7", Route::AvatarChange},
        {"yf://100200/100103", Route::AvatarChange},
        {"yf://100200/100102", Route::AvatarChange},
        {"yf://100100/100104", Route::AvatarFail},
        {"yf://100200/100104", Route::AvatarFail},
        {"yf://100100/100105", Route::None},
        {"yf://100100", Route::None},
        {"yf://100300", Route::None},
        {"yf://100300/", Route::EditProfile},
        {"yf://100300/0", Route::EditProfile},
        {"yf://100700/1", Route::VerifyMobile},
        {"yf://yf://100700/1", Route::VerifyMobile},
        {"yf://100400/1", Route::None},
        {"yf://100600/1", Route::None},
        {"yf://200100/1", Route::None},
        {"yf:// 100300/1", Route::None},
        {"yf://100300 /1", Route::None},
        {"YF://100300/1", Route::None},
        {"http://127.0.0.1/100300/1", Route::None},
        {"", Route::None},
        {"   ", Route::None},
    };
    for (const auto& [link, route] : cases) {
        SCOPED_TRACE(link);
        EXPECT_EQ(MessagesRouteManager::routeFor(QString::fromUtf8(link)), route);
    }
}

TEST_F(RouteManagerTest, EachRouteOpensItsScreenOnTheLinksNavigationStack) {
    const std::pair<const char*, const char*> cases[] = {
        {"yf://100300/1", "YFMain/UserUpdate"},
        {"yf://100300/", "YFMain/UserUpdate"},
        {"yf://yf://100700/1", "MobileAuth"},
        {"yf://100400/1", ""},
        {"yf://100300", ""},
    };
    for (const auto& [link, opens] : cases) {
        SCOPED_TRACE(link);
        router().urlRoute(screen.get(), QString::fromUtf8(link));
        driver->advance(0.5);
        EXPECT_EQ(otherOnTop(), QLatin1String(opens));
        nav()->popToRootViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(RouteManagerTest, TheAvatarFailurePageOpensInTheBrowserOnTheServicesSite) {
    router().urlRoute(screen.get(), QStringLiteral("yf://100100/100104"));
    driver->advance(0.5);
    auto* browser = dynamic_cast<platform::WebBrowserViewController*>(nav()->topViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->title(), "产品中心");
    EXPECT_EQ(browser->url().toString(), service().baseUrl() + "/m/avatar/fail");
}

TEST_F(RouteManagerTest, TheStoredScreenFollowsEveryLinkButABlankOne) {
    auto other = std::make_shared<platform::ViewController>();
    router().urlRoute(screen.get(), QStringLiteral("yf://100400/1"));
    EXPECT_EQ(router().viewController(), screen.get());
    router().urlRoute(other.get(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(router().viewController(), other.get());
    router().urlRoute(screen.get(), QStringLiteral("  "));
    EXPECT_EQ(router().viewController(), other.get());
    other.reset();
    EXPECT_EQ(router().viewController(), nullptr);  // never kept alive by the router
}

TEST_F(RouteManagerTest, APickedAndCroppedPhotoIsUploadedAsTheAvatarAndItsTextShown) {
    platform::ImagePickerController::setSimulatedDevices(
        platform::ImagePickerController::Devices{false, false, true});
    platform::ImagePickerController::setLibraryChooser(
        [](std::function<void(std::optional<platform::Image>)> done) {
            QImage picture(800, 800, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            done(platform::Image(picture));
        });
    service().answer(
        QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
        standin::Reply::json(R"({"error":-3,"error_reason":"头像审核中","avatar_auth":0})"));
    testing_support::LogCapture log;

    router().urlRoute(screen.get(), QStringLiteral("yf://100200/100103"));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("从相册中选取")));
    driver->advance(3);
    ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
    ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));

    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 1);
    const auto upload = lastRequestTo(QStringLiteral("/api/users/create_avatar"));
    ASSERT_FALSE(upload.parts.isEmpty());
    EXPECT_EQ(upload.parts.back().name, "file");
    // The server's text shows whatever its error says.
    EXPECT_EQ(toastTexts(), QStringList{"头像审核中"});
    EXPECT_EQ(Show::shown().back().screen, screen.get());
    EXPECT_TRUE(log.text().contains(QStringLiteral("setAvatarViewStatus 0")));
}

TEST_F(RouteManagerTest, ACancelledAvatarSheetUploadsNothing) {
    router().urlRoute(screen.get(), QStringLiteral("yf://100100/100101"));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("取消")));
    driver->advance(1);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/users/create_avatar")), 0);
}

}  // namespace
