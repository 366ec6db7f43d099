// The application delegate's side of the tab frame: setting the tabs up after
// a sign-in, the saved tab order and the tab bar's delegate answers.
#include "App/AppDelegate.h"
#include "App/MainTabBarController.h"
#include "App/PushManager.h"
#include "App/RouteTargets.h"
#include "Core/Log.h"
#include "Models/ModeUser.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/LocationProvider.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"

using platform::StoryboardRegistry;
using platform::ViewController;

namespace {

// The initial screen of a storyboard, or none (the registry logs the miss).
ViewController::Ptr initialScreen(const char* storyboard) {
    // Null when the storyboard yields no screen.
    auto loaded = StoryboardRegistry::shared().instantiateInitial(QLatin1String(storyboard));
    return loaded ? loaded.value : nullptr;
}

bool mayAskToShareLocation() {
    std::shared_ptr<platform::LocationProvider> location = LocationManager::share().manager;
    if (!location) {
        // A provider is made just to read the status when the session has none yet.
        location = platform::LocationProvider::make();
    }
    const platform::LocationAuthorization status = location->authorizationStatus();
    // True when always-on access is granted or the member has not been asked yet; any other status
    // gives false.
    return status == platform::LocationAuthorization::AuthorizedAlways ||
           status == platform::LocationAuthorization::NotDetermined;
}

}  // namespace

void AppDelegate::stopOldFrame() {
    if (mainTabBarController_) {
        // The delegate is cleared before stop(), so nothing the frame does while stopping reaches
        // this object.
        mainTabBarController_->setDelegate(nullptr);
        mainTabBarController_->stop();
    }
    // All cached tab state goes with the frame, so badge calls do nothing until the next set-up.
    mainTabBarController_ = nullptr;
    arrayNavController_.clear();
    messageNavigationController_ = nullptr;
}

void AppDelegate::initMainBoard(ViewController& tabFrame) {
    // Requested for the signed-in uid before the frame is checked, so it runs even when the set-up
    // fails below.
    AppDataHelper::share().getRings(UsersManager::share().getUid());

    auto frame = std::dynamic_pointer_cast<MainTabBarController>(tabFrame.self());
    // The same frame set up twice is not stopped. Any other frame, including a failed cast, stops
    // the previous one first.
    if (frame != mainTabBarController_) {
        stopOldFrame();
    }
    if (!frame) {
        qCCritical(lcApp) << "app: the main storyboard's first screen is no tab frame:"
                          << tabFrame.className();
        // The old state was already cleared above, so the app has no tab frame after this return.
        return;
    }
    mainTabBarController_ = frame;
    frame->setDelegate(this);
    const QSize screen = platform::DeviceInfo::screenSize();
    // Pins the bar to the bottom edge at full width: a screen H high puts it at y = H − kHeight.
    frame->tabBar().setFrame(QRectF(0, screen.height() - platform::TabBar::kHeight, screen.width(),
                                    platform::TabBar::kHeight));

    arrayNavController_ = frame->viewControllers();
    messageNavigationController_ = nullptr;
    for (const auto& tab : arrayNavController_) {
        // The first tab that is a MessagesNavController carries the unread badge; if there is
        // none, badge calls are ignored.
        if (auto* messages = dynamic_cast<MessagesNavController*>(tab.get())) {
            messageNavigationController_ = messages;
            break;
        }
    }
    // Tab 0 is the featured cards, whatever the storyboard holds there.
    if (!arrayNavController_.empty()) {
        if (ViewController::Ptr cards = initialScreen("PhotoStack1")) {
            // Only the cached copy changes here; the frame shows the new tabs once
            // applyRadarConfirm sets them.
            arrayNavController_[0] = cards;
        }
    }
    // The callback captures a copy, so later edits to arrayNavController_ do not reach it.
    const std::vector<ViewController::Ptr> tabs = arrayNavController_;

    // The confirmation is the session's record: the frame takes what the
    // session holds once its read, and any other on its way, has ended.
    std::weak_ptr<ViewController> weak = frame;
    auto decided = [weak, tabs](bool confirmed) {
        AppDelegate* app = shared();
        auto shown = std::dynamic_pointer_cast<MainTabBarController>(weak.lock());
        // The weak pointer keeps a pending read from holding the frame alive, and the check drops
        // an answer meant for a frame that a later sign-in replaced.
        if (app && shown && shown == app->mainTabBarController_) {
            app->applyRadarConfirm(*shown, tabs, confirmed);
        }
    };
    UsersManager::share().readRadarConfirm(platform::guarded(frame->lifetime().token(), decided));
    // The client id is uploaded without waiting for the confirmation read.
    PushManager::share().updateClientId();
}

