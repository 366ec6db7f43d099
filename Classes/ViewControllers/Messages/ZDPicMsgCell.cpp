/*
 * Shows a picture message as a bubble sized from the picture's dimensions, with the sender's
 * avatar and a time label. setDialogue measures the picture (the in-memory thumbnail, else the
 * cached file's headers), shows the thumbnail at once and otherwise starts a decode tied to
 * pictureLoad_. layoutSubviews then places the bubble, picture and avatar from that stored size.
 * heightForCellWithMsg uses the same fitting, so the table's row height and the layout agree.
 * Resetting pictureLoad_ in setDialogue and prepareForReuse drops a decode that would otherwise
 * land in a reused cell.
 */
#include "ViewControllers/Messages/ZDPicMsgCell.h"

#include "Platform/Content/ImageDecoding.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/PictureZoomer.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using platform::Image;
using platform::ImageView;

ZDPicMsgCell::ZDPicMsgCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier),
      picBackImageView_(View::make<ImageView>()),
      picView_(View::make<ImageView>()),
      imageViewAvatar_(View::make<ImageView>()),
      lableDate_(View::make<platform::Label>()) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    // The bubble takes the tap that opens the picture, so it must accept touches.
    picBackImageView_->setUserInteractionEnabled(true);
    picBackImageView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { showBigImageAction(); }));
    contentView()->addSubview(picBackImageView_);
    picView_->setBackgroundColor(Qt::transparent);
    // Clipping keeps a decoded image inside the fitted frame.
    picView_->setClipsToBounds(true);
    picBackImageView_->addSubview(picView_);
    MessageCellStyle::styleAvatar(*imageViewAvatar_);
    imageViewAvatar_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { avatarTapAction(); }));
    contentView()->addSubview(imageViewAvatar_);
    MessageCellStyle::styleTimeLabel(*lableDate_);
    contentView()->addSubview(lableDate_);
}

ZDPicMsgCell::~ZDPicMsgCell() = default;

QSizeF ZDPicMsgCell::pictureSize(const ModeMessagesUserDialogue& message) {
    // The in-memory thumbnail is measured in preference to the file.
    if (!message.thumbImage.isNull()) {
        return Image(message.thumbImage).size();
    }
    if (message.localPath.isEmpty()) {
        return {};
    }
    return platform::ImageDecoding::measureFile(message.localPath);
}

QSizeF ZDPicMsgCell::fittedSize(const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0) {
        return QSizeF(0, 0);  // nothing to fit (no picture, or not a picture)
    }
    // The longer side becomes 150 and the other keeps the ratio: 300×200 gives 150×100, and
    // 100×400 gives 37.5×150.
    return w > h ? QSizeF(kFitSide, h * kFitSide / w) : QSizeF(w * kFitSide / h, kFitSide);
}

double ZDPicMsgCell::heightForCellWithMsg(const ModeMessagesUserDialogue& message) {
    const QSizeF fitted = fittedSize(pictureSize(message));
    // A message without a picture still reserves 150 + 40 = 190, although layoutSubviews hides its
    // bubble; a 300×200 picture gives 100 + 40 = 140.
    return fitted.isEmpty() ? kFitSide + 40 : fitted.height() + 40;
}

void ZDPicMsgCell::setDialogue(const MessageRecord& message) {
    dialogue_ = message;
    // Resetting the lifetime expires the token of any decode started for the previous message.
    pictureLoad_.reset();
    pictureSize_ = message ? pictureSize(*message) : QSizeF();
    picView_->setImage(message && !message->thumbImage.isNull() ? Image(message->thumbImage)
                                                                : Image());
    if (!message) {
        return;
    }
    MessageCellStyle::loadAvatar(*imageViewAvatar_, avatarLoad_,
                                 MessageCellStyle::avatarAddress(*message, messageuser_));
    // Only a message without a thumbnail but with a measurable file is decoded; the budget's
    // proceed lets the decoder give up once the token expires.
    if (message->thumbImage.isNull() && !pictureSize_.isEmpty()) {
        const auto token = pictureLoad_.token();
        platform::DecodeBudget budget;
        budget.proceed = [token] { return !token.expired(); };
        platform::ImageDecoding::decodeFile(
            message->localPath,
            platform::guarded(token, [this](const Image& image) { picView_->setImage(image); }),
            budget);
    }
    MessageCellStyle::fillTimeLabel(*lableDate_, *message);
    setNeedsLayout();
}

void ZDPicMsgCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    lableDate_->setFrame(MessageCellStyle::timeFrame(width));
    const QSizeF fitted = fittedSize(pictureSize_);
    // A row whose picture could not be measured hides the bubble and avatar and shows only the
    // time.
    const bool placed = dialogue_ && !fitted.isEmpty();
    picBackImageView_->setHidden(!placed);
    imageViewAvatar_->setHidden(!placed);
    if (!placed) {
        return;
    }
    const bool own = dialogue_->is_self != 0;
    const double pw = fitted.width();
    const double ph = fitted.height();
    picBackImageView_->setImage(MessageCellStyle::bubbleImage(own));
    // Own bubbles sit 70 points from the right edge, others 50 from the left, and the bubble is 20
    // wider than the picture; at width 375 a 150×100 own picture puts the bubble at x = 155, 170
    // wide.
    picBackImageView_->setFrame(QRectF(own ? width - pw - 70 : 50, 25, pw + 20, ph));
    picView_->setFrame(QRectF(own ? 8 : 12, 5, pw, ph - 10));
    // The avatar's top is ph - 15, so a 100-tall picture puts it at 85 and its bottom at 125,
    // level with the bubble's bottom at 25 + 100.
    imageViewAvatar_->setFrame(QRectF(own ? width - 50 : 10, ph - 15, 40, 40));
}

void ZDPicMsgCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    avatarLoad_.cancel();
    pictureLoad_.reset();
}

void ZDPicMsgCell::showBigImageAction() {
    // A hidden bubble means no picture, so nothing opens.
    if (dialogue_ && !picBackImageView_->isHidden()) {
        PictureZoomer::showImage(*picView_, dialogue_);
    }
}

void ZDPicMsgCell::avatarTapAction() {
    // Only a partner's avatar opens a profile; without an injected util the shared one is used.
    if (dialogue_ && dialogue_->is_self == 0) {
        (util_ ? *util_ : ZDMsgCellUtil::sharedInstance()).headImageTapAction();
    }
}
