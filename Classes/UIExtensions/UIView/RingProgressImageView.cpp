/*
 * Draws a round picture framed by two ring shapes that share one path. The progress shape is
 * stroked from the path's start up to the fraction, and the background shape from the fraction to
 * the end, so together they close the circle. setImageURL resets the ring and puts the placeholder
 * back, then loads through the view's load target: progress goes to setProgress and the picture to
 * updateWithImage. updateWithImage either snaps the picture in or runs a three-stage pop-in. The
 * static byte fetch goes through the media cache and uses no view.
 */
#include "UIExtensions/UIView/RingProgressImageView.h"

#include <QFile>
#include <QTransform>

#include <algorithm>

#include "Core/Log.h"
#include "Session/MediaCache.h"

using platform::View;

namespace {

// Pop-in timing in seconds: each stage lasts kPopDuration, and the picture's growth starts
// kPopDelay after the ring begins to swell.
constexpr double kPopDuration = 0.3;
constexpr double kPopDelay = 0.1;

QTransform scaled(double factor) {
    return QTransform::fromScale(factor, factor);
}

}  // namespace

QPainterPath RingProgressImageView::ringPath(const QRectF& bounds) {
    const QPointF centre = bounds.center();
    // The radius keeps the 1-point line inside the smaller half-side and never goes negative. For
    // bounds (0, 0, 60, 40): centre (30, 20), radius min(29, 19) = 19, circle (11, 1, 38, 38),
    // start point (30, 1).
    const double radius = std::max(0.0, std::min(centre.x() - 1, centre.y() - 1));
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - radius);
    // Qt's angles turn counter-clockwise on screen: a negative sweep runs
    // clockwise from twelve o'clock.
    path.arcTo(circle, 90, -360);
    return path;
}

RingProgressImageView::RingProgressImageView(const QRectF& frame, const QColor& backgroundColor,
                                             const QColor& progressColor)
    : View(frame), progressColor_(progressColor) {
    const double w = frame.width();
    const double h = frame.height();
    // Rounding and clipping the view itself keeps the picture and the ring inside a disc whose
    // radius is half the width.
    setCornerRadius(w / 2);
    setClipsToBounds(true);

    const QPainterPath ring = ringPath(QRectF(0, 0, w, h));
    backgroundLayer_ = View::make<platform::ShapeView>(QRectF(0, 0, w, h));
    backgroundLayer_->setPath(ring);
    backgroundLayer_->setStrokeColor(backgroundColor);
    backgroundLayer_->setFillColor(QColor());
    backgroundLayer_->setLineWidth(1);
    progressLayer_ = View::make<platform::ShapeView>(QRectF(0, 0, w, h));
    progressLayer_->setPath(ring);
    progressLayer_->setStrokeColor(progressColor);
    progressLayer_->setFillColor(QColor());
    progressLayer_->setLineWidth(1);
    // An end of 0 hides the progress stroke until the first setProgress.
    progressLayer_->setStrokeEnd(0);

    progressContainer_ = View::make<View>(QRectF(0, 0, w, h));
    progressContainer_->setCornerRadius(w / 2);
    progressContainer_->setClipsToBounds(true);
    // The ring overlay sits above the picture but takes no touches itself.
    progressContainer_->setUserInteractionEnabled(false);
    progressContainer_->addSubview(backgroundLayer_);
    progressContainer_->addSubview(progressLayer_);

    // The picture is inset by one point on every side, which leaves the outer point for the ring's
    // stroke.
    containerImageView_ = View::make<platform::ImageView>(QRectF(1, 1, w - 2, h - 2));
    containerImageView_->setCornerRadius(w / 2);
    containerImageView_->setClipsToBounds(true);
    containerImageView_->setContentMode(platform::ContentMode::ScaleAspectFill);

    // The order matters: the picture goes in first, so the ring container is drawn over it.
    addSubview(containerImageView_);
    addSubview(progressContainer_);
}

void RingProgressImageView::setProgress(double fraction) {
    // Out-of-range input is clamped, so 1.7 draws the full ring and -0.2 draws none. With 0.25 the
    // progress colour covers twelve to three o'clock and the background colour covers the other
    // three quarters, so the two strokes never overlap.
    const double f = std::clamp(fraction, 0.0, 1.0);
    progressLayer_->setStrokeEnd(f);
    backgroundLayer_->setStrokeStart(f);
}

void RingProgressImageView::resetRing() {
    // Cancels any pop-in still running on the container, undoes its swell and fade, and restores
    // the progress colour that a finished pop-in turned white.
    progressContainer_->removeAllAnimations();
    progressContainer_->setTransform(QTransform());
    progressContainer_->setAlpha(1);
    progressLayer_->setStrokeColor(progressColor_);
    setProgress(0);
}

