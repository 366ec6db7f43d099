/*
 * Shows each data-source component as a column of rows turned by a fractional offset, counted in
 * rows, and the row nearest that offset sits in the middle band. rows_ and offsets_ hold one entry
 * per component and are resized only by reloadAllComponents. Layout asks the delegate for row
 * views near the band and keeps them in rowViews_, and draw paints titles for the other visible
 * rows. Touches move one column's offset freely, and settle rounds it to a row and tells the
 * delegate.
 */
#include "Platform/Views/PickerView.h"

#include <QPainter>

#include <cmath>

#include "Platform/Input/Touch.h"
#include "Platform/Views/Font.h"

namespace platform {

namespace {
// Vertical movement from where the touch began past which the touch counts as a drag instead of a
// tap.
constexpr double kTapSlop = 6;
}

PickerView::PickerView() : PickerView(QRectF(0, 0, 320, kDefaultHeight)) {}

PickerView::PickerView(const QRectF& frame) : View(frame) {
    setBackgroundColor(kWheelBackground);
    setClipsToBounds(true);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    reloadAllComponents();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    showsSelection_ = shows;
    setNeedsDisplay();
}

void PickerView::reloadAllComponents() {
    // No data source, or a negative count, gives no components.
    const int n = dataSource_ ? std::max(0, dataSource_->numberOfComponents(*this)) : 0;
    // Row counts restart at 0 until reloadComponent fills them; offsets of remaining components
    // are kept, and new ones start at 0.
    rows_.fill(0, n);
    offsets_.resize(n);
    for (int c = 0; c < n; ++c) {
        reloadComponent(c);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= int(rows_.size()) || !dataSource_) {
        return;
    }
    rows_[component] = std::max(0, dataSource_->numberOfRows(*this, component));
    // The old position is rounded and pulled into the new row range: offset 7.4 with 5 rows
    // becomes 4, and with no rows it becomes 0.
    offsets_[component] = std::clamp(std::round(offsets_[component]), 0.0,
                                     std::max(0.0, double(rows_[component] - 1)));
    // This component's row views are dropped because the rows they showed may be gone; the next
    // layout asks the delegate again.
    std::erase_if(rowViews_, [component](const auto& entry) {
        if (entry.first.first != component) {
            return false;
        }
        entry.second->removeFromSuperview();
        return true;
    });
    setNeedsLayout();
    setNeedsDisplay();
}

int PickerView::numberOfComponents() const {
    return int(rows_.size());
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < int(rows_.size()) ? rows_[component] : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= int(rows_.size()) || rows_[component] == 0) {
        return -1;
    }
    // While a drag holds the offset between rows, the nearest row is reported: 2.6 gives 3, and an
    // overscrolled -0.4 gives 0.
    return int(std::lround(std::clamp(offsets_[component], 0.0, double(rows_[component] - 1))));
}

void PickerView::selectRow(int row, int component, bool animated) {
    Q_UNUSED(animated);  // the wheel settles at once
    if (component < 0 || component >= int(rows_.size()) || row < 0 || row >= rows_[component]) {
        return;
    }
    offsets_[component] = row;
    setNeedsLayout();
    setNeedsDisplay();
}

double PickerView::rowHeight(int component) const {
    const double h =
        delegate_ ? delegate_->rowHeight(const_cast<PickerView&>(*this), component) : 36;
    // A zero or negative height from the delegate falls back to 36.
    return h > 0 ? h : 36;
}

QRectF PickerView::columnRect(int component) const {
    const int n = numberOfComponents();
    double fixed = 0;
    int flexible = 0;
    QList<double> widths(n, 0);
    for (int c = 0; c < n; ++c) {
        widths[c] = delegate_ ? delegate_->widthForComponent(const_cast<PickerView&>(*this), c) : 0;
        if (widths[c] > 0) {
            fixed += widths[c];
        } else {
            ++flexible;
        }
    }
    // Fixed widths are taken first and the flexible columns split the rest; with no flexible
    // column, the fixed ones are centred. Width 320 with widths 100, 0, 0 puts component 2 at x
    // 210, 110 wide.
    const double share = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
    double x = flexible ? 0 : (bounds().width() - fixed) / 2;
    for (int c = 0; c < component; ++c) {
        x += widths[c] > 0 ? widths[c] : share;
    }
    const double w = widths[component] > 0 ? widths[component] : share;
    return QRectF(x, 0, w, bounds().height());
}

int PickerView::componentAt(const QPointF& point) const {
    for (int c = 0; c < numberOfComponents(); ++c) {
        if (columnRect(c).contains(point)) {
            return c;
        }
    }
    return -1;
}

View* PickerView::viewForRow(int row, int component) const {
    auto it = rowViews_.find({component, row});
    return it == rowViews_.end() ? nullptr : it->second.get();
}

