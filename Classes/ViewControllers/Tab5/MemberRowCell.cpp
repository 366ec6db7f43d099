/*
 * Builds a 90-point member row laid out from the screen width, with an avatar, a nickname, a
 * detail line and a greet button. show fills it for each row. setGreeted only recolours the
 * button, so the list can mark a greet without reloading.
 */
#include "ViewControllers/Tab5/MemberRowCell.h"

#include "Platform/Core/Bundle.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::View;

MemberRowCell::MemberRowCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    setShowsSeparator(true);
    // Uses the screen width, not the cell's: at 320 the labels are 150 wide and the button starts
    // at x 254.
    const double width = platform::ViewController::screenBounds().width();
    imageviewAvatar_ = View::make<WebImageView>(QRectF(12, 10, 70, 70));
    imageviewAvatar_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageviewAvatar_->setClipsToBounds(true);
    imageviewAvatar_->setCornerRadius(6);
    contentView()->addSubview(imageviewAvatar_);
    lableNickname_ = View::make<platform::Label>(QRectF(94, 18, width - 170, 24));
    lableNickname_->setFont(platform::Font::systemFont(16));
    lableNickname_->setTextColor(QColor(0x33, 0x33, 0x33));
    contentView()->addSubview(lableNickname_);
    lableDetailed_ = View::make<platform::Label>(QRectF(94, 48, width - 170, 20));
    lableDetailed_->setFont(platform::Font::systemFont(13));
    lableDetailed_->setTextColor(QColor(0x80, 0x80, 0x80));
    contentView()->addSubview(lableDetailed_);
    buttonRing_ = View::make<platform::Button>(QRectF(width - 66, 27, 54, 36));
    buttonRing_->setImage(platform::Bundle::image(QStringLiteral("_hi")));
    buttonRing_->setCornerRadius(4);
    contentView()->addSubview(buttonRing_);
}

QColor MemberRowCell::greetColor(bool greeted) {
    // Greeted gives grey at half alpha; not yet greeted gives red 223, 33, 79 at 0.9, the same red
    // as the followers screen's bar.
    return greeted ? QColor::fromRgbF(128 / 255.0, 128 / 255.0, 128 / 255.0, 0.5)
                   : QColor::fromRgbF(223 / 255.0, 33 / 255.0, 79 / 255.0, 0.9);
}

void MemberRowCell::setGreeted(bool greeted) {
    buttonRing_->setBackgroundColor(greetColor(greeted));
}

void MemberRowCell::show(const QString& avatar, const QString& nickname, const QString& details,
                         bool greeted) {
    // The session's default avatar is passed as the placeholder image.
    imageviewAvatar_->setImageWithURL(avatar,
                                      platform::Image(UsersManager::share().getDefaultAvatar()));
    lableNickname_->setText(nickname);
    lableDetailed_->setText(details);
    // Set on every show, since reused cells keep the last row's colour.
    setGreeted(greeted);
}
