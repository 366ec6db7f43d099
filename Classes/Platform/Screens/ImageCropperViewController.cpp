/*
 * Shows a picture under a fixed crop frame, lets pan and pinch gestures move and zoom it, and cuts
 * out the part under the frame. The constructor fits the picture so it covers the frame and
 * centres it there. moveImageBy and zoomImage each build a candidate frame and hand it to
 * applyFrame, which clamps it so the picture still covers the crop frame, then copies it onto the
 * image view once loadView has made one. croppedImage maps the crop frame back through imageFrame_
 * into the bitmap's pixels.
 */
#include "Platform/Screens/ImageCropperViewController.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "Platform/Input/PanGestureRecognizer.h"
#include "Platform/Input/PinchGestureRecognizer.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"

namespace platform {

namespace {

// Dims everything but the crop frame and outlines it.
class CropOverlay : public View {
  public:
    // The overlay spans the whole screen and takes no touches, so pans and pinches that start over
    // it still reach the recognizers on the root view.
    CropOverlay(const QRectF& frame, const QRectF& hole) : View(frame), hole_(hole) {
        setUserInteractionEnabled(false);
    }
    void draw(QPainter& painter, const QRectF&) override {
        QPainterPath outside;
        outside.addRect(bounds());
        QPainterPath inside;
        inside.addRect(hole_);
        // Subtracting the hole leaves a ring around the crop frame, which is darkened at alpha 150
        // of 255.
        painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 150));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(hole_);
    }

  private:
    QRectF hole_;
};

}  // namespace

// A limitRatio below 1 is raised to 1, so the largest zoom is never under the smallest. The larger
// ratio wins so that both sides cover the frame. For example, a 200×100 picture and a 100×100
// frame give max(0.5, 1) = 1, so the picture shows 200×100 with 50 points past each side. An empty
// picture leaves minimumScale_ at 1.
ImageCropperViewController::ImageCropperViewController(const Image& original,
                                                       const QRectF& cropFrame, double limitRatio)
    : original_(original), cropFrame_(cropFrame), limitRatio_(std::max(1.0, limitRatio)) {
    const QSizeF size = original_.size();
    if (size.width() > 0 && size.height() > 0) {
        minimumScale_ =
            std::max(cropFrame_.width() / size.width(), cropFrame_.height() / size.height());
    }
    const QSizeF shown = size * minimumScale_;
    imageFrame_ =
        QRectF(cropFrame_.center().x() - shown.width() / 2,
               cropFrame_.center().y() - shown.height() / 2, shown.width(), shown.height());
}

void ImageCropperViewController::applyFrame(QRectF frame) {
    // Keep the frame covering the crop frame.
    frame.moveLeft(std::clamp(frame.left(), cropFrame_.right() - frame.width(), cropFrame_.left()));
    frame.moveTop(std::clamp(frame.top(), cropFrame_.bottom() - frame.height(), cropFrame_.top()));
    imageFrame_ = frame;
    // imageView_ is null until loadView runs, so earlier calls only update imageFrame_.
    if (imageView_) {
        imageView_->setFrame(frame);
    }
}

// A drag past an edge stops the picture at that edge, because applyFrame clamps the moved frame.
void ImageCropperViewController::moveImageBy(const QPointF& delta) {
    applyFrame(imageFrame_.translated(delta));
}

// The scale is kept within [minimumScale_, minimumScale_ × limitRatio_]. applied is the ratio
// actually used after clamping, and scaling the top-left's offset from `around` keeps that point
// fixed. For example, current 1, factor 3, min 1 and limit 2 give scale 2. A top-left at (0,0)
// zoomed around (100,100) then moves to (-100,-100) before applyFrame clamps it.
void ImageCropperViewController::zoomImage(double factor, const QPointF& around) {
    const QSizeF size = original_.size();
    if (size.isEmpty()) {
        return;
    }
    const double current = imageFrame_.width() / size.width();
    const double scale = std::clamp(current * factor, minimumScale_, minimumScale_ * limitRatio_);
    const double applied = scale / current;
    const QPointF topLeft = around + (imageFrame_.topLeft() - around) * applied;
    applyFrame(QRectF(topLeft, size * scale));
}

