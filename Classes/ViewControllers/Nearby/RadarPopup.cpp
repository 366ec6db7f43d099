// The radar's popup: the member tapped, with "有感觉" and "没感觉".
#include "Core/Log.h"
#include "Network/Util.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Nearby/NearbyRadarScreen.h"

namespace {

// The second of the two colours given to the popup's big avatar, which onTapRaderUser passes after
// white.
const QColor kRingProgress(211, 211, 211);
// Used both as the fade's duration and as the delay before the faded avatar is removed, so the
// removal lands as the fade ends.
constexpr double kFadeOut = 0.5;
constexpr double kChoiceSize = 49;

std::shared_ptr<platform::Label> whiteLabel(const QRectF& frame, const QString& text,
                                            const platform::Font& font) {
    auto label = platform::View::make<platform::Label>(frame);
    label->setText(text);
    label->setTextColor(Qt::white);
    label->setFont(font);
    return label;
}

// One choice of the popup: its picture with the caption below it.
std::shared_ptr<platform::ImageView> choice(double x, const char* image, const QString& caption,
                                            const char* identifier) {
    // Pictures sit at y 111 in the 160-high popup, and their captions at y 64 below them, so the
    // captions reach y 175 to 205, past the popup's lower edge.
    auto picture =
        platform::View::make<platform::ImageView>(QRectF(x, 111, kChoiceSize, kChoiceSize));
    picture->setImage(platform::Bundle::image(QLatin1String(image)));
    // Without this the tap recognizer added in initRaderUserPanel would never fire.
    picture->setUserInteractionEnabled(true);
    // The 64-wide caption spans x -9 to 55 over the 49-wide picture, so it overhangs both sides.
    auto label = whiteLabel(QRectF(-9, 64, 64, 30), caption,
                            platform::Font(QStringLiteral("Helvetica"), 14));
    label->setTextAlignment(platform::TextAlignment::Center);
    picture->addSubview(label);
    platform::Accessibility::setIdentifier(*picture, QLatin1String(identifier));
    return picture;
}

}  // namespace

void NearbyRadarScreen::initRaderUserPanel() {
    // Origin 0,0 only sets the popup's size; where it shows is left to DepthModal::show.
    popupView_ = platform::View::make<platform::View>(QRectF(0, 0, kPopupWidth, kPopupHeight));
    popupView_->setCornerRadius(36);
    popupView_->setShadowOpacity(0.7);
    popupView_->setShadowOffset(QSizeF(1, 1));
    // Needed because the big avatar (y -60), the captions and the hint row at y 260 all lie
    // outside the 240 × 160 bounds and would be cut off.
    popupView_->setClipsToBounds(false);

    lableRaderUserInfomation_ = whiteLabel(QRectF(0, 60, kPopupWidth, 30), QString(),
                                           platform::Font(QStringLiteral("Helvetica"), 16));
    lableRaderUserInfomation_->setTextAlignment(platform::TextAlignment::Center);
    // Zero lines lets a long info text wrap instead of being truncated.
    lableRaderUserInfomation_->setNumberOfLines(0);
    platform::Accessibility::setIdentifier(*lableRaderUserInfomation_,
                                           QStringLiteral("nearby.popup.info"));
    popupView_->addSubview(lableRaderUserInfomation_);

    // With width 240 the pictures span x 34 to 83 (pass) and 152 to 201 (ring).
    auto pass = choice(kPopupWidth / 2 - 86, "__nearby_pass", QStringLiteral("没感觉"),
                       "nearby.popup.pass");
    pass->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { onTapPass(); })));
    popupView_->addSubview(pass);
    auto ring = choice(kPopupWidth / 2 + 32, "__nearby_ring", QStringLiteral("有感觉"),
                       "nearby.popup.ring");
    ring->addGestureRecognizer(platform::TapGestureRecognizer::make(
        platform::boundTo(this, [this](platform::GestureRecognizer&) { onTapRing(); })));
    popupView_->addSubview(ring);

    // The "点击" hint row at y 260 lies 100 points below the popup's bottom and shows only because
    // clipping is off.
    popupView_->addSubview(whiteLabel(QRectF(120, 260, 30, 30), QStringLiteral("点击"),
                                      platform::Font::systemFont(15)));
    auto hint = platform::View::make<platform::ImageView>(QRectF(155, 260, 25, 25));
    hint->setImage(platform::Bundle::image(QStringLiteral("__nearby_ring")));
    popupView_->addSubview(hint);
    popupView_->addSubview(whiteLabel(QRectF(195, 260, 70, 30), QStringLiteral("联系对方"),
                                      platform::Font::systemFont(15)));
}

