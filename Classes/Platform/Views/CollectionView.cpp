/*
 * Implements a scrolling grid that caches a flow layout for each section: the header, the item
 * frames grouped into lines, and the footer. The cache is rebuilt lazily through ensureLayout
 * whenever valid_ is false, and every change that affects geometry clears that flag. layoutVisible
 * finds the items, headers and footers meeting the bounds by binary search. It recycles the cells
 * and supplementary views that left, and creates and frames those that entered. Selection is kept
 * in selected_ as index paths, apart from cells, and is pushed into a cell when the cell is
 * created or the selection changes. Inserts and deletes shift both the visible cells and the
 * selection before relayout.
 */
#include "Platform/Views/CollectionView.h"

#include <algorithm>
#include <set>

#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"

namespace platform {

// Vertical bounce lets the grid be dragged even when its content is shorter than the view.
CollectionView::CollectionView(const QRectF& frame, const FlowLayout& layout)
    : ItemScrollView(frame), layout_(layout) {
    setBackgroundColor(Qt::black);
    setAlwaysBounceVertical(true);
}

CollectionView::~CollectionView() = default;

// A new layout is applied at once, while a data source or delegate change only schedules layout.
void CollectionView::setLayout(const FlowLayout& layout) {
    layout_ = layout;
    valid_ = false;
    layoutVisible();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    valid_ = false;
    setNeedsLayout();
}

// The delegate also becomes the scroll delegate. It supplies item sizes, so the layout cache is
// invalidated.
void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    collectionDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
    valid_ = false;
    setNeedsLayout();
}

void CollectionView::registerCell(const QString& identifier, CellFactory factory) {
    reusePool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const QString& identifier) {
    return reusePool_.dequeue(identifier);
}

// The method is const so that const queries can trigger the lazy rebuild. valid_ is mutable, and
// the rebuild itself runs through const_cast.
void CollectionView::ensureLayout() const {
    if (!valid_) {
        const_cast<CollectionView*>(this)->rebuild();
    }
}

