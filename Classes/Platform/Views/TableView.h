#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Platform/Views/IndexPath.h"
#include "Platform/Views/ItemScrollView.h"
#include "Platform/Views/ReusePool.h"
#include "Platform/Views/VisibleCells.h"

namespace platform {

class Button;
class PanGestureRecognizer;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A vertical list of rows in sections, with optional section headers and
// footers and a table header and footer view. Only the rows (and section
// headers and footers) that lie in the visible part of the content exist as
// views; a row that scrolls away gives its cell back to the reuse pool of
// its identifier. Row heights come from the delegate (or rowHeight); they
// are all asked again on reloadData and when the width changes, while
// inserting, deleting or reloading rows asks only those rows. In a plain
// table the header of the section at the top stays pinned to the top while
// its rows pass under it. Main thread only; the table does not own its data
// source or delegate.
//
// insertRows and deleteRows animate their rows on the main queue's clock
// unless asked for RowAnimation::None (Top and Bottom slide the rows in or
// out vertically, Left and Right sideways, the others fade).
//
// Rows the data source lets edit open with a swipe to the left, revealing a
// delete button; a tap on it hands the delete to the data source, any other
// touch on the table closes the row again.
class TableView : public ItemScrollView {
  public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };
    using CellFactory = ReusePool<TableViewCell>::Factory;

    explicit TableView(const QRectF& frame = QRectF(), Style style = Style::Plain);
    // The background of a grouped table, also used behind other grouped content.
    static QColor groupedBackgroundColor() { return {0xEF, 0xEF, 0xF4}; }
    ~TableView() override;

    Style style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    View::Ptr tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(View::Ptr view);
    View::Ptr tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(View::Ptr view);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor& color);

    // Reuse: a cell kept for the identifier, or one made by the registered
    // factory, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const QString& identifier);
    // Typed: a cell of the screen's own cell class, never null (see
    // ReusePool::dequeueAs).
    template <typename T>
    std::shared_ptr<T> dequeueReusableCell(const QString& identifier) {
        return reusePool_.template dequeueAs<T>(identifier);
    }
    void registerCell(const QString& identifier, CellFactory factory);

    void reloadData();
    void reloadRows(const std::vector<IndexPath>& rows,
                    RowAnimation animation = RowAnimation::None);
    void insertRows(const std::vector<IndexPath>& rows,
                    RowAnimation animation = RowAnimation::None);
    void deleteRows(const std::vector<IndexPath>& rows,
                    RowAnimation animation = RowAnimation::None);
    // Row changes made between beginUpdates and endUpdates (which nest) are
    // applied together at the end, as one change: deletions and reloads name
    // rows as they were before the batch, insertions as they are after it.
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const;
    int numberOfRows(int section) const;
    // Content coordinates.
    QRectF rectForRow(const IndexPath& indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeader(int section) const;
    QRectF rectForFooter(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;
    // The visible cell of a row, or null.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<TableViewCell*> visibleCells() const;
    View* headerViewForSection(int section) const;
    View* footerViewForSection(int section) const;
    int reusableCellCount(const QString& identifier) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

    void touchesBegan(const Touches& touches) override;

    // Swipe to delete: the row whose delete button shows (or is being
    // dragged open), and the button.
    std::optional<IndexPath> indexPathForSwipedRow() const { return swiped_; }
    Button* deleteButton() const { return deleteButton_.get(); }
    // Closes an open row.
    void hideDeleteButton(bool animated);
    static constexpr double kDeleteButtonWidth = 74;

  private:
    struct Section {
        double top = 0;  // of the header
        double header = 0;
        double footer = 0;
        std::vector<double> heights;  // of the rows, as the delegate gave them
        std::vector<double> rowTops;  // heights.size() + 1 entries, from the first row
        double rowsTop() const { return top + header; }
        double height() const { return header + rowTops.back() + footer; }
        // Sums the heights again from the row on.
        void sumFrom(size_t row);
    };
    // Deleted and reloaded rows as they were, inserted rows as they are.
    struct RowUpdate {
        std::vector<IndexPath> deleted, inserted, reloaded;
        RowAnimation deleteAnimation = RowAnimation::None;
        RowAnimation insertAnimation = RowAnimation::None;
    };
    void rebuildGeometry();
    // Applies the change at once, or keeps it for endUpdates.
    void update(RowUpdate change);
    void applyUpdate(const RowUpdate& change);
    // Brings the geometry up to date after rows changed, asking only the
    // changed rows for their heights.
    void updateRowGeometry(const RowUpdate& change, const std::set<IndexPath>& gone,
                           const std::set<IndexPath>& added);
    void restackSections(size_t first);
    double askRowHeight(const IndexPath& indexPath);
    void updateContentSize();
    void ensureGeometry() const;
    void layoutVisible();
    void recycle(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    View::Ptr makeHeaderOrFooter(int section, bool header);
    void dropAllVisible();
    void invalidateItemLayout() override { geometryValid_ = false; }
    void layOutVisibleItems() override { layoutVisible(); }
    std::optional<IndexPath> itemAtPoint(const QPointF& point) const override {
        return indexPathForRowAtPoint(point);
    }
    bool shouldHighlightItem(const IndexPath& indexPath) override;
    void setItemHighlighted(const IndexPath& indexPath, bool highlighted) override;
    void itemTapped(const IndexPath& indexPath) override;
    void setUpSwipe();
    void handleSwipe();
    // Slides the swiped row's cell left by `offset`, the button behind it.
    void placeSwipedRow(double offset, bool animated);
    void commitSwipedDelete();
    // Row animations: the frames of the shown cells before a change, then
    // inserted rows coming in and moved rows sliding from where they were;
    // a deleted row's cell leaves and goes back to the pool afterwards.
    std::map<TableViewCell*, QRectF> shownFrames() const;
    void animateRowChanges(RowAnimation animation, const std::map<TableViewCell*, QRectF>& before,
                           const std::vector<IndexPath>& inserted);
    void animateOut(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell,
                    RowAnimation animation);

    Style style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    View::Ptr tableHeaderView_;
    View::Ptr tableFooterView_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_{0xC8, 0xC7, 0xCC};

    mutable bool geometryValid_ = false;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    bool layingOut_ = false;

    VisibleCellMap<TableViewCell> visible_;
    std::map<int, View::Ptr> headers_;
    std::map<int, View::Ptr> footers_;
    ReusePool<TableViewCell> reusePool_;
    std::optional<IndexPath> selected_;
    int updateDepth_ = 0;
    RowUpdate pending_;

    std::shared_ptr<PanGestureRecognizer> swipe_;
    std::shared_ptr<Button> deleteButton_;
    std::optional<IndexPath> swiped_;
    double swipeOffset_ = 0;
    double swipeStart_ = 0;
};

}  // namespace platform
