/*
 * Builds and drives the give popup. loadView lays out a fixed 270×350 card centred on a dimmed
 * full-screen root. viewDidLoad picks the chooser layout or the count layout from giftShowStatus_,
 * so the status has to be set before the view loads. viewWillAppear starts a details lookup when a
 * gift id was set. The plus and minus handlers keep currentGiftNum_ within 1..kMaxCount and
 * reprice through GiftPrices, using data_ once a lookup is accepted and gift_ otherwise. The give,
 * cancel and shop controls only report through the two callbacks.
 */
#include "ViewControllers/Gifts/Custom2ViewController.h"

#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/UIView/GifView.h"
#include "ViewControllers/Gifts/GiftPrices.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

constexpr double kCardWidth = 270;
constexpr double kCardHeight = 350;

std::shared_ptr<Label> label(const QRectF& frame, double size, const QColor& colour,
                             platform::TextAlignment alignment = platform::TextAlignment::Center) {
    auto made = View::make<Label>(frame);
    made->setFont(platform::Font::systemFont(size));
    made->setTextColor(colour);
    made->setTextAlignment(alignment);
    return made;
}

std::shared_ptr<Button> button(const QRectF& frame, const QString& title, const char* id) {
    auto made = View::make<Button>();
    made->setFrame(frame);
    made->setTitle(title);
    platform::Accessibility::setIdentifier(*made, QLatin1String(id));
    return made;
}

void name(View& view, const char* id) {
    platform::Accessibility::setIdentifier(view, QLatin1String(id));
}

}  // namespace

void Custom2ViewController::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<Custom2ViewController>(); });
}

// OverCurrentContext keeps the opener drawn under the popup's half-transparent root, so the card
// appears over the opener's screen.
void Custom2ViewController::presentOn(platform::ViewController& opener,
                                      std::shared_ptr<Custom2ViewController> popup) {
    popup->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    popup->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    opener.presentViewController(std::move(popup), true);
}

// Dismisses only when the opener has something presented, so a repeated call, or one after the
// popup has closed, does nothing.
void Custom2ViewController::dismissFrom(platform::ViewController& opener) {
    if (opener.presentedViewController()) {
        opener.dismissViewController(true);
    }
}

void Custom2ViewController::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    // Black at alpha 100 of 255 dims whatever lies under the popup.
    root->setBackgroundColor(QColor(0, 0, 0, 100));
    // Centres the card: on a 375×667 screen it sits at (52.5, 158.5).
    bgView_ = View::make(QRectF((bounds.width() - kCardWidth) / 2,
                                (bounds.height() - kCardHeight) / 2, kCardWidth, kCardHeight));
    bgView_->setBackgroundColor(Qt::white);
    name(*bgView_, "give.card");
    root->addSubview(bgView_);
    buildCard(*bgView_);
    // buildCount fills chooseGiftNumView_, which buildCard creates, so these calls must stay in
    // this order.
    buildCount(*chooseGiftNumView_);
    buildButtons(*bgView_);
    setView(root);
}

