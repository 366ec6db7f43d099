/*
 * Builds the question-flow rows of a conversation in code: the match-score card, the answer
 * invitation, the waiting bubble and the tip bubble. registerNibs maps nib names to factories for
 * these rows and for the burn-picture and send-question cells. Card rows put their content in a
 * grey card tagged 1, which layoutSubviews finds through viewWithTag. Their buttons sit on
 * contentView, and a tap hands the enclosing cell to the row's callback. Frames follow the main
 * screen's width.
 */
#include "ViewControllers/Messages/MessageQuestionCells.h"

#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/WebView.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/SendQuestionTableViewCell.h"

using platform::Button;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

const QColor kMainColor(0xDF, 0x21, 0x4F);
const QColor kTextColor(0x66, 0x66, 0x66);

// Creates the label, styles it and adds it to `parent`. The returned pointer is what the cell
// keeps as its member.
std::shared_ptr<Label> makeLabel(View& parent, double size, const QColor& color) {
    auto label = View::make<Label>();
    label->setFont(platform::Font::systemFont(size));
    label->setTextColor(color);
    parent.addSubview(label);
    return label;
}

// The time font is read once here from the screen's width, not refreshed per message.
std::shared_ptr<Label> makeTimeLabel(View& parent) {
    auto label = View::make<Label>();
    MessageCellStyle::styleTimeLabel(*label);
    label->setFont(MessageCellStyle::timeFont());
    parent.addSubview(label);
    return label;
}

// A light card under the time line, where the rows put their content.
std::shared_ptr<View> makeCard(platform::TableViewCell& cell) {
    // Card rows show no selection highlight or separator. The card has no frame until
    // layoutSubviews gives it one.
    cell.setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell.setShowsSeparator(false);
    auto card = View::make<View>();
    card->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    card->setCornerRadius(8);
    cell.contentView()->addSubview(card);
    return card;
}

std::shared_ptr<Button> makeButton(View& parent, const QString& title) {
    // A Custom button, so the main-colour background and white title are all that show.
    auto button = View::make<Button>(Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(platform::Font::systemFont(13));
    button->setBackgroundColor(kMainColor);
    button->setCornerRadius(4);
    parent.addSubview(button);
    return button;
}

// The cell two levels above a button (button, content view, cell).
View* cellAbove(View& sender) {
    // Returns null when the button has no superview yet, and the callback gets that null. With the
    // button on contentView, the result is contentView's parent, the cell.
    View* parent = sender.superview();
    return parent ? parent->superview() : nullptr;
}

}  // namespace

// --- Match score ------------------------------------------------------------

MessageUserQuestionCell::MessageUserQuestionCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    auto card = makeCard(*this);
    // Tag 1 lets layoutSubviews find the card without a member, so no other view under contentView
    // may carry tag 1.
    card->setTag(1);
    _textLabel = makeLabel(*card, 14, kTextColor);
    _revuverScoreImg =
        View::make<ImageView>(platform::Image::named(QStringLiteral("fateIndex_heart1")));
    _revuverScoreImg->setContentMode(platform::ContentMode::ScaleAspectFit);
    card->addSubview(_revuverScoreImg);
    _seeRevuverScore = makeLabel(*card, 13, kMainColor);
    _seeRevuverScore->setText(QStringLiteral("查看我们的匹配度"));
    // The button is placed on contentView rather than the card, so cellAbove reaches the cell.
    // Inside the card, it would return contentView instead.
    button = makeButton(*contentView(), QStringLiteral("查看"));
    button->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control& sender) { btnClick(sender); });
    _lable_date = makeTimeLabel(*contentView());
}

void MessageUserQuestionCell::btnClick(View& sender) {
    if (watchYFMatch) {
        // An unset callback leaves the tap doing nothing.
        watchYFMatch(cellAbove(sender));
    }
}

void MessageUserQuestionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    _lable_date->setFrame(MessageCellStyle::timeFrame(width));
    // The card sits below the time line (5 + 15 = 20), at y 25, 85 tall and inset 20 on each side.
    contentView()->viewWithTag(1)->setFrame(QRectF(20, 25, width - 40, 85));
    _textLabel->setFrame(QRectF(12, 8, width - 64, 20));
    _revuverScoreImg->setFrame(QRectF(12, 34, 40, 40));
    // At width 375, the label is 185 wide: it starts beside the 40-point heart and stops short of
    // the button.
    _seeRevuverScore->setFrame(QRectF(60, 44, width - 190, 20));
    // The 60-point button ends at width - 32, 12 points inside the card's right edge. Its y of 67
    // + 26 = 93 stays within the card's bottom at 110.
    button->setFrame(QRectF(width - 92, 67, 60, 26));
}

// --- Answer invitation --------------------------------------------------------

MessageUserQuestionCell_I::MessageUserQuestionCell_I(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    auto card = makeCard(*this);
    card->setTag(1);
    _imgHongbao = View::make<ImageView>(platform::Image::named(QStringLiteral("answerQuestions")));
    _imgHongbao->setContentMode(platform::ContentMode::ScaleAspectFit);
    card->addSubview(_imgHongbao);
    answerQuesTipLabel = makeLabel(*card, 15, kTextColor);
    button = makeButton(*contentView(), QStringLiteral("去回答"));
    button->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control& sender) { btnClick(sender); });
    _lable_date = makeTimeLabel(*contentView());
}

// Row 3 gives "MessageUserQuestionCell_I_3". Each row has its own identifier, so a dequeued cell
// is only ever one built for that same row.
QString MessageUserQuestionCell_I::reuseIdentifierForRow(qint64 row) {
    return QStringLiteral("MessageUserQuestionCell_I_%1").arg(row);
}

void MessageUserQuestionCell_I::btnClick(View& sender) {
    if (watchYFUserQuesBlock) {
        watchYFUserQuesBlock(cellAbove(sender));
    }
}

void MessageUserQuestionCell_I::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    _lable_date->setFrame(MessageCellStyle::timeFrame(width));
    // This card is 80 tall, 5 less than the match-score card.
    contentView()->viewWithTag(1)->setFrame(QRectF(20, 25, width - 40, 80));
    _imgHongbao->setFrame(QRectF(12, 15, 50, 50));
    answerQuesTipLabel->setFrame(QRectF(72, 15, width - 124, 22));
    // x 92 is the card's 20 plus the tip label's 72, so the button lines up under the tip text.
    button->setFrame(QRectF(92, 67, 76, 28));
}

// --- Waiting ------------------------------------------------------------------

MessagesUserQuestionCell_II::MessagesUserQuestionCell_II(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    // The 21 and 14 caps keep the bubble's corners while it stretches to width - 40.
    _huangseImg = View::make<ImageView>(
        platform::Image::named(QStringLiteral("bubble-default-incoming")).stretchable(21, 14));
    contentView()->addSubview(_huangseImg);
    _friendMessageLab = View::make<AttributedLabel>();
    contentView()->addSubview(_friendMessageLab);
    _textLabel = makeLabel(*contentView(), 11, kTextColor);
    _lable_date = makeTimeLabel(*contentView());
}

// Same per-row scheme as the answer invitation: "MessagesUserQuestionCell_II_" followed by the row
// number.
QString MessagesUserQuestionCell_II::reuseIdentifierForRow(qint64 row) {
    return QStringLiteral("MessagesUserQuestionCell_II_%1").arg(row);
}

void MessagesUserQuestionCell_II::setFriendNickname(const QString& nickname) {
    // The colour ranges below are character offsets into this text, so the text is set first.
    _friendMessageLab->setText(QStringLiteral("等待%1回答我的问题").arg(nickname));
    _friendMessageLab->setFont(platform::Font::systemFont(13));
    _friendMessageLab->setColor(Qt::black, 0, 2);
    // A start and a length: for a 3-character nickname, black covers 0–2, red covers 2–5, and
    // black runs on from 5 for 12 characters.
    _friendMessageLab->setColor(Qt::red, 2, static_cast<int>(nickname.size()));
    _friendMessageLab->setColor(Qt::black, 2 + static_cast<int>(nickname.size()), 12);
}

