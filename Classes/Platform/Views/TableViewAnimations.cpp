// Animated row insertions and deletions.

#include <set>

#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDelegate.h"

namespace platform {

namespace {

// Seconds, shared by the slide-in, the slide-out and the move of shifted rows, so all parts of one
// change end together.
constexpr double kRowAnimationDuration = 0.3;

// Where a row comes from or goes to, relative to its place.
QPointF slideOf(TableView::RowAnimation animation, const QRectF& row) {
    using A = TableView::RowAnimation;
    // The offset is one full row height or width in the chosen direction, so a 44-point row under
    // Top starts or ends 44 points above its place; Fade, Middle, Automatic and None give no
    // offset, and only the alpha changes.
    switch (animation) {
        case A::Top:
            return QPointF(0, -row.height());
        case A::Bottom:
            return QPointF(0, row.height());
        case A::Left:
            return QPointF(-row.width(), 0);
        case A::Right:
            return QPointF(row.width(), 0);
        default:
            return QPointF();
    }
}

}  // namespace

// Keyed by the cell object rather than the index path, because paths shift with the change while
// the cells stay the same; take this before the change and pass it to animateRowChanges
// afterwards.
std::map<TableViewCell*, QRectF> TableView::shownFrames() const {
    std::map<TableViewCell*, QRectF> frames;
    for (const auto& [ip, cell] : visible_) {
        frames[cell.get()] = cell->frame();
    }
    return frames;
}

void TableView::animateRowChanges(RowAnimation animation,
                                  const std::map<TableViewCell*, QRectF>& before,
                                  const std::vector<IndexPath>& inserted) {
    const std::set<IndexPath> added(inserted.begin(), inserted.end());
    for (const auto& [ip, cell] : visible_) {
        const QRectF place = cell->frame();
        TableViewCell* c = cell.get();
        // An inserted row is first put, with no animation, at its slide offset and fully
        // transparent, then animated to its laid-out frame and full alpha.
        if (added.count(ip)) {
            View::performWithoutAnimation([&] {
                c->setFrame(place.translated(slideOf(animation, place)));
                c->setAlpha(0);
            });
            View::animate(kRowAnimationDuration, [c, place] {
                c->setFrame(place);
                c->setAlpha(1);
            });
            continue;
        }
        auto was = before.find(c);
        // A cell that was shown before and now sits elsewhere is put back at its old frame and
        // slides to its new one; a cell missing from `before` simply appears in place.
        if (was != before.end() && was->second != place) {
            const QRectF from = was->second;
            View::performWithoutAnimation([&] { c->setFrame(from); });
            View::animate(kRowAnimationDuration, [c, place] { c->setFrame(place); });
        }
    }
}

void TableView::animateOut(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell,
                           RowAnimation animation) {
    // The delegate hears at once that the row has ended, although the cell stays on screen while
    // it slides and fades; touches are turned off so the leaving row can't be tapped.
    if (tableDelegate_ != nullptr) {
        tableDelegate_->didEndDisplayingCell(*this, *cell, ip);
    }
    cell->setUserInteractionEnabled(false);
    const QRectF place = cell->frame();
    const QRectF to = place.translated(slideOf(animation, place));
    std::weak_ptr<View> weakTable = weak_from_this();
    TableViewCell* c = cell.get();
    View::animate(
        kRowAnimationDuration,
        [c, to] {
            c->setFrame(to);
            c->setAlpha(0);
        },
        // The cell's own animation holds this completion: a strong capture
        // would keep the cell alive through its animation forever when the
        // animation never ends.
        [weakTable, weakCell = std::weak_ptr<TableViewCell>(cell)](bool) {
            const std::shared_ptr<TableViewCell> cell = weakCell.lock();
            if (!cell) {
                return;
            }
            cell->removeFromSuperview();
            // Alpha and interaction are restored before pooling so a dequeued cell comes back
            // usable; if the table is already gone, the cell is only removed from its superview.
            cell->setAlpha(1);
            cell->setUserInteractionEnabled(true);
            if (auto table = std::static_pointer_cast<TableView>(weakTable.lock())) {
                table->reusePool_.enqueue(cell);
            }
        });
}

}  // namespace platform
