/*
 * A caption band that sizes itself to its text. The label is inset by the padding on both sides,
 * and the band's height is the wrapped text's height plus the padding above and below, rounded up
 * to a whole point.
 */
#include "ViewControllers/Albums/AlbumCaptionView.h"

#include <cmath>

#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

AlbumCaptionView::AlbumCaptionView(const QString& text) {
    setBackgroundColor(QColor(0, 0, 0, 128));
    setUserInteractionEnabled(false);
    setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    label_ = View::make<platform::Label>();
    label_->setFont(platform::Font::systemFont(17));
    label_->setTextColor(Qt::white);
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setNumberOfLines(0);
    label_->setText(text);
    addSubview(label_);
}

QString AlbumCaptionView::text() const {
    return label_->text();
}

QSizeF AlbumCaptionView::sizeThatFits(const QSizeF& size) const {
    // The label measures at the band's width less both side paddings, clamped at zero, with a
    // practically unbounded height. For example, 320 gives 300; a text 41.2 high then gives a band
    // ceil(61.2) = 62 high.
    const double width = std::max(0.0, size.width() - 2 * kPadding);
    const QSizeF text = label_->sizeThatFits(QSizeF(width, 1e6));
    return {size.width(), std::ceil(text.height() + 2 * kPadding)};
}

void AlbumCaptionView::layoutSubviews() {
    // Only the sides are inset here. The vertical padding comes from the extra height that
    // sizeThatFits adds, and the label's text sits centred within it.
    label_->setFrame(bounds().adjusted(kPadding, 0, -kPadding, 0));
}
