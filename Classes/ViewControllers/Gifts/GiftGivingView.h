#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

class WebImageView;

namespace platform {
class EmitterView;
class ImageView;
class Timer;
}  // namespace platform

// The unpacking show over the whole screen: the screen darkens, fireworks
// rise from the bottom, the box's lid rises and swings away to the left, the
// gift's picture pops out, stays two seconds and flies off to the top right;
// then the show removes itself and calls `giftViewBlock` once, 7.0 s after it
// was made. It starts playing when it is made (the caller then sets the
// picture, the frame and the superview). Sizes are larger on the large
// phones. The show takes every touch while it lasts. Main thread only.
class GiftGivingView : public platform::View {
  public:
    static constexpr const char* kNibName = "GiftGivingView";
    // The size of the view as its nib makes it (the fireworks' place).
    static constexpr double kNibWidth = 320;
    static constexpr double kNibHeight = 568;

    GiftGivingView();
    ~GiftGivingView() override;

    [[gnu::cold]] static void registerNib();
    // A new show from the nib, already playing (null when the nib is not
    // registered).
    static std::shared_ptr<GiftGivingView> sharedUserDetailBottomView();
    // Whether the device model gets the large sizes.
    static bool isLargeDevice();

    WebImageView* liwu1Img() const { return liwu1Img_.get(); }
    platform::ImageView* liwu2Img() const { return liwu2Img_.get(); }
    platform::ImageView* liwu4Img() const { return liwu4Img_.get(); }
    platform::EmitterView* fireworks() const { return fireworks_.get(); }
    void setGiftViewBlock(std::function<void(GiftGivingView&)> block) {
        giftViewBlock_ = std::move(block);
    }

    void awakeFromNib() override;
    void setUp();
    void startGiftAnimation();
    void afterAnimation();

  private:
    struct Sizes {
        QRectF box;
        QRectF lidUp;
        QRectF lidAside;
        QRectF giftPeak;
        QRectF giftRest;
    };
    static Sizes sizes(bool large);
    void addFireworks();
    void finish();

    bool large_ = false;
    std::shared_ptr<WebImageView> liwu1Img_;
    std::shared_ptr<platform::ImageView> liwu2Img_;
    std::shared_ptr<platform::ImageView> liwu4Img_;
    std::shared_ptr<platform::ImageView> giftImage_;
    std::shared_ptr<platform::View> giftView_;
    std::shared_ptr<platform::EmitterView> fireworks_;
    std::shared_ptr<platform::Timer> wait_;
    std::function<void(GiftGivingView&)> giftViewBlock_;
};