// valid_ is set first, so a data source that calls a query during the rebuild does not start a
// nested rebuild. Negative section and item counts are treated as zero. The layout uses the
// current bounds width, so it must be invalidated when that width changes.
void CollectionView::rebuild() {
    valid_ = true;
    sections_.clear();
    const double width = bounds().width();
    const EdgeInsets& inset = layout_.sectionInset;
    double y = 0;
    const int count =
        dataSource_ != nullptr ? std::max(0, dataSource_->numberOfSections(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        if (layout_.headerReferenceSize.height() > 0) {
            section.header = QRectF(0, y, width, layout_.headerReferenceSize.height());
            y += section.header.height();
        }
        y += inset.top;
        const double left = inset.left, right = width - inset.right;
        const int n = std::max(0, dataSource_->numberOfItems(*this, s));
        std::vector<QSizeF> sizes;
        sizes.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            // With no delegate, or when the delegate returns an invalid size, the item uses the
            // layout's itemSize.
            QSizeF size = collectionDelegate_ != nullptr
                              ? collectionDelegate_->sizeForItem(*this, {s, i})
                              : QSizeF();
            sizes.push_back(size.isValid() ? size : layout_.itemSize);
        }
        int i = 0;
        // Each line takes at least one item, even one wider than the space. For example, with
        // width 320, insets of 10 on the left and right, 90-wide items and spacing 10: the third
        // item ends at 10+290 = 300 ≤ 310, but a fourth would reach 400. The line therefore holds
        // 3 items, and since more follow, the spacing becomes (300−270)/2 = 15, putting items at x
        // = 10, 115 and 220.
        while (i < n) {
            // One line: as many items as fit with the minimum spacing.
            int end = i;
            double used = 0;
            double lineHeight = 0;
            while (end < n) {
                const double w = sizes[size_t(end)].width();
                const double next = used + (end > i ? layout_.minimumInteritemSpacing : 0) + w;
                if (end > i && left + next > right) {
                    break;
                }
                used = next;
                lineHeight = std::max(lineHeight, sizes[size_t(end)].height());
                ++end;
            }
            const int inLine = end - i;
            // Only lines followed by more items are justified. The last line, or a line of one
            // item, keeps the minimum spacing and stays left-aligned.
            const bool full = end < n;  // the last line keeps the minimum spacing
            double spacing = layout_.minimumInteritemSpacing;
            if (full && inLine > 1) {
                double widths = 0;
                for (int k = i; k < end; ++k) {
                    widths += sizes[size_t(k)].width();
                }
                spacing = (right - left - widths) / (inLine - 1);
            }
            double x = left;
            for (int k = i; k < end; ++k) {
                const QSizeF sz = sizes[size_t(k)];
                // Items shorter than the tallest in their line are centred vertically within it.
                section.items.push_back(
                    QRectF(x, y + (lineHeight - sz.height()) / 2, sz.width(), sz.height()));
                x += sz.width() + spacing;
            }
            // Lines are recorded with their item range so that hit tests can binary-search by y
            // and then scan only that line.
            section.lines.push_back(Line{y, y + lineHeight, i, end});
            y += lineHeight;
            i = end;
            // Line spacing is added only between lines, not after the last one.
            if (i < n) {
                y += layout_.minimumLineSpacing;
            }
        }
        y += inset.bottom;
        if (layout_.footerReferenceSize.height() > 0) {
            section.footer = QRectF(0, y, width, layout_.footerReferenceSize.height());
            y += section.footer.height();
        }
        section.bottom = y;
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y;
}

int CollectionView::numberOfSections() const {
    ensureLayout();
    return int(sections_.size());
}

// A section out of range reports 0 items, and that check also guards frameForItem.
int CollectionView::numberOfItems(int section) const {
    ensureLayout();
    return section >= 0 && section < int(sections_.size())
               ? int(sections_[size_t(section)].items.size())
               : 0;
}

// An invalid path yields an empty rectangle, which scrollToItem reads as "nothing to scroll to".
QRectF CollectionView::frameForItem(const IndexPath& ip) const {
    if (ip.row < 0 || ip.row >= numberOfItems(ip.section)) {
        return {};
    }
    return sections_[size_t(ip.section)].items[size_t(ip.row)];
}

// Sections and lines are built top to bottom, so their bottoms ascend. upper_bound therefore finds
// the first one ending below rect.top, and the scan stops at the first one starting below
// rect.bottom. A zero-size rectangle intersects nothing, so for a point the item's contains test
// is used instead.
template <typename Visit, typename VisitExtra>
void CollectionView::forEachInRect(const QRectF& rect, Visit visit, VisitExtra visitExtra) const {
    ensureLayout();
    const double top = rect.top(), bottom = rect.bottom();
    auto sec = std::upper_bound(sections_.begin(), sections_.end(), top,
                                [](double y, const Section& s) { return y < s.bottom; });
    for (; sec != sections_.end() && sec->top <= bottom; ++sec) {
        const int s = int(sec - sections_.begin());
        if (!sec->header.isEmpty() && sec->header.intersects(rect)) {
            visitExtra(s, true);
        }
        auto line = std::upper_bound(sec->lines.begin(), sec->lines.end(), top,
                                     [](double y, const Line& l) { return y < l.bottom; });
        for (; line != sec->lines.end() && line->top <= bottom; ++line) {
            for (int i = line->first; i < line->end; ++i) {
                const QRectF& item = sec->items[size_t(i)];
                if (item.intersects(rect) || (rect.isEmpty() && item.contains(rect.topLeft()))) {
                    visit(IndexPath{s, i});
                }
            }
        }
        if (!sec->footer.isEmpty() && sec->footer.intersects(rect)) {
            visitExtra(s, false);
        }
    }
}

// This returns the first item in layout order containing the point. A point in a gap between items
// returns nothing.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& point) const {
    std::optional<IndexPath> found;
    forEachInRect(
        QRectF(point, QSizeF(0, 0)),
        [&](const IndexPath& ip) {
            if (!found) {
                found = ip;
            }
        },
        [](int, bool) {});
    return found;
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& ip) const {
    return visibleCellAt(visible_, ip);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return visibleIndexPaths(visible_);
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
    return visibleCellList(visible_);
}

