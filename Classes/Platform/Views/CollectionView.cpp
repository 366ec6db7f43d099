#include "Platform/Views/CollectionView.h"

#include <algorithm>
#include <set>

#include "Platform/Views/CollectionViewCell.h"
#include "Platform/Views/CollectionViewDataSource.h"

namespace platform {

CollectionView::CollectionView(const QRectF& frame, const FlowLayout& layout)
    : ItemScrollView(frame), layout_(layout) {
    setBackgroundColor(Qt::black);
    setAlwaysBounceVertical(true);
}

CollectionView::~CollectionView() = default;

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

void CollectionView::ensureLayout() const {
    if (!valid_) {
        const_cast<CollectionView*>(this)->rebuild();
    }
}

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
            QSizeF size = collectionDelegate_ != nullptr
                              ? collectionDelegate_->sizeForItem(*this, {s, i})
                              : QSizeF();
            sizes.push_back(size.isValid() ? size : layout_.itemSize);
        }
        int i = 0;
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
                section.items.push_back(
                    QRectF(x, y + (lineHeight - sz.height()) / 2, sz.width(), sz.height()));
                x += sz.width() + spacing;
            }
            y += lineHeight;
            i = end;
            if (i < n) {
                y += layout_.minimumLineSpacing;
            }
        }
        y += inset.bottom;
        if (layout_.footerReferenceSize.height() > 0) {
            section.footer = QRectF(0, y, width, layout_.footerReferenceSize.height());
            y += section.footer.height();
        }
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y;
}

int CollectionView::numberOfSections() const {
    ensureLayout();
    return int(sections_.size());
}

int CollectionView::numberOfItems(int section) const {
    ensureLayout();
    return section >= 0 && section < int(sections_.size())
               ? int(sections_[size_t(section)].items.size())
               : 0;
}

QRectF CollectionView::frameForItem(const IndexPath& ip) const {
    if (ip.row < 0 || ip.row >= numberOfItems(ip.section)) {
        return {};
    }
    return sections_[size_t(ip.section)].items[size_t(ip.row)];
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& point) const {
    ensureLayout();
    for (size_t s = 0; s < sections_.size(); ++s) {
        const auto& items = sections_[s].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].contains(point)) {
                return IndexPath{int(s), int(i)};
            }
        }
    }
    return std::nullopt;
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

void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    reusePool_.enqueue(cell);
}

void CollectionView::layoutVisible() {
    if (layingOut_) {
        return;
    }
    layingOut_ = true;
    auto keep = shared_from_this();
    ensureLayout();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    const QRectF visibleRect = bounds();
    std::set<IndexPath> wanted;
    std::set<std::pair<int, bool>> wantedExtra;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (!section.header.isEmpty() && section.header.intersects(visibleRect)) {
            wantedExtra.insert({int(s), true});
        }
        if (!section.footer.isEmpty() && section.footer.intersects(visibleRect)) {
            wantedExtra.insert({int(s), false});
        }
        for (size_t i = 0; i < section.items.size(); ++i) {
            if (section.items[i].intersects(visibleRect)) {
                wanted.insert({int(s), int(i)});
            }
        }
    }
    keepOnlyWanted(visible_, wanted, [this](const IndexPath&, const auto& cell) { recycle(cell); });
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (!wantedExtra.count(it->first)) {
            it->second->removeFromSuperview();
            it = supplementary_.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath& ip : wanted) {
        auto& cell = visible_[ip];
        if (!cell) {
            cell = dataSource_ != nullptr ? dataSource_->cellForItem(*this, ip) : nullptr;
            if (!cell) {
                cell = View::make<CollectionViewCell>();
            }
            cell->setSelected(selected_ == ip);
            if (cell->superview() != this) {
                insertSubview(cell, 0);
            }
        }
        cell->setFrame(frameForItem(ip));
    }
    for (const auto& key : wantedExtra) {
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

void CollectionView::reloadData() {
    valid_ = false;
    dropAllCells(visible_, [this](const IndexPath&, const auto& cell) { recycle(cell); });
    for (auto& [key, view] : supplementary_) {
        view->removeFromSuperview();
    }
    supplementary_.clear();
    selected_.reset();
    ensureLayout();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
}

void CollectionView::insertItems(const std::vector<IndexPath>& items) {
    shiftCellsForInsertions(visible_, std::set<IndexPath>(items.begin(), items.end()));
    selected_.reset();
    valid_ = false;
    layoutVisible();
}

void CollectionView::deleteItems(const std::vector<IndexPath>& items) {
    const std::set<IndexPath> gone(items.begin(), items.end());
    removeDeletedCells(visible_, gone,
                       [this](const IndexPath&, const auto& cell) { recycle(cell); });
    selected_.reset();
    valid_ = false;
    ensureLayout();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
}

void CollectionView::selectItem(const IndexPath& ip) {
    if (selected_ && *selected_ != ip) {
        deselectItem(*selected_);
    }
    selected_ = ip;
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setSelected(true);
    }
}

void CollectionView::deselectItem(const IndexPath& ip) {
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setSelected(false);
    }
    if (selected_ == ip) {
        selected_.reset();
    }
}

void CollectionView::scrollToItem(const IndexPath& ip, bool animated) {
    const QRectF frame = frameForItem(ip);
    if (!frame.isNull()) {
        scrollRectToVisible(frame, animated);
    }
}

void CollectionView::setItemHighlighted(const IndexPath& ip, bool highlighted) {
    if (CollectionViewCell* cell = cellForItem(ip)) {
        cell->setHighlighted(highlighted);
    }
}

void CollectionView::itemTapped(const IndexPath& ip) {
    auto keep = shared_from_this();
    if (selected_ && *selected_ != ip) {
        const IndexPath old = *selected_;
        deselectItem(old);
        if (collectionDelegate_ != nullptr) {
            collectionDelegate_->didDeselectItem(*this, old);
        }
    }
    selectItem(ip);
    if (collectionDelegate_ != nullptr) {
        collectionDelegate_->didSelectItem(*this, ip);
    }
}

}  // namespace platform
