/*
 * Base for the member lists. loadView makes a full-screen table, and viewDidLoad makes this screen
 * its data source and delegate, with a load-more control that calls the subclass's loadData. Rows
 * come from rowCount and rowAt; row taps go through detailAction and greet-button taps through
 * ringAction, both by row index. Subclasses wrap their requests in startLoad and report back with
 * pageArrived and loadEnded.
 */
#include "ViewControllers/Tab5/MemberListScreen.h"

#include "App/AppManager.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Tab5/MemberRowCell.h"

using platform::View;

void MemberListScreen::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    tableView_ = View::make<platform::TableView>(QRectF(0, 0, bounds.width(), bounds.height()));
    tableView_->setBackgroundColor(Qt::white);
    platform::Accessibility::setIdentifier(*tableView_, QStringLiteral("members.table"));
    root->addSubview(tableView_);
    setView(root);
}

void MemberListScreen::viewDidLoad() {
    setHidesBottomBarWhenPushed(true);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    loadMore_ = std::make_shared<platform::LoadMoreControl>(
        platform::boundTo(this, [this] { loadData(); }));
    tableView_->setLoadMoreControl(loadMore_);
}

double MemberListScreen::heightForRow(platform::TableView&, const platform::IndexPath&) {
    return MemberRowCell::kHeight;
}

std::shared_ptr<platform::TableViewCell> MemberListScreen::cellForRow(
    platform::TableView& table, const platform::IndexPath& path) {
    const QString name = QLatin1String(MemberRowCell::kName);
    // A new cell gets its button target once. The target reads the button's tag at tap time, so a
    // reused cell greets the row it shows now.
    auto cell = std::dynamic_pointer_cast<MemberRowCell>(table.dequeueReusableCell(name));
    if (!cell) {
        cell = std::make_shared<MemberRowCell>(name);
        platform::Button* button = cell->buttonRing();
        button->addTarget(platform::ControlEventTouchUpInside,
                          platform::boundTo(this, [this, button](platform::Control&) {
                              ringAction(button->tag());
                          }));
    }
    const Row row = rowAt(path.row);
    // The tags are set on every use because reused cells carry the tag of their previous row.
    cell->setTag(path.row);
    cell->buttonRing()->setTag(path.row);
    platform::Accessibility::setIdentifier(*cell, QStringLiteral("members.row%1").arg(path.row));
    platform::Accessibility::setIdentifier(*cell->buttonRing(),
                                           QStringLiteral("members.ring%1").arg(path.row));
    // The greeted colour comes from AppDataHelper for each uid, so it survives reuse and reloads.
    cell->show(row.avatar, row.nickname, row.details, AppDataHelper::share().isRing(row.uid));
    return cell;
}

void MemberListScreen::didSelectRow(platform::TableView& table, const platform::IndexPath& path) {
    table.deselectRow(path, false);
    detailAction(path.row);
}

void MemberListScreen::ringAction(int index) {
    // A tag can be stale after the rows change, so out-of-range indexes do nothing.
    if (index < 0 || index >= rowCount()) {
        return;
    }
    // cellForRow yields no cell for rows off screen; then only the request is sent, and the colour
    // comes from isRing when the row is next shown.
    if (auto* cell = dynamic_cast<MemberRowCell*>(
            tableView_->cellForRow(platform::IndexPath::forRow(index, 0)))) {
        cell->setGreeted(true);
    }
    UsersManager::share().ring(this, rowAt(index).uid);
}

void MemberListScreen::detailAction(int index) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    UsersManager::share().setSearchItem(profileItem(index));
    AppManager::share().transferUserDetails(navigationController());
}

bool MemberListScreen::startLoad(bool loading, const std::function<void()>& ask) {
    // Returns while a load runs, without touching the spinner, which stays with the running load.
    if (loading) {
        return false;
    }
    // With currentPage 3 and totalPages 3 this stops; before the first answer totalPages is -1, so
    // it never stops.
    if (allPagesAsked()) {
        Show::showNotification(this, QStringLiteral("没有数据了"));
        // The load-more control started its spinner when it called loadData, so it is stopped
        // here.
        loadMore_->endLoading();
        return false;
    }
    ask();
    return true;
}

void MemberListScreen::pageArrived(int page, int totalPages) {
    currentPage_ = page;
    totalPages_ = totalPages;
}

void MemberListScreen::loadEnded() {
    loadMore_->endLoading();
}

void MemberListScreen::showInsertedRows(int first, int count) {
    // A count of zero or less does nothing, so no empty update is made.
    if (count <= 0) {
        return;
    }
    std::vector<platform::IndexPath> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back(platform::IndexPath::forRow(first + i, 0));
    }
    tableView_->beginUpdates();
    tableView_->insertRows(rows, platform::TableView::RowAnimation::Top);
    tableView_->endUpdates();
}
