/*
 * Builds one swipeable discovery card for a search result: the avatar, name, details, album count
 * and a like or dislike stamp. A pan moves the anchor point to the touch, then makes the card
 * follow the finger with a tilt while it scales the stamp and the controller's like and pass
 * buttons. When the pan ends, the card coasts with the finger's velocity. It then either returns
 * or flies off sideways, depending on the horizontal distance against neededSwipeDistance_, and it
 * tells the delegate before and after. A tap stores the item in UsersManager and opens the user's
 * details. The controller and the delegate are held weakly, and animation completions hold the
 * card weakly.
 */
#include "ViewControllers/Discovery/CardView.h"

#include <QTransform>

#include <cmath>

#include "App/AppManager.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Discovery/PhotoStack.h"

using platform::Bundle;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

// While dragging, the stamp shows at 1.5 times its size. It starts hidden at ten times, and
// setImageViewLikeAnimation shrinks it to its natural size.
constexpr double kStampScale = 1.5;
constexpr double kStampStartScale = 10;

// Only a screen exactly 568 points high gets the first set of frames; every other screen gets the
// second.
bool isTallScreen() {
    return platform::DeviceInfo::screenSize().height() == 568;
}

// The alpha turns the black text into a shade of grey.
std::shared_ptr<Label> infoLabel(const QRectF& frame, const QString& text, double size,
                                 double alpha) {
    auto label = View::make<Label>(frame);
    label->setText(text);
    label->setTextColor(Qt::black);
    label->setAlpha(alpha);
    label->setFont(platform::Font::systemFont(size));
    label->setLineBreakMode(platform::LineBreakMode::WordWrap);
    return label;
}

QTransform scaled(double factor) {
    return QTransform::fromScale(factor, factor);
}

}  // namespace

// The views are built before the gestures, so the card is complete when the first touch can
// arrive.
CardView::CardView(const QRectF& frame, ModeSearchItem data) : View(frame), data_(std::move(data)) {
    buildViews();
    neededSwipeDistance_ = kNeededSwipeDistance;
    rotationAngle_ = kRotationAngle;
    setUserInteractionEnabled(true);
    addGestures();
}

void CardView::buildViews() {
    const bool tall = isTallScreen();
    const QRectF whole(0, 0, bounds().width(), bounds().height());
    const QColor grouped(239, 239, 244);
    // Views are stacked in the order they are added: back, front, avatar, label, then the texts,
    // button and stamp.
    back_ = View::make<View>(whole);
    back_->setBackgroundColor(grouped);
    addSubview(back_);
    front_ = View::make<View>(whole);
    front_->setBackgroundColor(grouped);
    addSubview(front_);

    avatar_ = View::make<WebImageView>(tall ? QRectF(2, 5, 220, 280) : QRectF(10, 10, 200, 250));
    avatar_->setContentMode(platform::ContentMode::ScaleToFill);
    addSubview(avatar_);
    // The default avatar image shows until the big avatar loads, and stays if it does not.
    avatar_->setImageWithURL(data_.big_avatar,
                             Bundle::image(QStringLiteral("_avatar_default1.png")));

    label_ = View::make<Label>(tall ? QRectF(0, 241, 225, 44) : QRectF(0, 216, 225, 44));
    label_->setBackgroundColor(Qt::white);
    label_->setAlpha(0.8);
    label_->setTextAlignment(platform::TextAlignment::Center);
    addSubview(label_);
    buildLabels(tall);
}

