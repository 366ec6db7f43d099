/*
 * Drives the destiny list: the table view with its refresh and load-more controls, plus a row
 * cache that outlives each screen instance. Every load goes through getFate, which either serves
 * ten rows from the cache or asks FatePages for a page, queueing loads that arrive in the
 * meantime. syncData turns a page into rows of three, each with a randomly drawn layout, and
 * replaceRows or appendRows apply the answer to dataSource3_. Cell filling reads dataSource3_ by
 * row and slot and stamps the row on views so tap handlers can find the member. makeList must run
 * before any load, because answers touch the table's controls.
 */
#include "ViewControllers/Discovery/Fate.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Animation/BasicAnimation.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableView.h"
#include "Session/LocationManager.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "Util/AppendNew.h"
#include "ViewControllers/Discovery/FateCell.h"
#include "ViewControllers/Discovery/FatePages.h"

using namespace platform;

namespace {

// The rows of one member's session.
struct RowCache {
    // The signed-in member the rows were built for; rowCache compares it against the current uid.
    QString uid;
    Fate::Rows rows;
};

// A function-local static, so the cache is built on first use and shared by every Fate instance.
RowCache& cache() {
    static RowCache shared;
    return shared;
}

// Maps a row's viewtype to its nib: 1 gives the large-left cell, 2 the large-right cell, and
// anything else, including 3 and unexpected values, the line cell.
const char* nibFor(qint64 viewtype) {
    switch (viewtype) {
        case 1:
            return FateCell::kNibName;
        case 2:
            return FateCellII::kNibName;
        default:
            return FateCellIII::kNibName;
    }
}

}  // namespace

void Fate::registerScene() {
    StoryboardRegistry::shared().registerScene(QLatin1String(kStoryboard),
                                               QLatin1String(kSceneName),
                                               [] { return std::make_shared<Fate>(); });
    // The scene's cells are dequeued by nib name, so the nibs are registered together with the
    // scene.
    FateCell::registerNibs();
}

// When the signed-in uid differs from the cached one, the rows are dropped before being returned.
// The first caller after a member switch therefore always sees an empty cache and asks for a page.
Fate::Rows& Fate::rowCache() {
    RowCache& shared = cache();
    const QString uid = UsersManager::share().getUid();
    if (shared.uid != uid) {
        shared.uid = uid;
        shared.rows.clear();
    }
    return shared.rows;
}

void Fate::clearRowCache() {
    // Clears the uid as well as the rows, so the next rowCache call re-keys the cache to whoever
    // is signed in.
    cache() = RowCache();
}

// The default random source is the global generator; setRandomSource swaps it out, for example so
// a test can script the layouts.
Fate::Fate()
    : random_([] { return QRandomGenerator::global()->generate(); }),
      imageQueue_(ImageLoadQueue::make()) {}

