// The conversations tab in both segments (inside the tab frame's navigation
// stack), the assistant dialogue with its bubbles and the voice greeting
// recorder in its two panels.

#include "Platform/Core/Application.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/SegmentedControl.h"
#include "Session/UsersManager.h"
#include "Shots.h"
#include "ViewControllers/Messages/MessageUser.h"
#include "ViewControllers/Messages/Messages.h"
#include "ViewControllers/Messages/RecordVoiceViewController.h"

using namespace platform;

namespace {

// Every shot in this file calls this before building its screen, so each starts from the same demo
// member in UsersManager and with alert notifications registered.
void signIn() {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session");
    member.avatar = QStringLiteral("/avatars/9.png");
    UsersManager::share().setUserOwner(member);
    // Notifications on: the daily overlay stays away from these shots.
    Application::shared().registerUserNotificationSettings(NotificationType::Alert);
}

// Wraps a fresh Messages screen in a navigation stack as the window root, lets one second pass so
// it lays out, and returns the screen so a shot can keep driving it.
std::shared_ptr<Messages> showMessages(ScreenDriver& driver) {
    signIn();
    auto screen = std::make_shared<Messages>();
    driver.setRoot(std::make_shared<NavigationController>(screen));
    driver.advance(1.0);
    return screen;
}

// The chat partner and the can-message flag are put on UsersManager before MessageUser is made,
// because the screen is built with no arguments. The shots use two pairs: "0" with messaging off,
// and "20002" with messaging on.
void openAssistant(ScreenDriver& driver, const QString& uid, bool canMessage) {
    signIn();
    ModeMessageUser partner;
    partner.uid = uid;
    partner.nickname = QStringLiteral("Lumeno助手");
    partner.avatar = QStringLiteral("/avatars/1.png");
    UsersManager::share().set_userChatter(partner);
    UsersManager::share().setCanMessage(canMessage);
    driver.setRoot(std::make_shared<NavigationController>(std::make_shared<MessageUser>()));
    driver.advance(1.5);
}

// Each entry pairs a shot name with the steps that build its state on the driver.
const ShotRegistrar kShots{{
    {QStringLiteral("messages-conversations"), [](ScreenDriver& d) { showMessages(d); }},
    {QStringLiteral("messages-follows"),
     [](ScreenDriver& d) {
         auto screen = showMessages(d);
         // The index is set before segmentAction is called by hand, so the action sees the follows
         // segment as the selected one. The extra second lets the switch finish.
         screen->segmentedControl()->setSelectedSegmentIndex(Messages::kFollows);
         screen->segmentAction();
         d.advance(1.0);
     }},
    {QStringLiteral("messages-overlay"),
     [](ScreenDriver& d) {
         auto screen = showMessages(d);
         // Clearing the stored notification date and registering no notification types undoes what
         // signIn set. viewWillAppear is then run again by hand so the already-shown screen checks
         // once more, now with the overlay's conditions in place.
         UserDefaults::standard().removeObjectForKey(QLatin1String(Messages::kNotificationDateKey));
         Application::shared().registerUserNotificationSettings(NotificationTypes());
         screen->viewWillAppear(false);
         d.advance(1.0);
     }},
    {QStringLiteral("messages-assistant"),
     [](ScreenDriver& d) { openAssistant(d, QStringLiteral("0"), false); }},
    {QStringLiteral("messages-dialogue-writing"),
     [](ScreenDriver& d) { openAssistant(d, QStringLiteral("20002"), true); }},
    {QStringLiteral("messages-voice-signup"),
     [](ScreenDriver& d) {
         signIn();
         auto screen = std::make_shared<RecordVoiceViewController>();
         // Push type 0 here and 1 in the playback shot give the two panels of the same screen.
         screen->setPushType(0);
         d.setRoot(std::make_shared<NavigationController>(screen));
         d.advance(0.5);
     }},
    {QStringLiteral("messages-voice-playback"),
     [](ScreenDriver& d) {
         signIn();
         auto screen = std::make_shared<RecordVoiceViewController>();
         screen->setPushType(1);
         d.setRoot(std::make_shared<NavigationController>(screen));
         // The demo member has no greeting yet: its answer shows the
         // recording panel first.
         letTimePass(d, 2.0);
         d.advance(0.5);
         // Called only after that settle, so the status change applies to the panel that is
         // already shown. The short advance then lets it redraw.
         screen->changeRecordStatus(false);
         d.advance(0.2);
     }},
}};

}  // namespace
