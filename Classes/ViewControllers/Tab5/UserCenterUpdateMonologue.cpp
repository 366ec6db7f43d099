/*
 * Implements the monologue editor: a transparent text view over a white rounded box, with an OK
 * button below. A tap anywhere on the root ends editing. viewDidLoad fills the text from
 * UsersManager. OK checks the text and stores it, then reports to the delegate or, with none, asks
 * UsersManager to update the profile, and then dismisses. The bar's stop button dismisses without
 * saving.
 */
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"

#include "App/AppManager.h"
#include "Network/Util.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

using platform::View;

void UserCenterUpdateMonologue::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(QString::fromLatin1(kNibName), [] {
        return std::make_shared<UserCenterUpdateMonologue>();
    });
}

void UserCenterUpdateMonologue::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    const double width = bounds.width();
    const QRectF box(16, 20, width - 32, 150);
    // The box is a button with interaction off, so it only draws the background behind the text
    // view.
    buttonBackground_ = View::make<platform::Button>(box);
    buttonBackground_->setBackgroundColor(Qt::white);
    buttonBackground_->setUserInteractionEnabled(false);
    root->addSubview(buttonBackground_);
    // Inset inside the box by 14 left and right and 10 top and bottom. The text area is width - 60
    // by 130, at (30, 30).
    textView_ = View::make<platform::TextView>(box.adjusted(14, 10, -14, -10));
    textView_->setFont(platform::Font::systemFont(15));
    platform::Accessibility::setIdentifier(*textView_, QStringLiteral("monologue.text"));
    root->addSubview(textView_);
    buttonOK_ = View::make<platform::Button>(QRectF(16, 186, width - 32, 44));
    buttonOK_->setTitle(QStringLiteral("确定"));
    buttonOK_->setTitleColor(Qt::white);
    buttonOK_->setBackgroundColor(UIColor::yf_mainColor());
    buttonOK_->setCornerRadius(6);
    platform::Accessibility::setIdentifier(*buttonOK_, QStringLiteral("monologue.ok"));
    buttonOK_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { donePressed(); });
    root->addSubview(buttonOK_);
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    // Touches are not cancelled, so the text view and the OK button still get their taps.
    endEditing->setCancelsTouchesInView(false);
    root->addGestureRecognizer(endEditing);
    setView(root);
}

void UserCenterUpdateMonologue::viewDidLoad() {
    setTitle(QStringLiteral("内心独白"));
    textView_->setBackgroundColor(Qt::transparent);
    buttonBackground_->setSelected(true);
    // The 150-high box gets a corner radius of 30.
    buttonBackground_->setCornerRadius(buttonBackground_->frame().height() / 5);
    if (auto* nav = navigationController()) {
        AppManager::share().setNavigationBarColorPink(nav);
    }
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withSystemItem(
        platform::BarButtonItem::SystemItem::Stop, [this] { donePresse(); }));
    textView_->setText(UsersManager::share().getUserMonologue());
}

void UserCenterUpdateMonologue::donePresse() {
    dismissViewController(true);
}

void UserCenterUpdateMonologue::donePressed() {
    // The keyboard is dismissed first, even when the text is then rejected and the screen stays
    // open.
    textView_->resignFirstResponder();
    const QString text = textView_->text();
    if (Util::isBlank(text)) {
        Show::showSuccessNotificationCenter(this, QStringLiteral("内心独白内容不能为空"));
        return;
    }
    // The length counts UTF-16 code units, so a character outside the basic plane counts as two.
    if (text.size() < kMinLength) {
        Show::showSuccessNotificationCenter(this, QStringLiteral("内心独白内容至少15字哦，亲！"));
        return;
    }
    UsersManager::share().setUserMonologue(text);
    if (delegate_) {
        delegate_->onUpdateMonologueFinished();
    } else {
        UsersManager::share().updateUser(UsersManager::ProfilePart::Profile);
    }
    dismissViewController(true);
}