// Card rows from the top: name at 12, tip at 36, the 190-high area from 56 to 246, the price row
// at 252, and the shop strip from 276 to 298, leaving 300 onward for the buttons.
void Custom2ViewController::buildCard(View& card) {
    giftNameLabel_ = label(QRectF(0, 12, kCardWidth, 24), 17, QColor(0x33, 0x33, 0x33));
    name(*giftNameLabel_, "give.name");
    card.addSubview(giftNameLabel_);
    giftNameTipLabel_ = label(QRectF(0, 36, kCardWidth, 18), 12, QColor(0x99, 0x99, 0x99));
    giftNameTipLabel_->setText(QStringLiteral("选择赠送的数量"));
    card.addSubview(giftNameTipLabel_);
    chooseGiftNumView_ = View::make(QRectF(0, 56, kCardWidth, 190));
    card.addSubview(chooseGiftNumView_);
    // Shares its frame with chooseGiftNumView_; showGiftView shows exactly one of the two.
    chooseGiftView_ = View::make(QRectF(0, 56, kCardWidth, 190));
    currentGiftNumLabel_ = label(QRectF(110, 80, 50, 30), 15, QColor(0x33, 0x33, 0x33));
    currentGiftNumLabel_->setText(QStringLiteral("1"));
    chooseGiftView_->addSubview(currentGiftNumLabel_);
    card.addSubview(chooseGiftView_);

    const double priceTop = 252;
    vipImageView_ =
        View::make<platform::ImageView>(platform::Image::named(QStringLiteral("liwu2")));
    // The 14-point icon is moved down 3 so it sits centred in the 20-point price row.
    vipImageView_->setFrame(QRectF(24, priceTop + 3, 14, 14));
    card.addSubview(vipImageView_);
    giftPriceLabel_ = label(QRectF(38, priceTop, 120, 20), 13, QColor(0x99, 0x99, 0x99),
                            platform::TextAlignment::Right);
    name(*giftPriceLabel_, "give.price");
    card.addSubview(giftPriceLabel_);
    giftActualPriceLabel_ = label(QRectF(160, priceTop, 100, 20), 14, UIColor::yf_mainColor(),
                                  platform::TextAlignment::Left);
    name(*giftActualPriceLabel_, "give.actualPrice");
    card.addSubview(giftActualPriceLabel_);
    // Spans the whole price row; showActualPrice shows either this label or the icon and the two
    // price labels, never both.
    freeLabel_ = label(QRectF(0, priceTop, kCardWidth, 20), 14, UIColor::yf_mainColor());
    freeLabel_->setText(QStringLiteral("免费赠送"));
    card.addSubview(freeLabel_);

    giftShopView_ = View::make(QRectF(0, 276, kCardWidth, 22));
    auto shopText = label(giftShopView_->bounds(), 13, UIColor::yf_mainColor());
    shopText->setText(QStringLiteral("去礼物商店挑选更多礼物 >"));
    giftShopView_->addSubview(shopText);
    name(*giftShopView_, "give.shop");
    card.addSubview(giftShopView_);
}

void Custom2ViewController::buildCount(View& area) {
    // Top 145 is in the area's coordinates, which is 201 on the card. Minus (58–94), the count box
    // (100–170) and plus (176–212) leave 6-point gaps, centring the group on the card's middle at
    // 135.
    const double top = 145;
    auto minus = button(QRectF(58, top, 36, 32), QStringLiteral("－"), "give.minus");
    minus->addTarget(platform::ControlEventTouchUpInside,
                     [this](platform::Control&) { minusBtnAction1(); });
    area.addSubview(minus);
    giftNumView_ = View::make(QRectF(100, top, 70, 32));
    giftNumView_->setBackgroundColor(QColor(0xF3, 0xF3, 0xF3));
    area.addSubview(giftNumView_);
    giftNumLabel_ = label(giftNumView_->bounds(), 16, QColor(0x33, 0x33, 0x33));
    name(*giftNumLabel_, "give.count");
    giftNumView_->addSubview(giftNumLabel_);
    auto plus = button(QRectF(176, top, 36, 32), QStringLiteral("＋"), "give.plus");
    plus->addTarget(platform::ControlEventTouchUpInside,
                    [this](platform::Control&) { plusBtnAction1(); });
    area.addSubview(plus);
    for (Button* step : {minus.get(), plus.get()}) {
        step->setTitleColor(UIColor::yf_mainColor());
        step->titleLabel()->setFont(platform::Font::systemFont(20));
    }
}

void Custom2ViewController::buildButtons(View& card) {
    cancelBtn_ = button(QRectF(20, 300, 105, 38), QStringLiteral("取 消"), "give.cancel");
    cancelBtn_->setTitleColor(QColor(0x66, 0x66, 0x66));
    cancelBtn_->addTarget(platform::ControlEventTouchUpInside,
                          [this](platform::Control&) { cancelBtnAction(); });
    card.addSubview(cancelBtn_);
    sendGiftBtn_ = button(QRectF(145, 300, 105, 38), QStringLiteral("赠 送"), "give.send");
    sendGiftBtn_->setTitleColor(Qt::white);
    sendGiftBtn_->setBackgroundColor(UIColor::yf_mainColor());
    sendGiftBtn_->addTarget(platform::ControlEventTouchUpInside,
                            [this](platform::Control&) { sendGiftBtnAction(); });
    card.addSubview(sendGiftBtn_);
}

