/*
 * Builds a card from a clipped, bordered view with a full-size photo and two hidden indicator
 * images. It then makes the card swipeable, wrapping the caller's on-pan callback so the
 * indicators are updated on every drag step before the caller hears about it.
 */
#include "Platform/Views/SwipeCardView.h"

#include "Platform/Views/ImageView.h"

namespace platform {

SwipeCardView::SwipeCardView(const QRectF& frame, Options options) : View(frame) {
    // Clipping keeps the photo inside the rounded corners.
    setClipsToBounds(true);
    setCornerRadius(5);
    setBorderWidth(1);
    setBorderColor(QColor(220, 220, 220));
    setBackgroundColor(Qt::white);
    const QRectF b = bounds();

    imageView_ = View::make<ImageView>(b);
    imageView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(imageView_);

    likedView_ = View::make<ImageView>(
        QRectF(kIndicatorMargin, kIndicatorMargin, kIndicatorSize, kIndicatorSize));
    likedView_->setImage(options.likedImage);
    likedView_->setContentMode(ContentMode::ScaleAspectFit);
    likedView_->setAlpha(0);
    addSubview(likedView_);

    nopeView_ = View::make<ImageView>(QRectF(b.width() - kIndicatorMargin - kIndicatorSize,
                                             kIndicatorMargin, kIndicatorSize, kIndicatorSize));
    nopeView_->setImage(options.nopeImage);
    nopeView_->setContentMode(ContentMode::ScaleAspectFit);
    // A flexible left margin keeps the nope indicator at the right edge when the card's width
    // changes.
    nopeView_->setAutoresizingMask(FlexibleLeftMargin);
    nopeView_->setAlpha(0);
    addSubview(nopeView_);

    SwipeOptions swipe = std::move(options.swipe);
    auto onPan = std::move(swipe.onPan);
    // The wrapper captures the card itself and the caller's callback by move, and calls the
    // callback only if one was given.
    swipe.onPan = [this, onPan = std::move(onPan)](const SwipeState& state) {
        showSwipe(state);
        if (onPan) {
            onPan(state);
        }
    };
    SwipeToChoose::makeSwipeable(*this, std::move(swipe));
}

void SwipeCardView::showSwipe(const SwipeState& state) {
    // Each indicator's alpha follows the threshold ratio for its own side only. A drag 50 to the
    // right with a threshold of 100 shows like at 0.5 and nope at 0.
    likedView_->setAlpha(state.direction == SwipeDirection::Right ? state.thresholdRatio : 0);
    nopeView_->setAlpha(state.direction == SwipeDirection::Left ? state.thresholdRatio : 0);
}

}  // namespace platform
