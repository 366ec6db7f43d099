/*
 * Album tile that shows either a remote thumbnail with a review caption or the bundled add
 * picture. The caption label starts hidden and is shown or hidden again on each showPhoto, because
 * tiles are reused. A long press on the picture only forwards to the delete block set by the
 * owner; the tile does no deleting itself.
 */
#include "ViewControllers/Albums/AlbumCell.h"

#include "Models/Profiles/ModeAlbumPhoto.h"
#include "Platform/Input/LongPressGestureRecognizer.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::View;

namespace {

constexpr double kCaptionHeight = 20;

}  // namespace

AlbumCell::AlbumCell(const QString& reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    albumImageView_ = View::make<WebImageView>();
    albumImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    albumImageView_->setClipsToBounds(true);
    albumImageView_->setBackgroundColor(QColor(0xee, 0xee, 0xee));
    albumImageView_->setUserInteractionEnabled(true);
    auto press = platform::LongPressGestureRecognizer::make([this](platform::GestureRecognizer& g) {
        // Reacting only to the Began state means a press that is held calls the delete block once,
        // not on every later state change.
        if (g.state() == platform::GestureRecognizer::State::Began) {
            longGestureAction();
        }
    });
    // The recognizer sits on the image view, so the press only counts when the view accepts
    // touches, which the step above enables.
    press->setMinimumPressDuration(kMinimumPress);
    albumImageView_->addGestureRecognizer(press);
    addSubview(albumImageView_);
    label_ = View::make<platform::Label>();
    label_->setFont(platform::Font::systemFont(12));
    label_->setTextColor(Qt::white);
    label_->setBackgroundColor(QColor(0, 0, 0, 128));
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setHidden(true);
    addSubview(label_);
}

void AlbumCell::showPhoto(const ModeAlbumPhoto& photo) {
    albumImageView_->setImageWithURL(photo.small);
    // Each known state sets both text and visibility, so a reused tile never keeps the previous
    // photo's caption.
    switch (photo.image_auth) {
        case ModeAlbumPhoto::kUnderReview:
            label_->setText(QStringLiteral("正在审核中"));
            label_->setHidden(false);
            break;
        case ModeAlbumPhoto::kApproved:
            label_->setText(QStringLiteral("审核通过"));
            // The approved text is set but kept hidden, so caption() reports "" for approved
            // photos.
            label_->setHidden(true);
            break;
        case ModeAlbumPhoto::kRejected:
            label_->setText(QStringLiteral("审核失败"));
            label_->setHidden(false);
            break;
        default:
            // No known state: no caption, whatever the reused tile showed.
            label_->setHidden(true);
            break;
    }
}

void AlbumCell::showAddTile() {
    // The empty address replaces the reused tile's photo address before the bundled add picture is
    // set.
    albumImageView_->setImageWithURL(QString());
    albumImageView_->setImage(platform::Image::named(QStringLiteral("_addphoto2")));
    label_->setHidden(true);
}

void AlbumCell::longGestureAction() {
    if (albumDeleteBlock_) {
        albumDeleteBlock_();
    }
}

QString AlbumCell::caption() const {
    // The text is reported only while it is shown, so an approved photo's hidden text counts as no
    // caption.
    return label_->isHidden() ? QString() : label_->text();
}

void AlbumCell::layoutSubviews() {
    platform::CollectionViewCell::layoutSubviews();
    const QRectF b = bounds();
    albumImageView_->setFrame(b);
    // The caption strip is 20 high along the bottom edge. On an 80-high tile it spans y 60 to 80
    // at full width.
    label_->setFrame(QRectF(0, b.height() - kCaptionHeight, b.width(), kCaptionHeight));
}
