/*
 * Shows a popup over a key window with a blurred, shrunken snapshot of the window behind it.
 * show() first clears any earlier modal, then renders the window's content into an image view on a
 * black overlay, centres the popup on top and animates it to its natural size and full opacity
 * while the snapshot shrinks to kBackScale. dismiss() takes both views off the window and resets
 * the popup's transform and alpha. The destructor calls dismiss(), so a destroyed modal leaves
 * nothing on the window.
 */
#include "UIExtensions/Dialog/DepthModal.h"

#include <algorithm>

#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Renderer.h"

namespace {

constexpr double kBlurRadius = 4;
// The snapshot shrinks to 94%, so the black overlay shows as a border around it.
constexpr double kBackScale = 0.94;

// The overlay takes every touch, so nothing behind the popup reacts.
class ModalOverlay : public platform::View {
  public:
    using View::View;
    void touchesBegan(const platform::Touches&) override {}
    void touchesEnded(const platform::Touches&) override {}
};

}  // namespace

DepthModal::~DepthModal() {
    dismiss();
}

void DepthModal::show(platform::ViewController& screen, platform::View::Ptr popup,
                      const QColor& background, std::function<void()> completion) {
    // A second show() replaces the first modal instead of stacking a second overlay.
    dismiss();
    platform::KeyWindow* window = platform::KeyWindow::containing(*screen.view());
    // A screen whose view is in no window falls back to the current key window.
    if (window == nullptr) {
        window = platform::KeyWindow::current();
    }
    // With no window or no popup nothing is shown; any earlier modal is already gone.
    if (window == nullptr || !popup) {
        return;
    }
    const QRectF bounds = window->window().bounds();
    overlay_ = platform::View::make<ModalOverlay>(bounds);
    overlay_->setBackgroundColor(Qt::black);

    // The window as it is now, blurred and pushed back a little.
    const QImage behind = platform::Renderer::render(window->contentView());
    auto depth = platform::View::make<platform::ImageView>(bounds);
    // The scale is snapshot pixels per point: a 1125-pixel render of a 375-point window gives 3.
    // max(1.0, …) keeps a zero-width window from dividing by zero.
    depth->setImage(platform::Image(behind, behind.width() / std::max(1.0, bounds.width()))
                        .blurred(kBlurRadius, background));
    depth->setBackgroundColor(Qt::black);
    overlay_->addSubview(depth);

    popup_ = std::move(popup);
    popup_->setCenter(bounds.center());
    overlay_->addSubview(popup_);
    window->addOverlay(overlay_);

    // The start state is set before animate() so the animation runs from 1.5 times and transparent
    // to identity and opaque.
    popup_->setTransform(QTransform::fromScale(kStartScale, kStartScale));
    popup_->setAlpha(0);
    platform::View::animate(
        kPresentDuration,
        [popup = popup_, depth] {
            popup->setTransform(QTransform());
            popup->setAlpha(1);
            depth->setTransform(QTransform::fromScale(kBackScale, kBackScale));
        },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void DepthModal::dismiss() {
    if (popup_) {
        // The transform and alpha are reset because dismissal may cut the entrance short, which
        // leaves a popup the caller still holds half-scaled.
        popup_->removeFromSuperview();
        popup_->setTransform(QTransform());
        popup_->setAlpha(1);
    }
    if (overlay_) {
        overlay_->removeFromSuperview();
    }
    // Once both are reset, isShown() is false.
    overlay_.reset();
    popup_.reset();
}
