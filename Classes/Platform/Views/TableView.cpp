/*
 * Lays out a vertically scrolling list of sections, each a header, rows and a footer, and makes
 * cells only for what lies inside the bounds. Heights come from the delegate or the table's
 * defaults. They are cached per section as running row tops, and section tops are stacked in one
 * pass, so point and rect lookups are binary searches. Setters only mark the cache stale, and it
 * is rebuilt lazily; row updates patch it in place instead. Row updates, alone or batched between
 * beginUpdates and endUpdates, move visible cells, the selection and the geometry to the new
 * numbering before layoutVisible fills in what is missing.
 */
#include "Platform/Views/TableView.h"

#include <algorithm>
#include <map>
#include <set>

#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableViewCell.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

namespace platform {

// Grouped tables get their own background, with header and footer heights of 35 and 10 points.
TableView::TableView(const QRectF& frame, Style style) : ItemScrollView(frame), style_(style) {
    setBackgroundColor(style == Style::Grouped ? groupedBackgroundColor() : QColor(Qt::white));
    setAlwaysBounceVertical(true);
    if (style == Style::Grouped) {
        sectionHeaderHeight_ = 35;
        sectionFooterHeight_ = 10;
    }
    setUpSwipe();
}

TableView::~TableView() = default;

// Each of these setters only marks the cached geometry stale; the rebuild happens at the next
// layout or query.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

// A new header view shifts every section, so the geometry is invalidated and layout runs at once.
void TableView::setTableHeaderView(View::Ptr view) {
    if (tableHeaderView_) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    geometryValid_ = false;
    layoutVisible();
}

void TableView::setTableFooterView(View::Ptr view) {
    if (tableFooterView_) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    geometryValid_ = false;
    layoutVisible();
}

// Only cells on screen are changed here; cells made later take the style and colour when
// layoutVisible adds them.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [ip, cell] : visible_) {
        cell->setShowsSeparator(style == SeparatorStyle::SingleLine, separatorColor_);
    }
}

void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    setSeparatorStyle(separatorStyle_);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const QString& identifier) {
    return reusePool_.dequeue(identifier);
}

void TableView::registerCell(const QString& identifier, CellFactory factory) {
    reusePool_.registerFactory(identifier, std::move(factory));
}

int TableView::reusableCellCount(const QString& identifier) const {
    return reusePool_.count(identifier);
}

// Called from const getters, so the lazy rebuild casts away const.
void TableView::ensureGeometry() const {
    if (!geometryValid_) {
        const_cast<TableView*>(this)->rebuildGeometry();
    }
}

// No delegate, or a negative answer, falls back to rowHeight_: -1 with rowHeight_ 44 gives 44,
// while 0 gives a row of no height.
double TableView::askRowHeight(const IndexPath& ip) {
    const double h = tableDelegate_ != nullptr ? tableDelegate_->heightForRow(*this, ip) : -1;
    return h < 0 ? rowHeight_ : h;
}

// rowTops has one more entry than heights. rowTops[i] is row i's offset from the top of the rows,
// and the last entry is their total. Entries up to row are kept, so only rows from the first
// changed one are summed again. For example, heights {44, 60, 44} give {0, 44, 104, 148}.
void TableView::Section::sumFrom(size_t row) {
    rowTops.resize(heights.size() + 1);
    rowTops[0] = 0;
    for (size_t i = row; i < heights.size(); ++i) {
        rowTops[i + 1] = rowTops[i] + heights[i];
    }
}

// Tops follow on from the end of the section before first, or from the table header's height, and
// the content height adds the table footer. A 50-point header and sections of 200 and 120 give
// tops 50 and 250 and a content height of 370.
void TableView::restackSections(size_t first) {
    double y = first > 0 ? sections_[first - 1].top + sections_[first - 1].height()
                         : (tableHeaderView_ ? tableHeaderView_->frame().height() : 0);
    for (size_t s = first; s < sections_.size(); ++s) {
        sections_[s].top = y;
        y += sections_[s].height();
    }
    if (tableFooterView_) {
        y += tableFooterView_->frame().height();
    }
    contentHeight_ = y;
}

