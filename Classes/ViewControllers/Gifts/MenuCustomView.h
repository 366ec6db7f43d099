#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {
class Button;
}  // namespace platform

// The two-tab bar of "my gifts": "收到礼物" and "送出礼物" side by side, the
// chosen one in dark text with a red underline that slides under it. A tap
// on a tab (even the chosen one) reports its index. Main thread only.
class MenuCustomView : public platform::View {
  public:
    static constexpr double kLineSeconds = 0.35;

    explicit MenuCustomView(const QRectF& frame);

    void setChooseMenuButtonAction(std::function<void(int index)> action) {
        chooseMenuButtonAction_ = std::move(action);
    }
    void btnClick(platform::Button& sender);
    void showLineAnimated(int index);
    static void setShowHighlight(bool selected, platform::Button& button);

    platform::View* bottomLine() const { return bottomLine_.get(); }
    platform::Button* button(int index) const;
    qint64 lastTag() const { return lastTag_; }

  private:
    std::shared_ptr<platform::View> bottomLine_;
    std::shared_ptr<platform::Button> buttons_[2];
    platform::Button* current_ = nullptr;
    qint64 lastTag_ = 0;
    std::function<void(int)> chooseMenuButtonAction_;
};
