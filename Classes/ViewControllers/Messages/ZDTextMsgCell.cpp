/*
 * Shows a text message, or a burn-after-reading text, as a bubble with the sender's avatar and a
 * time label. setDialogue fills the rich label and the avatar; layoutSubviews asks look() which of
 * four states the row is in and hands the frames to layoutPlain or layoutBurn. The burn state
 * comes from a ZDMsgCellUtil, the injected one or else the shared instance: whether the chat id is
 * opened, whether it has burned out and which countdown to show. Row height comes from
 * detailTextHeight, which measures the text in a separate label with the same font and line
 * spacing. The placeholder button opens a closed burn text through the util.
 */
#include "ViewControllers/Messages/ZDTextMsgCell.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/RichLabel.h"
#include "UIExtensions/EmojiTable.h"
#include "UIExtensions/ZDColorReverse.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using platform::ImageView;

namespace {

constexpr double kLineSpacing = 4;
constexpr double kSideRoom = 120;  // the bubble's text is W - 120 wide at most

platform::Font textFont() {
    // Narrow screens use 12 points, others 14; the measuring label and the shown label both take
    // their font from here.
    return platform::Font::systemFont(MessageCellStyle::isNarrowScreen() ? 12 : 14);
}

void configureLabel(platform::RichLabel& label) {
    // With no line limit the label grows to its full text; the label itself renders mentions,
    // topics and emoji images.
    label.setNumberOfLines(0);
    label.setLineBreakMode(platform::LineBreakMode::CharWrap);
    label.setLineSpacing(kLineSpacing);
    label.setDetectsMentions(true);
    label.setDetectsTopics(true);
    label.setEmojiImages(EmojiTable::images());
}

}  // namespace

ZDTextMsgCell::ZDTextMsgCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier),
      picBackImageView_(View::make<ImageView>()),
      imageViewAvatar_(View::make<ImageView>()),
      lableDate_(View::make<platform::Label>()),
      dialogueLabel_(View::make<platform::RichLabel>()),
      placeholderButton_(View::make<platform::Button>(platform::Button::Type::Custom)),
      countImage_(View::make<ImageView>(QRectF(-10, -10, 20, 20))) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    picBackImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(picBackImageView_);
    configureLabel(*dialogueLabel_);
    picBackImageView_->addSubview(dialogueLabel_);
    // Inside a closed burn bubble of 120×35, the button covers a 120×25 strip and opens the text
    // on tap.
    placeholderButton_->setFrame(QRectF(0, 5, 120, 25));
    placeholderButton_->addTarget(platform::ControlEventTouchUpInside,
                                  [this](platform::Control&) { checkContent(); });
    picBackImageView_->addSubview(placeholderButton_);
    countImage_->setImage(platform::Image::named(QStringLiteral("JF_lock")));
    countImage_->setHidden(true);
    picBackImageView_->addSubview(countImage_);
    MessageCellStyle::styleAvatar(*imageViewAvatar_);
    imageViewAvatar_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { avatarTapAction(); }));
    contentView()->addSubview(imageViewAvatar_);
    MessageCellStyle::styleTimeLabel(*lableDate_);
    contentView()->addSubview(lableDate_);
}

ZDTextMsgCell::~ZDTextMsgCell() = default;

ZDMsgCellUtil& ZDTextMsgCell::util() const {
    return util_ ? *util_ : ZDMsgCellUtil::sharedInstance();
}

void ZDTextMsgCell::setDialogue(const MessageRecord& message) {
    dialogue_ = message;
    if (!message) {
        return;
    }
    const bool own = message->is_self != 0;
    MessageCellStyle::loadAvatar(*imageViewAvatar_, avatarLoad_,
                                 MessageCellStyle::avatarAddress(*message, messageuser_));
    dialogueLabel_->setTextColor(
        own ? QColor(Qt::white) : ZDColorReverse::colorWithHexString(QStringLiteral("#666666")));
    dialogueLabel_->setFont(textFont());
    dialogueLabel_->setText(QString());
    dialogueLabel_->setText(message->content);
    MessageCellStyle::fillTimeLabel(*lableDate_, *message);
    setNeedsLayout();
}

namespace {
// A function-local static shared by every cell, created on first use.
std::function<void(const QString&)>& measuringHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
}  // namespace

void ZDTextMsgCell::setMeasuringHook(std::function<void(const QString&)> hook) {
    measuringHook() = std::move(hook);
}

double ZDTextMsgCell::detailTextHeight(const QString& text) {
    // The hook only observes which texts are measured; it does not change the result.
    if (measuringHook()) {
        measuringHook()(text);
    }
    platform::RichLabel measure;
    measure.setFont(textFont());
    measure.setLineSpacing(kLineSpacing);
    measure.setLineBreakMode(platform::LineBreakMode::WordWrap);
    measure.setDetectsUrls(false);
    measure.setText(text);
    const double width = MessageCellStyle::screenWidth() - kSideRoom;
    // The width is the screen width minus 120 and the height is unbounded, so the result is the
    // full wrapped height of the text.
    return measure.sizeThatFits(QSizeF(width, std::numeric_limits<float>::max())).height();
}

double ZDTextMsgCell::heightForCellWithMsg(const ModeMessagesUserDialogue& message) {
    // Text measuring 18 tall gives 68; shorter text is still raised to the 60 minimum.
    const auto height = static_cast<float>(detailTextHeight(message.content) + 50);
    return std::max(height, 60.0F);
}