void CardView::buildLabels(bool tall) {
    const double w = bounds().width();
    const double h = bounds().height();
    nameLabel_ = infoLabel(tall ? QRectF(6, 230, 200, 44) : QRectF(20, 206, 200, 44),
                           data_.nickname, 15, 0.6);
    addSubview(nameLabel_);
    detailLabel_ = infoLabel(
        tall ? QRectF(6, 253, 200, 44) : QRectF(20, 226, 200, 44),
        QStringLiteral("%1岁 %2cm %3").arg(data_.age).arg(data_.height).arg(data_.province), 12,
        0.4);
    addSubview(detailLabel_);

    infoButton_ = View::make<platform::Button>();
    // The info button and the count label sit a fixed distance from the bottom-right corner; on
    // the tall screen they sit nearer the bottom edge.
    infoButton_->setFrame(tall ? QRectF(w - 30, h - 21, 12, 12) : QRectF(w - 30, h - 36, 12, 12));
    infoButton_->setBackgroundImage(Bundle::image(QStringLiteral("search_photos.png")));
    addSubview(infoButton_);
    photoCountLabel_ =
        infoLabel(tall ? QRectF(w - 50, h - 25, 60, 20) : QRectF(w - 50, h - 40, 60, 20),
                  QStringLiteral("%1张").arg(data_.total_albums), 12, 0.4);
    addSubview(photoCountLabel_);

    imageViewLike_ = View::make<ImageView>(QRectF(w - 60, 5, 64, 64));
    imageViewLike_->setImage(Bundle::image(QStringLiteral("_select_like.png")));
    // The stamp starts invisible and ten times enlarged in the top-right corner.
    imageViewLike_->setAlpha(0);
    imageViewLike_->setTransform(scaled(kStampStartScale));
    addSubview(imageViewLike_);
}

void CardView::addGestures() {
    auto pan = platform::PanGestureRecognizer::make([this](platform::GestureRecognizer& r) {
        panHandle(static_cast<platform::PanGestureRecognizer&>(r));
    });
    addGestureRecognizer(pan);
    auto tap =
        platform::TapGestureRecognizer::make([this](platform::GestureRecognizer&) { tapHandle(); });
    addGestureRecognizer(tap);
}

CardViewLocation CardView::getCardViewLocationInSuperView(const QPointF& point) const {
    // Example: in a 320x480 superview, the point (200, 100) has x at least 160 and y under 240, so
    // it is TopRight; a point exactly halfway counts as right or lower. Without a superview, the
    // card's own frame is used.
    const QRectF area = superview() != nullptr ? superview()->frame() : frame();
    const bool right = point.x() >= area.width() / 2;
    const bool lower = point.y() >= area.height() / 2;
    if (lower) {
        return right ? CardViewLocationBottomRight : CardViewLocationBottomLeft;
    }
    return right ? CardViewLocationTopRight : CardViewLocationTopLeft;
}

void CardView::setAnchorPoint(const QPointF& anchor, View& view) {
    const QSizeF size = view.bounds().size();
    const QPointF old = view.anchorPoint();
    const QTransform& t = view.transform();
    // Both anchors are mapped through the current transform. The centre then moves by their
    // difference, so the card stays where it is on screen. Example: 220x300 with no rotation,
    // going from (0.5, 0.5) to (0.2, 0.1), moves the centre by (-66, -120).
    const QPointF newPoint = t.map(QPointF(size.width() * anchor.x(), size.height() * anchor.y()));
    const QPointF oldPoint = t.map(QPointF(size.width() * old.x(), size.height() * old.y()));
    // This runs without animation, so the shift is not seen as a jump.
    View::performWithoutAnimation([&] {
        view.setCenter(view.center() - oldPoint + newPoint);
        view.setAnchorPoint(anchor);
    });
}

void CardView::panHandle(platform::PanGestureRecognizer& pan) {
    const QPointF finger = pan.locationInView(superview());
    switch (pan.state()) {
        case platform::GestureRecognizer::State::Began:
            panBegan(finger, pan.locationInView(this));
            break;
        case platform::GestureRecognizer::State::Changed:
            panChanged(finger);
            break;
        case platform::GestureRecognizer::State::Ended:
        // A cancelled pan ends like a finished one, so the card never stays where the finger left
        // it.
        case platform::GestureRecognizer::State::Cancelled:
            panEnded(finger, pan.velocityInView(superview()));
            break;
        default:
            break;
    }
}

