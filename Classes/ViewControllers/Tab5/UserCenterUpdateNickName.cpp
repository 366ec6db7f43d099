/*
 * Builds the nickname editor in code, fills it with the stored nickname minus the 男士 and 女士
 * markers, and on acceptance checks the text and writes it into the session's member record. After
 * that it either hands on to the avatar editor or tells the delegate and closes. The OK button
 * and, unless set_isOK was called, the bar's close button both run the same check in donePressed.
 * When the avatar editor is pushed, this editor is its delegate, so that editor's finish reaches
 * onUploadAvatarFinished, which passes it on and dismisses.
 */
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"

#include "App/AppManager.h"
#include "App/UsageStatsManager.h"
#include "Network/Util.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"

using platform::View;

void UserCenterUpdateNickName::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QString::fromLatin1(kNibName), [] { return std::make_shared<UserCenterUpdateNickName>(); });
}

QString UserCenterUpdateNickName::shownNickName(const QString& stored) {
    // Every occurrence of either marker is removed, wherever it sits: for example "abc男士" shows as
    // "abc", and "男士" alone shows as an empty field.
    return QString(stored).remove(QStringLiteral("男士")).remove(QStringLiteral("女士"));
}

void UserCenterUpdateNickName::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    const double width = bounds.width();
    textFieldNickName_ = View::make<platform::TextField>(QRectF(20, 24, width - 40, 44));
    textFieldNickName_->setBackgroundColor(Qt::white);
    textFieldNickName_->setBorderStyle(platform::TextField::BorderStyle::RoundedRect);
    textFieldNickName_->setPlaceholder(QStringLiteral("请输入昵称，最多八个字"));
    textFieldNickName_->setFont(platform::Font::systemFont(16));
    platform::Accessibility::setIdentifier(*textFieldNickName_, QStringLiteral("nickname.field"));
    root->addSubview(textFieldNickName_);
    buttonOK_ = View::make<platform::Button>(QRectF(20, 88, width - 40, 44));
    buttonOK_->setTitle(QStringLiteral("确定"));
    buttonOK_->setTitleColor(Qt::white);
    buttonOK_->setCornerRadius(6);
    platform::Accessibility::setIdentifier(*buttonOK_, QStringLiteral("nickname.ok"));
    buttonOK_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { donePressed(); });
    root->addSubview(buttonOK_);
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    // Touches still reach the controls under the tap, so tapping OK both ends editing and fires
    // donePressed.
    endEditing->setCancelsTouchesInView(false);
    root->addGestureRecognizer(endEditing);
    setView(root);
}

void UserCenterUpdateNickName::viewDidLoad() {
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColor(nav);
    }
    setTitle(QStringLiteral("添加昵称"));
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withSystemItem(
        platform::BarButtonItem::SystemItem::Stop, [this] { donePresse(); }));
    textFieldNickName_->setText(shownNickName(UsersManager::share().getUserNickName()));
    buttonOK_->setBackgroundColor(UIColor::yf_mainColor());
}

void UserCenterUpdateNickName::donePresse() {
    // With set_isOK the close button dismisses without touching the nickname; otherwise closing
    // goes through the same check and save as OK, so a blank or too long text keeps the editor
    // open.
    if (isOK_) {
        dismissViewController(true);
        return;
    }
    donePressed();
}

void UserCenterUpdateNickName::donePressed() {
    UsageStatsManager::share().donePressed();
    const QString text = textFieldNickName_->text();
    if (Util::isBlank(text)) {
        Show::showNotification(this, QStringLiteral("昵称不能为空"));
        return;
    }
    // Length counts UTF-16 code units: eight characters pass and nine are refused; this notice
    // goes to the navigation controller when there is one.
    if (text.size() > kMaxLength) {
        Show::showNotification(
            navigationController() ? static_cast<ViewController*>(navigationController()) : this,
            QStringLiteral("昵称长度不能大于八位"));
        return;
    }
    // The record is written before the branch, so the nickname stays set even if the avatar editor
    // cannot be made or pushed.
    UsersManager::share().setUserNickName(text);
    if (isUploadAvatar_) {
        uploadAvatar();
        return;
    }
    if (delegate_) {
        delegate_->onUpdateNickNameFinished();
    }
    dismissViewController(true);
}

void UserCenterUpdateNickName::uploadAvatar() {
    const auto made =
        platform::StoryboardRegistry::shared().loadScreenNibAs<UserCenterUpdateAvatar>(
            QLatin1String(UserCenterUpdateAvatar::kNibName));
    if (!made) {
        return;  // the registry has logged the miss
    }
    made.value->setDelegate(this);
    if (auto* nav = navigationController()) {
        nav->pushViewController(made.value, true);
    }
}

void UserCenterUpdateNickName::onUploadAvatarFinished() {
    if (delegate_) {
        delegate_->onUploadAvatarFinished();
    }
    // Dismissing closes this editor's presentation, and the pushed avatar editor goes with it.
    dismissViewController(true);
}