void PickerView::layoutSubviews() {
    if (!delegate_) {
        return;
    }
    std::map<std::pair<int, int>, View::Ptr> shown;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const QRectF column = columnRect(c);
        const double h = rowHeight(c);
        const double mid = bounds().height() / 2;
        // Only rows within half the view's height of the offset, plus one more on each side, get
        // views. With height 216, row height 36 and offset 5, first = 2 − 1 = 1 and last = 8 + 1 =
        // 9, capped at the last row.
        const int first = std::max(0, int(std::floor(offsets_[c] - mid / h)) - 1);
        const int last = std::min(rows_[c] - 1, int(std::ceil(offsets_[c] + mid / h)) + 1);
        for (int row = first; row <= last; ++row) {
            auto old = rowViews_.find({c, row});
            // The view this slot showed before is offered to the delegate for reuse.
            View::Ptr reusing = old != rowViews_.end() ? old->second : nullptr;
            View::Ptr view = delegate_->viewForRow(*this, row, c, reusing);
            if (!view) {
                continue;
            }
            // Centres row `offset` on the middle: with offset 5 and row height 36 in a 216-high
            // view, row 5 starts at y 90 and row 6 at y 126.
            const double y = mid + (row - offsets_[c]) * h - h / 2;
            view->setFrame(QRectF(column.left(), y, column.width(), h));
            if (view->superview() != this) {
                addSubview(view);
            }
            shown[{c, row}] = view;
        }
    }
    for (auto& [key, view] : rowViews_) {
        auto it = shown.find(key);
        // A view that left its slot is removed unless the delegate put it in another shown slot
        // during this pass.
        if ((it == shown.end() || it->second != view) && view->superview() == this) {
            bool reused = false;
            for (const auto& [k, v] : shown) {
                reused = reused || v == view;
            }
            if (!reused) {
                view->removeFromSuperview();
            }
        }
    }
    rowViews_ = std::move(shown);
}

void PickerView::draw(QPainter& painter, const QRectF& rect) {
    Q_UNUSED(rect);
    const double mid = bounds().height() / 2;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const QRectF column = columnRect(c);
        const double h = rowHeight(c);
        if (!delegate_) {
            continue;
        }
        painter.setFont(Font::systemFont(21).qfont());
        for (int row = 0; row < rows_[c]; ++row) {
            const double y = mid + (row - offsets_[c]) * h - h / 2;
            // Rows off screen, and rows showing a view, get no title.
            if (y + h < 0 || y > bounds().height() || rowViews_.count({c, row})) {
                continue;
            }
            const QString title = delegate_->titleForRow(*this, row, c);
            // Rows fade the further they are from the band, and vanish as
            // they turn away over the wheel's top and bottom edges.
            const double distance = std::abs(row - offsets_[c]);
            const double centre = y + h / 2;
            // Stays at 1 while the row's centre is at least a row height from the top and bottom,
            // and falls to 0 at the edge.
            const double edge =
                std::clamp(std::min(centre, bounds().height() - centre) / h, 0.0, 1.0);
            // The row in the band is opaque and the others dim with distance: 1 row away gives
            // 160, and from 3.5 rows on it holds at 60.
            const int alpha = distance < 0.5 ? 255 : std::max(60, int(200 - distance * 40));
            painter.setPen(QColor(0, 0, 0, int(alpha * edge)));
            painter.drawText(QRectF(column.left() + 4, y, column.width() - 8, h), Qt::AlignCenter,
                             title);
        }
    }
    painter.fillRect(QRectF(0, 0, bounds().width(), 0.5), QColor(0, 0, 0, 40));  // top rule
    if (showsSelection_) {
        const double h = numberOfComponents() ? rowHeight(0) : 36;
        painter.fillRect(QRectF(0, mid - h / 2, bounds().width(), 0.5), QColor(0, 0, 0, 60));
        painter.fillRect(QRectF(0, mid + h / 2, bounds().width(), 0.5), QColor(0, 0, 0, 60));
    }
}

void PickerView::touchesBegan(const Touches& touches) {
    if (touches.empty()) {
        return;
    }
    dragComponent_ = componentAt(touches.front()->locationInView(this));
    // A touch outside every column leaves dragComponent_ at -1, so the moves and the end of that
    // touch are ignored.
    dragStartOffset_ = dragComponent_ >= 0 ? offsets_[dragComponent_] : 0;
    dragged_ = false;
}

void PickerView::touchesMoved(const Touches& touches) {
    if (touches.empty() || dragComponent_ < 0) {
        return;
    }
    const Touch& touch = *touches.front();
    const double dy = touch.location.y() - touch.startLocation.y();
    if (std::abs(dy) > kTapSlop) {
        dragged_ = true;
    }
    const int c = dragComponent_;
    // Dragging down lowers the offset and brings earlier rows to the band: from offset 3 with row
    // height 36, a 72-point drag down gives 1. The clamp allows 0.4 rows of overscroll at each
    // end.
    offsets_[c] = std::clamp(dragStartOffset_ - dy / rowHeight(c), -0.4, rows_[c] - 0.6);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::touchesEnded(const Touches& touches) {
    const int c = dragComponent_;
    dragComponent_ = -1;
    if (c < 0 || rows_[c] == 0) {
        return;
    }
    if (!dragged_ && !touches.empty()) {
        // A tap on a row turns to it.
        const double y = touches.front()->locationInView(this).y();
        // Turns the tap's distance from the middle into rows: 36 below the middle, with row height
        // 36 and offset 2, gives row 3.
        const double row = offsets_[c] + (y - bounds().height() / 2) / rowHeight(c);
        offsets_[c] = std::clamp(std::round(row), 0.0, double(rows_[c] - 1));
    }
    // Rounds to the nearest row and tells the delegate, even when the row did not change.
    settle(c, true);
}

void PickerView::touchesCancelled(const Touches&) {
    if (dragComponent_ >= 0) {
        // A cancelled touch settles the column without telling the delegate.
        settle(dragComponent_, false);
    }
    dragComponent_ = -1;
}

void PickerView::settle(int component, bool notify) {
    offsets_[component] =
        std::clamp(std::round(offsets_[component]), 0.0, double(std::max(0, rows_[component] - 1)));
    setNeedsLayout();
    setNeedsDisplay();
    if (notify && delegate_) {
        delegate_->didSelectRow(*this, selectedRowInComponent(component), component);
    }
}

}  // namespace platform