// Rounds the root, the card and both buttons, then sets the root back to square corners, so only
// the card and the buttons stay rounded.
void Custom2ViewController::viewDidLoad() {
    for (View* rounded : {view().get(), bgView_.get(), static_cast<View*>(sendGiftBtn_.get()),
                          static_cast<View*>(cancelBtn_.get())}) {
        rounded->setCornerRadius(10);
        rounded->setClipsToBounds(true);
    }
    view()->setCornerRadius(0);
    currentGiftNum_ = 1;
    cancelBtn_->setBorderWidth(1);
    cancelBtn_->setBorderColor(Qt::lightGray);
    showGiftView();
    // Only the shop path has its gift at hand here; the message path fills the card once its
    // lookup is accepted.
    if (giftShowStatus_ == kFromShop) {
        refreshGiftView();
    }
}

void Custom2ViewController::showGiftView() {
    // Status 0 shows the bare chooser view; any other status shows the count controls. The shop
    // strip is hidden only for kFromShop, and the tip label is shown only for kFromShop.
    const bool chooser = giftShowStatus_ == 0;
    chooseGiftView_->setHidden(!chooser);
    chooseGiftNumView_->setHidden(chooser);
    giftShopView_->setHidden(giftShowStatus_ == kFromShop);
    if (chooser) {
        currentGiftNumLabel_->setCornerRadius(5);
        currentGiftNumLabel_->setClipsToBounds(true);
        return;
    }
    giftNameTipLabel_->setHidden(giftShowStatus_ != kFromShop);
    giftNumLabel_->setText(QString::number(currentGiftNum_));
    giftNumView_->setCornerRadius(10);
    giftNumView_->setClipsToBounds(true);
    // The empty check keeps repeated calls from adding a second tap recognizer, which would open
    // the shop twice per tap.
    if (giftShowStatus_ == kFromMessage && giftShopView_->gestureRecognizers().empty()) {
        giftShopView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
            [this](platform::GestureRecognizer&) { pushtoGiftShop(); }));
    }
}

void Custom2ViewController::viewWillAppear(bool) {
    // An empty gift id means the shop path: no lookup runs and the title set in buildButtons
    // stays.
    if (giftId_.isEmpty()) {
        return;
    }
    // A userSelf_ of 1 keeps the title set in buildButtons; any other value shows the other title.
    sendGiftBtn_->setTitle(userSelf_ == 1 ? QStringLiteral("赠 送") : QStringLiteral("回 赠"));
    // Once details have been accepted, give stays enabled on later appearances while the new
    // lookup runs.
    if (!data_) {
        setGiveEnabled(false);
    }
    lookUpGift();
}

void Custom2ViewController::setGiveEnabled(bool enabled) {
    sendGiftBtn_->setEnabled(enabled);
    sendGiftBtn_->setAlpha(enabled ? 1.0 : 0.5);
}

void Custom2ViewController::lookUpGift() {
    // Each appearance gets its own token from lookups_, and both outcomes go back through lookups_
    // with that token, so lookups_ decides whether the toast or the update actually runs.
    const auto lookup = lookups_.start();
    HttpClientUtil::getGiftDesc(
        lookup, giftId_,
        platform::boundTo(this, [this, lookup](std::optional<ModeGiftDesc> answer,
                                               std::optional<ApiError> error) {
            // Without the gift's details there is nothing that could be given.
            if (error || !answer || answer->id == 0) {
                // A zero id is handled like an error or an empty answer.
                lookups_.failed(lookup, [this] {
                    Show::showNotification(this, QStringLiteral("获取礼物信息失败，请稍后再试"));
                });
                return;
            }
            // The details are copied into the action, so it works on its own data whenever
            // lookups_ runs it.
            lookups_.accepted(lookup, [this, details = *answer] {
                data_ = details;
                refreshGiftView2(*data_);
                setGiveEnabled(true);
            });
        }));
}

void Custom2ViewController::refreshGiftView() {
    showGift(gift_);
}

void Custom2ViewController::refreshGiftView2(const ModeGiftDesc& data) {
    showGift(data);
}

