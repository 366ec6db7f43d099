/*
 * Lists members in a table that grows one page at a time at its bottom and is replaced whole by a
 * reload. pages_ tracks the pages: insertRowAtBottom takes a next ticket and appends the answer's
 * new members with animated inserts, while getSearch takes a reload ticket and replaces
 * _tableViewData. Both build their query from the conditions given to getDic plus page and
 * per_page. Cells read _tableViewData by row, and their tags carry that row back to the tap and
 * greet handlers, so each handler checks the row range before use. viewWillAppear records the
 * screen for share() and reloads when the update key is stored.
 */
#include "ViewControllers/Discovery/Search.h"

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/LocationProvider.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "Util/AppendNew.h"
#include "ViewControllers/Discovery/NoticeBell.h"
#include "ViewControllers/Discovery/SearchCell.h"
#include "ViewControllers/Discovery/SearchCondition.h"

using namespace platform;

namespace {

std::weak_ptr<Search>& current() {
    // Set in viewWillAppear, so share() answers the screen that appeared last while it lives, and
    // null before any appearance or after it is destroyed.
    static std::weak_ptr<Search> screen;
    return screen;
}

// Height of the header strip that holds the segmented control.
constexpr double kSegmentsHeight = 40;

}  // namespace

void Search::registerScene() {
    StoryboardRegistry::shared().registerScene(QLatin1String(kStoryboard),
                                               QLatin1String(kSceneName),
                                               [] { return std::make_shared<Search>(); });
}

std::shared_ptr<Search> Search::share() {
    return current().lock();
}

Search::Search() = default;

Search::~Search() {
    // The table was given this screen as its data source and delegate in makeList; both are
    // cleared before this object goes away.
    if (_tableView) {
        _tableView->setDataSource(nullptr);
        _tableView->setDelegate(nullptr);
    }
}

void Search::viewDidLoad() {
    _imageDefaultAvatar = Image::named(QStringLiteral("_avatar_default11.jpg"));
    location_ = LocationProvider::make();
    // makeList runs first because insertRowAtBottom, which asks for the first page, works on the
    // table; saveUserDefaults then removes any stored search conditions.
    makeList();
    bell_ = std::make_unique<NoticeBell>(*this, NoticeBell::Options{.underNavigationBar = true});
    navigationItem().setLeftBarButtonItem(bell_->barButtonItem());
    setTitle(QString::fromUtf8("搜缘"));
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    makeBarButtons();
    insertRowAtBottom();
    saveUserDefaults();
}

void Search::makeList() {
    view()->setBackgroundColor(Qt::white);
    _tableView = View::make<TableView>(view()->bounds(), TableView::Style::Plain);
    _tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Rows are not selectable; taps reach the screen through each cell's onTap, set in fill.
    _tableView->setAllowsSelection(false);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setRowHeight(SearchCell::kRowHeight);
    // Every reusable cell is loaded from the SearchCell nib through the storyboard registry.
    _tableView->registerCell(
        QString::fromLatin1(SearchCell::kNibName),
        [](const QString&) -> std::shared_ptr<TableViewCell> {
            return StoryboardRegistry::shared()
                .loadViewNibAs<SearchCell>(QString::fromLatin1(SearchCell::kNibName))
                .value;
        });
    // The first subview: the scroll view whose insets follow the bars.
    view()->addSubview(_tableView);

    auto strip = View::make<View>(QRectF(0, 0, view()->bounds().width(), kSegmentsHeight));
    strip->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    // A single segment, selected from the start.
    _segmentedSelects = View::make<SegmentedControl>(QStringList{QString::fromUtf8("全部会员")});
    _segmentedSelects->setFrame(QRectF(10, 6, view()->bounds().width() - 20, 28));
    _segmentedSelects->setAutoresizingMask(FlexibleWidth);
    _segmentedSelects->setBackgroundColor(UIColor::yf_mainColor());
    _segmentedSelects->setTintColor(Qt::white);
    _segmentedSelects->setSelectedSegmentIndex(0);
    strip->addSubview(_segmentedSelects);
    _tableView->setTableHeaderView(strip);

    // Pulling down runs insertRowAtTop, and reaching the end of the list runs insertRowAtBottom.
    _tableView->setRefreshControl(
        std::make_shared<RefreshControl>(boundTo(this, [this] { insertRowAtTop(); })));
    _tableView->setLoadMoreControl(
        std::make_shared<LoadMoreControl>(boundTo(this, [this] { insertRowAtBottom(); })));
}