Fate::~Fate() {
    // Detaches the table from this screen so it cannot call back into a destroyed data source or
    // delegate.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

// ------------------------------------------------------------ loading

void Fate::viewDidLoad() {
    LocationManager::share().initMap();
    askPrivacy();
    setTitle(QStringLiteral("Lumeno"));
    // Resets the paging state to the same starting values the member initialisers use, then hands
    // it to FatePages::next.
    currentPage_ = -2;
    totalPages_ = -1;
    UsersManager::share().searchItemsClear();
    dataSource3_.clear();
    dataSourceListTemp_.clear();
    imageDefaultAvatar0_ = Image::named(QStringLiteral("_avatar_default0.png"));
    imageDefaultAvatar1_ = Image::named(QStringLiteral("_avatar_default10.png"));
    imageDefaultAvatar2_ = Image::named(QStringLiteral("_avatar_default20.png"));
    imageDefaultAvatar_ = Image::named(QStringLiteral("_avatar_default.png"));
    // The table must exist before setupDataSource, because a served answer from the cache arrives
    // synchronously and replaceRows uses the table's refresh control.
    makeList();
    if (NavigationController* navigation = navigationController()) {
        navigation->navigationBar().setTintColor(Qt::white);
    }
    setupDataSource();
    makeShakeButton();
}

void Fate::askPrivacy() {
    UsersManager::share().refreshPrivacyAndConfirm();
}

void Fate::makeList() {
    view()->setBackgroundColor(Qt::white);
    tableView_ = View::make<TableView>(view()->bounds(), TableView::Style::Plain);
    tableView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Registers one cell factory per nib name. Each factory loads the nib named by the requested
    // identifier, so dequeueing by nibFor's name yields the matching arrangement.
    for (const char* nib : {FateCell::kNibName, FateCellII::kNibName, FateCellIII::kNibName}) {
        const QString name = QString::fromLatin1(nib);
        tableView_->registerCell(name, [](const QString& identifier) {
            return StoryboardRegistry::shared().loadViewNibAs<TableViewCell>(identifier).value;
        });
    }
    view()->addSubview(tableView_);
    // Pulling to refresh replaces the shown rows, and reaching the end appends more, so the list
    // never runs out.
    tableView_->setRefreshControl(
        std::make_shared<RefreshControl>(boundTo(this, [this] { insertRowAtTop(); })));
    tableView_->setLoadMoreControl(
        std::make_shared<LoadMoreControl>(boundTo(this, [this] { insertRowAtBottom(); })));
}

void Fate::makeShakeButton() {
    shakeIcon_ = View::make<ImageView>(QRectF(0, 0, 25, 25));
    shakeIcon_->setImage(Bundle::image(QStringLiteral("shakeShake")));
    QList<Image> frames;
    for (int i = 1; i <= 7; ++i) {
        frames.append(Bundle::image(QStringLiteral("yaoyiyao%1").arg(i)));
    }
    shakeIcon_->setAnimationImages(frames);
    shakeIcon_->setAnimationDuration(1.0);
    shakeIcon_->setAnimationRepeatCount(0);
    shakeIcon_->startAnimating();
    shakeIcon_->setUserInteractionEnabled(true);
    Accessibility::setIdentifier(*shakeIcon_, QStringLiteral("fate.shake"));
    shakeIcon_->addGestureRecognizer(
        TapGestureRecognizer::make(boundTo(this, [this](GestureRecognizer&) { yaoyiyaoClick(); })));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(shakeIcon_));
}

void Fate::yaoyiyaoClick() {
    AppManager::share().transferShake(navigationController());
}

// ------------------------------------------------- on and off screen

void Fate::viewWillAppear(bool /*animated*/) {
    UsageStatsManager::share().beginFate();
    NavigationController* navigation = navigationController();
    AppManager::share().setNavigationBarColorTranslucent(navigation);
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(true);
        app->setShowTopView(true);
    }
    // Any row still selected from a previous visit is cleared without animation.
    if (const auto selected = tableView_->indexPathForSelectedRow()) {
        tableView_->deselectRow(*selected, false);
    }
    pulseTitle();
    if (navigation) {
        navigation->setNavigationBarHidden(false, true);
        // Screens left above the list go; the list itself stays, also when
        // it is not the stack's root.
        navigation->popToViewController(this, false);
    }
    AppManager::share().setIsShowBottomView(true);
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    // The key is set by code outside this screen when the list should reload. viewWillDisappear
    // removes it, so it triggers at most one reload per appearance.
    if (UserDefaults::standard().contains(QLatin1String(kUpdateDataKey))) {
        setupDataSource2();
    }
}

void Fate::viewWillDisappear(bool /*animated*/) {
    UsageStatsManager::share().endFate();
    AppManager::share().setIsShowBottomView(false);
    if (MainTabBarController* frame = MainTabBarController::share()) {
        frame->closeBottomAD();
    }
    UserDefaults::standard().removeObjectForKey(QLatin1String(kUpdateDataKey));
}