void TableView::rebuildGeometry() {
    // Marked valid before the data source and delegate are asked, so a callback that queries the
    // table does not start another build.
    geometryValid_ = true;
    sections_.clear();
    const int count =
        dataSource_ != nullptr ? std::max(0, dataSource_->numberOfSections(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        // A negative delegate height means no answer. Grouped sections, or those with a title,
        // then get sectionHeaderHeight_, and the others get none.
        double h = tableDelegate_ != nullptr ? tableDelegate_->heightForHeader(*this, s) : -1;
        if (h < 0) {
            h = style_ == Style::Grouped || !dataSource_->titleForHeader(*this, s).isEmpty()
                    ? sectionHeaderHeight_
                    : 0;
        }
        section.header = h;
        const int rows = std::max(0, dataSource_->numberOfRows(*this, s));
        section.heights.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i) {
            section.heights.push_back(askRowHeight({s, i}));
        }
        section.sumFrom(0);
        double f = tableDelegate_ != nullptr ? tableDelegate_->heightForFooter(*this, s) : -1;
        if (f < 0) {
            f = style_ == Style::Grouped || !dataSource_->titleForFooter(*this, s).isEmpty()
                    ? sectionFooterHeight_
                    : 0;
        }
        section.footer = f;
        sections_.push_back(std::move(section));
    }
    restackSections(0);
}

// Patches the cached heights for one row update, asking only about changed rows. An index that
// does not fit, or counts that disagree with the data source afterwards, just clear
// geometryValid_, so the next ensureGeometry does a full build.
void TableView::updateRowGeometry(const RowUpdate& change, const std::set<IndexPath>& gone,
                                  const std::set<IndexPath>& added) {
    if (!geometryValid_ || dataSource_ == nullptr) {
        return;  // the next full build reads the data source as it is now
    }
    // Lowest changed row per section. The map's first key is the lowest changed section, from
    // which stacking restarts.
    std::map<int, size_t> firstChanged;
    // Whether the row is there (an insertion may also go right after the last).
    auto fits = [this](const IndexPath& ip, bool inserting) {
        if (ip.section < 0 || ip.section >= int(sections_.size()) || ip.row < 0) {
            return false;
        }
        const size_t rows = sections_[size_t(ip.section)].heights.size();
        return inserting ? size_t(ip.row) <= rows : size_t(ip.row) < rows;
    };
    auto changed = [&](const IndexPath& ip) {
        auto [it, fresh] = firstChanged.emplace(ip.section, size_t(ip.row));
        if (!fresh) {
            it->second = std::min(it->second, size_t(ip.row));
        }
    };
    // Deletions from the last up, then insertions from the first down; only
    // inserted and reloaded rows are asked for their heights.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        if (!fits(*it, false)) {
            geometryValid_ = false;
            return;
        }
        // Erasing in descending order keeps the indices still to be erased valid, since only rows
        // after an erased one move up.
        auto& heights = sections_[size_t(it->section)].heights;
        heights.erase(heights.begin() + std::ptrdiff_t(it->row));
        changed(*it);
    }
    for (const IndexPath& ip : added) {
        if (!fits(ip, true)) {
            geometryValid_ = false;
            return;
        }
        // Ascending insertion means each index is already in the final numbering: inserting rows 1
        // and 2 into {a, b} gives {a, new, new, b}.
        auto& heights = sections_[size_t(ip.section)].heights;
        heights.insert(heights.begin() + std::ptrdiff_t(ip.row), askRowHeight(ip));
        changed(ip);
    }
    for (const IndexPath& was : change.reloaded) {
        if (gone.count(was)) {
            continue;
        }
        // Reload indices use the numbering before the update, so they are moved past the deletions
        // and then the insertions; a row both reloaded and deleted was skipped above.
        const IndexPath ip = shiftedPastInsertions(shiftedPastDeletions(was, gone), added);
        if (!fits(ip, false)) {
            geometryValid_ = false;
            return;
        }
        sections_[size_t(ip.section)].heights[size_t(ip.row)] = askRowHeight(ip);
        changed(ip);
    }
    // A data source that disagrees with the changes gets a full build.
    if (dataSource_->numberOfSections(*this) != int(sections_.size())) {
        geometryValid_ = false;
        return;
    }
    for (const auto& [s, row] : firstChanged) {
        Section& section = sections_[size_t(s)];
        if (dataSource_->numberOfRows(*this, s) != int(section.heights.size())) {
            geometryValid_ = false;
            return;
        }
        section.sumFrom(row);
    }
    if (!firstChanged.empty()) {
        // Sections before the lowest changed one keep their tops.
        restackSections(size_t(firstChanged.begin()->first));
    }
}