Image ImageCropperViewController::croppedImage() const {
    const QSizeF size = original_.size();
    if (original_.isNull() || size.isEmpty()) {
        return {};
    }
    // Crop offsets are divided by scale to get picture points, then multiplied by the picture's
    // scale to get bitmap pixels. For example, an image left of -50, a crop left of 0 and scale 2
    // give picture x 25, which is pixel 50 at scale 2. toAlignedRect rounds outward, and the
    // intersection keeps the rectangle inside the bitmap.
    const double scale = imageFrame_.width() / size.width();  // view points per picture point
    const double pixels = original_.scale();
    const QRectF inPicture((cropFrame_.left() - imageFrame_.left()) / scale,
                           (cropFrame_.top() - imageFrame_.top()) / scale,
                           cropFrame_.width() / scale, cropFrame_.height() / scale);
    const QRect inPixels =
        QRectF(inPicture.topLeft() * pixels, inPicture.size() * pixels).toAlignedRect() &
        original_.bitmap().rect();
    if (inPixels.isEmpty()) {
        return {};
    }
    // The copy keeps the picture's scale, so its size in points matches inPicture.
    return Image(original_.bitmap().copy(inPixels), pixels);
}

// Without a delegate nothing happens; the delegate decides whether to dismiss the cropper.
void ImageCropperViewController::confirm() {
    if (delegate_) {
        delegate_->imageCropperDidFinish(*this, croppedImage());
    }
}

void ImageCropperViewController::cancel() {
    if (delegate_) {
        delegate_->imageCropperDidCancel(*this);
    }
}

// The subviews are stacked in order: picture, dimming overlay, then the two buttons on top.
void ImageCropperViewController::loadView() {
    const QRectF screen = screenBounds();
    auto root = View::make<View>(screen);
    root->setBackgroundColor(Qt::black);
    root->setClipsToBounds(true);

    imageView_ = View::make<ImageView>(imageFrame_);
    imageView_->setImage(original_);
    imageView_->setContentMode(ContentMode::ScaleToFill);
    root->addSubview(imageView_);
    root->addSubview(View::make<CropOverlay>(screen, cropFrame_));

    // The callbacks hold only a weak pointer, so they keep nothing alive and return quietly once
    // the controller is gone.
    const std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] {
        return std::static_pointer_cast<ImageCropperViewController>(weak.lock());
    };
    // translationInView counts from the start of the gesture. panLast_ keeps the last value seen
    // so that only the change since then moves the picture, and it is reset to zero when a new pan
    // begins.
    auto pan = PanGestureRecognizer::make([self, root = root.get()](GestureRecognizer& g) {
        auto me = self();
        auto& recognizer = static_cast<PanGestureRecognizer&>(g);
        if (!me) {
            return;
        }
        if (g.state() == GestureRecognizer::State::Began) {
            me->panLast_ = QPointF();
        }
        const QPointF now = recognizer.translationInView(root);
        me->moveImageBy(now - me->panLast_);
        me->panLast_ = now;
    });
    root->addGestureRecognizer(pan);
    // The recognizer's scale is cumulative, so dividing by the previous value gives the step since
    // the last callback. Zooming always centres on the crop frame, not on the fingers.
    auto pinch = PinchGestureRecognizer::make([self](GestureRecognizer& g) {
        auto me = self();
        auto& recognizer = static_cast<PinchGestureRecognizer&>(g);
        if (!me) {
            return;
        }
        if (g.state() == GestureRecognizer::State::Began) {
            me->pinchStartScale_ = 1;
        }
        me->zoomImage(recognizer.scale() / me->pinchStartScale_, me->cropFrame_.center());
        me->pinchStartScale_ = recognizer.scale();
    });
    root->addGestureRecognizer(pinch);

    auto button = [&](const QRectF& frame, const QString& title, bool confirms) {
        auto b = View::make<Button>(frame);
        b->setTitle(title);
        b->setTitleColor(Qt::white);
        b->titleLabel()->setFont(Font::systemFont(17));
        b->addTarget(ControlEventTouchUpInside, [self, confirms](Control&) {
            if (auto me = self()) {
                confirms ? me->confirm() : me->cancel();
            }
        });
        // The margins keep cancel at the bottom left and confirm at the bottom right when the root
        // resizes.
        b->setAutoresizingMask(FlexibleTopMargin |
                               (confirms ? FlexibleLeftMargin : FlexibleRightMargin));
        return b;
    };
    // Both buttons are 80×40 and sit 10 points from their side and 10 points above the bottom
    // edge.
    root->addSubview(
        button(QRectF(10, screen.height() - 50, 80, 40), QStringLiteral("取消"), false));
    root->addSubview(button(QRectF(screen.width() - 90, screen.height() - 50, 80, 40),
                            QStringLiteral("确定"), true));
    setView(root);
}

}  // namespace platform