void RingProgressImageView::setPlaceholderImage(const platform::Image& image) {
    // The picture counts as showing the placeholder when it is empty or when its bitmap has the
    // same cache key as the old placeholder's. Only then is the new placeholder put in, so a
    // loaded picture is never replaced.
    const bool showing =
        containerImageView_->image().isNull() ||
        containerImageView_->image().bitmap().cacheKey() == placeholder_.bitmap().cacheKey();
    placeholder_ = image;
    if (showing) {
        containerImageView_->setImage(image);
    }
}

void RingProgressImageView::setImageURL(const QString& url) {
    url_ = url;
    resetRing();
    // Strips the picture of any running pop-in and shows the placeholder plainly until the new
    // load answers.
    containerImageView_->removeAllAnimations();
    containerImageView_->setTransform(QTransform());
    containerImageView_->setAlpha(1);
    containerImageView_->setImage(placeholder_);
    ImageLoader::Options options;
    options.useCache = cacheEnabled_;
    target_.load(
        url, options,
        [this](ImageLoader::Result result) {
            // A result without a picture leaves the placeholder in place. Only a picture that did
            // not come from the cache gets the pop-in. onLoadFinished is told in both cases, with
            // the result's error if there is one.
            if (!result.image.isNull()) {
                updateWithImage(result.image, !result.fromCache);
            }
            if (onLoadFinished) {
                onLoadFinished(result.error);
            }
        },
        [this](double fraction) { setProgress(fraction); });
}

void RingProgressImageView::updateWithImage(const platform::Image& image, bool animated) {
    const double duration = animated ? kPopDuration : 0;
    const double delay = animated ? kPopDelay : 0;
    // Local shared copies of the members are what the animation blocks and the completion capture.
    auto picture = containerImageView_;
    auto container = progressContainer_;
    auto progressLayer = progressLayer_;
    picture->removeAllAnimations();
    container->removeAllAnimations();
    // Earlier animations are cancelled and the new image goes in at zero scale and zero opacity,
    // so a call that comes during a pop-in starts from the same state as any other.
    picture->setTransform(scaled(0));
    picture->setAlpha(0);
    picture->setImage(image);

    // Without animation everything jumps to its end state: the picture at full size and opaque,
    // the ring white, the container unscaled and opaque.
    if (!animated) {
        picture->setTransform(QTransform());
        picture->setAlpha(1);
        progressLayer->setStrokeColor(Qt::white);
        container->setTransform(QTransform());
        container->setAlpha(1);
        return;
    }
    // The completion waits inside the views' own animations: it holds them
    // weakly, so a view gone before its pop-in ends leaves nothing behind.
    View::animate(
        duration,
        [&] {
            // Stage one: the ring container swells to 1.1 and fades out over 0.3 s. Nested inside
            // it, stage two grows the picture to full size and opacity over 0.3 s, eased out,
            // starting 0.1 s later.
            container->setTransform(scaled(1.1));
            container->setAlpha(0);
            View::animate(duration, delay, platform::AnimationOptionCurveEaseOut, [&] {
                picture->setTransform(QTransform());
                picture->setAlpha(1);
            });
        },
        [weakContainer = std::weak_ptr<View>(container),
         weakRing = std::weak_ptr<platform::ShapeView>(progressLayer), duration](bool finished) {
            auto container = weakContainer.lock();
            auto ring = weakRing.lock();
            if (!finished || !container || !ring) {
                return;  // a newer picture or address took over, or the view is gone
            }
            // Stage three runs only after stage one finished: the ring turns white and the
            // container returns to normal size and opacity over another 0.3 s. A cut-short stage
            // one, for example one cancelled by resetRing, skips this stage.
            ring->setStrokeColor(Qt::white);
            View::animate(duration, [&] {
                container->setTransform(QTransform());
                container->setAlpha(1);
            });
        });
}

void RingProgressImageView::downImagewithDialogue(const QString& url,
                                                  ImageLoader::DataCompletion completion) {
    // Asks the shared media cache for the big-picture entry of the address; the callback gets the
    // stored file's path, or nothing.
    MediaCache::shared().fill(
        MediaCache::bigImageEntryForURL(url),
        [completion = std::move(completion)](std::optional<QString> path) {
            // A missing path and a file that will not open both end in empty bytes with a
            // transport error. Otherwise the whole file is read and passed on with no error.
            // Without a completion nothing is reported.
            QFile file(path.value_or(QString()));
            if (!path || !file.open(QIODevice::ReadOnly)) {
                if (completion) {
                    completion({}, ApiError::transport(QStringLiteral("picture not fetched")));
                }
                return;
            }
            if (completion) {
                completion(file.readAll(), std::nullopt);
            }
        });
}
