#pragma once

#include <functional>
#include <memory>

#include <QPointF>

namespace platform {
class ScrollView;
class View;
}  // namespace platform

// Binds a header view to a scroll view: the header rests in the space of the
// table's top inset and stretches down when the table is pulled past it. The
// owner reports every offset change (scrollViewDidScroll); a bar callback,
// when set, is told the offset so the owning screen can fade its own top bar.
//
// Holds neither view: both are watched weakly, so a header that outlives its
// table or its view does nothing. Main thread only.
class StretchyHeader {
  public:
    using BarUpdate = std::function<void(double offsetY)>;

    // Binds `expandView` to `scrollView` (inset = header height, offset
    // (0, -180), header inserted behind the cells at its resting frame).
    static std::unique_ptr<StretchyHeader> expandWithScrollView(
        const std::shared_ptr<platform::ScrollView>& scrollView,
        const std::shared_ptr<platform::View>& expandView);

    void setBarUpdate(BarUpdate update) { barUpdate_ = std::move(update); }
    // Puts the header back to (0, -height, width, height).
    void reSizeView();
    // Applies the scroll view's current offset.
    void scrollViewDidScroll();

    double expandHeight() const { return expandHeight_; }

  private:
    std::weak_ptr<platform::ScrollView> scrollView_;
    std::weak_ptr<platform::View> expandView_;
    double expandHeight_ = 0;
    BarUpdate barUpdate_;
};
