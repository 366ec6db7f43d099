/*
 * Builds the two burn-picture rows: the own message on the right and the partner's on the left.
 * Both use one build helper and differ only in which avatar member is filled and in
 * layoutSubviews. Frames come from the main screen's width rather than the cell's bounds, matching
 * the other message rows through MessageCellStyle.
 */
#include "ViewControllers/Messages/MessageBurnPictureCells.h"

#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Messages/MessageCellStyle.h"

using platform::ImageView;

namespace {

// The picture is a fixed 100-point square; at y 25 it ends at 125, inside the 128-point row.
constexpr double kPictureSide = 100;

// Builds the three outlets into the cell.
void build(platform::TableViewCell& cell, std::shared_ptr<ImageView>& avatar,
           std::shared_ptr<ImageView>& picture, std::shared_ptr<platform::Label>& time) {
    cell.setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell.setShowsSeparator(false);
    avatar = platform::View::make<ImageView>();
    MessageCellStyle::styleAvatar(*avatar);
    picture = platform::View::make<ImageView>();
    // The locked placeholder is set here once, and nothing in this file replaces it.
    picture->setImage(platform::Image::named(QStringLiteral("burn_picture")));
    picture->setContentMode(platform::ContentMode::ScaleAspectFill);
    picture->setCornerRadius(6);
    picture->setClipsToBounds(true);
    time = platform::View::make<platform::Label>();
    MessageCellStyle::styleTimeLabel(*time);
    // The time label is added last, so it sits above the avatar and the picture.
    cell.contentView()->addSubview(avatar);
    cell.contentView()->addSubview(picture);
    cell.contentView()->addSubview(time);
}

}  // namespace

Image_burnRight::Image_burnRight(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    build(*this, _imageAvaterSelf, _imagePic_burn, timeLabel);
}

void Image_burnRight::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    timeLabel->setFrame(MessageCellStyle::timeFrame(width));
    // The own avatar is 40 points wide, 10 from the right edge, with the picture 10 points to its
    // left. At width 375, the avatar is at x 325 and the picture at x 215.
    _imageAvaterSelf->setFrame(QRectF(width - 50, 25, 40, 40));
    _imagePic_burn->setFrame(QRectF(width - 60 - kPictureSide, 25, kPictureSide, kPictureSide));
}

Image_burnCellLeft::Image_burnCellLeft(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier) {
    build(*this, _imageAvaterOther, _imagePic_burn, timeLabel);
}

void Image_burnCellLeft::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = MessageCellStyle::screenWidth();
    timeLabel->setFrame(MessageCellStyle::timeFrame(width));
    // Mirrors the right-hand row: the avatar at x 10 and the picture 10 points after it.
    _imageAvaterOther->setFrame(QRectF(10, 25, 40, 40));
    _imagePic_burn->setFrame(QRectF(60, 25, kPictureSide, kPictureSide));
}
