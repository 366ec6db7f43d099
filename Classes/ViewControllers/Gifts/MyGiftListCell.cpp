/*
 * Builds a gift-history row in code. The constructor creates each subview once and hooks the two
 * give buttons. layoutSubviews places everything at fixed offsets from the cell's width, and
 * setSendGiftStatus picks which button and caption show. Both buttons call the one sendGift_
 * closure with the cell and 0 (give back) or 1 (give again), so the owner can tell which row and
 * which action.
 */
#include "ViewControllers/Gifts/MyGiftListCell.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "UIExtensions/ZDColorReverse.h"

using platform::Button;
using platform::Label;
using platform::View;

namespace {

// A plain label in the system font at the given size and colour.
std::shared_ptr<Label> label(double size, const QColor& colour) {
    auto made = View::make<Label>();
    made->setFont(platform::Font::systemFont(size));
    made->setTextColor(colour);
    return made;
}

// A red-outlined button with rounded corners; clipping keeps its background inside the 10-point
// radius.
std::shared_ptr<Button> giveButton(const QString& title, const char* id) {
    auto button = View::make<Button>();
    button->setTitle(title);
    button->setTitleColor(ZDColorReverse::colorWithHexString(QStringLiteral("ff3333")));
    button->titleLabel()->setFont(platform::Font::systemFont(14));
    button->setCornerRadius(10);
    button->setClipsToBounds(true);
    button->setBorderWidth(1);
    button->setBorderColor(ZDColorReverse::colorWithHexString(QStringLiteral("ff3333")));
    platform::Accessibility::setIdentifier(*button, QLatin1String(id));
    return button;
}

}  // namespace

MyGiftListCell::MyGiftListCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier) {
    // Rows do not highlight; only the two buttons act on a tap.
    setSelectionStyle(SelectionStyle::None);
    View& content = *contentView();
    avatarImageView_ = View::make<WebImageView>();
    avatarImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    // A 22-point radius on the 44-point square laid out below makes the avatar round.
    avatarImageView_->setCornerRadius(22);
    avatarImageView_->setClipsToBounds(true);
    content.addSubview(avatarImageView_);
    nicknameLabel_ = label(15, QColor(0x33, 0x33, 0x33));
    content.addSubview(nicknameLabel_);
    create_atLabel_ = label(12, QColor(0x99, 0x99, 0x99));
    content.addSubview(create_atLabel_);
    giftImageView_ = View::make<WebImageView>();
    giftImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    content.addSubview(giftImageView_);
    giftNameLabel_ = View::make<AttributedLabel>();
    content.addSubview(giftNameLabel_);
    giftPriceLabel_ = label(13, QColor(223, 33, 79));
    content.addSubview(giftPriceLabel_);
    // Both buttons share one frame and one closure; the status decides which is shown.
    sendGiftBtn_ = giveButton(QStringLiteral("回赠"), "gifts.row.giveBack");
    sendGiftBtn_->addTarget(platform::ControlEventTouchUpInside,
                            [this](platform::Control&) { sendGiftBtnAction(); });
    content.addSubview(sendGiftBtn_);
    alsoSendGiftBtn_ = giveButton(QStringLiteral("再送"), "gifts.row.giveAgain");
    alsoSendGiftBtn_->addTarget(platform::ControlEventTouchUpInside,
                                [this](platform::Control&) { alsoSendGiftBtnAction(); });
    content.addSubview(alsoSendGiftBtn_);
    sendGiftLabel_ = label(11, QColor(0x99, 0x99, 0x99));
    sendGiftLabel_->setText(QStringLiteral("回赠TA一份"));
    sendGiftLabel_->setTextAlignment(platform::TextAlignment::Center);
    content.addSubview(sendGiftLabel_);
    receiveGiftLabel_ = label(11, QColor(0x99, 0x99, 0x99));
    receiveGiftLabel_->setText(QStringLiteral("再送TA一份"));
    receiveGiftLabel_->setTextAlignment(platform::TextAlignment::Center);
    content.addSubview(receiveGiftLabel_);
}

void MyGiftListCell::registerNib() {
    platform::StoryboardRegistry::shared().registerViewNib(
        QLatin1String(kReuseIdentifier), [] { return View::make<MyGiftListCell>(); });
}

void MyGiftListCell::setSendGiftStatus(int status) {
    // Status 0 shows the give-back button and its caption; any other value, for example 1, shows
    // the give-again pair.
    const bool received = status == 0;
    sendGiftBtn_->setHidden(!received);
    sendGiftLabel_->setHidden(!received);
    alsoSendGiftBtn_->setHidden(received);
    receiveGiftLabel_->setHidden(received);
}

void MyGiftListCell::setGiftName(const QString& name, int quantity) {
    // For example, "Rose" and 3 give "Rosex3", six characters long, so tail is 4 and characters 4
    // and 5, "x3", are styled.
    const QString text = QStringLiteral("%1x%2").arg(name, QString::number(quantity));
    giftNameLabel_->setText(text);
    giftNameLabel_->setFont(platform::Font::systemFont(14));
    giftNameLabel_->setTextColor(QColor(0x33, 0x33, 0x33));
    const int tail = int(text.size()) - 2;
    giftNameLabel_->setColor(ZDColorReverse::colorWithHexString(QStringLiteral("cccccc")), tail, 2);
    giftNameLabel_->setRunFont(platform::Font::named(QStringLiteral("HelveticaNeue-Bold"), 10),
                               tail, 2);
    // Sized to its text here; layoutSubviews then caps the width.
    giftNameLabel_->sizeToFit();
}

void MyGiftListCell::sendGiftBtnAction() {
    if (sendGift_) {
        sendGift_(*this, 0);
    }
}

void MyGiftListCell::alsoSendGiftBtnAction() {
    if (sendGift_) {
        sendGift_(*this, 1);
    }
}

void MyGiftListCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const double w = bounds().width();
    avatarImageView_->setFrame(QRectF(12, 12, 44, 44));
    nicknameLabel_->setFrame(QRectF(66, 14, w - 170, 20));
    create_atLabel_->setFrame(QRectF(66, 36, w - 170, 16));
    giftImageView_->setFrame(QRectF(66, 62, 56, 56));
    // The name's width is capped at the cell width less 230; a 375-point cell allows 145.
    const QSizeF name = giftNameLabel_->sizeThatFits(QSizeF(w - 230, 20));
    giftNameLabel_->setFrame(QRectF(130, 70, qMin(name.width(), w - 230), 20));
    giftPriceLabel_->setFrame(QRectF(130, 94, w - 230, 18));
    // The two buttons share one frame at the right edge, 92 points in from it; only one is visible
    // for a given status.
    for (Button* button : {sendGiftBtn_.get(), alsoSendGiftBtn_.get()}) {
        button->setFrame(QRectF(w - 92, 52, 80, 30));
    }
    // The two captions likewise share a frame under the buttons.
    for (Label* caption : {sendGiftLabel_.get(), receiveGiftLabel_.get()}) {
        caption->setFrame(QRectF(w - 98, 86, 92, 16));
    }
}
