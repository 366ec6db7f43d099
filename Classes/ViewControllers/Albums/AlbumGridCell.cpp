/*
 * A square grid tile that follows its photo through loading. setPhoto picks the start state:
 * failure with no photo, ready when the picture is already in memory, otherwise a ring at zero.
 * Progress and loading-end notifications reach the tile through observers, which act only when the
 * sender is the tile's current photo, so a reused tile ignores its old photo. The error image is
 * created only when a load fails and is removed on reuse, on a new load or on display. The
 * selection button reports to the grid's pager by the tile's index.
 */
#include "ViewControllers/Albums/AlbumGridCell.h"

#include <cmath>

#include "Platform/Core/Bundle.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Albums/AlbumGridController.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/AlbumProgressRing.h"

using platform::View;

namespace {

constexpr double kButtonSide = 44;
constexpr double kCaptionHeight = 20;
constexpr double kCaptionInset = 5;
// The strip under a caption: the white text stays readable over light
// pictures such as the add tile's.
QColor captionStrip() {
    return {0, 0, 0, 140};
}

// Names resolve inside the pager's bundle. "ImageError" becomes
// AlbumPhotoPager.bundle/images/ImageError.png.
platform::Image pagerImage(const char* name) {
    return platform::Bundle::image(
        QStringLiteral("AlbumPhotoPager.bundle/images/%1.png").arg(QLatin1String(name)));
}

// Keeps the view's own size and floors the origin to whole points. A 37-wide view in a 100-wide
// tile lands at x floor(31.5) = 31.
void centre(View& view, const QRectF& bounds) {
    const QSizeF size = view.frame().size();
    view.setFrame(QRectF(std::floor((bounds.width() - size.width()) / 2),
                         std::floor((bounds.height() - size.height()) / 2), size.width(),
                         size.height()));
}

}  // namespace

AlbumGridCell::AlbumGridCell(const QString& reuseIdentifier) : CollectionViewCell(reuseIdentifier) {
    setBackgroundColor(QColor::fromRgbF(0.12, 0.12, 0.12));
    View& content = *contentView();
    content.setBackgroundColor(QColor::fromRgbF(0.12, 0.12, 0.12));

    imageView_ = View::make<platform::ImageView>(bounds());
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    content.addSubview(imageView_);

    selectedButton_ = View::make<platform::Button>(QRectF(0, 0, kButtonSide, kButtonSide));
    selectedButton_->setImage(pagerImage("ImageSelectedSmallOff"));
    selectedButton_->setImage(pagerImage("ImageSelectedSmallOn"), platform::ControlStateSelected);
    selectedButton_->setAdjustsImageWhenHighlighted(false);
    selectedButton_->setContentHorizontalAlignment(platform::ContentHorizontalAlignment::Right);
    selectedButton_->setContentVerticalAlignment(platform::ContentVerticalAlignment::Top);
    selectedButton_->setHidden(true);
    selectedButton_->addTarget(platform::ControlEventTouchDown, [this](platform::Control& button) {
        // The button flips its own state on touch down, before the pager hears of it, so the tile
        // shows the change even with no grid set.
        button.setSelected(!button.isSelected());
        if (gridController_ != nullptr) {
            // The grid is an unowned pointer that prepareForReuse clears. The pager is asked for
            // anew on each touch, and the selection is recorded under index_.
            if (const auto pager = gridController_->browser()) {
                pager->setPhotoSelected(button.isSelected(), index_);
            }
        }
    });
    content.addSubview(selectedButton_);

    ring_ = View::make<AlbumProgressRing>();
    content.addSubview(ring_);

    const QRectF frame = bounds();
    lableMessage_ =
        View::make<platform::Label>(QRectF(kCaptionInset, frame.height() - kCaptionHeight,
                                           frame.width() - 2 * kCaptionInset, kCaptionHeight));
    lableMessage_->setTextAlignment(platform::TextAlignment::Center);
    lableMessage_->setTextColor(Qt::white);
    lableMessage_->setFont(platform::Font::systemFont(12));
    lableMessage_->setBackgroundColor(Qt::transparent);
    lableMessage_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleTopMargin);
    content.addSubview(lableMessage_);

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        lifetime_, QLatin1String(AlbumPhoto::kProgressNotification),
        [this](const platform::Notification& note) {
            // Comparing the sender with photo_ filters out notifications for other photos. Once
            // prepareForReuse drops photo_, none pass at all.
            if (photo_ && note.sender == photo_.get()) {
                ring_->setProgress(note.userInfo.value(QStringLiteral("progress")).toDouble());
            }
        });
    // Loading-end goes through the same filter, so loadingEnded only runs with photo_ set.
    center.addObserver(lifetime_, QLatin1String(AlbumPhoto::kLoadingEndNotification),
                       [this](const platform::Notification& note) {
                           if (photo_ && note.sender == photo_.get()) {
                               loadingEnded();
                           }
                       });
}