void Fate::pulseTitle() {
    // Reuses the title label from an earlier appearance when there is one, so repeat appearances
    // only re-add the animation.
    auto title = std::dynamic_pointer_cast<Label>(navigationItem().titleView());
    if (!title) {
        title = View::make<Label>(QRectF(0, 0, 120, 30));
        title->setText(QStringLiteral("Lumeno"));
        title->setFont(Font::boldSystemFont(18));
        title->setTextColor(Qt::white);
        title->setTextAlignment(TextAlignment::Center);
        navigationItem().setTitleView(title);
    }
    // Scales the title from 1.0 to 1.02 and back over 0.1 s each way, repeating forever.
    auto pulse = BasicAnimation::make(QStringLiteral("transform.scale"));
    pulse->setFromValue(1.0);
    pulse->setToValue(1.02);
    pulse->setDuration(0.1);
    pulse->setAutoreverses(true);
    pulse->setRepeatCount(Animation::kForever);
    title->addAnimation(pulse, QStringLiteral("pulse"));
}

// ------------------------------------------------------ serving rows

Fate::Rows Fate::takeServed() {
    // Takes from the cache's end, newest row first. Example: with 25 cached rows, rows 24 down to
    // 15 are served and 15 remain.
    Rows& rows = rowCache();
    Rows served;
    while (served.size() < kRowsServed && !rows.isEmpty()) {
        served.append(rows.takeLast());
    }
    return served;
}

void Fate::getFate(RowsCompletion completion, Serving serving) {
    // A non-empty cache answers synchronously, within this call, with no network request.
    if (!rowCache().isEmpty()) {
        if (completion) {
            completion(takeServed());
        }
        return;
    }
    // A load that comes while a page is on its way waits for that page
    // instead of asking the same page again.
    awaitingPage_.push_back({std::move(completion), serving});
    // Only the first waiting load asks for a page. Later loads wait for that same page.
    if (awaitingPage_.size() > 1) {
        return;
    }
    FatePages::next(
        *this, pages_, currentPage_, kPerPage,
        [this](QList<ModeSearchItem> members) {
            // The shown rows stay only when every waiting load follows them.
            const bool shownStay = std::all_of(
                awaitingPage_.begin(), awaitingPage_.end(),
                [](const auto& load) { return load.serving == Serving::AfterTheShown; });
            rowCache().append(
                syncData(members, shownStay ? Serving::AfterTheShown : Serving::InPlaceOfTheShown));
            // std::exchange empties the queue before any completion runs, so a completion that
            // calls getFate again starts a fresh request. Waiters are served in arrival order: the
            // first gets ten rows, the second the next ten, and a later one may get an empty list
            // rather than nullopt.
            for (AwaitingLoad& waiting : std::exchange(awaitingPage_, {})) {
                if (waiting.completion) {
                    waiting.completion(takeServed());
                }
            }
        },
        [this] {
            // When the page fails, every waiting load gets nullopt. replaceRows then shows an
            // empty list, and appendRows leaves the list as it was.
            for (AwaitingLoad& waiting : std::exchange(awaitingPage_, {})) {
                if (waiting.completion) {
                    waiting.completion(std::nullopt);
                }
            }
        });
}

Fate::Rows Fate::syncData(const QList<ModeSearchItem>& members, Serving serving) {
    // New members join the leftovers from the previous page. Example: with 2 members waiting and
    // 58 new ones on the page, the 60 members make 20 rows and none are left over; with 2 waiting
    // and 56 new, 58 members make 19 rows and one waits for the next page.
    dataSourceListTemp_.append(notListedYet(members, serving));
    // The users manager receives the whole page, including members that were dropped as already
    // listed.
    UsersManager::share().setSearchItems(members);
    Rows made;
    const auto count = dataSourceListTemp_.size() / 3;
    for (qsizetype i = 0; i < count; ++i) {
        ModeSearchItems3 row;
        // The loop bound guarantees three members per row, so value_or only covers an empty take.
        row.item0 = getSearchItem().value_or(ModeSearchItem());
        row.item1 = getSearchItem().value_or(ModeSearchItem());
        row.item2 = getSearchItem().value_or(ModeSearchItem());
        row.viewtype = drawViewtype(row.item2);
        made.append(row);
    }
    return made;
}

