/*
 * Builds one answer row: a full-width button that holds a check image and a multi-line title. The
 * button's selected flag is the only record of the checked state. setQuesTitle2 sets the image,
 * text, colour and that flag together. A tap reports the current flag through zdRadioBtnBlock
 * without changing it, so the owner must call setQuesTitle2 again to show a new pick.
 */
#include "ViewControllers/Questions/ZDQuestionItemCell.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ZDColorReverse.h"

using platform::View;

namespace {
// Horizontal layout: the 12-point image sits 20 points in. The title starts at 47 and is 57
// narrower than the cell, so it ends 10 points from the right edge (47 + width - 57 = width - 10).
constexpr double kImageLeft = 20;
constexpr double kImageSide = 12;
constexpr double kTitleLeft = 47;
constexpr double kTitleInset = 57;

// Checked titles get the highlight colour and unchecked ones grey, so the text matches the image
// chosen in setQuesTitle2.
QColor titleColor(bool checked) {
    return ZDColorReverse::colorWithHexString(checked ? QStringLiteral("#fdcc3f")
                                                      : QStringLiteral("#999999"));
}
}  // namespace

ZDQuestionItemCell::ZDQuestionItemCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    radioBtn_ = View::make<platform::Button>(QRectF());
    radioBtn_->addTarget(platform::ControlEventTouchUpInside,
                         [this](platform::Control&) { radioBtnClick(); });
    contentView()->addSubview(radioBtn_);
    radioImage_ = View::make<platform::ImageView>(QRectF());
    // The image and the label ignore touches, so a tap anywhere on the row reaches radioBtn_.
    radioImage_->setUserInteractionEnabled(false);
    radioBtn_->addSubview(radioImage_);
    radioTitle_ = View::make<platform::Label>(QRectF());
    radioTitle_->setNumberOfLines(0);
    radioTitle_->setFont(platform::Font::systemFont(13));
    radioTitle_->setUserInteractionEnabled(false);
    radioBtn_->addSubview(radioTitle_);
    // A fresh cell starts empty and unchecked, so it shows the unselected image before it is first
    // configured.
    setQuesTitle2(QString(), false);
}

void ZDQuestionItemCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    radioBtn_->setFrame(b);
    // Centres the image vertically: for a 40-point row, y = (40 - 12) / 2 = 14.
    radioImage_->setFrame(
        QRectF(kImageLeft, (b.height() - kImageSide) / 2, kImageSide, kImageSide));
    radioTitle_->setFrame(QRectF(kTitleLeft, 0, b.width() - kTitleInset, b.height()));
}

void ZDQuestionItemCell::setQuesTitle2(const QString& title, bool checked) {
    radioBtn_->setSelected(checked);
    radioImage_->setImage(platform::Bundle::image(checked ? QStringLiteral("answer_select.png")
                                                          : QStringLiteral("answer_unselect.png")));
    radioTitle_->setText(title);
    radioTitle_->setTextColor(titleColor(checked));
}

bool ZDQuestionItemCell::isChecked() const {
    return radioBtn_->isSelected();
}

QString ZDQuestionItemCell::title() const {
    return radioTitle_->text();
}

// The state passed on is the one from before the tap, because nothing here flips the selected
// flag.
void ZDQuestionItemCell::radioBtnClick() {
    if (zdRadioBtnBlock) {
        zdRadioBtnBlock(*this, isChecked());
    }
}