void CardView::panBegan(const QPointF& finger, const QPointF& inCard) {
    startPointInSuperview_ = finger;
    const QSizeF size = bounds().size();
    // The touch point becomes the anchor as a fraction of the size. Example: (55, 150) on 220x300
    // gives (0.25, 0.5), so the card pivots under the finger.
    setAnchorPoint(QPointF(inCard.x() / size.width(), inCard.y() / size.height()), *this);
}

void CardView::panChanged(const QPointF& finger) {
    // Because the anchor is the touch point, setting the centre keeps that point under the finger.
    setCenter(finger);
    const double x0 = startPointInSuperview_.x();
    // Example: a start x of 160 and a finger at 240 give 1 - 1.5 = -0.5, which is half the
    // rotation angle, then clamped to ±rotationAngle_. A start x of 0 gives no tilt instead of
    // dividing by zero.
    double tilt = x0 != 0 ? rotationAngle_ * (1 - finger.x() / x0) : 0;
    tilt = std::clamp(tilt, -rotationAngle_, rotationAngle_);
    // A card held in its upper half tilts the other way.
    if (anchorPoint().y() < 0.5) {
        tilt = -tilt;
    }
    QTransform rotation;
    rotation.rotate(tilt);
    setTransform(rotation);
    showDragOnButtons(x0 - finger.x());
}

void CardView::showDragOnButtons(double distance) {
    auto controller = controller_.lock();
    ImageView* ring = controller ? controller->imageViewRing() : nullptr;
    ImageView* pass = controller ? controller->imageViewPass() : nullptr;
    const auto needed = double(neededSwipeDistance_);
    // A negative distance means the finger is right of where it started, which is the like
    // direction.
    const bool right = distance < 0;
    if (imageViewLike_) {
        imageViewLike_->setImage(Bundle::image(right ? QStringLiteral("_select_like.png")
                                                     : QStringLiteral("_select_dislike.png")));
        imageViewLike_->setTransform(scaled(kStampScale));
        // Example: dragging 60 points right gives the stamp alpha 60 / neededSwipeDistance_,
        // capped at 1, and the ring a scale of 1 + 60/120 = 1.5. Dragging left grows the pass
        // button by distance/160 instead.
        imageViewLike_->setAlpha(std::min(1.0, std::abs(distance) / needed));
    }
    if (ring != nullptr) {
        ring->setTransform(scaled(right ? 1 + (-distance) / 120 : 1));
        ring->setImage(Bundle::image(QStringLiteral("_button_like")));
    }
    if (pass != nullptr) {
        pass->setTransform(scaled(right ? 1 : 1 + distance / 160));
        pass->setImage(Bundle::image(right ? QStringLiteral("_button_dislike")
                                           : QStringLiteral("_button_dislike_pass")));
    }
}

void CardView::restButtons() {
    auto controller = controller_.lock();
    // With the controller gone, there are no buttons to reset.
    if (!controller) {
        return;
    }
    if (ImageView* pass = controller->imageViewPass()) {
        pass->setTransform(QTransform());
        pass->setImage(Bundle::image(QStringLiteral("_button_dislike")));
    }
    if (ImageView* ring = controller->imageViewRing()) {
        ring->setTransform(QTransform());
        ring->setImage(Bundle::image(QStringLiteral("_button_like")));
    }
}

void CardView::panEnded(const QPointF& finger, const QPointF& velocity) {
    const CardViewLocation location = getCardViewLocationInSuperView(finger);
    const auto vx = float(velocity.x());
    const auto vy = float(velocity.y());
    // The coast grows with the square of the speed. Example: a velocity of (800, 0) gives k =
    // 800/200 × 0.0025 = 0.01, so the card coasts 8 points in 0.02 s.
    const float k = (std::sqrt(vx * vx + vy * vy) / 200.0F) * 0.0025F;
    const QPointF coastTo(center().x() + double(vx * k), center().y() + double(vy * k));
    View::animate(2.0 * double(k), 0, platform::AnimationOptionCurveEaseOut,
                  [this, coastTo] { setCenter(coastTo); });
    restButtons();
    // The swipe decision uses the finger's travel from the pan start, not the coast.
    const double distance = startPointInSuperview_.x() - finger.x();
    auto delegate = delegate_.lock();
    // The distance is truncated toward zero before it is compared, so 99.9 counts as 99.
    if (std::abs(std::trunc(distance)) < double(neededSwipeDistance_)) {
        if (delegate) {
            delegate->cardViewWillReturnToCenterFrom(*this, location);
        }
        returnCardViewToStartPointAnimated(true);
        return;
    }
    if (delegate) {
        // The delegate hears about the flight before it starts, with the quadrant where the finger
        // lifted.
        delegate->cardViewWillGoOffscreenFrom(*this, location);
    }
    flyOff(distance, location);
}