AlbumGridCell::~AlbumGridCell() = default;

View* AlbumGridCell::failureView() const {
    return failureView_.get();
}

void AlbumGridCell::setPhoto(const AlbumPhotoPtr& photo) {
    photo_ = photo;
    const QString caption = photo_ ? photo_->caption() : QString();
    lableMessage_->setText(caption);
    // The dark strip is shown only under a non-empty caption. Uncaptioned photos keep a clear
    // bottom edge.
    lableMessage_->setBackgroundColor(caption.isEmpty() ? QColor(Qt::transparent) : captionStrip());
    if (!photo_) {
        showImageFailure();
    } else if (!photo_->underlyingImage().isNull()) {
        ring_->setHidden(true);
    } else {
        showLoadingState();
    }
}

void AlbumGridCell::setIsSelected(bool selected) {
    selectedButton_->setSelected(selected);
}

// Starting a load clears any earlier failure image, so the ring is not drawn over the error
// picture.
void AlbumGridCell::showLoadingState() {
    ring_->setProgress(0);
    ring_->setHidden(false);
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
}

// The end notification does not say whether the load worked. The photo's image decides: present
// means display, absent means failure.
void AlbumGridCell::loadingEnded() {
    ring_->setHidden(true);
    if (!photo_->underlyingImage().isNull()) {
        displayImage();
    } else {
        showImageFailure();
    }
}

void AlbumGridCell::displayImage() {
    imageView_->setImage(photo_ ? photo_->underlyingImage() : platform::Image());
    // The selection button appears only once a picture is shown, and only in selection mode.
    selectedButton_->setHidden(!selectionMode_);
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
}

// The error view is built once and kept until reuse, display or a new load removes it.
void AlbumGridCell::showImageFailure() {
    if (!failureView_) {
        failureView_ = View::make<platform::ImageView>(pagerImage("ImageError"));
        failureView_->setUserInteractionEnabled(false);
        failureView_->sizeToFit();
        // Placing it below the caption keeps the caption strip readable over the error picture.
        contentView()->insertSubviewBelow(failureView_, lableMessage_.get());
    }
    ring_->setHidden(true);
    imageView_->setImage(platform::Image());
    // Centred at its fitted size. layoutSubviews centres it again when the tile's bounds change.
    centre(*failureView_, bounds());
}

void AlbumGridCell::setHighlighted(bool highlighted) {
    CollectionViewCell::setHighlighted(highlighted);
    // Dimming to 0.6 while touched gives press feedback without changing the selection.
    imageView_->setAlpha(highlighted ? 0.6 : 1);
}

void AlbumGridCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    photo_.reset();
    // The tile stops naming the grid, so the selection button stays quiet until the grid sets
    // itself again. Caption and selection are left for the next setPhoto and setIsSelected.
    gridController_ = nullptr;
    imageView_->setImage(platform::Image());
    ring_->setProgress(0);
    selectedButton_->setHidden(true);
    if (failureView_) {
        failureView_->removeFromSuperview();
        failureView_.reset();
    }
}

void AlbumGridCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    imageView_->setFrame(bounds());
    centre(*ring_, bounds());
    if (failureView_) {
        centre(*failureView_, bounds());
    }
    // A 44-point square in the top-right corner. Its image is drawn right and top aligned within
    // it.
    selectedButton_->setFrame(QRectF(bounds().width() - kButtonSide, 0, kButtonSide, kButtonSide));
    // The caption spans the width less 5 on each side, 20 high along the bottom. On a 100 by 100
    // tile that is x 5, y 80, width 90.
    lableMessage_->setFrame(QRectF(kCaptionInset, bounds().height() - kCaptionHeight,
                                   bounds().width() - 2 * kCaptionInset, kCaptionHeight));
}
