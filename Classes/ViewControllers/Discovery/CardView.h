#pragma once

#include <QPointF>

#include <memory>

#include "Models/ModeSearchItem.h"
#include "Platform/Views/View.h"

namespace platform {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class PanGestureRecognizer;
class TapGestureRecognizer;
}  // namespace platform

class CardView;
class PhotoStack;
class WebImageView;

// The quarter of the superview a point lies in: right from half its frame's
// width on, lower from half its height on.
enum CardViewLocation : qint32 {
    CardViewLocationTopLeft = 0,
    CardViewLocationTopRight = 1,
    CardViewLocationBottomLeft = 2,
    CardViewLocationBottomRight = 3,
};

// What a card tells its stack. Every operation is optional (default: none).
class CardViewDelegate {
  public:
    virtual ~CardViewDelegate() = default;
    virtual void cardViewWillReturnToCenterFrom(CardView&, CardViewLocation) {}
    virtual void cardViewDidReturnToCenterFrom(CardView&, CardViewLocation) {}
    virtual void cardViewWillGoOffscreenFrom(CardView&, CardViewLocation) {}
    virtual void cardViewDidGoOffscreenFrom(CardView&, CardViewLocation) {}
};

// One member's card on the featured stack: the big avatar, nickname, age,
// height, province and album count, and a like/dislike stamp.
//
// Dragged with one finger the card turns about the point it was grabbed at,
// follows the finger, tilts (at most kRotationAngle degrees), shows the stamp
// and swells the matching button of its stack screen; on release it coasts a
// little with the finger's speed, then returns to where the drag began or,
// once the finger travelled kNeededSwipeDistance points sideways, flies off
// to that side. A tap opens the member's profile. The card never greets.
//
// The stack screen and the delegate are held weakly (the screen owns the
// card through its view tree). Main thread only; all timing runs on the main
// queue's clock.
class CardView : public platform::View {
  public:
    static constexpr qint64 kNeededSwipeDistance = 80;
    static constexpr double kRotationAngle = 10;
    static constexpr double kFlyOffDuration = 0.4;
    static constexpr double kReturnDuration = 0.4;
    static constexpr double kStampDuration = 0.4;

    CardView(const QRectF& frame, ModeSearchItem data);

    const ModeSearchItem& data() const { return data_; }
    void setController(const std::shared_ptr<PhotoStack>& controller) { controller_ = controller; }
    void setDelegate(const std::shared_ptr<CardViewDelegate>& delegate) { delegate_ = delegate; }

    // The button actions' stamp: like or dislike, zooming in from ten times
    // its size; the stamp leaves the card when it has landed.
    void setImageViewLikeAnimation(bool like);
    void returnCardViewToStartPointAnimated(bool animated);
    CardViewLocation getCardViewLocationInSuperView(const QPointF& point) const;
    // Moves the anchor point (unit coordinates) without moving the view.
    static void setAnchorPoint(const QPointF& anchor, platform::View& view);

    void panHandle(platform::PanGestureRecognizer& pan);
    void tapHandle();

    platform::View* front() const { return front_.get(); }
    platform::ImageView* imageViewLike() const { return imageViewLike_.get(); }
    platform::Label* nameLabel() const { return nameLabel_.get(); }
    platform::Label* detailLabel() const { return detailLabel_.get(); }
    platform::Label* photoCountLabel() const { return photoCountLabel_.get(); }
    QPointF startPointInSuperview() const { return startPointInSuperview_; }

  private:
    void buildViews();
    void buildLabels(bool tall);
    void addGestures();
    void panBegan(const QPointF& finger, const QPointF& inCard);
    void panChanged(const QPointF& finger);
    void panEnded(const QPointF& finger, const QPointF& velocity);
    void showDragOnButtons(double distance);
    void restButtons();
    void flyOff(double distance, CardViewLocation location);

    ModeSearchItem data_;
    std::weak_ptr<PhotoStack> controller_;
    std::weak_ptr<CardViewDelegate> delegate_;
    std::shared_ptr<platform::View> back_;
    std::shared_ptr<platform::View> front_;
    std::shared_ptr<WebImageView> avatar_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> nameLabel_;
    std::shared_ptr<platform::Label> detailLabel_;
    std::shared_ptr<platform::Button> infoButton_;
    std::shared_ptr<platform::Label> photoCountLabel_;
    std::shared_ptr<platform::ImageView> imageViewLike_;
    qint64 neededSwipeDistance_ = kNeededSwipeDistance;
    double rotationAngle_ = kRotationAngle;
    QPointF startPointInSuperview_;
};
