#pragma once

#include <QList>

#include <memory>

#include "Platform/Views/Image.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Views/View.h"

namespace platform {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Shows a picture fitted into the bounds by its content mode. A picture with
// frames (a GIF) or a list of animation images plays on the main queue's
// clock while startAnimating is in force (an animated picture starts by
// itself). Does not take touches by default.
class ImageView : public View {
  public:
    ImageView();
    explicit ImageView(const QRectF& frame);
    explicit ImageView(const Image& image);
    ~ImageView() override;

    const Image& image() const { return image_; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    const QList<Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(const QList<Image>& images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    int animationRepeatCount() const { return repeatCount_; }  // 0 = forever
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The frame shown now (the image itself when not animating).
    Image currentFrame() const;

    // Where a picture of `imageSize` points lands in `bounds`.
    static QRectF contentRect(ContentMode mode, const QSizeF& imageSize, const QRectF& bounds);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

  private:
    const QList<Image>& frames() const;
    double framesDuration() const;
    void tick();

    Image image_;
    Image highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    QList<Image> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double startedAt_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace platform
