#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "UIExtensions/Camera/CameraManager.h"

namespace platform {
class ViewController;
}

// The in-app link router: carries out the "yf://<code>/<sub-code>" links of
// the service's own HTML (assistant bubbles, the product pages, a profile's
// web view). The caller decides what counts as a link of ours and hands the
// raw link text over with the screen that showed it; that screen is where
// new screens are pushed and where the router's messages show.
//
// Link grammar: a link that is not blank and starts with "yf://"; every
// "yf://" in it is removed and the rest split at "/"; part 0 is the code,
// part 1 the sub-code (both required, compared as whole texts, case
// sensitive), further parts are ignored. The link text is read as it
// stands, never through a URL parser (which reads a numeric code as an IPv4
// host). Unknown codes, short links and other schemes do nothing and show
// nothing.
//
// One instance for the process (share()); it owns its camera component and
// refers to the last link's screen weakly, so a screen that went away gets
// no toast. Main thread only.
class MessagesRouteManager : public CameraManagerDelegate {
  public:
    enum class Route { None, AvatarChange, AvatarFail, EditProfile, VerifyMobile };

    static constexpr const char* kScheme = "yf://";
    static constexpr const char* kAvatarFailPath = "/m/avatar/fail";

    static MessagesRouteManager& share();

    // What a link asks for, by the route table.
    static Route routeFor(const QString& link);
    // The parts of a link of ours (every "yf://" removed, split at "/");
    // none for a blank link or one of another scheme.
    static QStringList parts(const QString& link);

    // The only entry point of the callers. A blank link changes nothing; any
    // other makes `screen` the stored screen, then runs its route.
    void urlRoute(platform::ViewController* screen, const QString& link);

    void route100100(platform::ViewController* screen, const QStringList& parts);
    void route100300(platform::ViewController* screen, const QStringList& parts);
    // The screen over which the camera component shows its sheet and pickers.
    void setCameraController(platform::ViewController* screen);
    // The cropped photo: uploaded as the member's avatar; the server's text is
    // shown on the stored screen when the answer came.
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;

    platform::ViewController* viewController() const { return viewController_.lock().get(); }
    CameraManager& camera() { return camera_; }
    // The address of the avatar failure page on the service's web site.
    static QString avatarFailAddress();
    const platform::Lifetime& lifetime() const { return lifetime_; }

    MessagesRouteManager(const MessagesRouteManager&) = delete;
    MessagesRouteManager& operator=(const MessagesRouteManager&) = delete;

  private:
    MessagesRouteManager();
    ~MessagesRouteManager() override = default;
    void openAvatarFailPage(platform::ViewController* screen);

    std::weak_ptr<platform::ViewController> viewController_;
    CameraManager camera_;
    platform::Lifetime lifetime_;
};
