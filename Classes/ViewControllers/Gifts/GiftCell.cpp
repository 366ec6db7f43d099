/*
 * Shop-grid cell that builds its views once in the constructor, fills them in setGift and places
 * them from its bounds in layoutSubviews. setGift prices the gift through GiftPrices::forShop and
 * shows either the price views or the free label. It then asks for layout, because the
 * actual-price width depends on its new text.
 */
#include "ViewControllers/Gifts/GiftCell.h"

#include "Models/Gifts/ModeGift.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Gifts/GiftPrices.h"

using platform::Label;
using platform::View;

namespace {

std::shared_ptr<Label> smallLabel(const QColor& colour, double size) {
    auto label = View::make<Label>();
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(colour);
    return label;
}

}  // namespace

GiftCell::GiftCell(const QString& reuseIdentifier) : platform::CollectionViewCell(reuseIdentifier) {
    setBackgroundColor(Qt::white);
    setCornerRadius(3);
    albumImageView_ = View::make<platform::ImageView>();
    albumImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    albumImageView_->setClipsToBounds(true);
    // Added first, so it fills the cell behind every other view.
    addSubview(albumImageView_);
    giftImageView_ = View::make<WebImageView>();
    giftImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    addSubview(giftImageView_);
    giftNameLabel_ = smallLabel(QColor(0x33, 0x33, 0x33), 13);
    giftNameLabel_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(giftNameLabel_);
    vipImageView_ =
        View::make<platform::ImageView>(platform::Image::named(QStringLiteral("liwu2")));
    vipImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    addSubview(vipImageView_);
    giftPriceLabel_ = smallLabel(QColor(0x99, 0x99, 0x99), 9);
    giftPriceLabel_->setTextAlignment(platform::TextAlignment::Right);
    addSubview(giftPriceLabel_);
    giftActualPriceLabel_ = smallLabel(UIColor::yf_mainColor(), 11);
    addSubview(giftActualPriceLabel_);
    freeLabel_ = smallLabel(UIColor::yf_mainColor(), 12);
    freeLabel_->setText(QStringLiteral("免费赠送"));
    freeLabel_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(freeLabel_);
}

void GiftCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(QLatin1String(kNibName),
                                                           [] { return View::make<GiftCell>(); });
}

void GiftCell::setGift(const ModeGift& gift) {
    giftImageView_->setImageWithURL(gift.big_image_url);
    giftNameLabel_->setText(gift.name);
    const GiftPrices prices = GiftPrices::forShop(gift.amount, gift.vip_amount);
    vipImageView_->setHidden(prices.free);
    giftPriceLabel_->setHidden(prices.free);
    giftActualPriceLabel_->setHidden(prices.free);
    freeLabel_->setHidden(!prices.free);
    // Texts are set even for a free gift; they stay hidden until a gift that is not free is shown.
    giftPriceLabel_->setText(prices.price);
    giftActualPriceLabel_->setText(prices.actualPrice);
    setNeedsLayout();
}

void GiftCell::layoutSubviews() {
    platform::CollectionViewCell::layoutSubviews();
    const QRectF b = bounds();
    const double w = b.width();
    // The picture is square, bounded by the width less 24 and by the height less 52 kept for the
    // text rows. A 100×130 cell gives min(76, 78) = 76, placed at x 12, y 6.
    const double picture = qMin(w - 24, b.height() - 52);
    albumImageView_->setFrame(b);
    giftImageView_->setFrame(QRectF((w - picture) / 2, 6, picture, picture));
    giftNameLabel_->setFrame(QRectF(2, b.height() - 44, w - 4, 18));
    const double priceTop = b.height() - 22;
    vipImageView_->setFrame(QRectF(2, priceTop + 3, 10, 10));
    // The actual price is sized to its text and pinned 3 points from the right. The other price
    // fills from 13 up to 1 point before it, giving a width of w − actual − 17.
    const double actual = giftActualPriceLabel_->sizeThatFits(QSizeF(w, 16)).width();
    giftActualPriceLabel_->setFrame(QRectF(w - actual - 3, priceTop, actual, 16));
    giftPriceLabel_->setFrame(QRectF(13, priceTop, w - actual - 17, 16));
    freeLabel_->setFrame(QRectF(2, priceTop, w - 4, 16));
}
