/*
 * Defines a navigation controller that keeps its own bar hidden and hides the enclosing
 * controller's toolbar on each appearance, plus the table cell that carries the register button.
 */
#include "ViewControllers/Account/LoginContainers.h"

#include "Core/Log.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "UIExtensions/UIColorPalette.h"

void LoginNavigationController::viewDidLoad() {
    platform::NavigationController::viewDidLoad();
    qCDebug(lcUi) << "LoginNavigationController.........";
}

void LoginNavigationController::viewWillAppear(bool animated) {
    platform::NavigationController::viewWillAppear(animated);
    // Hidden on every appearance, not only once, so a bar shown by a pushed screen does not stay
    // visible on return.
    setNavigationBarHidden(true, true);
    if (auto* outer = navigationController()) {
        outer->setToolbarHidden(true, true);
    }
}

ButtonTableViewCell::ButtonTableViewCell()
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kNibName)) {
    auto button = platform::View::make<platform::Button>();
    button->setFrame(QRectF(15, 8, 290, 44));
    // Tagged so that the code using the cell can find the button through the tag.
    button->setTag(kButtonTag);
    button->setTitle(QStringLiteral("注册"));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(UIColor::yf_mainColor());
    button->setCornerRadius(6);
    // The 290-point width fits a 320-point row with 15-point margins; flexible width lets it
    // follow wider rows.
    button->setAutoresizingMask(platform::FlexibleWidth);
    contentView()->addSubview(button);
}

void ButtonTableViewCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QString::fromLatin1(kNibName), [] { return std::make_shared<ButtonTableViewCell>(); });
}
