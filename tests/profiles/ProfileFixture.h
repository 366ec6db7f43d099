/*
 * Sets up and tears down the profile screen tests. Each test starts with a reset session, cleared
 * toasts and a screen registry that holds the profile screens plus a PagerProbe under the
 * AlbumPhotoPager name; TearDown undoes these and restores the saved screen size. open() hands a
 * member to UsersManager, builds a 320×568 ScreenDriver with a navigation stack, and pushes a
 * UserDetails2 loaded from the registry. Tests answer the profile request on service() before
 * calling open, then settle until loaded(). requestsTo and toastTexts read back what the screen
 * sent and showed.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "App/RouteTargets.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Profiles/ProfileScreens.h"
#include "ViewControllers/Profiles/UserDetails2.h"

// A member with three album photos and a monologue, as the profile answer
// carries it.
inline QByteArray profileJson(const QString& uid = QStringLiteral("880101"),
                              const QString& extra = QString()) {
    // %1 takes the uid and %2 is pasted just before the closing brace, so extra fields must begin
    // with a comma, e.g. `,"block":true`; an empty extra leaves the object as it is.
    return QStringLiteral(
               R"({"error":0,"uid":"%1","nickname":"晓晴","age":"26","height":"165",)"
               R"("province":"北京","marriage":"未婚","weight":"55","monologue":"喜欢旅行",)"
               R"("re_min_age":"20","re_max_age":"30","qq":"12345","mobile":"138",)"
               R"("big_avatar":"/avatars/2.png","total_albums":3,"albums":[)"
               R"({"small":"/avatars/3.png","big":"/b/3.png"},{"small":"/avatars/4.png","big":"/b/4.png"},)"
               R"({"small":"/avatars/5.png","big":"/b/5.png"}]%2})")
        .arg(uid, extra)
        .toUtf8();
}

// Stands in for the photo pager: keeps what the router handed it.
class PagerProbe : public platform::ViewController, public PhotoPagerRouteTarget {
  public:
    // The router's setters only store their arguments, so tests read photos, options and index
    // directly and compare PagerPhoto lists with ==.
    void setPhotos(const QList<PagerPhoto>& value) override { photos = value; }
    void setOptions(const PhotoPagerOptions& value) override { options = value; }
    void setCurrentPhotoIndex(quint64 value) override { index = value; }
    QList<PagerPhoto> photos;
    PhotoPagerOptions options;
    quint64 index = 99;
};

// The profile screens (and a pager probe) over a fresh session and the stand-in service, on a
// driven 320×568 window.
class ProfileTest : public ServiceTest {
  protected:
    // The profile request path; tests answer it and count the requests sent to it.
    static inline const QString kProfile = QStringLiteral("/api/users/profile");

    void SetUp() override {
        ServiceTest::SetUp();
        // Saved before any test changes the device size, and restored as the last step of
        // TearDown.
        savedScreen_ = platform::DeviceInfo::screenSize();
        UsersManager::share().resetState();
        Show::clearShown();
        platform::StoryboardRegistry::shared().reset();
        ProfileScreens::registerScreens();
        // Registered after registerScreens, so routing to the AlbumPhotoPager name builds a
        // PagerProbe that records what the profile hands over.
        platform::StoryboardRegistry::shared().registerScreenClass(
            QStringLiteral("AlbumPhotoPager"), [] { return std::make_shared<PagerProbe>(); });
    }
    void TearDown() override {
        // The screen and driver are released before the registry and Application are reset, so
        // nothing still holds the objects those resets clear.
        screen.reset();
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }

    // Hands `uid` over as the browsed member (none when empty) and pushes the
    // profile from the registry (over `below`, when given).
    void open(const QString& uid, bool writeLetter = false,
              const platform::ViewController::Ptr& below = nullptr) {
        // With an empty uid the session keeps the search item as resetState left it.
        if (!uid.isEmpty()) {
            ModeSearchItem item;
            item.uid = uid;
            item.isWriteLetter = writeLetter;
            UsersManager::share().setSearchItem(item);
        }
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        // A second open in the same test, such as one per case, first drops the previous screen,
        // driver and Application so the new window starts clean.
        if (driver) {
            screen.reset();
            driver.reset();
            platform::Application::shared().reset();
        }
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        // A plain root controller sits under the profile, so the stack holds 2 controllers after
        // open, or 3 when below is given.
        auto nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        ASSERT_TRUE(driver->start(&delegate, nav));
        screen = platform::StoryboardRegistry::shared()
                     .loadScreenNibAs<UserDetails2>(QLatin1String(UserDetails2::kNibName))
                     .value;
        ASSERT_NE(screen, nullptr);
        if (below) {
            nav->pushViewController(below, false);
        }
        nav->pushViewController(screen, false);
        driver->advance(0.5);
    }
    platform::NavigationController* nav() const {
        return dynamic_cast<platform::NavigationController*>(
            driver->keyWindow().rootViewController());
    }
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Keeps only exact path matches, in recorded order, so constFirst is the earliest request and
    // constLast the latest.
    QList<standin::RecordedRequest> requestsTo(const QString& path) {
        QList<standin::RecordedRequest> found;
        for (const auto& request : service().requests()) {
            if (request.path == path) {
                found.append(request);
            }
        }
        return found;
    }
    static QStringList toastTexts() { return testing_support::toastTexts(); }
    // The screen counts as loaded once thisUser holds a member.
    bool loaded() { return screen && screen->thisUser().has_value(); }

    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;
    std::shared_ptr<UserDetails2> screen;

  private:
    QSize savedScreen_;
};