void TableView::updateContentSize() {
    ensureGeometry();
    setContentSize(QSizeF(bounds().width(), contentHeight_));
}

int TableView::numberOfSections() const {
    ensureGeometry();
    return int(sections_.size());
}

int TableView::numberOfRows(int section) const {
    ensureGeometry();
    if (section < 0 || section >= int(sections_.size())) {
        return 0;
    }
    // A section with n rows has n + 1 row tops.
    return int(sections_[size_t(section)].rowTops.size()) - 1;
}

QRectF TableView::rectForRow(const IndexPath& ip) const {
    // numberOfRows also rejects a bad section and builds the geometry, so sections_ can be indexed
    // after this check.
    if (ip.row < 0 || ip.row >= numberOfRows(ip.section)) {
        return {};
    }
    const Section& s = sections_[size_t(ip.section)];
    const double top = s.rowsTop() + s.rowTops[size_t(ip.row)];
    return QRectF(0, top, bounds().width(),
                  s.rowTops[size_t(ip.row) + 1] - s.rowTops[size_t(ip.row)]);
}

QRectF TableView::rectForSection(int section) const {
    ensureGeometry();
    if (section < 0 || section >= int(sections_.size())) {
        return {};
    }
    const Section& s = sections_[size_t(section)];
    return QRectF(0, s.top, bounds().width(), s.height());
}

QRectF TableView::rectForHeader(int section) const {
    const QRectF r = rectForSection(section);
    // A null rect marks an unknown section. The header takes the first header points of its
    // section, and the footer takes the last footer points.
    return r.isNull() ? r : QRectF(0, r.top(), r.width(), sections_[size_t(section)].header);
}

QRectF TableView::rectForFooter(int section) const {
    const QRectF r = rectForSection(section);
    if (r.isNull()) {
        return r;
    }
    const double f = sections_[size_t(section)].footer;
    return QRectF(0, r.bottom() - f, r.width(), f);
}

// upper_bound finds the first section starting below the point, so the one before it holds the
// point. Points above every section, in a header or footer, or left or right of the bounds give no
// row. For example, with rowTops {0, 44, 104} and a local y of 50, upper_bound lands on 104 (index
// 2), so the row is 1.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const {
    ensureGeometry();
    if (point.x() < 0 || point.x() >= bounds().width()) {
        return std::nullopt;
    }
    auto sec = std::upper_bound(sections_.begin(), sections_.end(), point.y(),
                                [](double y, const Section& s) { return y < s.top; });
    if (sec == sections_.begin()) {
        return std::nullopt;
    }
    --sec;
    const double local = point.y() - sec->rowsTop();
    if (local < 0 || local >= sec->rowTops.back()) {
        return std::nullopt;
    }
    auto row = std::upper_bound(sec->rowTops.begin(), sec->rowTops.end(), local);
    return IndexPath{int(sec - sections_.begin()), int(row - sec->rowTops.begin()) - 1};
}

TableViewCell* TableView::cellForRow(const IndexPath& ip) const {
    return visibleCellAt(visible_, ip);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [ip, c] : visible_) {
        if (c.get() == cell) {
            return ip;
        }
    }
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    return visibleIndexPaths(visible_);
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    return visibleCellList(visible_);
}