QList<ModeSearchItem> Fate::notListedYet(const QList<ModeSearchItem>& members, Serving serving) {
    // Starts from the members already waiting for a row, then adds those in cached rows, and the
    // shown rows only when new rows will follow them.
    QList<ModeSearchItem> listed = dataSourceListTemp_;
    const auto noteRows = [&listed](const Rows& rows) {
        for (const ModeSearchItems3& row : rows) {
            listed << row.item0 << row.item1 << row.item2;
        }
    };
    noteRows(rowCache());
    if (serving == Serving::AfterTheShown) {
        noteRows(dataSource3_);
    }
    const qsizetype before = listed.size();
    // appendNew, keyed on uid, adds the page's members to listed; mid(before) returns just the
    // members it added.
    appendNew(listed, members, [](const ModeSearchItem& member) { return member.uid; });
    return listed.mid(before);
}

qint64 Fate::drawViewtype(const ModeSearchItem& third) {
    // m is uniform in 1..1000. A VIP third member gets a large layout when m is at least 201 (800
    // of 1000 values); anyone else only when m is at least 801 (200 of 1000). Example: a source
    // scripted with 499 then 0 gives m = 500, so a VIP draws large and 0 % 2 + 1 = 1 selects the
    // large-left nib.
    const quint32 m = random_() % 1000 + 1;
    const bool large = third.vip ? m >= 201 : m >= 801;
    if (!large) {
        return 3;
    }
    return random_() % 2 + 1;
}

std::optional<ModeSearchItem> Fate::getSearchItem() {
    if (dataSourceListTemp_.isEmpty()) {
        return std::nullopt;
    }
    // Takes from the front, so rows keep the page's order.
    return dataSourceListTemp_.takeFirst();
}

// ------------------------------------------------ applying served rows

void Fate::setupDataSource() {
    // Used on first load, on pull to refresh and on an update-key reload. Each replaces the shown
    // rows with the next ten.
    getFate(boundTo(this, [this](std::optional<Rows> served) { replaceRows(std::move(served)); }));
}

void Fate::setupDataSource2() {
    setupDataSource();
}

void Fate::insertRowAtTop() {
    setupDataSource();
}

void Fate::insertRowAtBottom() {
    getFate(boundTo(this, [this](std::optional<Rows> served) { appendRows(std::move(served)); }),
            Serving::AfterTheShown);
}

void Fate::replaceRows(std::optional<Rows> served) {
    // The refresh control's spinner is stopped on every answer, including failure.
    tableView_->refreshControl()->endRefreshing();
    // A failed page (nullopt) empties the list.
    dataSource3_ = served.value_or(Rows());
    tableView_->reloadData();
}

void Fate::appendRows(std::optional<Rows> served) {
    // The load-more spinner is stopped before the early return, so a failed or empty answer does
    // not leave it spinning.
    tableView_->loadMoreControl()->endLoading();
    if (!served || served->isEmpty()) {
        return;
    }
    std::vector<IndexPath> added;
    tableView_->beginUpdates();
    for (const ModeSearchItems3& row : *served) {
        // Each index path is taken before its row is appended, so the new rows follow the shown
        // ones. Example: with 10 shown rows and 10 served, the inserted paths are rows 10 through
        // 19.
        added.push_back(IndexPath::forRow(static_cast<int>(dataSource3_.size()), 0));
        dataSource3_.append(row);
    }
    tableView_->insertRows(added, TableView::RowAnimation::Top);
    tableView_->endUpdates();
}

// ---------------------------------------------------- rows and taps

int Fate::numberOfRows(TableView& /*table*/, int /*section*/) {
    return static_cast<int>(dataSource3_.size());
}

double Fate::heightForRow(TableView& /*table*/, const IndexPath& path) {
    // Rows out of range get the high height. Only the line layout (viewtype 3) is low.
    const bool low =
        path.row >= 0 && path.row < dataSource3_.size() && dataSource3_.at(path.row).viewtype == 3;
    return low ? kLowRowHeight : kHighRowHeight;
}

