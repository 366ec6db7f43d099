/*
 * Builds a fixed icon-and-text element. The icon is laid out first because the label's position is
 * taken from the icon's frame.
 */
#include "ViewControllers/Discovery/ImageLabelView.h"

#include <cmath>

#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"

using platform::View;

ImageLabelView::ImageLabelView(const QRectF& frame, const platform::Image& icon,
                               const QString& text)
    : View(frame) {
    constructImageView(icon);
    constructLabel(text);
}

void ImageLabelView::constructImageView(const platform::Image& icon) {
    // The left edge is rounded down to a whole point: a 60-wide element with an 11-wide icon gives
    // floor(24.5) = 24.
    const double x = std::floor((bounds().width() - icon.size().width()) / 2);
    imageView_ = View::make<platform::ImageView>(QRectF(x, 33, 11, 16));
    imageView_->setImage(icon);
    addSubview(imageView_);
}

void ImageLabelView::constructLabel(const QString& text) {
    const double bottom = imageView_->frame().bottom();
    // The top is the icon's bottom minus the label's 18-point height: an icon at 33 that is 16
    // high ends at 49, so the label starts at 31.
    label_ = View::make<platform::Label>(QRectF(8, bottom - 18, 200, 18));
    label_->setText(text);
    label_->setFont(platform::Font::systemFont(12));
    label_->setTextColor(Qt::gray);
    label_->setTextAlignment(platform::TextAlignment::Left);
    addSubview(label_);
}
