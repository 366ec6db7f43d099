/*
 * Builds one gallery overview tile: a clipped, aspect-fill image view on a grey ground and a
 * translucent caption strip 20 points tall across the bottom, laid out in layoutSubviews.
 * setGalleryItem prefers an image the item already holds over its thumbnail address, and shows the
 * caption only when the item has text. prepareForReuse clears the image and the pinch block, so a
 * recycled tile carries neither over.
 */
#include "ViewControllers/Albums/AlbumPreviewCell.h"

#include "Platform/Input/PinchGestureRecognizer.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"

using platform::View;

namespace {

constexpr double kCaptionHeight = 20;

}  // namespace

AlbumPreviewCell::AlbumPreviewCell(const QString& reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    thumbnail_ = View::make<WebImageView>();
    thumbnail_->setContentMode(platform::ContentMode::ScaleAspectFill);
    thumbnail_->setClipsToBounds(true);
    thumbnail_->setBackgroundColor(QColor(0xd3, 0xd3, 0xd3));
    thumbnail_->setUserInteractionEnabled(true);
    // The recogniser is added once and reads pinchBlock_ on each pinch, so a later setPinchBlock
    // takes effect without adding another recogniser.
    thumbnail_->addGestureRecognizer(
        platform::PinchGestureRecognizer::make([this](platform::GestureRecognizer& pinch) {
            if (pinchBlock_) {
                pinchBlock_(pinch);
            }
        }));
    addSubview(thumbnail_);
    label_ = View::make<platform::Label>();
    label_->setFont(platform::Font::systemFont(11));
    label_->setTextColor(Qt::white);
    label_->setBackgroundColor(QColor(0, 0, 0, 110));
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setHidden(true);
    addSubview(label_);
}

void AlbumPreviewCell::setGalleryItem(const platform::GalleryItemPtr& item) {
    // A null item clears both the picture and the caption.
    if (!item) {
        thumbnail_->setImageWithURL(QString());
        label_->setHidden(true);
        return;
    }
    if (!item->image.isNull()) {
        thumbnail_->setImageWithURL(QString(), item->image);
    } else {
        thumbnail_->setImageWithURL(item->thumbnailURL);
    }
    label_->setText(item->descriptionString);
    label_->setHidden(item->descriptionString.isEmpty());
}

QString AlbumPreviewCell::caption() const {
    // A hidden label yields an empty string even if it still holds older text.
    return label_->isHidden() ? QString() : label_->text();
}

void AlbumPreviewCell::prepareForReuse() {
    platform::CollectionViewCell::prepareForReuse();
    thumbnail_->setImageWithURL(QString());
    pinchBlock_ = {};
}

void AlbumPreviewCell::layoutSubviews() {
    platform::CollectionViewCell::layoutSubviews();
    const QRectF b = bounds();
    thumbnail_->setFrame(b);
    label_->setFrame(QRectF(0, b.height() - kCaptionHeight, b.width(), kCaptionHeight));
}
