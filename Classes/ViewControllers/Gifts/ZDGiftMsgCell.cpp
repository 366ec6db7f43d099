/*
 * Draws one gift message of a conversation and turns taps on it into callbacks. The constructor
 * builds every subview once. setDialogue stores the message, fills images and texts, and shows
 * either the gift bubble with its count or the closed box. layoutSubviews then places those views
 * from the stored message and the screen width. The tappable helper makes the three tap targets,
 * whose actions forward to the blocks the owner sets.
 */
#include "ViewControllers/Gifts/ZDGiftMsgCell.h"

#include <QDateTime>

#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/ZDColorReverse.h"
#include "Util/NSDateDefaultFormat.h"

using platform::View;

namespace {

// The time line shows the message's time this much earlier.
constexpr qint64 kDateLeadSeconds = 5;

// Makes a transparent, clipped view that takes touches, runs action on a tap and carries id for
// accessibility. cancels decides whether a recognised tap cancels the touches the view itself
// would get.
template <typename T>
std::shared_ptr<T> tappable(std::function<void()> action, const char* id, bool cancels = true) {
    auto view = View::make<T>();
    view->setBackgroundColor(Qt::transparent);
    view->setUserInteractionEnabled(true);
    view->setClipsToBounds(true);
    auto tap = platform::TapGestureRecognizer::make(
        [action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(cancels);
    view->addGestureRecognizer(tap);
    platform::Accessibility::setIdentifier(*view, QLatin1String(id));
    return view;
}

}  // namespace

ZDGiftMsgCell::ZDGiftMsgCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    giftBGView_ = View::make();
    giftBGView_->setBackgroundColor(ZDColorReverse::colorWithHexString(QStringLiteral("f3f3f3")));
    giftBGView_->setCornerRadius(10);
    giftBGView_->setClipsToBounds(true);
    contentView()->addSubview(giftBGView_);
    // The gift picture sits inside the rounded background, so its frame in layoutSubviews is
    // relative to that view.
    giftImageView_ = tappable<WebImageView>([this] { showGiftImageAction(); }, "giftCell.gift");
    giftBGView_->addSubview(giftImageView_);
    giftNumLabel_ = View::make<platform::Label>();
    giftNumLabel_->setTextColor(ZDColorReverse::colorWithHexString(QStringLiteral("666666")));
    giftNumLabel_->setFont(platform::Font::systemFont(14));
    giftNumLabel_->setTextAlignment(platform::TextAlignment::Left);
    contentView()->addSubview(giftNumLabel_);
    openGiftImageView_ =
        tappable<platform::ImageView>([this] { openGiftImageAction(); }, "giftCell.box");
    contentView()->addSubview(openGiftImageView_);
    imageViewAvatar_ =
        tappable<WebImageView>([this] { avatarTapAction(); }, "giftCell.avatar", false);
    imageViewAvatar_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageViewAvatar_->setCornerRadius(20);
    contentView()->addSubview(imageViewAvatar_);
    lableDate_ = View::make<platform::Label>();
    lableDate_->setTextColor(QColor(191, 191, 191));
    lableDate_->setTextAlignment(platform::TextAlignment::Center);
    contentView()->addSubview(lableDate_);
}

double ZDGiftMsgCell::heightForCellWithMsg(const ModeMessagesUserDialogue& message) {
    // A closed box needs 130 points and an unpacked gift 100.
    return message.unpack ? 100 : 130;
}

void ZDGiftMsgCell::setDialogue(const ModeMessagesUserDialogue& dialogue) {
    dialogue_ = dialogue;
    UsersManager& users = UsersManager::share();
    // Own messages take the member's avatar from UsersManager and others take the stored
    // messageuser_, so messageuser_ must already be set.
    const QString avatar = dialogue.is_self != 0 ? users.getAvatar() : messageuser_.avatar;
    imageViewAvatar_->setImageWithURL(avatar,
                                      platform::Image::named(QStringLiteral("_avatar_default")));
    const bool unpacked = dialogue.unpack;
    giftBGView_->setHidden(!unpacked);
    giftNumLabel_->setHidden(!unpacked);
    openGiftImageView_->setHidden(unpacked);
    if (unpacked) {
        giftImageView_->setImageWithURL(dialogue.content,
                                        platform::Image::named(QStringLiteral("chuifengji")));
        giftNumLabel_->setText(QStringLiteral("x%1").arg(dialogue.quantity));
    } else {
        openGiftImageView_->setImage(platform::Image::named(QStringLiteral("opengift1")));
    }
    // Screens wider than 320 points get a 13-point date font, and the rest get 11.
    const bool wide = platform::DeviceInfo::screenSize().width() > 320;
    lableDate_->setFont(platform::Font::systemFont(wide ? 13 : 11));
    // With created_at 1000, the time shown is the one for 995.
    lableDate_->setText(NSDateDefaultFormat::appIncomeDateFormat(
        QDateTime::fromSecsSinceEpoch(dialogue.created_at - kDateLeadSeconds)));
    setNeedsLayout();
}

void ZDGiftMsgCell::showGiftImageAction() {
    if (giftMsgShowBlock_) {
        giftMsgShowBlock_(kShowGift, *this);
    }
}

void ZDGiftMsgCell::openGiftImageAction() {
    if (giftMsgShowBlock_) {
        giftMsgShowBlock_(kOpenGift, *this);
    }
}

void ZDGiftMsgCell::avatarTapAction() {
    // Only the partner's avatar reports a tap; an own avatar is ignored even when a block is set.
    if (dialogue_.is_self == 0 && avatarTapBlock_) {
        avatarTapBlock_(*this);
    }
}

void ZDGiftMsgCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    // For width 375 the date spans 103.5 to 271.5 at y 5. An unpacked gift (height 100) puts its
    // 60-point bubble at x 157.5, y 25, the count at x 222.5, y 40, and an own avatar at x 325, y
    // 40. A closed box (height 130) sits at x 147.5, y 23, centred vertically, with the avatar at
    // y 45.
    const double w = platform::DeviceInfo::screenSize().width();
    const double h = heightForCellWithMsg(dialogue_);
    lableDate_->setFrame(QRectF(w / 2 - 84, 5, 168, 15));
    const bool own = dialogue_.is_self != 0;
    if (dialogue_.unpack) {
        giftBGView_->setFrame(QRectF(w / 2 - 30, 25, 60, 60));
        giftImageView_->setFrame(QRectF(10, 10, 40, 40));
        giftNumLabel_->setFrame(QRectF(w / 2 + 35, h / 2 - 10, 40, 20));
        imageViewAvatar_->setFrame(QRectF(own ? w - 50 : 10, h - 60, 40, 40));
    } else {
        openGiftImageView_->setFrame(QRectF(w / 2 - 40, h / 2 - 42, 80, 84));
        imageViewAvatar_->setFrame(QRectF(own ? w - 50 : 10, h / 2 - 20, 40, 40));
    }
}