void Search::makeBarButtons() {
    auto button = View::make<Button>(QRectF(0, 0, 40, 35));
    button->setBackgroundImage(Bundle::image(QStringLiteral("search.png")));
    Accessibility::setIdentifier(*button, QStringLiteral("search.conditions"));
    button->addTarget(ControlEventTouchUpInside,
                      boundTo(this, [this](Control&) { searchClick(); }));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(button));
}

void Search::viewWillAppear(bool /*animated*/) {
    NavigationController* navigation = navigationController();
    AppManager::share().setNavigationBarColorTranslucent(navigation);
    bell_->reloadList();
    UsageStatsManager::share().beginTab2();
    if (navigation) {
        navigation->setNavigationBarHidden(false, true);
        // Returns to this screen without animation, dropping any screen pushed above it.
        navigation->popToViewController(this, false);
    }
    current() = std::static_pointer_cast<Search>(self());
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(true);
        app->setShowTopView(true);
    }
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    AppManager::share().setIsShowBottomView(true);
    // Reloads every row, so each cell re-reads its greeted state from AppDataHelper.
    _tableView->reloadData();
    // A stored update key triggers a reload; the true argument means the answer also ends the
    // refresh indicator.
    if (UserDefaults::standard().contains(QLatin1String(kUpdateDataKey))) {
        getSearch(true);
    }
}

void Search::viewWillDisappear(bool /*animated*/) {
    UsageStatsManager::share().endTab2();
    // Removing the key on leaving means one stored key causes at most one reload, at the next
    // appearance.
    UserDefaults::standard().removeObjectForKey(QLatin1String(kUpdateDataKey));
}

void Search::saveUserDefaults() {
    UserDefaults& defaults = UserDefaults::standard();
    // Removes every key SearchCondition stores, so this screen starts without saved conditions.
    for (const QString& key : SearchCondition::storedKeys()) {
        defaults.removeObjectForKey(key);
    }
}

void Search::getDic(const Parameters& dic) {
    // The conditions take effect from the next request only; nothing is reloaded here.
    _dic = dic;
}

Parameters Search::setupSearchParams(int page) const {
    // Starts from the conditions, or an empty set when none were given, then adds the paging: page
    // 3 gives page "3" and per_page the kPerPage value.
    Parameters params = _dic.value_or(Parameters());
    params.insert(QStringLiteral("page"), QString::number(page));
    params.insert(QStringLiteral("per_page"), QString::number(kPerPage));
    return params;
}