// Only section views now on screen are found; any other section gives null.
View* TableView::headerViewForSection(int section) const {
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second.get();
}

View* TableView::footerViewForSection(int section) const {
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second.get();
}

// Detaches the cell and tells the delegate with its old index path, then returns the cell to the
// pool that dequeueReusableCell draws from.
void TableView::recycle(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (tableDelegate_ != nullptr) {
        tableDelegate_->didEndDisplayingCell(*this, *cell, ip);
    }
    reusePool_.enqueue(cell);
}

// A delegate view wins. Otherwise a non-empty title from the data source gets a default box
// holding a label 15 points in, styled for plain or grouped. With neither, null is returned, and
// the section shows no view even if its height is not zero.
View::Ptr TableView::makeHeaderOrFooter(int section, bool header) {
    View::Ptr view;
    if (tableDelegate_ != nullptr) {
        view = header ? tableDelegate_->viewForHeader(*this, section)
                      : tableDelegate_->viewForFooter(*this, section);
    }
    if (!view && dataSource_ != nullptr) {
        const QString title = header ? dataSource_->titleForHeader(*this, section)
                                     : dataSource_->titleForFooter(*this, section);
        if (!title.isEmpty()) {
            auto box = View::make<View>();
            box->setBackgroundColor(style_ == Style::Plain ? QColor(0xF7, 0xF7, 0xF7)
                                                           : QColor(Qt::transparent));
            auto label = View::make<Label>();
            label->setText(title);
            label->setFont(style_ == Style::Plain ? Font::boldSystemFont(14)
                                                  : Font::systemFont(13));
            label->setTextColor(style_ == Style::Plain ? QColor(Qt::black)
                                                       : QColor(0x6D, 0x6D, 0x72));
            label->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
            box->addSubview(label);
            label->setFrame(QRectF(15, 0, 0, 0));
            view = box;
        }
    }
    return view;
}

// Every visible cell goes back to the pool, and every header and footer view is removed and
// forgotten.
void TableView::dropAllVisible() {
    dropAllCells(visible_, [this](const IndexPath& ip, const auto& cell) { recycle(ip, cell); });
    for (auto& [s, v] : headers_) {
        v->removeFromSuperview();
    }
    for (auto& [s, v] : footers_) {
        v->removeFromSuperview();
    }
    headers_.clear();
    footers_.clear();
}

