/*
 * Builds and lays out the two row types of the answering screen: an answer row with a white
 * rounded card under a left-aligned, multi-line button, and a last row with the centred next
 * button above a grey tip line. Both rows pass through plainRow, so they show no selection
 * highlight, no separator and the screen's own background. The screen sets the texts and the next
 * button's size; the cells only place their views.
 */
#include "ViewControllers/Questions/AnswerQuestionsCells.h"

#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

using platform::Button;
using platform::View;

namespace {

const QColor kMainColor(0xDF, 0x21, 0x4F);

// Shared setup for both row types. The transparent background lets the screen's colour show around
// each card.
void plainRow(platform::TableViewCell& cell) {
    cell.setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell.setShowsSeparator(false);
    cell.setBackgroundColor(Qt::transparent);
}

}  // namespace

AnswerSelectCell::AnswerSelectCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    plainRow(*this);
    viewBack = View::make<View>();
    viewBack->setBackgroundColor(Qt::white);
    viewBack->setCornerRadius(4);
    contentView()->addSubview(viewBack);
    // The title may wrap onto several lines and is left-aligned, so long answers stay readable
    // inside the card.
    btn = View::make<Button>(Button::Type::Custom);
    btn->setTitleColor(QColor(0x33, 0x33, 0x33));
    btn->titleLabel()->setFont(platform::Font::systemFont(14));
    btn->titleLabel()->setNumberOfLines(0);
    btn->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Left);
    contentView()->addSubview(btn);
}

void AnswerSelectCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The row spans the screen: the card inside the question card, the
    // button a little wider so that its tick box sits at the card's right.
    const QRectF row = contentView()->bounds();
    // For a 375-wide row, the card runs from 15 to 360 and the button from 5 to 360. Both end 15
    // from the row's right edge, and the button starts 10 further left.
    viewBack->setFrame(QRectF(15, 5, row.width() - 30, row.height() - 10));
    btn->setFrame(QRectF(5, 5, row.width() - 20, row.height() - 10));
}

SubmitButtonCell::SubmitButtonCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    plainRow(*this);
    btnSubmit = View::make<Button>(Button::Type::Custom);
    btnSubmit->setTitle(QStringLiteral("下一题"));
    btnSubmit->setTitleColor(Qt::white);
    btnSubmit->titleLabel()->setFont(platform::Font::systemFont(16));
    btnSubmit->setBackgroundColor(kMainColor);
    contentView()->addSubview(btnSubmit);
    labelTips = View::make<platform::Label>();
    labelTips->setFont(platform::Font::systemFont(12));
    labelTips->setTextColor(QColor(0x99, 0x99, 0x99));
    labelTips->setTextAlignment(platform::TextAlignment::Center);
    labelTips->setNumberOfLines(0);
    contentView()->addSubview(labelTips);
}

void SubmitButtonCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double rowWidth = contentView()->bounds().width();
    btnSubmit->setFrame(QRectF((rowWidth - width) / 2, 30, width, height));
    labelTips->setFrame(QRectF(15, 30 + height + 15, rowWidth - 30, 36));
}
