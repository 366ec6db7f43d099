/*
 * Builds and lays out a destiny row of three member slots. Each slot is an avatar, a translucent
 * strip with the age, and a heart on the strip's right; slot 2 also holds the nickname. The
 * constructor makes the views and their tap recognizers once, and the list assigns onAvatarTap and
 * onHeartTap later. layoutSubviews places the slots according to the arrangement chosen by the
 * nib's class, and placeSlot fits the strip, heart and labels inside each avatar frame.
 */
#include "ViewControllers/Discovery/FateCell.h"

#include <algorithm>

#include "Core/Log.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using namespace platform;

namespace {

constexpr double kGap = 4;
constexpr double kHeart = 22;
constexpr double kStrip = 22;
// Black at an alpha of 90 out of 255, so the avatar shows through under the text.
const QColor kStripColour(0, 0, 0, 90);

std::shared_ptr<Label> stripLabel(double pointSize) {
    auto label = View::make<Label>();
    label->setFont(Font::systemFont(pointSize));
    label->setTextColor(Qt::white);
    return label;
}

}  // namespace

FateCell::FateCell(const QString& identifier, Arrangement arrangement)
    : BaseCustomCell(Style::Default, identifier), arrangement_(arrangement) {
    qCDebug(lcUi) << "destiny cell made:" << identifier;
    // The nickname label must exist before the slots are built, because makeSlot(2) puts it on its
    // strip.
    nickName_ = stripLabel(13);
    for (int slot = 0; slot < kSlots; ++slot) {
        makeSlot(slot);
    }
    // Created but never added to the content view.
    user4Avatar = View::make<ImageView>();
}

std::size_t FateCell::checked(int slot) {
    // Clamps the slot into 0 to 2, so the accessors cannot index outside the arrays. Example: 5
    // becomes 2 and -1 becomes 0.
    return static_cast<std::size_t>(std::clamp(slot, 0, kSlots - 1));
}

void FateCell::makeSlot(int slot) {
    const auto index = checked(slot);
    auto avatar = View::make<WebImageView>();
    avatar->setContentMode(ContentMode::ScaleAspectFill);
    avatar->setClipsToBounds(true);
    avatar->setUserInteractionEnabled(true);
    Accessibility::setIdentifier(*avatar, QStringLiteral("fate.avatar%1").arg(slot));
    auto* avatarView = avatar.get();
    // The recognizer captures raw pointers to views that the arrays below keep alive for the
    // cell's lifetime. An empty handler makes a tap do nothing.
    avatar->addGestureRecognizer(TapGestureRecognizer::make([this, slot, avatarView](auto&) {
        if (onAvatarTap) {
            onAvatarTap(slot, *avatarView);
        }
    }));
    auto strip = View::make<View>();
    strip->setBackgroundColor(kStripColour);
    strip->setUserInteractionEnabled(false);
    auto age = stripLabel(12);
    // Slot 2's age is right-aligned because the nickname sits to its left on the same strip.
    age->setTextAlignment(slot == 2 ? TextAlignment::Right : TextAlignment::Left);
    strip->addSubview(age);
    if (slot == 2) {
        strip->addSubview(nickName_);
    }
    auto heart = View::make<ImageView>(Image::named(QStringLiteral("_heart_0")));
    heart->setContentMode(ContentMode::ScaleAspectFit);
    Accessibility::setIdentifier(*heart, QStringLiteral("fate.heart%1").arg(slot));
    auto* heartView = heart.get();
    heart->addGestureRecognizer(TapGestureRecognizer::make([this, slot, heartView](auto&) {
        if (onHeartTap) {
            onHeartTap(slot, *heartView);
        }
    }));
    // The order of addition stacks the heart above the strip and the strip above the avatar, so
    // the heart stays tappable over the strip.
    contentView()->addSubview(avatar);
    contentView()->addSubview(strip);
    contentView()->addSubview(heart);
    avatars_[index] = std::move(avatar);
    strips_[index] = std::move(strip);
    ages_[index] = std::move(age);
    hearts_[index] = std::move(heart);
}

void FateCell::registerNibs() {
    auto& registry = StoryboardRegistry::shared();
    registry.registerViewNib(QString::fromLatin1(FateCell::kNibName),
                             [] { return View::make<FateCell>(); });
    registry.registerViewNib(QString::fromLatin1(FateCellII::kNibName),
                             [] { return View::make<FateCellII>(); });
    registry.registerViewNib(QString::fromLatin1(FateCellIII::kNibName),
                             [] { return View::make<FateCellIII>(); });
}

void FateCell::layoutSubviews() {
    BaseCustomCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double height = bounds.height() - 2 * kGap;
    if (arrangement_ == Arrangement::Line) {
        // Splits the width evenly after four gaps. Example: width 320 gives side 101.33, with
        // slots at x = 4, 109.33 and 214.67.
        const double side = (bounds.width() - 4 * kGap) / 3;
        for (int slot = 0; slot < kSlots; ++slot) {
            placeSlot(slot, QRectF(kGap + slot * (side + kGap), kGap, side, height));
        }
        return;
    }
    // The large slot gets two thirds of the width left after three gaps, and the two small slots
    // stack in the rest. Example: width 320 and row height 255 give large 205.33, small 102.67,
    // height 247 and small height 121.5; LargeLeft puts the large slot at x 4 and the small ones
    // at 213.33.
    const double large = (bounds.width() - 3 * kGap) * 2 / 3;
    const double small = bounds.width() - 3 * kGap - large;
    const double smallHeight = (height - kGap) / 2;
    const bool largeLeft = arrangement_ == Arrangement::LargeLeft;
    const double largeX = largeLeft ? kGap : 2 * kGap + small;
    const double smallX = largeLeft ? 2 * kGap + large : kGap;
    placeSlot(0, QRectF(smallX, kGap, small, smallHeight));
    placeSlot(1, QRectF(smallX, 2 * kGap + smallHeight, small, smallHeight));
    placeSlot(2, QRectF(largeX, kGap, large, height));
}

void FateCell::placeSlot(int slot, const QRectF& frame) {
    const auto index = checked(slot);
    avatars_[index]->setFrame(frame);
    // The strip's text width leaves room for the heart plus 8 points of margin.
    const double stripWidth = frame.width() - kHeart - 8;
    strips_[index]->setFrame(QRectF(frame.left(), frame.bottom() - kStrip, frame.width(), kStrip));
    // The heart sits 4 points in from the avatar's right edge, inset 1 point vertically within the
    // strip.
    hearts_[index]->setFrame(
        QRectF(frame.right() - kHeart - 4, frame.bottom() - kStrip + 1, kHeart, kStrip - 2));
    if (slot == 2) {
        const double ageWidth = 36;
        // These frames are in the strip's own coordinates, since both labels are its subviews.
        // Example: a large width of 205.33 gives stripWidth 175.33, age at x 139.33 and a nickname
        // 131.33 wide.
        nickName_->setFrame(QRectF(6, 0, stripWidth - ageWidth - 8, kStrip));
        ages_[index]->setFrame(QRectF(stripWidth - ageWidth, 0, ageWidth, kStrip));
    } else {
        ages_[index]->setFrame(QRectF(6, 0, stripWidth - 6, kStrip));
    }
}