// NOLINTNEXTLINE(readability-function-size): headers, rows and footers in one pass.
void TableView::layoutVisible() {
    // layingOut_ stops re-entry when something below asks for layout again. keep holds the table
    // alive while data source and delegate callbacks run.
    if (layingOut_) {
        return;
    }
    layingOut_ = true;
    auto keep = shared_from_this();
    ensureGeometry();
    const double width = bounds().width();
    setContentSize(QSizeF(width, contentHeight_));
    if (tableHeaderView_) {
        tableHeaderView_->setFrame(QRectF(0, 0, width, tableHeaderView_->frame().height()));
    }
    if (tableFooterView_) {
        // The table footer sits at the bottom of the content, with its height taken from its own
        // frame.
        const double h = tableFooterView_->frame().height();
        tableFooterView_->setFrame(QRectF(0, contentHeight_ - h, width, h));
    }
    const double top = bounds().top(), bottom = bounds().bottom();

    // Which rows and section ends lie in [top, bottom).
    std::set<IndexPath> wanted;
    std::set<int> wantedHeaders, wantedFooters;
    // Start at the section holding top, or at the first section when top lies above them all.
    auto first = std::upper_bound(sections_.begin(), sections_.end(), top,
                                  [](double y, const Section& s) { return y < s.top; });
    if (first != sections_.begin()) {
        --first;
    }
    for (auto sec = first; sec != sections_.end() && sec->top < bottom; ++sec) {
        const int s = int(sec - sections_.begin());
        // In a plain table the header of the section at the top stays
        // pinned there while its rows scroll under it.
        const bool pinned = style_ == Style::Plain && sec->top < top + contentInset().top &&
                            sec->top + sec->height() > top + contentInset().top;
        // A pinned header is wanted even when its own slot has scrolled above top.
        if (sec->header > 0 && ((sec->top < bottom && sec->top + sec->header > top) || pinned)) {
            wantedHeaders.insert(s);
        }
        const double rowsTop = sec->rowsTop();
        const int rows = int(sec->rowTops.size()) - 1;
        // The search gives the row holding top (0 when top is above the rows). Rows are then taken
        // until one starts at or below bottom, keeping those that end below top. For example, with
        // rowTops {0, 44, 104, 148} and top - rowsTop of 50, the index is 2, so row 1.
        auto r = std::upper_bound(sec->rowTops.begin(), sec->rowTops.end(), top - rowsTop);
        int row = std::max(0, int(r - sec->rowTops.begin()) - 1);
        for (; row < rows && rowsTop + sec->rowTops[size_t(row)] < bottom; ++row) {
            if (rowsTop + sec->rowTops[size_t(row) + 1] > top) {
                wanted.insert({s, row});
            }
        }
        const double footerTop = rowsTop + sec->rowTops.back();
        if (sec->footer > 0 && footerTop < bottom && footerTop + sec->footer > top) {
            wantedFooters.insert(s);
        }
    }

    // Unwanted cells and section views are recycled or removed before new ones are made, so the
    // pool can serve the data source's dequeue calls below.
    keepOnlyWanted(visible_, wanted,
                   [this](const IndexPath& ip, const auto& cell) { recycle(ip, cell); });
    for (auto* map : {&headers_, &footers_}) {
        const auto& keepSet = map == &headers_ ? wantedHeaders : wantedFooters;
        for (auto it = map->begin(); it != map->end();) {
            if (keepSet.count(it->first) == 0) {
                it->second->removeFromSuperview();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }

    for (const IndexPath& ip : wanted) {
        auto it = visible_.find(ip);
        std::shared_ptr<TableViewCell> cell;
        if (it != visible_.end()) {
            cell = it->second;
        } else {
            // A data source that gives no cell still gets a plain TableViewCell, so each wanted
            // row has a view.
            cell = dataSource_ != nullptr ? dataSource_->cellForRow(*this, ip) : nullptr;
            if (!cell) {
                cell = View::make<TableViewCell>();
            }
            visible_[ip] = cell;
            cell->setShowsSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorColor_);
            cell->setSelected(selected_ == ip);
            if (cell->superview() != this) {
                // Inserted at the back, so section views added later with addSubview sit above the
                // cells.
                insertSubview(cell, 0);
            }
            if (tableDelegate_ != nullptr) {
                tableDelegate_->willDisplayCell(*this, *cell, ip);
            }
        }
        const QRectF frame = rectForRow(ip);
        // The swiped row stays shifted left by swipeOffset_. The delete button fills the right end
        // of the row's unshifted frame.
        cell->setFrame(swiped_ == ip ? frame.translated(-swipeOffset_, 0) : frame);
    }
    if (swiped_ && deleteButton_) {
        const QRectF row = rectForRow(*swiped_);
        deleteButton_->setFrame(
            QRectF(row.right() - kDeleteButtonWidth, row.top(), kDeleteButtonWidth, row.height()));
    }
    for (int s : wantedHeaders) {
        if (!headers_.count(s)) {
            if (auto v = makeHeaderOrFooter(s, true)) {
                headers_[s] = v;
                addSubview(v);
            }
        }
        if (auto it = headers_.find(s); it != headers_.end()) {
            QRectF frame = rectForHeader(s);
            if (style_ == Style::Plain) {
                const Section& sec = sections_[size_t(s)];
                const double pinTop = top + contentInset().top;
                const double lowest = sec.top + sec.height() - sec.header;
                // The plain-style header sticks at the inset top, but never above its section's
                // top nor lower than where its bottom meets the section's end. With top 100,
                // height 300 and a 30-point header, the range is 100 to 370, so a pin top of 200
                // stays 200 and 390 becomes 370. max keeps the range ordered for a section shorter
                // than its header.
                frame.moveTop(std::clamp(pinTop, sec.top, std::max(sec.top, lowest)));
            }
            it->second->setFrame(frame);
        }
    }
    for (int s : wantedFooters) {
        if (!footers_.count(s)) {
            if (auto v = makeHeaderOrFooter(s, false)) {
                footers_[s] = v;
                addSubview(v);
            }
        }
        if (auto it = footers_.find(s); it != footers_.end()) {
            it->second->setFrame(rectForFooter(s));
        }
    }
    laidOutWidth_ = width;
    layingOut_ = false;
}

void TableView::reloadData() {
    // numberOfSections here builds the new geometry; the selection goes only if its row no longer
    // exists. The offset is then clamped, as the content may have shrunk.
    hideDeleteButton(false);
    geometryValid_ = false;
    dropAllVisible();
    if (selected_ && (selected_->section >= numberOfSections() ||
                      selected_->row >= numberOfRows(selected_->section))) {
        selected_.reset();
    }
    updateContentSize();
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
}

void TableView::reloadRows(const std::vector<IndexPath>& rows, RowAnimation) {
    RowUpdate change;
    change.reloaded = rows;
    update(std::move(change));
}

void TableView::insertRows(const std::vector<IndexPath>& rows, RowAnimation animation) {
    RowUpdate change;
    change.inserted = rows;
    change.insertAnimation = animation;
    update(std::move(change));
}

void TableView::deleteRows(const std::vector<IndexPath>& rows, RowAnimation animation) {
    RowUpdate change;
    change.deleted = rows;
    change.deleteAnimation = animation;
    update(std::move(change));
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    // An unmatched endUpdates is ignored. Only the outermost one applies everything collected, in
    // a single applyUpdate.
    if (updateDepth_ == 0 || --updateDepth_ > 0) {
        return;
    }
    RowUpdate change = std::move(pending_);
    pending_ = RowUpdate();
    if (!change.deleted.empty() || !change.inserted.empty() || !change.reloaded.empty()) {
        applyUpdate(change);
    }
}

void TableView::update(RowUpdate change) {
    if (updateDepth_ == 0) {
        applyUpdate(change);
        return;
    }
    // Inside a batch, changes are only collected, and a later animation other than None replaces
    // the earlier one.
    auto append = [](std::vector<IndexPath>& to, const std::vector<IndexPath>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    append(pending_.deleted, change.deleted);
    append(pending_.inserted, change.inserted);
    append(pending_.reloaded, change.reloaded);
    if (change.deleteAnimation != RowAnimation::None) {
        pending_.deleteAnimation = change.deleteAnimation;
    }
    if (change.insertAnimation != RowAnimation::None) {
        pending_.insertAnimation = change.insertAnimation;
    }
}

// Index paths in change use the old numbering. So reloaded and deleted cells leave visible_ first,
// then the remaining cells, the selection and the geometry are shifted to the new numbering. Only
// then does layoutVisible make cells for the reloaded and inserted rows.
void TableView::applyUpdate(const RowUpdate& change) {
    auto keep = shared_from_this();
    hideDeleteButton(false);
    const bool animated = change.deleteAnimation != RowAnimation::None ||
                          change.insertAnimation != RowAnimation::None;
    // Frames of the cells on screen before the change, which animateRowChanges moves them from.
    const auto before = animated ? shownFrames() : std::map<TableViewCell*, QRectF>();
    const std::set<IndexPath> gone(change.deleted.begin(), change.deleted.end());
    const std::set<IndexPath> added(change.inserted.begin(), change.inserted.end());
    // Reloaded cells on screen are recycled, so layoutVisible asks the data source for fresh ones;
    // a row both deleted and reloaded is left to the deletion.
    for (const IndexPath& ip : change.reloaded) {
        auto it = visible_.find(ip);
        if (it != visible_.end() && !gone.count(ip)) {
            auto cell = it->second;
            visible_.erase(it);
            recycle(ip, cell);
        }
    }
    const RowAnimation out = change.deleteAnimation;
    removeDeletedCells(visible_, gone, [this, out](const IndexPath& ip, const auto& cell) {
        if (out == RowAnimation::None) {
            recycle(ip, cell);
        } else {
            animateOut(ip, cell, out);
        }
    });
    shiftCellsForInsertions(visible_, added);
    // A deleted selection is cleared; otherwise it follows its row into the new numbering.
    if (selected_) {
        if (gone.count(*selected_)) {
            selected_.reset();
        } else {
            selected_ = shiftedPastInsertions(shiftedPastDeletions(*selected_, gone), added);
        }
    }
    updateRowGeometry(change, gone, added);
    updateContentSize();
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisible();
    if (animated) {
        animateRowChanges(change.insertAnimation, before,
                          change.insertAnimation != RowAnimation::None ? change.inserted
                                                                       : std::vector<IndexPath>());
    }
}

void TableView::selectRow(const IndexPath& ip, bool animated, ScrollPosition position) {
    // The selection is stored even when its row is off screen; layoutVisible marks the cell
    // selected when it is made.
    if (selected_ && *selected_ != ip) {
        if (TableViewCell* old = cellForRow(*selected_)) {
            old->setSelected(false, animated);
        }
    }
    selected_ = ip;
    if (TableViewCell* cell = cellForRow(ip)) {
        cell->setSelected(true, animated);
    }
    if (position != ScrollPosition::None) {
        scrollToRow(ip, position, animated);
    }
}

void TableView::deselectRow(const IndexPath& ip, bool animated) {
    if (TableViewCell* cell = cellForRow(ip)) {
        cell->setSelected(false, animated);
    }
    if (selected_ == ip) {
        selected_.reset();
    }
}

void TableView::scrollToRow(const IndexPath& ip, ScrollPosition position, bool animated) {
    updateContentSize();  // also before the first layout
    const QRectF row = rectForRow(ip);
    if (row.isNull()) {
        return;
    }
    // Within the part of the bounds the insets leave clear.
    const EdgeInsets& inset = contentInset();
    // h is the height the insets leave clear. Middle with a row centred at 500, h 400 and no inset
    // gives an offset of 300, before clamping to the content.
    const double h = bounds().height() - inset.top - inset.bottom;
    QPointF target = contentOffset();
    switch (position) {
        case ScrollPosition::Top:
            target.setY(row.top() - inset.top);
            break;
        case ScrollPosition::Middle:
            target.setY(row.center().y() - h / 2 - inset.top);
            break;
        case ScrollPosition::Bottom:
            target.setY(row.bottom() - h - inset.top);
            break;
        case ScrollPosition::None:
            scrollRectToVisible(row, animated);
            return;
    }
    setContentOffset(clampedOffset(target), animated);
}

bool TableView::shouldHighlightItem(const IndexPath& ip) {
    return tableDelegate_ == nullptr || tableDelegate_->shouldHighlightRow(*this, ip);
}

void TableView::setItemHighlighted(const IndexPath& ip, bool highlighted) {
    if (TableViewCell* cell = cellForRow(ip)) {
        cell->setHighlighted(highlighted);
    }
}

// Tapping another row deselects the old one and tells the delegate before the new selection is
// reported. Tapping the selected row reports it again. keep holds the table alive through the
// callbacks.
void TableView::itemTapped(const IndexPath& ip) {
    auto keep = shared_from_this();
    if (selected_ && *selected_ != ip) {
        const IndexPath old = *selected_;
        deselectRow(old, false);
        if (tableDelegate_ != nullptr) {
            tableDelegate_->didDeselectRow(*this, old);
        }
    }
    selectRow(ip, false, ScrollPosition::None);
    if (tableDelegate_ != nullptr) {
        tableDelegate_->didSelectRow(*this, ip);
    }
}

}  // namespace platform
