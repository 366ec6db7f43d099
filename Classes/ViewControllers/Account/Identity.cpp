/*
 * Shows the identity check form, where a name and an ID card number go to the server.
 * `buildContent` lays out two captioned fields and a submit button; `putInBtnClick` sends both
 * texts and reports the answer as a toast. `viewWillAppear` paints the navigation bar and
 * `viewWillDisappear` restores it, with the saved background and `barPainted_` passing state
 * between the two calls.
 */
#include "ViewControllers/Account/Identity.h"

#include "App/FrameNotices.h"
#include "Models/Account/ModeIdcard.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TextField.h"
#include "UIExtensions/Show.h"

using platform::Button;
using platform::Label;
using platform::TextField;
using platform::View;

namespace {

const QColor kBarColour(223, 33, 79, 230);
const QColor kButtonColour(223, 33, 79);
const QString kNetworkFailure = QStringLiteral("网络异常");

// Builds a rounded text field with a placeholder and an accessibility identifier so tests can find
// it.
std::shared_ptr<TextField> field(const QRectF& frame, const QString& placeholder, const char* id) {
    auto text = View::make<TextField>(frame);
    text->setBorderStyle(TextField::BorderStyle::RoundedRect);
    text->setPlaceholder(placeholder);
    platform::Accessibility::setIdentifier(*text, QLatin1String(id));
    return text;
}

// Makes the grey 15-point caption that sits above each field.
std::shared_ptr<Label> caption(const QRectF& frame, const QString& text) {
    auto made = View::make<Label>(frame);
    made->setText(text);
    made->setTextColor(QColor(80, 80, 80));
    made->setFont(platform::Font::systemFont(15));
    return made;
}

}  // namespace

Identity::Identity() {
    setHidesBottomBarWhenPushed(true);
}

void Identity::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<Identity>(); });
}

platform::Image Identity::imageWithColor(const QColor& color) {
    return platform::Image::filled(color, QSizeF(1, 1));
}

void Identity::viewDidLoad() {
    setTitle(QStringLiteral("身份认证"));
    buildContent();
    auto endEditing = platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { view()->endEditing(); });
    // Lets the tap still reach the button or field it lands on, so ending editing does not swallow
    // the submit tap.
    endEditing->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(endEditing);
}

void Identity::buildContent() {
    const double width = screenBounds().width();
    view()->setBackgroundColor(QColor(235, 235, 235));
    // Layout steps down the screen: each caption is 20 tall with a 4-point gap above its field
    // (84+24 gives 108), each field is 40 tall, and the next caption follows 12 points lower
    // (148+12 gives 160).
    view()->addSubview(caption(QRectF(20, 84, width - 40, 20), QStringLiteral("真实姓名")));
    nameTextField_ = field(QRectF(20, 108, width - 40, 40), QStringLiteral("请输入身份证上的姓名"),
                           "identity.name");
    view()->addSubview(nameTextField_);
    view()->addSubview(caption(QRectF(20, 160, width - 40, 20), QStringLiteral("身份证号码")));
    identtyTextField_ = field(QRectF(20, 184, width - 40, 40), QStringLiteral("请输入身份证号码"),
                              "identity.idcard");
    view()->addSubview(identtyTextField_);

    // The button sits 24 points below the second field, which ends at 224.
    putInBtn_ = View::make<Button>();
    putInBtn_->setFrame(QRectF(20, 248, width - 40, 44));
    putInBtn_->setBackgroundColor(kButtonColour);
    putInBtn_->setCornerRadius(5);
    putInBtn_->setClipsToBounds(true);
    putInBtn_->setTitle(QStringLiteral("提交认证"));
    putInBtn_->setTitleColor(Qt::white);
    putInBtn_->titleLabel()->setFont(platform::Font::systemFont(17));
    platform::Accessibility::setIdentifier(*putInBtn_, QStringLiteral("identity.submit"));
    putInBtn_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { putInBtnClick(); });
    view()->addSubview(putInBtn_);
}

void Identity::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        platform::NavigationBar& bar = nav->navigationBar();
        // Saves the bar's background only on the first paint since the last restore, so a second
        // appearance cannot store the painted colour as the one to restore.
        if (!barPainted_) {
            savedBarBackground_ = bar.backgroundImage();
            barPainted_ = true;
        }
        bar.setBackgroundImage(imageWithColor(kBarColour));
        nav->setNavigationBarHidden(false, false);
    }
    FrameNotices::keepAway();
}

void Identity::viewWillDisappear(bool) {
    // Restores only if this screen painted the bar, then clears the flag so the next appearance
    // saves again.
    if (auto* nav = navigationController(); nav && barPainted_) {
        nav->navigationBar().setBackgroundImage(savedBarBackground_);
        barPainted_ = false;
    }
}

// Neither text is checked before sending, so empty fields are sent as they are.
void Identity::putInBtnClick() {
    Parameters parameters;
    parameters.insert(QStringLiteral("name"), nameTextField_->text());
    parameters.insert(QStringLiteral("idcard"), identtyTextField_->text());
    HttpClientUtil::idcard_auth(parameters,
                                platform::boundTo(this, [this](std::optional<ModeIdcard> answer,
                                                               std::optional<ApiError> error) {
                                    // A transport error and a missing answer both show the same
                                    // network-failure toast.
                                    if (error || !answer) {
                                        Show::showNotification(this, kNetworkFailure);
                                        return;
                                    }
                                    // An answer whose reason text is empty shows nothing.
                                    if (!answer->error_reason.isEmpty()) {
                                        Show::showNotification(this, answer->error_reason);
                                    }
                                }));
}
