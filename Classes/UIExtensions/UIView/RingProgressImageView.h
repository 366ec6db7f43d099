#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "Network/ApiError.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/ShapeView.h"
#include "Platform/Views/View.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "UIExtensions/ImageCache/RingImageCache.h"

// A round picture with a thin ring around it: while the picture downloads
// the ring fills clockwise from twelve o'clock in the progress colour; when
// it arrives it pops in (grows from nothing while the ring swells and
// fades) and the ring settles as a white circle. Pictures the cache holds
// show at once, without animation.
//
// The view loads through ImageLoader; a new address supersedes the load of
// the one before, so the last address asked for wins. Until a picture
// arrives, and after a failed or non-picture answer, the placeholder shows.
// Loads end with the view. Main thread only.
class RingProgressImageView : public platform::View {
  public:
    static QColor defaultProgressColor() { return QColor(240, 85, 97); }  // #F05561

    explicit RingProgressImageView(const QRectF& frame, const QColor& backgroundColor = Qt::white,
                                   const QColor& progressColor = defaultProgressColor());

    // Shows the picture at the address.
    void setImageURL(const QString& url);
    QString imageURL() const { return url_; }
    // Shows a picture the caller holds (animated: the pop-in).
    void updateWithImage(const platform::Image& image, bool animated);
    // Shown while there is no picture.
    void setPlaceholderImage(const platform::Image& image);
    const platform::Image& placeholderImage() const { return placeholder_; }

    // The picture's bytes from the media cache's large pictures
    // (bigImage/), fetched and stored first when the cache lacks them; the
    // completion runs on the main queue.
    static void downImagewithDialogue(const QString& url, ImageLoader::DataCompletion completion);

    bool isCacheEnabled() const { return cacheEnabled_; }
    void setCacheEnabled(bool enabled) { cacheEnabled_ = enabled; }
    // A free slot for the owner (the member a radar avatar shows).
    const std::any& param() const { return param_; }
    void setParam(std::any param) { param_ = std::move(param); }

    // Sets how much of the ring is drawn in the progress colour (0 to 1).
    void setProgress(double fraction);
    double progress() const { return progressLayer_->strokeEnd(); }

    platform::ShapeView& backgroundLayer() { return *backgroundLayer_; }
    platform::ShapeView& progressLayer() { return *progressLayer_; }
    platform::ImageView& containerImageView() { return *containerImageView_; }
    platform::View& progressContainer() { return *progressContainer_; }
    RingImageCache& cache() { return cache_; }

    // The ring: a full clockwise turn from twelve o'clock around the centre
    // of the bounds, 1 point inside the edge.
    static QPainterPath ringPath(const QRectF& bounds);

    // Told after each finished load: the picture shown, or the error.
    std::function<void(const std::optional<ApiError>& error)> onLoadFinished;

  private:
    void resetRing();

    bool cacheEnabled_ = true;
    std::any param_;
    QString url_;
    QColor progressColor_;
    platform::Image placeholder_;
    std::shared_ptr<platform::ShapeView> backgroundLayer_;
    std::shared_ptr<platform::ShapeView> progressLayer_;
    std::shared_ptr<platform::ImageView> containerImageView_;
    std::shared_ptr<platform::View> progressContainer_;
    RingImageCache cache_;
    ImageLoadTarget target_;
};
