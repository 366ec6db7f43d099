// The router's hand-overs that replace the window's root screen.
#include "App/AppManager.h"

#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"

using platform::KeyWindow;
using platform::PlatformError;
using platform::StoryboardRegistry;

namespace {

KeyWindow* windowOf(const platform::View* view) {
    return view ? KeyWindow::containing(*view) : nullptr;
}

PlatformError noWindow() {
    qCCritical(lcApp) << "router: the screen to replace is in no window";
    return PlatformError::make(PlatformError::Kind::NotFound,
                               QStringLiteral("no window to put the screen in"));
}

// Makes `root` the window's root. The old root is kept until the end of this
// turn of the run loop: the screen that asked for the change is usually part
// of it and still on the call stack.
void replaceRoot(KeyWindow& window, platform::ViewController::Ptr root) {
    platform::ViewController::Ptr old =
        window.rootViewController() ? window.rootViewController()->self() : nullptr;
    window.setRootViewController(std::move(root));
    platform::MainQueue::instance().post([old = std::move(old)] {});
}

}  // namespace

AppManager::Result AppManager::transferMainFrame(platform::View* view) {
    UsersManager::share().welcomePkListRemoveAll();
    isLogined_ = true;

    KeyWindow* window = windowOf(view);
    if (!window) {
        return noWindow();
    }
    const auto tabFrame = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain"));
    if (!tabFrame) {
        return tabFrame.error;
    }
    replaceRoot(*window, tabFrame.value);
    if (hooks_.initMainBoard) {
        hooks_.initMainBoard(*tabFrame.value);
    } else {
        qCCritical(lcApp) << "router: nobody sets the tabs up";
    }
    return std::nullopt;
}

AppManager::Result AppManager::directUserLogin(ViewController* screen) {
    if (hooks_.setDirectLogining) {
        hooks_.setDirectLogining();
    } else {
        qCCritical(lcApp) << "router: nobody keeps the account-switch flag";
    }
    if (platform::DeviceInfo::bundleIdentifier() != QLatin1String(kThisProduct)) {
        return std::nullopt;
    }
    KeyWindow* window = screen ? windowOf(screen->viewIfLoaded()) : nullptr;
    if (!window) {
        return noWindow();
    }
    const auto login = StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFLogin"));
    if (!login) {
        return login.error;
    }
    replaceRoot(*window, login.value);
    return std::nullopt;
}
