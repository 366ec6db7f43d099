/*
 * Moves the header view with the scroll view's offset. expandWithScrollView binds the two views,
 * records the header's height and sets its resting frame. scrollViewDidScroll stretches the header
 * once the table is pulled further than that height.
 */
#include "ViewControllers/Profiles/StretchyHeader.h"

#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/ScrollView.h"

std::unique_ptr<StretchyHeader> StretchyHeader::expandWithScrollView(
    const std::shared_ptr<platform::ScrollView>& scrollView,
    const std::shared_ptr<platform::View>& expandView) {
    auto header = std::make_unique<StretchyHeader>();
    // With either view missing, the header is returned unbound and its later calls do nothing.
    if (!scrollView || !expandView) {
        return header;
    }
    header->expandHeight_ = expandView->frame().height();
    header->scrollView_ = scrollView;
    scrollView->setContentInset(platform::EdgeInsets{header->expandHeight_, 0, 0, 0});
    scrollView->insertSubview(expandView, 0);
    header->expandView_ = expandView;
    scrollView->setContentOffset(QPointF(0, -180));
    expandView->setUserInteractionEnabled(true);
    expandView->setClipsToBounds(true);
    header->reSizeView();
    return header;
}

void StretchyHeader::reSizeView() {
    if (auto view = expandView_.lock()) {
        view->setFrame(QRectF(0, -expandHeight_, view->frame().width(), expandHeight_));
    }
}

void StretchyHeader::scrollViewDidScroll() {
    auto scroll = scrollView_.lock();
    if (!scroll) {
        return;
    }
    const double y = scroll->contentOffset().y();
    // Pulled past the header's height, the header stretches from the offset to the top of the
    // content: with a height of 180 and y = −250 it becomes 250 tall at y = −250. The bar callback
    // gets every offset.
    if (auto view = expandView_.lock(); view && y < -expandHeight_) {
        const QRectF frame = view->frame();
        view->setFrame(QRectF(frame.x(), y, frame.width(), -y));
    }
    if (barUpdate_) {
        barUpdate_(y);
    }
}
