// The profile's bottom bar: next member, follow, greet or write, and gift.
#include <algorithm>

#include "App/AppManager.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RippleButton.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Profiles/UserDetails2.h"

using platform::Button;
using platform::View;

namespace {

// Describes one bottom-bar button. An empty icon means the button gets no icon view.
struct BarButton {
    QString title;
    QColor titleColor;
    QColor background;
    QString icon;
    QRectF iconFrame;
};

// The ripple circle uses the background color and is as wide as the button's larger side. It grows
// from the center rather than from the tap, and may spread past the bounds.
std::shared_ptr<Button> makeBarButton(const BarButton& spec, const QRectF& frame) {
    auto button = View::make<platform::RippleButton>(frame);
    button->setTapCircleColor(spec.background);
    button->setRipplesFromTapLocation(false);
    button->setRipplesBeyondBounds(true);
    button->setTapCircleDiameter(std::max(frame.width(), frame.height()));
    button->setTitle(spec.title);
    button->setTitleColor(spec.titleColor);
    button->setTitleColor(spec.titleColor, platform::ControlStateHighlighted);
    button->setBackgroundColor(spec.background);
    button->titleLabel()->setFont(platform::Font::named(QStringLiteral("HelveticaNeue-Light"), 15));
    button->setCornerRadius(2);
    if (!spec.icon.isEmpty()) {
        auto icon = View::make<platform::ImageView>(spec.iconFrame);
        icon->setImage(platform::Image::named(spec.icon));
        button->addSubview(icon);
    }
    return button;
}

}  // namespace

void UserDetails2::initButton() {
    const QSizeF screen = screenBounds().size();
    const double w = screen.width();
    const double h = screen.height();
    // The width less two 1-point gaps is split into three buttons. On a 375-wide screen b is
    // 124.33 and sixth is 62.17, so the buttons start at x 0, 125.33 and 250.67.
    const double b = (w - 2) / 3;
    const double sixth = (w - 2) / 6;
    // Without a browse item the third button is a greet button. With a letter item it becomes a
    // no-icon "写信" button that leaves the screen through buttonIsBack.
    const bool letter = item_ && item_->isWriteLetter;
    // Turns a member-function pointer into a control action tied to this screen.
    const auto on = [this](auto member) {
        return platform::boundTo(this, [this, member](platform::Control&) { (this->*member)(); });
    };
    // The nib pair gets its frames and taps before the bar is made. The bar buttons are added to
    // the view afterwards, so they cover the pair.
    placeNibPair(h);
    button_next_ = makeBarButton(
        {QStringLiteral("下一个    "), UIColor::yf_mainColor(), UIColor::yf_Color_E2E1DC(),
         QStringLiteral("userdetails_button_next"), QRectF(sixth + 10, 12, 20, 20)},
        QRectF(0, h - 40, b, 44));
    button_next_->addTarget(platform::ControlEventTouchUpInside,
                            on(&UserDetails2::buttonPressedNext));
    button_follow_ = makeBarButton(
        {QStringLiteral("    关注"), UIColor::yf_mainColor(), UIColor::yf_Color_E2E1DC(),
         QStringLiteral("userdetails_button_follow"), QRectF(sixth - 30, 14, 18, 18)},
        QRectF(b + 1, h - 40, b, 44));
    button_follow_->addTarget(platform::ControlEventTouchUpInside,
                              on(&UserDetails2::buttonPressedFollow));
    button_ring_ = makeBarButton(
        {letter ? QStringLiteral("写信") : QStringLiteral("打招呼"), Qt::white,
         UIColor::yf_mainColor(), letter ? QString() : QStringLiteral("userdetails_button_ring"),
         QRectF(sixth + 20, 10, 18, 18)},
        QRectF(2 * b + 2, h - 40, b, 44));
    button_ring_->addTarget(
        platform::ControlEventTouchUpInside,
        letter ? on(&UserDetails2::buttonIsBack) : on(&UserDetails2::buttonPressedRing));
    // The gift button sits 100 points above the foot on the right, clear of the bar.
    sendGiftBtn_ = View::make<Button>(QRectF(w - 60, h - 100, 50, 50));
    sendGiftBtn_->setBackgroundImage(platform::Image::named(QStringLiteral("giftImage_conersion")));
    sendGiftBtn_->addTarget(platform::ControlEventTouchUpInside, on(&UserDetails2::sendGift));
    for (const auto& button : {button_next_, button_follow_, button_ring_, sendGiftBtn_}) {
        view()->addSubview(button);
    }
}

void UserDetails2::placeNibPair(double screenHeight) {
    buttonNext_->setFrame(QRectF(20, screenHeight - 44, 140, 44));
    buttonRing_->setFrame(QRectF(160, screenHeight - 44, 140, 44));
    const auto tap = [this](void (UserDetails2::*member)()) {
        auto recognizer = platform::TapGestureRecognizer::make(platform::boundTo(
            this, [this, member](platform::GestureRecognizer&) { (this->*member)(); }));
        // The taps must not cancel touches, so the pair's own button handling still receives them.
        recognizer->setCancelsTouchesInView(false);
        return together(recognizer);
    };
    buttonNext_->addGestureRecognizer(tap(&UserDetails2::onTapNext));
    buttonRing_->addGestureRecognizer(tap(&UserDetails2::onTapRing));
}

void UserDetails2::buttonPressedNext() {
    // Re-enables the third bar button before asking for a new member, then scrolls back to the
    // top.
    button_ring_->setEnabled(true);
    getUserNext();
    tableView_->scrollRectToVisible(QRectF(0, 0, 1, 1), true);
}

void UserDetails2::buttonPressedFollow() {
    if (!thisUser_) {
        return;
    }
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), thisUser_->uid);
    // Follows the shown member, not the one the screen opened for, and passes no callback.
    UsersManager::share().follow(this, parameters, nullptr);
}

void UserDetails2::buttonPressedRing() {
    if (!thisUser_) {
        return;
    }
    // Grays the nib's greet button, not the bar's, before the ring request.
    buttonRing_->setBackgroundColor(UIColor::yf_grayColor());
    UsersManager::share().ring(this, thisUser_->uid);
}

void UserDetails2::buttonIsBack() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void UserDetails2::sendGift() {
    if (!thisUser_) {
        return;
    }
    // The gift's recipient is stored in UsersManager before the gift shop opens.
    UsersManager::share().setAcceptUid(thisUser_->uid);
    AppManager::share().transferGiftShop(navigationController());
}