ZDTextMsgCell::Look ZDTextMsgCell::look() const {
    // Only TextBurn messages have states other than Plain.
    if (!dialogue_ || dialogue_->type() != MessageContentType::TextBurn) {
        return Look::Plain;
    }
    // A burn text with no chat id, or one not yet opened, shows closed.
    if (!dialogue_->hasChatId() || !util().isOpened(dialogue_->chat_id)) {
        return Look::Closed;
    }
    // A burned-out text hides the whole row, its time label included.
    return util().isBurnedOut(*dialogue_) ? Look::Hidden : Look::Opened;
}

void ZDTextMsgCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    lableDate_->setFrame(MessageCellStyle::timeFrame(width));
    if (!dialogue_) {
        return;
    }
    const bool own = dialogue_->is_self != 0;
    // A zero height asks for the label's natural size at the bubble's maximum width.
    const QSizeF text = dialogueLabel_->sizeThatFits(QSizeF(width - kSideRoom, 0));
    const double height = heightForCellWithMsg(*dialogue_);
    placeholderButton_->setImage(MessageCellStyle::picture(own ? QStringLiteral("JF_text")
                                                               : QStringLiteral("JF_text_left")));
    const Look current = look();
    const bool shown = current != Look::Hidden;
    picBackImageView_->setHidden(!shown);
    imageViewAvatar_->setHidden(!shown);
    lableDate_->setHidden(!shown);
    switch (current) {
        case Look::Plain:
            layoutPlain(own, text, width, height);
            break;
        case Look::Closed:
        case Look::Opened:
            layoutBurn(own, current == Look::Opened, text, width, height);
            break;
        case Look::Hidden:
            break;
    }
}

void ZDTextMsgCell::layoutPlain(bool own, const QSizeF& text, double width, double height) {
    picBackImageView_->setImage(MessageCellStyle::bubbleImage(own, own ? 5 : 14));
    placeholderButton_->setHidden(true);
    countImage_->setHidden(true);
    countImage_->setFrame(QRectF(own ? -10 : 110, -10, 20, 20));
    dialogueLabel_->setHidden(false);
    dialogueLabel_->setFrame(QRectF(10, 10, text.width(), text.height() + 10));
    const QSizeF bubble(text.width() + 20, text.height() + 18);
    // At width 375 a 200-wide own text puts the bubble at x = 105, 220 wide, ending at 325 where
    // the avatar starts; other bubbles start at 50, right of the avatar at 10.
    picBackImageView_->setFrame(QRectF(QPointF(own ? width - text.width() - 70 : 50, 25), bubble));
    // The avatar is bottom-aligned: its top is 40 above the row height.
    imageViewAvatar_->setFrame(QRectF(own ? width - 50 : 10, height - 40, 40, 40));
}

void ZDTextMsgCell::layoutBurn(bool own, bool opened, const QSizeF& text, double width,
                               double height) {
    picBackImageView_->setImage(MessageCellStyle::bubbleImage(own, own ? 5 : 14));
    placeholderButton_->setHidden(opened);
    countImage_->setHidden(false);
    dialogueLabel_->setHidden(!opened);
    if (!opened) {
        countImage_->setFrame(QRectF(own ? -10 : 110, -10, 20, 20));
        countImage_->setImage(platform::Image::named(QStringLiteral("JF_lock")));
        // A closed bubble has a fixed 120×35 size with the lock badge on its corner.
        picBackImageView_->setFrame(QRectF(own ? width - 170 : 50, 30, 120, 35));
        imageViewAvatar_->setFrame(QRectF(own ? width - 50 : 10, 30, 40, 40));
        return;
    }
    // Without a remaining count, the countdown picture for 0 is used.
    count_ = util().remainingCount(*dialogue_).value_or(0);
    // The badge sits at the bubble's left corner for own messages and past the text's right end
    // for others.
    countImage_->setFrame(QRectF(own ? -10 : text.width() + 10, -10, 20, 26));
    countImage_->setImage(platform::Image::named(QStringLiteral("count backwards%1").arg(count_)));
    dialogueLabel_->setFrame(QRectF(10, 10, text.width(), text.height() + 10));
    const QSizeF bubble(text.width() + 20, text.height() + 18);
    // An opened burn bubble sits at 30, 5 points lower than a plain one.
    picBackImageView_->setFrame(QRectF(QPointF(own ? width - text.width() - 70 : 50, 30), bubble));
    imageViewAvatar_->setFrame(QRectF(own ? width - 50 : 10, height - 40, 40, 40));
}

void ZDTextMsgCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Only the avatar load is cancelled; the text is replaced by the next setDialogue.
    avatarLoad_.cancel();
}

void ZDTextMsgCell::checkContent() {
    // Only burn texts respond to the placeholder tap.
    if (dialogue_ && dialogue_->type() == MessageContentType::TextBurn) {
        util().checkContentTapAction(dialogue_);
    }
}

void ZDTextMsgCell::avatarTapAction() {
    if (dialogue_ && dialogue_->is_self == 0) {
        util().headImageTapAction();
    }
}

void ZDTextMsgCell::deleteDialogue() {
    // Deletion needs a chat id; the partner uid from messageuser_ is sent with it.
    if (dialogue_ && dialogue_->hasChatId()) {
        util().deleteBurnText(dialogue_->chat_id, messageuser_.uid);
    }
}