void Search::insertRowAtBottom() {
    // Past the last page the member is told there is no more data and the bottom indicator stops.
    if (pages_.atEnd()) {
        Show::showNotification(this, QString::fromUtf8(kNoMoreData));
        _tableView->loadMoreControl()->endLoading();
        return;
    }
    // The list loads one page at a time: the end of the list reached again
    // while a page or a pull is on its way asks nothing more.
    if (bottomLoading_ || pages_.isReloading()) {
        _tableView->loadMoreControl()->endLoading();
        return;
    }
    // The ticket names the page to ask for and is handed back to pages_ with the answer.
    const auto ticket = pages_.next();
    // Set before the request and cleared in its answer, whether the request failed or not.
    bottomLoading_ = true;
    Parameters params = setupSearchParams(ticket.page);
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    HttpClientUtil::getSearch(
        ticket, params,
        boundTo(this, [this, ticket, box](std::optional<ModeSearchResult> answer,
                                          std::optional<ApiError> error) {
            // The overlay is hidden first, on success and failure alike.
            box->hide(true);
            // The indicator stops either way, so the member can try again.
            _tableView->loadMoreControl()->endLoading();
            bottomLoading_ = false;
            if (error || !answer) {
                qCInfo(lcUi) << "search: page" << ticket.page << "did not arrive";
                // pages_ is told of the failure with its ticket; the rows stay as they were.
                pages_.failed(ticket, {});
                return;
            }
            // A page overtaken by a pull is dropped.
            pages_.arrived(ticket, answer->total_pages, *answer,
                           [this](const ModeSearchResult& page) { bottomLoaded(page); });
        }));
}

void Search::bottomLoaded(const ModeSearchResult& answer) {
    // The list may have moved on the server between two pages: a member
    // listed already keeps the one row.
    const qsizetype before = _tableViewData.size();
    // Rows are appended keyed by uid. If the size did not change nothing is inserted; otherwise
    // only rows from before to the new end are: 20 rows growing to 35 insert rows 20 to 34 of
    // section 0.
    appendNew(_tableViewData, answer.list, [](const ModeSearchItem& item) { return item.uid; });
    if (_tableViewData.size() == before) {
        return;
    }
    std::vector<IndexPath> added;
    for (qsizetype row = before; row < _tableViewData.size(); ++row) {
        added.push_back(IndexPath::forRow(static_cast<int>(row), 0));
    }
    // The inserts are wrapped in one update so they animate together from the top.
    _tableView->beginUpdates();
    _tableView->insertRows(added, TableView::RowAnimation::Top);
    _tableView->endUpdates();
}

void Search::getSearch(bool fromPull) {
    // A reload runs even while a bottom load is on its way; only the bottom path checks
    // isReloading before asking.
    const auto ticket = pages_.reload(nextPage());
    Parameters params = setupSearchParams(ticket.page);
    HttpClientUtil::getSearch(
        ticket, params,
        boundTo(this, [this, ticket, fromPull](std::optional<ModeSearchResult> answer,
                                               std::optional<ApiError> error) {
            // Only a pull, or an appearance with the update key, has a refresh indicator to stop.
            if (fromPull) {
                _tableView->refreshControl()->endRefreshing();
            }
            if (error || !answer) {
                qCInfo(lcUi) << "search: page" << ticket.page << "did not arrive";
                pages_.failed(ticket, {});
                return;
            }
            // Only loads at the bottom learn the number of pages.
            pages_.arrived(ticket, pages_.totalPages(), *answer,
                           [this](const ModeSearchResult& page) { searchLoaded(page); });
        }));
}

void Search::searchLoaded(const ModeSearchResult& answer) {
    if (answer.can_search_online) {
        // An answer that allows online search also calls getUserSync.
        UsersManager::share().getUserSync();
    }
    // The answer replaces the whole list, and the table redraws without row animations, unlike
    // bottomLoaded.
    _tableViewData = answer.list;
    _tableView->reloadData();
}

void Search::changeTableViewStatus() {
    // Guarded because an empty list has no row 0 to scroll to.
    if (!_tableViewData.isEmpty()) {
        _tableView->scrollToRow(IndexPath::forRow(0, 0), TableView::ScrollPosition::Top, true);
    }
}

void Search::searchClick() {
    auto conditions = std::make_shared<SearchCondition>();
    std::weak_ptr<Search> weak = std::static_pointer_cast<Search>(self());
    // The callback holds the screen weakly, so the conditions screen does not keep it alive; it
    // scrolls to the top only when it reports done.
    conditions->completeBlock = [weak](bool done) {
        if (auto screen = weak.lock(); screen && done) {
            screen->changeTableViewStatus();
        }
    };
    // Without a navigation controller the conditions screen is made but never shown.
    if (NavigationController* navigation = navigationController()) {
        navigation->pushViewController(conditions, true);
    }
}

