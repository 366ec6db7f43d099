/*
 * Displays an Image, a highlighted alternative or a sequence of animation frames inside the view's
 * bounds. setImage and setAnimationImages choose the frames. startAnimating records a start time
 * and schedules a repeating timer whose tick only checks the repeat limit and asks for a redraw.
 * currentFrame works out the frame from the elapsed time on the main queue's clock each time draw
 * runs, and contentRect turns the content mode into the rectangle the frame is drawn into.
 */
#include "Platform/Views/ImageView.h"

#include <QPainter>

#include <cmath>

namespace platform {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QRectF& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image) : ImageView() {
    setFrame(QRectF(QPointF(0, 0), image.size()));
    setImage(image);
}

ImageView::~ImageView() {
    // The timer is invalidated here; its callback also holds only a weak pointer to the view.
    if (timer_) {
        timer_->invalidate();
    }
}

void ImageView::setImage(const Image& image) {
    // Read before the assignment because it decides whether the old image's animation must be
    // stopped.
    const bool wasAnimatedImage = image_.frames().size() > 1;
    image_ = image;
    if (image.frames().size() > 1) {
        startAnimating();
    } else if (wasAnimatedImage && animationImages_.isEmpty()) {
        stopAnimating();
    }
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image) {
    highlightedImage_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(const QList<Image>& images) {
    animationImages_ = images;
    if (images.isEmpty()) {
        stopAnimating();
    }
}

const QList<Image>& ImageView::frames() const {
    // Explicit animation images take precedence over the image's own frames.
    return animationImages_.isEmpty() ? image_.frames() : animationImages_;
}

double ImageView::framesDuration() const {
    if (!animationImages_.isEmpty()) {
        // Without a set duration each frame lasts a thirtieth of a second, so 12 frames last 0.4
        // s.
        return animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    }
    return image_.animationDuration() > 0 ? image_.animationDuration()
                                          : image_.frames().size() / 30.0;
}

void ImageView::startAnimating() {
    if (frames().size() < 1) {
        return;
    }
    animating_ = true;
    startedAt_ = MainQueue::instance().now();
    if (timer_) {
        timer_->invalidate();
    }
    // The timer period is one frame's share of the duration, but never shorter than a sixtieth of
    // a second: 12 frames over 0.4 s tick about every 0.033 s.
    const double step = framesDuration() / std::max<qsizetype>(1, frames().size());
    // The callback holds a weak pointer, so a tick that fires after the view is gone does nothing.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduled(std::max(step, 1.0 / 60), true, [weak](Timer&) {
        if (auto self = std::static_pointer_cast<ImageView>(weak.lock())) {
            self->tick();
        }
    });
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    animating_ = false;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    setNeedsDisplay();
}

void ImageView::tick() {
    if (repeatCount_ > 0 &&
        MainQueue::instance().now() - startedAt_ >= framesDuration() * repeatCount_) {
        stopAnimating();
        return;
    }
    setNeedsDisplay();
}

Image ImageView::currentFrame() const {
    if (highlighted_ && !highlightedImage_.isNull()) {
        return highlightedImage_;
    }
    const QList<Image>& list = frames();
    if (!animating_ || list.isEmpty()) {
        return image_;
    }
    const double duration = framesDuration();
    // Finds the position within the current cycle: 0.95 s elapsed on a 0.4 s cycle gives t = 0.15
    // and index int(0.375 × 12) = 4. The clamp guards rounding at the end of a cycle.
    const double t = std::fmod(MainQueue::instance().now() - startedAt_, duration);
    const int index = std::clamp(int(t / duration * list.size()), 0, int(list.size()) - 1);
    return list[index];
}

QRectF ImageView::contentRect(ContentMode mode, const QSizeF& s, const QRectF& b) {
    // An empty image size would divide by zero below, so the bounds are returned unchanged.
    if (s.isEmpty()) {
        return b;
    }
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // A 100×50 image in 200×200 bounds gives fx = 2 and fy = 4. Fit uses 2, giving 200×100
            // at y 50; fill uses 4, giving 400×200 at x −100, which overflows sideways.
            const double fx = b.width() / s.width(), fy = b.height() / s.height();
            const double f =
                mode == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
            const QSizeF size(s.width() * f, s.height() * f);
            return QRectF(b.center().x() - size.width() / 2, b.center().y() - size.height() / 2,
                          size.width(), size.height());
        }
        default:
            break;
    }
    // The remaining modes keep the image at its natural size, centred first. The next two switches
    // then pin the vertical and horizontal edges independently, so TopLeft sets both.
    double x = b.center().x() - s.width() / 2;
    double y = b.center().y() - s.height() / 2;
    switch (mode) {
        case ContentMode::Top:
        case ContentMode::TopLeft:
        case ContentMode::TopRight:
            y = b.top();
            break;
        case ContentMode::Bottom:
        case ContentMode::BottomLeft:
        case ContentMode::BottomRight:
            y = b.bottom() - s.height();
            break;
        default:
            break;
    }
    switch (mode) {
        case ContentMode::Left:
        case ContentMode::TopLeft:
        case ContentMode::BottomLeft:
            x = b.left();
            break;
        case ContentMode::Right:
        case ContentMode::TopRight:
        case ContentMode::BottomRight:
            x = b.right() - s.width();
            break;
        default:
            break;
    }
    return QRectF(QPointF(x, y), s);
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const {
    return image_.size();
}

void ImageView::draw(QPainter& painter, const QRectF&) {
    const Image frame = currentFrame();
    if (frame.isNull()) {
        return;
    }
    const QRectF target =
        frame.isStretchable() ? bounds() : contentRect(contentMode_, frame.size(), bounds());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    frame.draw(painter, target);
}

}  // namespace platform
