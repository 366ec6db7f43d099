#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Views/EdgeInsets.h"
#include "Platform/Views/IndexPath.h"
#include "Platform/Views/ItemScrollView.h"
#include "Platform/Views/ReusePool.h"
#include "Platform/Views/VisibleCells.h"

namespace platform {

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;

// The flow layout of a collection view: items placed left to right in lines
// that wrap at the width (less the section insets), the free space of a full
// line spread between its items, lines one below the other; a section's
// optional header and footer span the width.
struct FlowLayout {
    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    QSizeF headerReferenceSize;
    QSizeF footerReferenceSize;
};

// A scrolling grid of items in sections, laid out by a flow layout. As with
// the table view, only the items in the visible part exist as views and cells
// are reused by identifier (register a factory for each identifier).
class CollectionView : public ItemScrollView {
  public:
    static constexpr const char* kHeader = "header";
    static constexpr const char* kFooter = "footer";
    using CellFactory = ReusePool<CollectionViewCell>::Factory;

    explicit CollectionView(const QRectF& frame = QRectF(),
                            const FlowLayout& layout = FlowLayout());
    ~CollectionView() override;

    const FlowLayout& layout() const { return layout_; }
    void setLayout(const FlowLayout& layout);
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* collectionDelegate() const { return collectionDelegate_; }
    void setDelegate(CollectionViewDelegate* delegate);

    void registerCell(const QString& identifier, CellFactory factory);
    // A kept cell of the identifier, or a new one from its factory, or null.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const QString& identifier);
    // Typed: a cell of the screen's own cell class, never null (see
    // ReusePool::dequeueAs).
    template <typename T>
    std::shared_ptr<T> dequeueReusableCell(const QString& identifier) {
        return reusePool_.template dequeueAs<T>(identifier);
    }

    void reloadData();
    void insertItems(const std::vector<IndexPath>& items);
    void deleteItems(const std::vector<IndexPath>& items);

    int numberOfSections() const;
    int numberOfItems(int section) const;
    QRectF frameForItem(const IndexPath& indexPath) const;  // content coordinates
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& point) const;
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::vector<CollectionViewCell*> visibleCells() const;
    // With multiple selection a tap toggles its item and the others stay
    // selected; without, selecting an item deselects the one before.
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on);
    // The first selected item.
    std::optional<IndexPath> indexPathForSelectedItem() const;
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    bool isItemSelected(const IndexPath& indexPath) const { return selected_.count(indexPath) > 0; }
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);
    void scrollToItem(const IndexPath& indexPath, bool animated);

  private:
    // A line of items, from `first` to before `end`, between top and bottom.
    struct Line {
        double top = 0;
        double bottom = 0;
        int first = 0;
        int end = 0;
    };
    struct Section {
        double top = 0;     // of the header
        double bottom = 0;  // of the footer
        QRectF header;
        QRectF footer;
        std::vector<QRectF> items;
        std::vector<Line> lines;  // top to bottom
    };
    // Calls visit(indexPath) for every item that meets the rectangle, and
    // visitExtra(section, isHeader) for every header and footer that does;
    // found by binary search over sections and lines.
    template <typename Visit, typename VisitExtra>
    void forEachInRect(const QRectF& rect, Visit visit, VisitExtra visitExtra) const;
    void rebuild();
    void ensureLayout() const;
    void layoutVisible();
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);
    void invalidateItemLayout() override { valid_ = false; }
    void layOutVisibleItems() override { layoutVisible(); }
    std::optional<IndexPath> itemAtPoint(const QPointF& point) const override {
        return indexPathForItemAtPoint(point);
    }
    void setItemHighlighted(const IndexPath& indexPath, bool highlighted) override;
    void itemTapped(const IndexPath& indexPath) override;

    FlowLayout layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* collectionDelegate_ = nullptr;
    mutable bool valid_ = false;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    bool layingOut_ = false;
    VisibleCellMap<CollectionViewCell> visible_;
    std::map<std::pair<int, bool>, View::Ptr> supplementary_;  // (section, isHeader)
    ReusePool<CollectionViewCell> reusePool_;
    std::set<IndexPath> selected_;
    bool allowsMultipleSelection_ = false;
};

}  // namespace platform
