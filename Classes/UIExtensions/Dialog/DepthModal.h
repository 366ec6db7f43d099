#pragma once

#include <QColor>

#include <functional>
#include <memory>

#include "Platform/Views/ImageView.h"
#include "Platform/Views/View.h"

namespace platform {
class ViewController;
}

// The depth-effect modal: a popup shown over everything on the key window,
// with the window behind it blurred and pushed back. The popup shrinks into
// place from 1.5 times its size in 0.3 s; a tap outside the popup does not
// close it (the owner dismisses it). The popup keeps its size and is centred.
//
// The modal holds the popup while it shows; dismiss() takes both away at
// once. The owner keeps the modal; a modal that is destroyed takes itself
// off the window. Main thread only.
class DepthModal {
  public:
    static constexpr double kPresentDuration = 0.3;
    static constexpr double kStartScale = 1.5;

    DepthModal() = default;
    ~DepthModal();
    DepthModal(const DepthModal&) = delete;
    DepthModal& operator=(const DepthModal&) = delete;

    // Shows `popup` over the key window that holds `screen`'s view (the
    // current key window when it is in none). `background` tints the blur
    // (clear: none). The completion runs when the popup is in place.
    void show(platform::ViewController& screen, platform::View::Ptr popup,
              const QColor& background = Qt::transparent, std::function<void()> completion = {});
    void dismiss();

    bool isShown() const { return overlay_ != nullptr; }
    platform::View* overlay() const { return overlay_.get(); }
    platform::View* popup() const { return popup_.get(); }

  private:
    platform::View::Ptr overlay_;
    platform::View::Ptr popup_;
};