int Search::numberOfRows(TableView& /*table*/, int /*section*/) {
    // One row per member in _tableViewData, all in one section.
    return static_cast<int>(_tableViewData.size());
}

double Search::heightForRow(TableView& /*table*/, const IndexPath& /*path*/) {
    // Every row has the same height, matching the value set in makeList.
    return SearchCell::kRowHeight;
}

std::shared_ptr<TableViewCell> Search::cellForRow(TableView& table, const IndexPath& path) {
    return iniSearchViewCell(table, path);
}

std::shared_ptr<SearchCell> Search::iniSearchViewCell(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell<SearchCell>(QString::fromLatin1(SearchCell::kNibName));
    const int row = path.row;
    // An out-of-range row gets the dequeued cell back unfilled rather than failing.
    if (row >= 0 && row < _tableViewData.size()) {
        fill(*cell, _tableViewData.at(row), row);
    }
    return cell;
}

void Search::fill(SearchCell& cell, const ModeSearchItem& item, int row) {
    // Cells are reused, so every field, tag and handler is set again on each fill.
    auto clear = View::make<View>(cell.frame());
    clear->setBackgroundColor(Qt::transparent);
    cell.setSelectedBackgroundView(clear);
    cell.setBackgroundView(View::make<View>());
    cell.setBackgroundColor(Qt::transparent);
    cell.setAvatar(item.small_avatar, _imageDefaultAvatar);
    cell._lable_nickname().setText(item.nickname);
    // Example: age 25, height 170 and income 5000 read "25 岁 | 170cm | 5000 ".
    cell._lable_detailed().setText(
        QStringLiteral("%1 岁 | %2cm | %3 ").arg(item.age).arg(item.height).arg(item.income));
    cell._lable_personalities().setText(item.personalities);
    cell._lable_albums().setText(QStringLiteral("%1 张 ").arg(item.total_albums));
    // Both the cell and its greet button carry the row in their tag, which the tap and greet
    // handlers use to find the member.
    cell.setTag(row);
    cell.setVip(item.vip);
    cell._button_ring().setTag(row);
    cell.onTap =
        boundTo(this, [this](SearchCell& tapped) { onTabTransferUserDetails(tapped.tag()); });
    cell.onRing = boundTo(this, [this](Button& button) { onTapRing(button); });
    cell.setGreeted(AppDataHelper::share().isRing(item.uid));
    // Distance needs a location provider and the consent of SearchCell::showsDistance, given the
    // services state, the authorization, the member's own location and the item's distance;
    // otherwise the field is set empty, so a reused cell drops an old value.
    const bool distance =
        location_ && SearchCell::showsDistance(location_->locationServicesEnabled(),
                                               location_->authorizationStatus(),
                                               UsersManager::share().getLocation(), item.distance);
    cell.setDistance(distance ? item.distance : QString());
}

void Search::onTabTransferUserDetails(int row) {
    // A tag may point past a list that a reload has shortened, so out-of-range rows are ignored.
    if (row < 0 || row >= _tableViewData.size()) {
        return;
    }
    // The member is stored in the session before the profile screen is pushed.
    UsersManager::share().setSearchItem(_tableViewData.at(row));
    AppManager::share().transferUserDetails(navigationController());
    _tableView->reloadData();
}

void Search::onTapRing(Button& button) {
    const int row = button.tag();
    if (row < 0 || row >= _tableViewData.size()) {
        return;
    }
    // The button is disabled and greyed at once, before the greeting is sent, so repeated taps
    // cannot greet the same row again.
    button.setEnabled(false);
    button.setBackgroundColor(QColor(128, 128, 128));
    button.setAlpha(0.5);
    UsersManager::share().ring(this, _tableViewData.at(row).uid);
}
