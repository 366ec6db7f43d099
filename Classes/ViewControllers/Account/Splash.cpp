/*
 * Builds the launch screen in code: the main colour behind a centred bold name that follows the
 * view's size, then a timer that hands the navigation controller to the app manager's default
 * sign-up.
 */
#include "ViewControllers/Account/Splash.h"

#include "App/AppManager.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIColorPalette.h"

void Splash::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<Splash>(); });
}

void Splash::viewDidLoad() {
    view()->setBackgroundColor(UIColor::yf_mainColor());
    auto name = platform::View::make<platform::Label>(view()->bounds());
    name->setText(QStringLiteral("Lumeno"));
    name->setTextColor(Qt::white);
    name->setFont(platform::Font::boldSystemFont(32));
    name->setTextAlignment(platform::TextAlignment::Center);
    name->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    view()->addSubview(name);
    delayRegister();
}

void Splash::delayRegister() {
    // The false makes the timer fire once, so the sign-up opens a single time.
    scheduleTimer(kRegisterDelay, false, [this](platform::Timer&) {
        AppManager::share().transferRegisterDefault(navigationController());
    });
}