void AppDelegate::applyRadarConfirm(MainTabBarController& frame,
                                    std::vector<ViewController::Ptr> tabs, bool confirm) {
    // Needs at least four tabs; if the map storyboard fails to load, the storyboard's own tab 3
    // stays.
    if (!confirm && tabs.size() > 3) {
        if (ViewController::Ptr map = initialScreen("NearByIIII")) {
            tabs[3] = map;
        }
    }
    // The saved order is not applied: the set-up's own order, featured cards
    // first, is the one the member sees.
    frame.setViewControllers(std::move(tabs));
}

platform::NavigationController* AppDelegate::getCurrentNavigationController(qsizetype index) const {
    if (index < 0 || index >= qsizetype(arrayNavController_.size())) {
        return nullptr;
    }
    // Reads the cached set-up copy, so index 3 is the storyboard's screen even while the map is
    // shown. A tab that is not a navigation controller gives null.
    return dynamic_cast<platform::NavigationController*>(arrayNavController_[size_t(index)].get());
}

platform::NavigationController* AppDelegate::shownNavigationController(qsizetype index) const {
    if (!mainTabBarController_) {
        return nullptr;
    }
    // The frame's live tabs, including any swap applyRadarConfirm made.
    const auto& shown = mainTabBarController_->viewControllers();
    if (index < 0 || index >= qsizetype(shown.size())) {
        return nullptr;
    }
    return dynamic_cast<platform::NavigationController*>(shown[size_t(index)].get());
}

QString AppDelegate::tabName(ViewController& screen) {
    if (auto* nav = dynamic_cast<platform::NavigationController*>(&screen)) {
        ViewController* top = nav->topViewController();
        // An empty navigation stack gives an empty name.
        return top ? top->className() : QString();
    }
    return screen.className();
}

void AppDelegate::saveTabOrder() {
    QStringList names;
    if (mainTabBarController_) {
        for (const auto& screen : mainTabBarController_->viewControllers()) {
            names << tabName(*screen);
        }
    }
    // With no frame, an empty list is written over the saved order.
    platform::UserDefaults::standard().setStringArray(QLatin1String(kTabBarOrder), names);
}

bool AppDelegate::shouldSelectViewController(platform::TabBarController& tabs,
                                             ViewController& screen) {
    // Refuses to re-select the tab already shown.
    return tabs.selectedViewController() != &screen;
}

void AppDelegate::didSelectViewController(platform::TabBarController& tabs, ViewController&) {
    // Acts only for tab 3, only when the session's confirm is true, and only when location access
    // is granted always or not yet asked.
    if (tabs.selectedIndex() != 3 || !UsersManager::share().confirm() || !mayAskToShareLocation()) {
        return;
    }
    auto* nav = dynamic_cast<platform::NavigationController*>(tabs.selectedViewController());
    ViewController* top = nav ? nav->topViewController() : tabs.selectedViewController();
    // The alert comes from the top screen of the tab's navigation stack, or from the tab itself
    // when it is not a navigation controller, and only if that screen is a
    // NearbyPrivacyAlertTarget.
    if (auto* radar = dynamic_cast<NearbyPrivacyAlertTarget*>(top)) {
        radar->showPrivacyAlert();
    }
}
