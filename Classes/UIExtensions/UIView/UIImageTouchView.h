#pragma once

#include <memory>

#include "Platform/Views/ImageView.h"

class UIImageTouchView;

// Told when a touch ends on a UIImageTouchView.
class UIImageTouchViewDelegate {
  public:
    virtual ~UIImageTouchViewDelegate() = default;
    virtual void imageTouch(const platform::Touches& touches, UIImageTouchView* view) = 0;
};

// An image view that reports every touch that ends on it to its delegate. The
// delegate is held for the view's life and is given where the view is made
// (there is no setter).
class UIImageTouchView : public platform::ImageView {
  public:
    explicit UIImageTouchView(const QRectF& frame,
                              std::shared_ptr<UIImageTouchViewDelegate> delegate = nullptr);

    UIImageTouchViewDelegate* delegate() const { return delegate_.get(); }

    void touchesEnded(const platform::Touches& touches) override;

  private:
    std::shared_ptr<UIImageTouchViewDelegate> delegate_;
};
