#include "UIExtensions/UIView/UIImageTouchView.h"

#include "Platform/Input/Touch.h"
#include "Core/Log.h"

UIImageTouchView::UIImageTouchView(const QRectF& frame,
                                   std::shared_ptr<UIImageTouchViewDelegate> delegate)
    : platform::ImageView(frame), delegate_(std::move(delegate)) {
    // Image views take no touches unless told to; this one exists for them.
    setUserInteractionEnabled(true);
}

void UIImageTouchView::touchesEnded(const platform::Touches& touches) {
    qCDebug(lcUi) << "image touch ended," << touches.size() << "touch(es)";
    if (delegate_) {
        delegate_->imageTouch(touches, this);
    }
}
