#pragma once

#include <QRectF>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/ImageView.h"

namespace platform {

class ImageCropperViewController;

class ImageCropperDelegate {
  public:
    virtual ~ImageCropperDelegate() = default;
    // The part of the picture under the crop frame, at the picture's own
    // resolution.
    virtual void imageCropperDidFinish(ImageCropperViewController& cropper,
                                       const Image& edited) = 0;
    virtual void imageCropperDidCancel(ImageCropperViewController& cropper) = 0;
};

// A full-screen cropper: the picture under a fixed crop frame (screen
// points), dimmed outside it; one finger moves the picture, two fingers zoom
// it. The picture always covers the frame; it starts fitted to cover the
// frame, centred on it, and zooms up to limitRatio times that. "取消" reports
// a cancel and "确定" the cropped picture to the delegate, which dismisses
// the cropper.
//
// The delegate is not owned. Main thread only.
class ImageCropperViewController : public ViewController {
  public:
    ImageCropperViewController(const Image& original, const QRectF& cropFrame, double limitRatio);

    void setDelegate(ImageCropperDelegate* delegate) { delegate_ = delegate; }
    ImageCropperDelegate* delegate() const { return delegate_; }

    const Image& originalImage() const { return original_; }
    QRectF cropFrame() const { return cropFrame_; }
    double limitRatio() const { return limitRatio_; }

    // Where the picture lies now (view points); moving and zooming go
    // through these and are held so that the picture covers the frame.
    QRectF imageFrame() const { return imageFrame_; }
    void moveImageBy(const QPointF& delta);
    void zoomImage(double factor, const QPointF& around);
    // The part of the picture under the frame.
    Image croppedImage() const;

    void confirm();
    void cancel();

    void loadView() override;

  private:
    void applyFrame(QRectF frame);

    Image original_;
    QRectF cropFrame_;
    double limitRatio_;
    double minimumScale_ = 1;  // points of the view per point of the picture
    QRectF imageFrame_;
    ImageCropperDelegate* delegate_ = nullptr;
    std::shared_ptr<ImageView> imageView_;
    double pinchStartScale_ = 1;
    QPointF panLast_;
};

}  // namespace platform