// The cell leaves the view hierarchy before entering the pool, so a dequeued cell starts detached.
void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    reusePool_.enqueue(cell);
}

// layingOut_ blocks re-entry, since setting the content size, subviews or frames can lead back
// here. Holding a shared pointer keeps the view alive through delegate callbacks, and it requires
// the view to be owned by a shared_ptr.
void CollectionView::layoutVisible() {
    if (layingOut_) {
        return;
    }
    layingOut_ = true;
    auto keep = shared_from_this();
    ensureLayout();
    // The bounds are matched directly against item frames, which are in content coordinates.
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    const QRectF visibleRect = bounds();
    std::set<IndexPath> wanted;
    std::set<std::pair<int, bool>> wantedExtra;
    forEachInRect(
        visibleRect, [&](const IndexPath& ip) { wanted.insert(ip); },
        [&](int s, bool header) {
            wantedExtra.insert({s, header});
        });
    // Cells that left the wanted set trigger didEndDisplayingCell before being recycled.
    keepOnlyWanted(visible_, wanted, [this](const IndexPath& ip, const auto& cell) {
        if (collectionDelegate_ != nullptr) {
            collectionDelegate_->didEndDisplayingCell(*this, *cell, ip);
        }
        recycle(cell);
    });
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (!wantedExtra.count(it->first)) {
            it->second->removeFromSuperview();
            it = supplementary_.erase(it);
        } else {
            ++it;
        }
    }
    // visible_[ip] adds an empty entry, which is filled from the data source. A plain cell is used
    // if the data source returns null, so every wanted item gets a view. New cells take their
    // selected flag from selected_. Inserting at index 0 keeps cells below headers and footers.
    // Every visible cell is reframed, because the layout may have moved it.
    for (const IndexPath& ip : wanted) {
        auto& cell = visible_[ip];
        if (!cell) {
            cell = dataSource_ != nullptr ? dataSource_->cellForItem(*this, ip) : nullptr;
            if (!cell) {
                cell = View::make<CollectionViewCell>();
            }
            cell->setSelected(selected_.count(ip) > 0);
            if (cell->superview() != this) {
                insertSubview(cell, 0);
            }
        }
        cell->setFrame(frameForItem(ip));
    }
    for (const auto& key : wantedExtra) {
        // The data source is asked only for views not already shown. A null answer is not cached,
        // so it is asked again on the next pass.
        if (!supplementary_.count(key) && dataSource_ != nullptr) {
            auto view = dataSource_->viewForSupplementaryElement(
                *this, QString::fromLatin1(key.second ? kHeader : kFooter), {key.first, 0});
            if (view) {
                supplementary_[key] = view;
                addSubview(view);
            }
        }
        if (auto it = supplementary_.find(key); it != supplementary_.end()) {
            const Section& section = sections_[size_t(key.first)];
            it->second->setFrame(key.second ? section.header : section.footer);
        }
    }
    laidOutWidth_ = bounds().width();
    layingOut_ = false;
}

// Cells are recycled here without didEndDisplayingCell, and selection is cleared. The offset is
// clamped because the new content may be shorter.
void CollectionView::reloadData() {
    valid_ = false;
    dropAllCells(visible_, [this](const IndexPath&, const auto& cell) { recycle(cell); });
    for (auto& [key, view] : supplementary_) {
        view->removeFromSuperview();
    }
    supplementary_.clear();
    selected_.clear();
    ensureLayout();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
}

