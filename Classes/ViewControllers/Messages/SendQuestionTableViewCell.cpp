/*
 * Builds the invite tip row. The constructor puts the invite picture, a red 13-point text label
 * and a styled time label in the content view. layoutSubviews places them against the screen width
 * rather than the cell's own bounds.
 */
#include "ViewControllers/Messages/SendQuestionTableViewCell.h"

#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Messages/MessageCellStyle.h"

using platform::View;

SendQuestionTableViewCell::SendQuestionTableViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setShowsSeparator(false);
    _imageSendQuestion = View::make<platform::ImageView>(
        platform::Image::named(QStringLiteral("chat_more_question")));
    _imageSendQuestion->setContentMode(platform::ContentMode::ScaleAspectFit);
    contentView()->addSubview(_imageSendQuestion);
    _textLabel = View::make<platform::Label>();
    _textLabel->setFont(platform::Font::systemFont(13));
    _textLabel->setTextColor(QColor(0xDF, 0x21, 0x4F));
    contentView()->addSubview(_textLabel);
    _lable_date = View::make<platform::Label>();
    MessageCellStyle::styleTimeLabel(*_lable_date);
    contentView()->addSubview(_lable_date);
}

void SendQuestionTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    _lable_date->setFrame(MessageCellStyle::timeFrame(width));
    // The picture and text are placed from the screen's centre. On a 375-point screen the picture
    // spans x 97.5 to 133.5, and the text starts at 139.5 with a width of 225.5, so it ends at
    // 365.
    _imageSendQuestion->setFrame(QRectF(width / 2 - 90, 25, 36, 36));
    _textLabel->setFrame(QRectF(width / 2 - 48, 33, width / 2 + 38, 20));
}
