#pragma once

#include <memory>

#include "Platform/Views/Image.h"
#include "Platform/Views/SwipeToChoose.h"
#include "Platform/Views/View.h"

namespace platform {

class ImageView;

// The card of the swipe-to-choose facility: a photo filling the card, with
// corner radius 5 and a light border, and two indicators that fade in as the
// card is dragged toward their side: the like indicator in the upper left
// corner (dragged right), the nope indicator in the upper right (dragged
// left). The card is swipeable with the options it was made with; their
// on-pan callback is called after the indicators changed.
class SwipeCardView : public View {
  public:
    struct Options {
        SwipeOptions swipe;
        Image likedImage;
        Image nopeImage;
    };

    static constexpr double kIndicatorSize = 64;
    static constexpr double kIndicatorMargin = 10;

    SwipeCardView(const QRectF& frame, Options options);

    ImageView* imageView() const { return imageView_.get(); }
    ImageView* likedView() const { return likedView_.get(); }
    ImageView* nopeView() const { return nopeView_.get(); }
    // What a drag toward `state` shows: the indicators' alphas.
    void showSwipe(const SwipeState& state);

  private:
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> likedView_;
    std::shared_ptr<ImageView> nopeView_;
};

}  // namespace platform