// The avatar's param holds its RadarMember; the pointer form of any_cast gives null when param is
// empty or holds another type, and then no member is returned.
std::shared_ptr<RadarMember> NearbyRadarScreen::takeMember(RingProgressImageView& avatar) const {
    if (const auto* member = std::any_cast<std::shared_ptr<RadarMember>>(&avatar.param())) {
        return *member;
    }
    return nullptr;
}

// Frees the member's point and slot, then builds the popup from the member's record and shows it;
// the tapped view stays in pview_ until fadeTappedAvatar removes it.
void NearbyRadarScreen::onTapRaderUser(RingProgressImageView& avatar) {
    isTapRadarUser_ = true;
    // self() gives the owning pointer, so pview_ keeps the view alive after it leaves the placed
    // list.
    auto tapped = std::dynamic_pointer_cast<RingProgressImageView>(avatar.self());
    // An earlier tapped avatar still waiting for its fade is removed at once; tapping the same
    // avatar again keeps it.
    if (pview_ && pview_ != tapped) {
        pview_->removeFromSuperview();
    }
    pview_ = tapped;

    std::shared_ptr<RadarMember> member = takeMember(avatar);
    // With no member the flag and pview_ are still set, but no popup is shown.
    if (!member) {
        return;
    }
    // The point and the place among the ten are free at once.
    if (member->item._point) {
        listGridPoint_.append(*member->item._point);
        // Clearing the point means a second tap on the same avatar cannot append the same point to
        // the free list twice.
        member->item._point.reset();
    }
    // Erasing by pointer identity lowers the shown count below kMaxShown, so the tick can place
    // another member; the local copy and the view's param keep the member alive.
    std::erase(listGridTemp_, member);

    if (mageViewRader_) {
        mageViewRader_->removeFromSuperview();
    }
    // Each tap builds a fresh big avatar: x 120 - 50 = 70 centres the 100-wide view, and y -60
    // makes it straddle the popup's top edge.
    mageViewRader_ = platform::View::make<RingProgressImageView>(
        QRectF(kPopupWidth / 2 - 50, -60, 100, 100), Qt::white, kRingProgress);
    mageViewRader_->setPlaceholderImage(
        platform::Image(UsersManager::share().getDefaultAvatar(), 2));
    popupView_->addSubview(mageViewRader_);
    mageViewRader_->setImageURL(Util::getImagePath(member->item.big_avatar));

    lableRaderUserInfomation_->setText(infoText(member->item));
    // Kept because the ring tap handler gets no member, only this uid.
    radarUserUid_ = member->item.uid;
    showModalViewAction();
}

void NearbyRadarScreen::showModalViewAction() {
    modal_.show(*this, popupView_, Qt::transparent,
                [] { qCDebug(lcUi) << "nearby: the popup is shown"; });
}

void NearbyRadarScreen::closePopupAction() {
    modal_.dismiss();
}

void NearbyRadarScreen::onTapRing() {
    // The greeting goes out before the popup closes and the variant hears of it, so
    // popupClosed(true) follows the ring request.
    UsersManager::share().ring(this, radarUserUid_);
    closePopupAction();
    popupClosed(true);
    fadeTappedAvatar();
}

void NearbyRadarScreen::onTapPass() {
    closePopupAction();
    popupClosed(false);
    fadeTappedAvatar();
}

void NearbyRadarScreen::fadeTappedAvatar() {
    // The copy keeps the view alive through the fade even if a later tap replaces pview_.
    std::shared_ptr<RingProgressImageView> avatar = pview_;
    if (!avatar) {
        return;
    }
    platform::View::animate(kFadeOut, [avatar] { avatar->setAlpha(0); });
    after(kFadeOut, [this, avatar] {
        avatar->removeFromSuperview();
        // Resets pview_ only if no newer tap took its place; a newer tap has already removed this
        // view itself.
        if (pview_ == avatar) {
            pview_.reset();
        }
    });
}

// Removes and releases the popup's big avatar; a no-op when none is held.
void NearbyRadarScreen::dropPopupAvatar() {
    if (mageViewRader_) {
        mageViewRader_->removeFromSuperview();
        mageViewRader_.reset();
    }
}