void MessagesUserQuestionCell_II::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    _lable_date->setFrame(MessageCellStyle::timeFrame(width));
    // A 44-point bubble at y 22 holds both lines: the nickname line at 26 and the small text at
    // 45.
    _huangseImg->setFrame(QRectF(20, 22, width - 40, 44));
    _friendMessageLab->setFrame(QRectF(34, 26, width - 68, 18));
    _textLabel->setFrame(QRectF(34, 45, width - 68, 16));
}

// --- Tip bubble ---------------------------------------------------------------

QuestionTipMessagesCell::QuestionTipMessagesCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    _lableTip = makeLabel(*contentView(), 12, kTextColor);
    _textViewStep = makeLabel(*contentView(), 12, kTextColor);
    _imageBubble = View::make<ImageView>(
        platform::Image::named(QStringLiteral("bubble-default-incoming")).stretchable(21, 14));
    // Tag 56 lets the bubble be found by tag; alpha 0.2 makes it a faint backdrop behind the
    // message.
    _imageBubble->setTag(56);
    _imageBubble->setAlpha(0.2);
    contentView()->addSubview(_imageBubble);
    _textViewMessage = makeLabel(*contentView(), 12, kTextColor);
    _textViewMessage->setNumberOfLines(0);
    // Replaces the system font makeLabel set, while keeping the size of 12.
    _textViewMessage->setFont(platform::Font::named(QStringLiteral("Helvetica Neue"), 12));
}

// Frames are set here rather than in layoutSubviews, so this must run again whenever the texts
// change.
void QuestionTipMessagesCell::showTipMessages(const QString& stepHtml, const QString& messageHtml) {
    _textViewStep->setText(platform::WebView::textOfHtml(stepHtml));
    QString message = messageHtml;
    // A doubled break is collapsed into one before the HTML becomes plain text.
    message.replace(QStringLiteral("<br><br>"), QStringLiteral("<br/>"));
    _textViewMessage->setText(platform::WebView::textOfHtml(message));
    const double room = MessageCellStyle::screenWidth() - 60;
    // The message is measured at the available width (screen - 60), and that size decides both the
    // label and the bubble.
    const QSizeF size = _textViewMessage->sizeThatFits(QSizeF(room, 0));
    _textViewStep->setFrame(QRectF(20, 0, room, 14));
    // A fitted 200×40 gives the label (20, 21, 218, 40) and the bubble (10, 16, 218, 50). The
    // bubble is 10 taller and starts 5 above the text.
    _textViewMessage->setFrame(QRectF(20, 16 + 5, size.width() + 18, size.height()));
    _imageBubble->setFrame(QRectF(10, 16, size.width() + 18, size.height() + 10));
}

// --- Nibs ---------------------------------------------------------------------

namespace MessageCellNibs {

void registerNibs() {
    // Six factories are registered under their kNibName, so these nib names load cells built in
    // code. This has to run before any of those nibs is loaded.
    auto& registry = platform::StoryboardRegistry::shared();
    registry.registerViewNib(QString::fromLatin1(MessageUserQuestionCell::kNibName),
                             [] { return View::make<MessageUserQuestionCell>(); });
    registry.registerViewNib(QString::fromLatin1(MessageUserQuestionCell_I::kNibName),
                             [] { return View::make<MessageUserQuestionCell_I>(); });
    registry.registerViewNib(QString::fromLatin1(MessagesUserQuestionCell_II::kNibName),
                             [] { return View::make<MessagesUserQuestionCell_II>(); });
    registry.registerViewNib(QString::fromLatin1(Image_burnRight::kNibName),
                             [] { return View::make<Image_burnRight>(); });
    registry.registerViewNib(QString::fromLatin1(Image_burnCellLeft::kNibName),
                             [] { return View::make<Image_burnCellLeft>(); });
    registry.registerViewNib(QString::fromLatin1(SendQuestionTableViewCell::kNibName),
                             [] { return View::make<SendQuestionTableViewCell>(); });
}

}  // namespace MessageCellNibs