// Visible cells and selected paths are shifted past the inserted paths, so each keeps pointing at
// the same item after the rebuild.
void CollectionView::insertItems(const std::vector<IndexPath>& items) {
    const std::set<IndexPath> added(items.begin(), items.end());
    shiftCellsForInsertions(visible_, added);
    std::set<IndexPath> selected;
    for (const IndexPath& ip : selected_) {
        selected.insert(shiftedPastInsertions(ip, added));
    }
    selected_ = std::move(selected);
    valid_ = false;
    layoutVisible();
}

// Selected paths that were deleted are dropped before the rest are shifted. The offset is clamped
// because the content may have shrunk.
void CollectionView::deleteItems(const std::vector<IndexPath>& items) {
    const std::set<IndexPath> gone(items.begin(), items.end());
    removeDeletedCells(visible_, gone,
                       [this](const IndexPath&, const auto& cell) { recycle(cell); });
    std::set<IndexPath> selected;
    for (const IndexPath& ip : selected_) {
        if (!gone.count(ip)) {
            selected.insert(shiftedPastDeletions(ip, gone));
        }
    }
    selected_ = std::move(selected);
    valid_ = false;
    ensureLayout();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
}

// When multiple selection is turned off, the smallest selected path stays selected. The loop runs
// over a copy because deselectItem erases from selected_. No delegate callbacks are made.
void CollectionView::setAllowsMultipleSelection(bool on) {
    allowsMultipleSelection_ = on;
    if (!on && selected_.size() > 1) {
        const IndexPath keep = *selected_.begin();
        for (const IndexPath& ip : indexPathsForSelectedItems()) {
            if (ip != keep) {
                deselectItem(ip);
            }
        }
    }
}

std::optional<IndexPath> CollectionView::indexPathForSelectedItem() const {
    return selected_.empty() ? std::nullopt : std::optional<IndexPath>(*selected_.begin());
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return std::vector<IndexPath>(selected_.begin(), selected_.end());
}

// In single selection, other items are deselected here without delegate callbacks. An off-screen
// item is only recorded, and its cell picks up the flag when created.
void CollectionView::selectItem(const IndexPath& ip) {
    if (!allowsMultipleSelection_) {
        for (const IndexPath& other : indexPathsForSelectedItems()) {
            if (other != ip) {
                deselectItem(other);
            }
        }
    }
    selected_.insert(ip);
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setSelected(true);
    }
}

void CollectionView::deselectItem(const IndexPath& ip) {
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setSelected(false);
    }
    selected_.erase(ip);
}

void CollectionView::scrollToItem(const IndexPath& ip, bool animated) {
    const QRectF frame = frameForItem(ip);
    if (!frame.isNull()) {
        scrollRectToVisible(frame, animated);
    }
}

// Highlight reaches only a visible cell and is not stored.
void CollectionView::setItemHighlighted(const IndexPath& ip, bool highlighted) {
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setHighlighted(highlighted);
    }
}

// With multiple selection, tapping a selected item deselects it and nothing more. Otherwise the
// other selected items are deselected with didDeselectItem before the tapped item is selected. A
// tap on the already selected item repeats didSelectItem.
void CollectionView::itemTapped(const IndexPath& ip) {
    auto keep = shared_from_this();
    if (allowsMultipleSelection_ && isItemSelected(ip)) {
        deselectItem(ip);
        if (collectionDelegate_ != nullptr) {
            collectionDelegate_->didDeselectItem(*this, ip);
        }
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const IndexPath& old : indexPathsForSelectedItems()) {
            if (old == ip) {
                continue;
            }
            deselectItem(old);
            if (collectionDelegate_ != nullptr) {
                collectionDelegate_->didDeselectItem(*this, old);
            }
        }
    }
    selectItem(ip);
    if (collectionDelegate_ != nullptr) {
        collectionDelegate_->didSelectItem(*this, ip);
    }
}

}  // namespace platform
