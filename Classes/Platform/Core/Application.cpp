/*
 * Runs the shared application object's life cycle: the two launch phases, state transitions that
 * fill in any skipped step and tell the delegate, and a window event filter that drives those
 * transitions from focus, visibility and paints. It also relays notification registration and
 * remote notifications between the push service and the delegate, and opens URLs. Nothing moves
 * until launch() succeeds. Work that answers later (posted tasks, push callbacks) captures
 * generation_, so anything that arrives after reset() is dropped.
 */
#include "Platform/Core/Application.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QWindowStateChangeEvent>

#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Services/PushService.h"

namespace platform {

namespace {
// The factory is a function-local static, so it is built on first use whatever order other files'
// statics start in; while it is empty, makeDelegate() answers null.
Application::DelegateFactory& delegateFactory() {
    static Application::DelegateFactory factory;
    return factory;
}
}  // namespace

void Application::registerDelegateClass(DelegateFactory factory) {
    delegateFactory() = std::move(factory);
}

std::unique_ptr<ApplicationDelegate> Application::makeDelegate() {
    return delegateFactory() ? delegateFactory()() : nullptr;
}

Application& Application::shared() {
    static Application* app = new Application();  // lives for the whole process
    return *app;
}

void Application::setState(State state) {
    // Only a real change emits stateChanged, so repeated window events do not signal twice.
    if (state_ == state) {
        return;
    }
    state_ = state;
    Q_EMIT stateChanged(state);
}

bool Application::launch(const QVariantMap& launchOptions,
                         const std::function<void()>& showWindow) {
    // A second launch reports success and changes nothing: no state reset and no delegate hooks.
    if (launched_) {
        qCWarning(lcPlatform) << "application: launched twice";
        return true;
    }
    // Resetting before asking the delegate means a launch retried after a phase answered false
    // starts from the same flags.
    state_ = State::Inactive;
    terminated_ = false;
    firstPaintSeen_ = false;
    firstFramePainted_ = false;
    if (delegate_ && !delegate_->willFinishLaunching(*this, launchOptions)) {
        return false;
    }
    if (delegate_ && !delegate_->didFinishLaunching(*this, launchOptions)) {
        return false;
    }
    // Set only after both phases answer true; every transition returns early before this, so no
    // hook fires for an app that is not launched.
    launched_ = true;
    if (showWindow) {
        showWindow();
    }
    becomeActive();
    return true;
}

void Application::becomeActive() {
    if (!launched_ || terminated_ || state_ == State::Active) {
        return;
    }
    // From Background this passes through willEnterForeground and Inactive first, so stateChanged
    // is emitted twice: Inactive, then Active.
    if (state_ == State::Background) {
        enterForeground();
    }
    setState(State::Active);
    if (delegate_) {
        delegate_->didBecomeActive(*this);
    }
}

void Application::resignActive() {
    if (!launched_ || terminated_ || state_ != State::Active) {
        return;
    }
    if (delegate_) {
        delegate_->willResignActive(*this);
    }
    // The delegate hears willResignActive while the state still reads Active.
    setState(State::Inactive);
}

void Application::enterBackground() {
    if (!launched_ || terminated_ || state_ == State::Background) {
        return;
    }
    // This does nothing unless the app is Active, so from Inactive the app goes straight to
    // Background; from Active the delegate hears willResignActive, then didEnterBackground.
    resignActive();
    setState(State::Background);
    if (delegate_) {
        delegate_->didEnterBackground(*this);
    }
}

void Application::enterForeground() {
    if (!launched_ || terminated_ || state_ != State::Background) {
        return;
    }
    if (delegate_) {
        delegate_->willEnterForeground(*this);
    }
    setState(State::Inactive);
}

void Application::terminate() {
    if (!launched_ || terminated_) {
        return;
    }
    if (delegate_) {
        delegate_->willTerminate(*this);
    }
    // Set after the hook, so the delegate still sees a live app; from then on, transitions,
    // first-paint notices and remote notifications are all refused.
    terminated_ = true;
}

void Application::attachWindow(QWidget* window) {
    if (window_) {
        window_->removeEventFilter(this);
    }
    // The old aboutToQuit link is dropped before a new one is made, so at most one is ever live.
    QObject::disconnect(quitConnection_);
    window_ = window;
    if (!window) {
        return;
    }
    window->installEventFilter(this);
    if (auto* core = QCoreApplication::instance()) {
        quitConnection_ =
            connect(core, &QCoreApplication::aboutToQuit, this, [this] { terminate(); });
    }
}

// The filter never consumes an event: it falls through to the base class, which answers false, so
// the window still gets every event.
bool Application::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::WindowActivate:
                becomeActive();
                break;
            case QEvent::WindowDeactivate:
                resignActive();
                break;
            case QEvent::Hide:
                enterBackground();
                break;
            case QEvent::Show:
                // Show matters only when returning from the background; the app becomes active
                // only if the window already has focus, and otherwise waits for a later
                // WindowActivate.
                if (state_ == State::Background) {
                    enterForeground();
                    if (window_->isActiveWindow()) {
                        becomeActive();
                    }
                }
                break;
            case QEvent::Paint:
                noteFirstPaint();
                break;
            case QEvent::WindowStateChange:
                // Minimising counts as hiding; any other state change (for example, restoring)
                // brings a backgrounded app back only as far as Inactive.
                if (window_->isMinimized()) {
                    enterBackground();
                } else if (state_ == State::Background) {
                    enterForeground();
                }
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::noteFirstPaint() {
    if (!launched_ || terminated_ || firstPaintSeen_) {
        return;
    }
    firstPaintSeen_ = true;
    // The paint is not drawn yet while its event is being delivered.
    MainQueue::instance().post([this, generation = generation_] {
        // The captured generation drops a notice posted before reset().
        if (generation != generation_ || terminated_) {
            return;
        }
        if (!window_ || !window_->isVisible()) {
            firstPaintSeen_ = false;  // hidden before it was seen: the next paint counts
            return;
        }
        firstFramePainted_ = true;
        // Swapping the list out before running it lets a task add more work: firstFramePainted_ is
        // already true, so that work runs at once instead of joining this loop.
        const std::vector<std::function<void()>> waiting = std::exchange(afterFirstFrame_, {});
        for (const auto& task : waiting) {
            task();
        }
        if (delegate_) {
            delegate_->didPaintFirstFrame(*this);
        }
    });
}

void Application::whenFirstFramePainted(std::function<void()> task) {
    if (!task) {
        return;
    }
    // With no window nothing would ever post the notice, so waiting would never end.
    if (!window_ || firstFramePainted_) {
        task();
        return;
    }
    afterFirstFrame_.push_back(std::move(task));
}

void Application::setApplicationIconBadgeNumber(int number) {
    // Negative counts clamp to zero; setting -3 while the badge is already 0 emits nothing.
    number = std::max(0, number);
    if (badgeNumber_ == number) {
        return;
    }
    badgeNumber_ = number;
    Q_EMIT badgeNumberChanged(number);
}

void Application::scheduleLocalNotification(const QVariantMap& notification) {
    localNotifications_.append(notification);
}

void Application::cancelAllLocalNotifications() {
    localNotifications_.clear();
}

void Application::registerUserNotificationSettings(NotificationTypes types) {
    settings_ = types;
    // The answer is posted rather than called, so the delegate hears it after this call returns,
    // and never after a reset().
    MainQueue::instance().post([this, types, generation = generation_] {
        if (generation == generation_ && delegate_) {
            delegate_->didRegisterUserNotificationSettings(*this, types);
        }
    });
}

void Application::registerForRemoteNotifications() {
    registerForRemoteNotificationTypes(settings_);
}

void Application::registerForRemoteNotificationTypes(NotificationTypes types) {
    settings_ = types;
    PushService::current().registerDevice(
        types, [this, generation = generation_](const QByteArray& token,
                                                const std::optional<PlatformError>& error) {
            if (generation != generation_) {
                return;
            }
            // A failure also clears any earlier token, so isRegisteredForRemoteNotifications()
            // turns false.
            if (error) {
                deviceToken_.clear();
                if (delegate_) {
                    delegate_->didFailToRegisterForRemoteNotifications(*this, *error);
                }
                return;
            }
            deviceToken_ = token;
            if (delegate_) {
                delegate_->didRegisterForRemoteNotifications(*this, token);
            }
        });
}

void Application::receiveRemoteNotification(const QVariantMap& userInfo,
                                            std::function<void(BackgroundFetchResult)> completion) {
    // The completion runs at most once, however often the delegate calls it.
    auto called = std::make_shared<bool>(false);
    // The flag is shared by every copy of `once`, so the delegate may copy it and call it from
    // anywhere, and the completion still runs a single time.
    auto once = [called, completion = std::move(completion)](BackgroundFetchResult result) {
        if (*called) {
            return;
        }
        *called = true;
        if (completion) {
            completion(result);
        }
    };
    // Without a launched, live app and a delegate, the caller is answered NoData at once.
    if (!launched_ || terminated_ || !delegate_) {
        once(BackgroundFetchResult::NoData);
        return;
    }
    delegate_->didReceiveRemoteNotification(*this, userInfo, once);
}

void Application::reset() {
    attachWindow(nullptr);
    delegate_ = nullptr;
    launched_ = false;
    terminated_ = false;
    firstPaintSeen_ = false;
    firstFramePainted_ = false;
    afterFirstFrame_.clear();
    state_ = State::Inactive;
    badgeNumber_ = 0;
    localNotifications_.clear();
    settings_ = {};
    deviceToken_.clear();
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    openedUrls_.clear();
    // Bumping the generation makes every pending posted task and push callback from before this
    // call return without effect.
    ++generation_;
}

bool Application::canOpenUrl(const QUrl& url) const {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto"), QStringLiteral("tel"),
                                     QStringLiteral("app-settings")};
    // The scheme is compared lowercased, so "HTTPS:" is accepted; an invalid URL is refused
    // whatever its scheme.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool Application::openUrl(const QUrl& url) {
    if (!canOpenUrl(url)) {
        qCWarning(lcPlatform).noquote() << "no handler for" << url.scheme() << "links";
        return false;
    }
    // The URL is recorded and signalled before the offscreen check, so tests see every URL that
    // canOpenUrl accepted even though nothing is handed to the desktop.
    openedUrls_.append(url);
    Q_EMIT urlOpened(url);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return true;
    }
    if (url.scheme() == QLatin1String("app-settings")) {
        // The desktop has no settings page of the app.
        return true;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
