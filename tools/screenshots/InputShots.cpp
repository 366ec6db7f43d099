// Typing and the system services the screens use: the keyboard over a form,
// the copy menu over a message.
#include "Shots.h"

#include "Platform/Screens/MenuController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"

using namespace platform;

namespace {

// A two-row form: the nickname near the top, the signature at the bottom.
std::shared_ptr<NavigationController> form(std::shared_ptr<TextField>& signature) {
    // signature is an out-parameter. It receives the second field, which the caller focuses after
    // form returns.
    auto screen = std::make_shared<ViewController>();
    screen->setTitle(QStringLiteral("修改资料"));
    const QRectF b = screen->view()->bounds();
    const QStringList titles{QStringLiteral("昵称"), QStringLiteral("签名")};
    for (int i = 0; i < 2; ++i) {
        // The first row is at y 84 and the second 120 above the bottom. With a height of 568 that
        // gives 448.
        const double y = i == 0 ? 84 : b.height() - 120;
        auto label = View::make<Label>(QRectF(16, y, 50, 40));
        label->setText(titles[i]);
        screen->view()->addSubview(label);
        auto field = View::make<TextField>(QRectF(70, y, b.width() - 86, 40));
        field->setBorderStyle(TextField::BorderStyle::RoundedRect);
        field->setPlaceholder(QStringLiteral("请输入") + titles[i]);
        field->setReturnKeyType(ReturnKeyType::Done);
        screen->view()->addSubview(field);
        // Only the nickname is filled in. The signature field stays empty, showing its
        // placeholder, and is handed out.
        if (i == 0) {
            field->setText(QStringLiteral("小雨🌸"));
        } else {
            signature = field;
        }
    }
    auto nav = std::make_shared<NavigationController>(screen);
    // The bar tint and the white title match the other kit screens.
    nav->navigationBar().setBarTintColor(QColor(223, 33, 79));
    nav->navigationBar().setTitleColor(Qt::white);
    return nav;
}

const ShotRegistrar kInputShots{{
    {QStringLiteral("keyboard-form"),
     [](ScreenDriver& d) {
         // This starts null; form() fills it before the dereference below.
         std::shared_ptr<TextField> signature;
         d.setRoot(form(signature));
         // Focus is given after setRoot, once the form is in the window, and the driver then types
         // into the focused field.
         signature->becomeFirstResponder();
         d.type(QStringLiteral("喜欢旅行和摄影，周末常去爬山看日出"));
     }},
    {QStringLiteral("copy-menu"),
     [](ScreenDriver& d) {
         auto screen = std::make_shared<ViewController>();
         screen->setTitle(QStringLiteral("小雨"));
         auto nav = std::make_shared<NavigationController>(screen);
         d.setRoot(nav);
         // A plain label stands in for a message bubble, as the menu's anchor.
         auto bubble = View::make<Label>(QRectF(70, 200, 200, 44));
         bubble->setText(QStringLiteral("晚上一起吃饭吧😊"));
         bubble->setBackgroundColor(QColor(0xE8, 0xE8, 0xE8));
         bubble->setTextAlignment(TextAlignment::Center);
         screen->view()->addSubview(bubble);
         // The items must be set before showMenu. Each one has an empty second value.
         MenuController::shared().setMenuItems(
             {{QStringLiteral("复制"), {}}, {QStringLiteral("删除"), {}}});
         // The menu is aimed at the whole bubble, in the bubble's own coordinates.
         MenuController::shared().showMenu(*bubble, bubble->bounds());
     }},
}};

}  // namespace