void CardView::flyOff(double distance, CardViewLocation location) {
    const View* area = superview();
    const double areaX = area != nullptr ? area->frame().x() : 0;
    const double areaWidth = area != nullptr ? area->frame().width() : 0;
    // A card moved left (positive distance) leaves past the left edge; otherwise it leaves past
    // the right edge by its own width.
    const double x = distance > 0 ? -areaX - bounds().width() : areaWidth + bounds().width();
    const double y = center().y();
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kFlyOffDuration, 0, platform::AnimationOptionCurveEaseOut,
        [this, x, y] { setCenter(QPointF(x, y)); },
        [weak, location](bool) {
            // If the card is released during the flight, the delegate is not told.
            auto card = std::static_pointer_cast<CardView>(weak.lock());
            auto delegate = card ? card->delegate_.lock() : nullptr;
            if (delegate) {
                delegate->cardViewDidGoOffscreenFrom(*card, location);
            }
        });
}

void CardView::returnCardViewToStartPointAnimated(bool animated) {
    std::weak_ptr<View> weak = weak_from_this();
    auto done = [weak](bool) {
        auto card = std::static_pointer_cast<CardView>(weak.lock());
        auto delegate = card ? card->delegate_.lock() : nullptr;
        if (delegate) {
            delegate->cardViewDidReturnToCenterFrom(
                *card, card->getCardViewLocationInSuperView(card->center()));
        }
    };
    if (!animated) {
        setTransform(QTransform());
        // The start point is where the touch began, and with the anchor there, the card returns to
        // where it was picked up.
        setCenter(startPointInSuperview_);
        // Only this immediate path hides label_; the animated path fades the stamp instead.
        label_->setAlpha(0);
        done(true);
        return;
    }
    View::animate(
        kReturnDuration, 0, platform::AnimationOptionCurveEaseOut,
        [this] {
            setTransform(QTransform());
            setCenter(startPointInSuperview_);
            if (imageViewLike_) {
                imageViewLike_->setAlpha(0);
            }
        },
        done);
}

void CardView::setImageViewLikeAnimation(bool like) {
    if (!imageViewLike_) {
        return;
    }
    imageViewLike_->setImage(Bundle::image(like ? QStringLiteral("_select_like.png")
                                                : QStringLiteral("_select_dislike.png")));
    // The completion keeps this stamp alive even if imageViewLike_ is replaced meanwhile.
    std::shared_ptr<ImageView> stamp = imageViewLike_;
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kStampDuration, 0, platform::AnimationOptionCurveEaseOut,
        [stamp] {
            stamp->setAlpha(0.9);
            stamp->setTransform(QTransform());
        },
        [weak, stamp](bool) {
            stamp->removeFromSuperview();
            if (auto card = std::static_pointer_cast<CardView>(weak.lock())) {
                // Only this stamp is cleared, so a newer one is kept; after this, drags skip the
                // stamp because it is null.
                if (card->imageViewLike_ == stamp) {
                    card->imageViewLike_.reset();
                }
            }
        });
}

void CardView::tapHandle() {
    UsersManager::share().setSearchItem(data_);
    auto stack = PhotoStack::share();
    // With no photo stack, the details are opened with no navigation controller.
    AppManager::share().transferUserDetails(stack ? stack->navigationController() : nullptr);
}
