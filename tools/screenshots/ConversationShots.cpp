// The conversation screen with the demo conversation: every row kind
// (texts, voices, a picture, burn texts and pictures, question rows, a gift).
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/TextView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Messages/MessagerViewController.h"

using namespace platform;

namespace {

std::shared_ptr<MessagerViewController> openConversation(ScreenDriver& driver) {
    ModeMessageUser partner;
    partner.uid = QStringLiteral("880101");
    partner.nickname = QStringLiteral("晓晴");
    partner.avatar = QStringLiteral("/avatars/2.png");
    UsersManager::share().set_userChatter(partner);
    auto nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    auto screen = std::make_shared<MessagerViewController>();
    nav->pushViewController(screen, false);
    driver.setRoot(nav);
    letTimePass(driver, 2.0);
    return screen;
}

// The conversation scrolled to its first burn-after-reading picture.
void burnPictureRows(ScreenDriver& driver) {
    const auto screen = openConversation(driver);
    const auto& rows = screen->tableViewData();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row)->type() == MessageContentType::ImageBurn) {
            screen->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Top, false);
            break;
        }
    }
    letTimePass(driver, 1.0);
}

// The conversation typing: the keyboard up, the input bar on it.
void typing(ScreenDriver& driver) {
    const auto screen = openConversation(driver);
    driver.tap(screen->chatToolBar()->inputTextView());
    letTimePass(driver, 1.0);
}

const ShotRegistrar kShots{{
    {QStringLiteral("MessagerViewController-conversation"),
     [](ScreenDriver& driver) { openConversation(driver); }},
    {QStringLiteral("MessagerViewController-burn-pictures"), burnPictureRows},
    {QStringLiteral("MessagerViewController-keyboard"), typing},
}};

}  // namespace
