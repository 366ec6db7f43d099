// The identity check filled in, the integrity steps of a member who earned
// some stars, the birthday picker over a screen and the horizontal picker
// rows.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Account/BirthdayPickerView.h"
#include "ViewControllers/Account/HorizontalPickerViewCell.h"
#include "ViewControllers/Account/Identity.h"
#include "ViewControllers/Account/IntegrityAuth.h"
#include "ViewControllers/Account/RegisterStyle3.h"
#include "ViewControllers/Account/RegisterStyle4.h"

using namespace platform;

namespace {

// Returns 36 texts, "155cm" to "190cm".
QStringList heights() {
    QStringList texts;
    for (int cm = 155; cm <= 190; ++cm) {
        texts << QStringLiteral("%1cm").arg(cm);
    }
    return texts;
}

// A namespace-scope object, so it is built when the program starts. Each entry pairs a shot name
// with a function that drives the screen into the state to capture.
const ShotRegistrar kAccountFormShots{{
    {QStringLiteral("account-form-area-picker"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<RegisterStyle4>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         // Lets the new screen settle before the tap.
         driver.advance(0.5);
         driver.tap(QStringLiteral("register4.row42"));
         driver.advance(0.5);
     }},
    {QStringLiteral("account-step-form-income-panel"),
     [](ScreenDriver& driver) {
         // The owner is set before the screen is created, so the screen finds a signed-in member.
         ModeUser member;
         member.uid = QStringLiteral("880001");
         UsersManager::share().setUserOwner(member);
         auto screen = std::make_shared<RegisterStyle3>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         driver.advance(0.5);
         screen->chooseBtn(600);
         driver.advance(0.5);
     }},
    {QStringLiteral("account-identity-filled"),
     [](ScreenDriver& driver) {
         auto screen = std::make_shared<Identity>();
         driver.setRoot(std::make_shared<NavigationController>(screen));
         driver.advance(0.5);
         // Each tap comes just before its type call, so the text goes into that field.
         driver.tap(QStringLiteral("identity.name"));
         driver.type(QStringLiteral("张三"));
         driver.tap(QStringLiteral("identity.idcard"));
         driver.type(QStringLiteral("310101199001011234"));
         driver.advance(0.5);
     }},
    {QStringLiteral("account-integrity-some-earned"),
     [](ScreenDriver& driver) {
         ModeUser member;
         member.uid = QStringLiteral("880001");
         // Sets integrity and mobile authentication only. The shot's name says some steps are
         // earned.
         member.integrity = 90;
         member.mobile_auth_status = true;
         UsersManager::share().setUserOwner(member);
         driver.setRoot(std::make_shared<NavigationController>(std::make_shared<IntegrityAuth>()));
         driver.advance(0.5);
     }},
    {QStringLiteral("account-birthday-picker"),
     [](ScreenDriver& driver) {
         auto host = std::make_shared<ViewController>();
         driver.setRoot(std::make_shared<NavigationController>(host));
         driver.advance(0.5);
         // The picker is shown over the host only after the host has settled.
         auto picker = BirthdayPickerView::pickerViewController(QStringLiteral("请选择出生日期"));
         picker->showInViewController(*host);
         driver.advance(0.5);
     }},
    {QStringLiteral("account-horizontal-picker-rows"),
     [](ScreenDriver& driver) {
         auto host = std::make_shared<ViewController>();
         driver.setRoot(std::make_shared<NavigationController>(host));
         driver.advance(0.5);
         host->view()->setBackgroundColor(TableView::groupedBackgroundColor());
         // Each tuple holds the type, the title, the choices and the starting index. In the
         // heights row, index 10 is "165cm".
         const QList<std::tuple<int, QString, QStringList, int>> rows{
             {26, QStringLiteral("身高"), heights(), 10},
             {16, QStringLiteral("婚姻"), {"未婚", "离异", "丧偶"}, 0},
             {15, QStringLiteral("收入"), {"2000以下", "2000-5000", "5000-10000", "10000以上"}, 2},
         };
         double y = 80;
         for (const auto& [type, title, texts, index] : rows) {
             auto cell = View::make<HorizontalPickerViewCell>();
             // Rows are stacked 44 points apart, starting at y = 80: 80, 124 and 168.
             cell->setFrame(QRectF(0, y, host->view()->bounds().width(), 44));
             cell->setUserDetailsType(type);
             cell->initPickView(title, texts, index);
             host->view()->addSubview(cell);
             y += 44;
         }
         driver.advance(0.5);
     }},
}};

}  // namespace
