/*
 * Builds and lays out a voice message row. setDialogue stores the message and fills the avatar,
 * duration and time texts. layoutSubviews then derives every frame from that stored message: the
 * bubble width from its duration, the side from whether it is the member's own, and the lock and
 * wave from its burn type and audioIsPlay. A tap on the bubble goes to the play callback, and a
 * tap on the avatar goes to the util. prepareForReuse cancels the pending avatar load and stops
 * the wave.
 */
#include "ViewControllers/Messages/ZDAudioMsgCell.h"

#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using platform::Image;
using platform::ImageView;

namespace {

// Own bubbles use the white frame set and others the plain one. Both sets have three frames,
// numbered 1 to 3.
QList<Image> waveFrames(bool own) {
    const QString stem =
        own ? QStringLiteral("chat_animation_white%1") : QStringLiteral("chat_animation%1");
    return {Image::named(stem.arg(1)), Image::named(stem.arg(2)), Image::named(stem.arg(3))};
}

}  // namespace

ZDAudioMsgCell::ZDAudioMsgCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier),
      picBackImageView_(View::make<ImageView>()),
      lockImageView_(View::make<ImageView>()),
      imageViewAudio_(View::make<ImageView>()),
      imageViewAvatar_(View::make<ImageView>()),
      lableDate_(View::make<platform::Label>()),
      audioTimeLabel_(View::make<platform::Label>()) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    picBackImageView_->setUserInteractionEnabled(true);
    // The tap handler captures the cell itself, so it always acts on whatever message the cell
    // holds at tap time.
    picBackImageView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { playAudioAction(); }));
    contentView()->addSubview(picBackImageView_);
    contentView()->addSubview(lockImageView_);
    imageViewAudio_->setBackgroundColor(Qt::transparent);
    imageViewAudio_->setClipsToBounds(true);
    imageViewAudio_->setAnimationDuration(1.0);
    imageViewAudio_->setAnimationRepeatCount(0);
    picBackImageView_->addSubview(imageViewAudio_);
    audioTimeLabel_->setFont(platform::Font::systemFont(15));
    audioTimeLabel_->setTextAlignment(platform::TextAlignment::Center);
    picBackImageView_->addSubview(audioTimeLabel_);
    MessageCellStyle::styleAvatar(*imageViewAvatar_);
    imageViewAvatar_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { avatarTapAction(); }));
    contentView()->addSubview(imageViewAvatar_);
    MessageCellStyle::styleTimeLabel(*lableDate_);
    contentView()->addSubview(lableDate_);
}

ZDAudioMsgCell::~ZDAudioMsgCell() = default;

// Integer division buckets the seconds: 25 seconds gives 2, which gives 130. A duration of -5 also
// gives 0 and so 80, while -15 gives -1 and falls to 170.
double ZDAudioMsgCell::getAudioWidth(int duration) {
    switch (duration / 10) {
        case 0:
            return 80;
        case 1:
            return 105;
        case 2:
            return 130;
        case 3:
            return 155;
        default:
            return 170;
    }
}

QString ZDAudioMsgCell::durationText(int duration) {
    return QString::number(duration) + QLatin1Char('"');
}

void ZDAudioMsgCell::setDialogue(const MessageRecord& message) {
    dialogue_ = message;
    // A null message still replaces the old one, so the next layout only places the time label.
    if (!message) {
        return;
    }
    MessageCellStyle::loadAvatar(*imageViewAvatar_, avatarLoad_,
                                 MessageCellStyle::avatarAddress(*message, messageuser_));
    audioTimeLabel_->setText(durationText(message->duration));
    MessageCellStyle::fillTimeLabel(*lableDate_, *message);
    // The frames depend on the message's side, duration and play state, so a new layout is
    // requested.
    setNeedsLayout();
}

void ZDAudioMsgCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    lableDate_->setFrame(MessageCellStyle::timeFrame(width));
    // Without a message only the time label gets a frame; the other views keep their last frames.
    if (!dialogue_) {
        return;
    }
    const bool own = dialogue_->is_self != 0;
    const bool burn = dialogue_->type() == MessageContentType::SoundBurn;
    const double d = getAudioWidth(dialogue_->duration);
    picBackImageView_->setImage(MessageCellStyle::bubbleImage(own));
    if (own) {
        // Take a 375-point screen and 25 seconds, so d is 130. The lock sits at x 190, the bubble
        // spans 195 to 325, and the avatar spans 325 to 365.
        lockImageView_->setFrame(QRectF(width - d - 55, 22, 17, 17));
        picBackImageView_->setFrame(QRectF(width - d - 50, 25, d, 40));
        imageViewAvatar_->setFrame(QRectF(width - 50, 25, 40, 40));
    } else {
        // The partner's row mirrors this from the left. With d 130 the bubble spans 50 to 180 and
        // the lock starts at 170.
        lockImageView_->setFrame(QRectF(d + 40, 22, 17, 17));
        picBackImageView_->setFrame(QRectF(50, 25, d, 40));
        imageViewAvatar_->setFrame(QRectF(10, 25, 40, 40));
    }
    layoutWave(own, d);
    lockImageView_->setHidden(!burn);
    // The play state is read at every layout. Reloading the row after audioIsPlay changes is what
    // starts or stops the wave and swaps the lock image.
    if (dialogue_->audioIsPlay) {
        if (burn) {
            lockImageView_->setImage(Image::named(QStringLiteral("JF_unlock")));
        }
        imageViewAudio_->startAnimating();
    } else {
        if (burn) {
            lockImageView_->setImage(Image::named(QStringLiteral("JF_lock")));
        }
        imageViewAudio_->stopAnimating();
    }
}

// The last frame serves as the still image and sets the size. The wave view is half that frame's
// width and height, and on own bubbles it is inset from the right edge by the full frame width.
void ZDAudioMsgCell::layoutWave(bool own, double bubbleWidth) {
    const QList<Image> frames = waveFrames(own);
    const QSizeF s = frames.last().size();
    imageViewAudio_->setImage(frames.last());
    imageViewAudio_->setAnimationImages(frames);
    if (own) {
        imageViewAudio_->setFrame(
            QRectF(bubbleWidth - s.width(), 12, s.width() / 2, s.height() / 2));
        audioTimeLabel_->setFrame(QRectF(bubbleWidth - s.width() - 40, 10, 30, 20));
        audioTimeLabel_->setTextColor(Qt::white);
    } else {
        imageViewAudio_->setFrame(QRectF(10, 12, s.width() / 2, s.height() / 2));
        audioTimeLabel_->setFrame(QRectF(35, 10, 40, 20));
        audioTimeLabel_->setTextColor(MessageCellStyle::kTimeColor);
    }
}

// Cancelling the avatar load keeps an earlier message's avatar from landing in the reused cell.
void ZDAudioMsgCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    avatarLoad_.cancel();
    imageViewAudio_->stopAnimating();
}

void ZDAudioMsgCell::playAudioAction() {
    // With no callback set, a tap on the bubble does nothing.
    if (audioPlay_) {
        audioPlay_(*this);
    }
}

void ZDAudioMsgCell::avatarTapAction() {
    // Only the partner's avatar reacts. The util given by setUtil is used when present, otherwise
    // the shared one.
    if (dialogue_ && dialogue_->is_self == 0) {
        (util_ ? *util_ : ZDMsgCellUtil::sharedInstance()).headImageTapAction();
    }
}