std::shared_ptr<TableViewCell> Fate::cellForRow(TableView& table, const IndexPath& path) {
    const qint64 viewtype =
        path.row >= 0 && path.row < dataSource3_.size() ? dataSource3_.at(path.row).viewtype : 3;
    // All three nib classes derive from FateCell, so the dequeue can return any of them.
    auto cell = table.dequeueReusableCell<FateCell>(QString::fromLatin1(nibFor(viewtype)));
    initFateCell3(*cell, path.row);
    return cell;
}

// Returns null for a row outside the shown rows or a slot outside 0 to 2. Tap handlers rely on
// this when a tag names a row that has since been replaced.
const ModeSearchItem* Fate::member(int row, int slot) const {
    if (row < 0 || row >= dataSource3_.size()) {
        return nullptr;
    }
    const ModeSearchItems3& items = dataSource3_.at(row);
    switch (slot) {
        case 0:
            return &items.item0;
        case 1:
            return &items.item1;
        case 2:
            return &items.item2;
        default:
            return nullptr;
    }
}

void Fate::initFateCell3(FateCell& cell, int row) {
    if (row < 0 || row >= dataSource3_.size()) {
        return;
    }
    // This screen's avatars carry its header and load newest first.
    ImageLoader::Options options;
    // The same constant serves as both the header's name and its value.
    options.headers = {{QByteArray(kImageHeader), QByteArray(kImageHeader)}};
    // Sharing the screen's queue across all cells gives the newest-first loading described for
    // this screen.
    options.queue = imageQueue_;
    const std::array<const Image*, 3> placeholders{&imageDefaultAvatar0_, &imageDefaultAvatar1_,
                                                   &imageDefaultAvatar2_};
    for (int slot = 0; slot < FateCell::kSlots; ++slot) {
        const ModeSearchItem& item = *member(row, slot);
        WebImageView& avatar = cell.avatar(slot);
        // The tags hold the row, so a reused cell's taps reach the row it currently shows.
        avatar.setTag(row);
        // The large slot 2 loads the big avatar; the two small slots load the small one. Each slot
        // has its own placeholder.
        avatar.setImageWithURL(slot == 2 ? item.big_avatar : item.small_avatar,
                               *placeholders.at(static_cast<std::size_t>(slot)), options);
        cell.age(slot).setText(QStringLiteral("%1岁").arg(item.age));
        const bool greeted = AppDataHelper::share().isRing(item.uid);
        ImageView& heart = cell.heart(slot);
        heart.setImage(
            Image::named(greeted ? QStringLiteral("_heart_1") : QStringLiteral("_heart_0")));
        // A heart already greeted takes no touches, so a tap on it falls through to the avatar and
        // opens the profile.
        heart.setUserInteractionEnabled(!greeted);
        heart.setTag(row);
    }
    cell.lableUser2NickName().setText(member(row, 2)->nickname);
    // The handlers are replaced on every fill. The cell's gesture recognizers call whatever
    // handler is current, so taps are not stacked up by reuse.
    cell.onAvatarTap = boundTo(
        this, [this](int slot, View& avatar) { onTapUserTransferEvent(slot, avatar.tag()); });
    cell.onHeartTap =
        boundTo(this, [this](int slot, ImageView& heart) { onTapUserRingEvent(slot, heart); });
}

void Fate::onTapUserTransferEvent(int slot, int row) {
    const ModeSearchItem* item = member(row, slot);
    if (!item) {
        return;
    }
    // The chosen member is stored on the users manager before the transfer, which receives only
    // the navigation controller.
    UsersManager::share().setSearchItem(*item);
    AppManager::share().transferUserDetails(navigationController());
}

void Fate::onTapUserRingEvent(int slot, ImageView& heart) {
    const ModeSearchItem* item = member(heart.tag(), slot);
    if (!item) {
        return;
    }
    // The heart fills at once, without waiting for the greeting's result; the next fill of the
    // cell reads the greeted state from AppDataHelper.
    heart.setImage(Image::named(QStringLiteral("_heart_1")));
    UsersManager::share().ring(this, item->uid);
}