void Custom2ViewController::showGift(const ModeGift& gift) {
    giftNameLabel_->setText(gift.name);
    loadGif(gift.dynamic_image_url);
    showActualPrice(gift.amount, gift.vip_amount);
}

void Custom2ViewController::loadGif(const QString& url) {
    const QString address = Util::getImagePath(url);
    // An empty address fetches nothing and leaves any animation already shown in place.
    if (address.isEmpty()) {
        return;
    }
    // The animation is decoded on the pool; a popup gone by then decodes no
    // further frame and shows nothing.
    ImageLoader::fetchData(
        address, platform::boundTo(this, [this](QByteArray bytes, std::optional<ApiError> error) {
            if (error || bytes.isEmpty()) {
                return;
            }
            platform::DecodeBudget budget;
            budget.proceed = [alive = platform::ownerToken(*this)] { return !alive.expired(); };
            platform::Image::decodeInBackground(
                std::move(bytes),
                platform::boundTo(this,
                                  [this](const platform::Image& picture) { showGif(picture); }),
                budget);
        }));
}

void Custom2ViewController::showGif(const platform::Image& picture) {
    if (picture.isNull()) {
        return;
    }
    // A later load replaces the earlier animation instead of stacking a second view over it.
    if (gifView_) {
        gifView_->removeFromSuperview();
    }
    // The area's x is 0 on the card, so the 135-wide view starts at 62 and its centre, 129.5, sits
    // near the card's middle at 135.
    const double x = chooseGiftNumView_->frame().x() + 62;
    gifView_ = View::make<GifView>(QRectF(x, 5, 135, 135), picture);
    chooseGiftNumView_->addSubview(gifView_);
}

void Custom2ViewController::showActualPrice(int amount, int vipAmount) {
    // Prices always use currentGiftNum_, so the count must be updated before this call, as plus
    // and minus do.
    const GiftPrices prices = GiftPrices::forCount(amount, vipAmount, currentGiftNum_);
    vipImageView_->setHidden(prices.free);
    giftPriceLabel_->setHidden(prices.free);
    giftActualPriceLabel_->setHidden(prices.free);
    freeLabel_->setHidden(!prices.free);
    // When the gift is free, the hidden price labels keep their old text.
    if (!prices.free) {
        giftPriceLabel_->setText(prices.price);
        giftActualPriceLabel_->setText(prices.actualPrice);
    }
}

const ModeGift& Custom2ViewController::currentGift() const {
    // data_ counts only on the message path (non-empty id); until its lookup is accepted, gift_ is
    // used.
    if (!giftId_.isEmpty() && data_) {
        return *data_;
    }
    return gift_;
}

void Custom2ViewController::plusBtnAction1() {
    // A tap at kMaxCount (999) changes nothing, and neither the label nor the prices are touched.
    if (currentGiftNum_ >= kMaxCount) {
        return;
    }
    ++currentGiftNum_;
    giftNumLabel_->setText(QString::number(currentGiftNum_));
    showActualPrice(currentGift().amount, currentGift().vip_amount);
}

void Custom2ViewController::minusBtnAction1() {
    // The count never drops below 1.
    if (currentGiftNum_ <= 1) {
        return;
    }
    --currentGiftNum_;
    giftNumLabel_->setText(QString::number(currentGiftNum_));
    showActualPrice(currentGift().amount, currentGift().vip_amount);
}

void Custom2ViewController::sendGiftBtnAction() {
    // The enabled check is repeated here because this public handler can also be called without a
    // tap.
    if (!sendGiftActionBlock_ || !sendGiftBtn_->isEnabled()) {
        return;
    }
    // The shop path, and a message path still without details, report id 0; otherwise the
    // looked-up id is reported.
    const qint64 giftId = !giftId_.isEmpty() && data_ ? data_->id : 0;
    sendGiftActionBlock_(true, currentGiftNum_, giftId);
}

void Custom2ViewController::cancelBtnAction() {
    if (sendGiftActionBlock_) {
        // Cancel reports through the same callback with send false and zero count and id.
        sendGiftActionBlock_(false, 0, 0);
    }
}

void Custom2ViewController::pushtoGiftShop() {
    if (pushGiftActionBlock_) {
        pushGiftActionBlock_();
    }
}
