/*
 * Runs the messages tab, where a two-part header switches one table between the conversation list
 * and the follow list, both held in tableViewData_ as variants of conversation and follower rows.
 * Each load goes through pages_: a reload ticket asks for page 1, a next ticket asks for later
 * pages, and a write ticket covers each delete; the rows reach the table through the callbacks of
 * arrived and writeAccepted. index_ holds the chosen list for paging, taps and deletes, while
 * cellForRow, heightForRow and the appearance reload read the control directly. A shared detail
 * overlay is shown at most once a day while the notification settings are empty.
 */
#include "ViewControllers/Messages/Messages.h"

#include <QDateTime>

#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "App/UsageStatsManager.h"
#include "Models/Messages/ModeMessages.h"
#include "Models/ModeSearchItem.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Store/AppDataHelper.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"
#include "Util/DateClock.h"
#include "ViewControllers/Messages/FollowerCell.h"
#include "ViewControllers/Messages/MessageCell.h"
#include "ViewControllers/Messages/MessagesLook.h"

using platform::IndexPath;
using platform::TableView;
using platform::View;

namespace {

constexpr double kBandTop = 64;     // under the translucent navigation bar
constexpr double kBandHeight = 26;  // the two captions
// The 4-point marker spans 90 to 94, so the table at kTableTop starts right under it, with the
// 1-point line at 93 drawn over the marker's last point.
constexpr double kMarkerTop = 90;
constexpr double kTableTop = 94;
// Taken off the table's height so its last row is not hidden behind the tab bar.
constexpr double kTabBarHeight = 49;
// Half-transparent red marks the caption of the chosen list, and half-transparent grey marks the
// other.
const QColor kCaptionOn(255, 0, 0, 128);
const QColor kCaptionOff(144, 144, 144, 128);

std::shared_ptr<platform::Label> caption(const QRectF& frame, const QString& text) {
    auto label = View::make<platform::Label>(frame);
    label->setText(text);
    label->setFont(platform::Font::systemFont(15));
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

// The cell of an identifier, made through its nib the first time the table
// has none to reuse.
template <typename Cell>
std::shared_ptr<Cell> dequeue(TableView& table) {
    const QString identifier = QString::fromLatin1(Cell::kNibName);
    if (auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier))) {
        return cell;
    }
    table.registerCell(
        identifier, [](const QString& name) -> std::shared_ptr<platform::TableViewCell> {
            auto made = platform::StoryboardRegistry::shared().loadViewNibAs<Cell>(name);
            // If the nib cannot be loaded, the cell is built directly, so a cell is still
            // returned, without its nib layout.
            return made ? made.value : View::make<Cell>();
        });
    return std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier));
}

}  // namespace

// Registers the nibs of the three cell kinds and a factory that builds a Messages for the
// kStoryboard and kScene names.
void Messages::registerScene() {
    MessageCell::registerNib();
    FollowerCell::registerNib();
    FollowersMeCountCell::registerNib();
    platform::StoryboardRegistry::shared().registerScene(
        QLatin1String(kStoryboard), QLatin1String(kScene),
        [] { return std::make_shared<Messages>(); });
}

// The table fills the space between the header and the tab bar: on a 667-point-high view it is 667
// − 94 − 49 = 524 high, and its autoresizing mask keeps it that way.
void Messages::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    buildHeader(*root);
    const QRectF bounds = root->bounds();
    tableView_ = View::make<TableView>(
        QRectF(0, kTableTop, bounds.width(), bounds.height() - kTableTop - kTabBarHeight));
    tableView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    tableView_->setBackgroundColor(Qt::transparent);
    tableView_->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    platform::Accessibility::setIdentifier(*tableView_, QStringLiteral("messages.table"));
    root->addSubview(tableView_);
    setView(root);
}

void Messages::buildHeader(View& root) {
    const double width = root.bounds().width();
    labelMessage_ = caption(QRectF(0, kBandTop, width / 2, kBandHeight), QStringLiteral("私信"));
    labelFollow_ =
        caption(QRectF(width / 2, kBandTop, width / 2, kBandHeight), QStringLiteral("关注"));
    root.addSubview(labelMessage_);
    root.addSubview(labelFollow_);
    // The control takes the taps over the captions; they show the choice.
    segmentedControl_ = View::make<platform::SegmentedControl>(QStringList{QString(), QString()});
    segmentedControl_->setFrame(QRectF(0, kBandTop, width, kBandHeight));
    segmentedControl_->setTintColor(Qt::transparent);
    segmentedControl_->setSelectedSegmentIndex(kConversations);
    platform::Accessibility::setIdentifier(*segmentedControl_, QStringLiteral("messages.segment"));
    root.addSubview(segmentedControl_);

    // Five lines of pipe characters in a 4-point font, 10 points wide at the centre, draw the
    // vertical divider between the captions.
    auto divider = View::make<platform::Label>(QRectF(width / 2, 57, 10, 40));
    divider->setTextColor(Qt::gray);
    divider->setFont(platform::Font::systemFont(4));
    divider->setNumberOfLines(5);
    divider->setText(QStringLiteral(
        "|                |                  |                    |                  |"));
    root.addSubview(divider);
    auto line = View::make<platform::ImageView>(QRectF(0, 93, width, 1));
    line->setImage(platform::Image::named(QStringLiteral("_line3")));
    line->setAlpha(0.3);
    root.addSubview(line);
    // followLook moves this marker under the chosen caption.
    underLine_ = View::make(QRectF(0, kMarkerTop, width / 2, 4));
    underLine_->setBackgroundColor(Qt::red);
    underLine_->setAlpha(0.7);
    root.addSubview(underLine_);
}

// The overlay is added to the key window only if one exists, and it stays hidden until
// showNotificationOverlayOncePerDay. The pull and load-more controls call the page-1 reload and
// the next-page request.
void Messages::viewDidLoad() {
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    detailBottomView_ = UserDetailBottomView::sharedUserDetailBottomView();
    if (detailBottomView_) {
        detailBottomView_->setFrame(screenBounds());
        detailBottomView_->setHidden(true);
        detailBottomView_->setNotficationViewBlock(
            platform::boundTo(this, [this](UserDetailBottomView&) { closeOverlay(); }));
        if (platform::KeyWindow* window = platform::KeyWindow::current()) {
            window->overlayView().addSubview(detailBottomView_);
        }
    }
    segmentedControl_->addTarget(platform::ControlEventValueChanged,
                                 [this](platform::Control&) { segmentAction(); });
    setTitle(QStringLiteral("私信"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    tableView_->setRefreshControl(std::make_shared<platform::RefreshControl>(
        platform::boundTo(this, [this] { insertRowAtTop(); })));
    tableView_->setLoadMoreControl(std::make_shared<platform::LoadMoreControl>(
        platform::boundTo(this, [this] { insertRowAtBottom(); })));
    followLook();
}

// Scales the overlay to 1.3, fades it out over 0.35 s, and then takes it out of the window. The
// closures hold it weakly, so an overlay already released is skipped.
void Messages::closeOverlay() {
    std::weak_ptr<UserDetailBottomView> weak = detailBottomView_;
    View::animate(
        0.35,
        [weak] {
            if (auto overlay = weak.lock()) {
                overlay->setTransform(QTransform::fromScale(1.3, 1.3));
                overlay->setAlpha(0);
            }
        },
        [weak](bool) {
            if (auto overlay = weak.lock()) {
                overlay->removeFromSuperview();
            }
        });
}

// Reloads page 1 of whichever list the control shows each time the tab appears.
void Messages::viewWillAppear(bool /*animated*/) {
    UsageStatsManager::share().beginTab3();
    FrameNotices::keepAway();
    showNotificationOverlayOncePerDay();
    AppManager::share().setNavigationBarColorTranslucent(navigationController());
    if (segmentedControl_->selectedSegmentIndex() == kConversations) {
        getMessages();
    } else {
        getFollowers();
    }
    if (platform::TabBarController* tabs = tabBarController()) {
        tabs->setTabBarHidden(false);
    }
}

void Messages::viewWillDisappear(bool /*animated*/) {
    UsageStatsManager::share().endTab3();
}

// Acts only when the notification settings equal an empty NotificationTypes and the overlay
// exists. Today's local date as yy-MM-dd is stored under kNotificationDateKey, so a second
// appearance on the same day finds the same string and returns.
void Messages::showNotificationOverlayOncePerDay() {
    const bool notificationsOff =
        platform::Application::shared().currentUserNotificationSettings() ==
        platform::NotificationTypes();
    if (!notificationsOff || !detailBottomView_) {
        return;
    }
    auto& defaults = platform::UserDefaults::standard();
    const QString today = DateClock::local(DateClock::now()).toString(QStringLiteral("yy-MM-dd"));
    const QString key = QLatin1String(kNotificationDateKey);
    if (defaults.stringForKey(key) == today) {
        return;
    }
    defaults.setString(key, today);
    detailBottomView_->setHidden(false);
}

std::shared_ptr<ProgressOverlay> Messages::showProgress() {
    return ProgressOverlay::showOn(view().get(), true);
}

// --- Loading ------------------------------------------------------------------

void Messages::getMessages() {
    // Page 1 with 60 rows per page under a reload ticket for the conversation list. The progress
    // overlay hides on any answer. A failure is reported against the ticket, and on success pages_
    // is given the total and the rows, with a callback that replaces the table data.
    const auto ticket = pages_.reload<held::ConversationList>();
    Parameters parameters{{QStringLiteral("page"), QStringLiteral("1")},
                          {QStringLiteral("per_page"), QStringLiteral("60")}};
    auto box = showProgress();
    HttpClientUtil::getMessages(
        ticket, parameters,
        platform::boundTo(this, [this, ticket, box](std::optional<ModeMessages> answer,
                                                    std::optional<ApiError> error) {
            box->hide(true);
            if (error || !answer) {
                pages_.failed(ticket, {});
                return;
            }
            pages_.arrived(ticket, answer->total_pages,
                           Rows(answer->list.begin(), answer->list.end()), [this](Rows rows) {
                               tableViewData_ = std::move(rows);
                               tableView_->reloadData();
                           });
        }));
}

// The first follow page asks for 20 rows. The callback puts a synthetic followers-of-me entry at
// row 0 ahead of the members and keeps the whole answer in followManager_ for its follower count.
void Messages::getFollowers() {
    const auto ticket = pages_.reload<held::FollowList>();
    Parameters parameters{{QStringLiteral("page"), QStringLiteral("1")},
                          {QStringLiteral("per_page"), QStringLiteral("20")}};
    auto box = showProgress();
    HttpClientUtil::getFollows(
        ticket, parameters,
        platform::boundTo(this, [this, ticket, box](std::optional<ModeFollowManager> answer,
                                                    std::optional<ApiError> error) {
            box->hide(true);
            if (error || !answer) {
                pages_.failed(ticket, {});
                return;
            }
            pages_.arrived(
                ticket, answer->total_pages, Rows(answer->list.begin(), answer->list.end()),
                [this, follows = *answer](Rows members) {
                    followManager_ = follows;
                    ModeFollower followersOfMe;
                    followersOfMe.isFollowerMe = true;
                    tableViewData_.clear();
                    tableViewData_.emplace_back(followersOfMe);
                    tableViewData_.insert(tableViewData_.end(), members.begin(), members.end());
                    tableView_->reloadData();
                });
        }));
}

// Refreshing ends as soon as the request is sent, not when its answer arrives.
void Messages::insertRowAtTop() {
    if (index_ != kConversations) {
        getFollowers();
    } else {
        getMessages();
    }
    if (platform::RefreshControl* refresh = tableView_->refreshControl()) {
        refresh->endRefreshing();
    }
}

void Messages::insertRowAtBottom() {
    if (pages_.atEnd()) {
        Show::showNotification(this, QStringLiteral("没有数据了"));
        endLoadingMore();
        return;
    }
    // With no page counted, pages_ has nothing to continue from.
    if (pages_.page() == 0) {
        endLoadingMore();
        insertRowAtTop();  // no page arrived yet: page 1 is a reload of the list
        return;
    }
    // The counter moves only when the page arrives: a failed or dropped page
    // is asked again at the next end of the list.
    const auto parameters = [](const PageTicket& ticket) {
        return Parameters{{QStringLiteral("page"), QString::number(ticket.page)},
                          {QStringLiteral("per_page"), QStringLiteral("60")}};
    };
    if (index_ != kConversations) {
        const auto ticket = pages_.next<held::FollowList>();
        Parameters asked = parameters(ticket);
        HttpClientUtil::getFollows(
            ticket, asked,
            platform::boundTo(this, [this, ticket](std::optional<ModeFollowManager> answer,
                                                   std::optional<ApiError> error) {
                // An error or a missing answer becomes an absent total, which nextPageArrived
                // treats as a failure.
                nextPageArrived(
                    ticket, error || !answer ? std::nullopt : std::optional(answer->total_pages),
                    answer ? Rows(answer->list.begin(), answer->list.end()) : Rows());
            }));
        return;
    }
    const auto ticket = pages_.next<held::ConversationList>();
    Parameters asked = parameters(ticket);
    HttpClientUtil::getMessages(
        ticket, asked,
        platform::boundTo(this, [this, ticket](std::optional<ModeMessages> answer,
                                               std::optional<ApiError> error) {
            nextPageArrived(ticket,
                            error || !answer ? std::nullopt : std::optional(answer->total_pages),
                            answer ? Rows(answer->list.begin(), answer->list.end()) : Rows());
        }));
}

// The spinner stops before anything else, so even a failed page lets the end of the list ask
// again. An absent total fails the ticket; otherwise arrived appends the rows through appendRows.
void Messages::nextPageArrived(const PageTicket& ticket, std::optional<int> totalPages, Rows rows) {
    endLoadingMore();
    if (!totalPages) {
        pages_.failed(ticket, {});
        return;
    }
    pages_.arrived(ticket, *totalPages, std::move(rows),
                   [this](Rows page) { appendRows(std::move(page)); });
}

void Messages::endLoadingMore() {
    // Every answer ends the spinner, a failed or overtaken page too, so the
    // end of the list asks again.
    if (platform::LoadMoreControl* more = tableView_->loadMoreControl()) {
        more->endLoading();
    }
}

// Works on a copy, and leaves the table untouched when nothing new remains. New rows are inserted
// after the old ones: with 60 rows held and 58 new ones, paths 60 through 117 are inserted.
void Messages::appendRows(Rows rows) {
    // A row the list holds already (the list moved on the server between two
    // pages) is not added twice.
    Rows all = tableViewData_;
    appendNew(all, rows, [](const Row& row) {
        // Both alternatives of a row carry a uid, and std::visit reads it from whichever one is
        // held.
        return std::visit([](const auto& entry) { return entry.uid; }, row);
    });
    if (all.size() == tableViewData_.size()) {
        return;
    }
    tableView_->beginUpdates();
    std::vector<IndexPath> added;
    for (size_t row = tableViewData_.size(); row < all.size(); ++row) {
        added.push_back(IndexPath{0, int(row)});
    }
    tableViewData_ = std::move(all);
    tableView_->insertRows(added, TableView::RowAnimation::Top);
    tableView_->endUpdates();
}

// Any index other than the two lists is ignored and leaves the data as it was. Otherwise the rows
// are emptied and the table reloaded before the fetch, so the old list is not shown under the new
// caption.
void Messages::segmentAction() {
    index_ = segmentedControl_->selectedSegmentIndex();
    if (index_ != kConversations && index_ != kFollows) {
        return;
    }
    tableViewData_.clear();
    pages_.clear();  // the counter goes with the rows it described
    tableView_->reloadData();
    followLook();
    if (index_ == kConversations) {
        getMessages();
    } else {
        getFollowers();
    }
}

// --- Rows -----------------------------------------------------------------------

void Messages::followLook() {
    // The follow-list marker covers the right half plus one point, and the conversation marker
    // covers the left half.
    const double width = view()->bounds().width();
    const bool follows = segmentedControl_->selectedSegmentIndex() == kFollows;
    underLine_->setFrame(follows ? QRectF(width / 2, kMarkerTop, width / 2 + 1, 4)
                                 : QRectF(0, kMarkerTop, width / 2, 4));
    labelMessage_->setTextColor(follows ? kCaptionOff : kCaptionOn);
    labelFollow_->setTextColor(follows ? kCaptionOn : kCaptionOff);
}

int Messages::numberOfRows(TableView&, int /*section*/) {
    return int(tableViewData_.size());
}

double Messages::heightForRow(TableView&, const IndexPath& path) {
    if (segmentedControl_->selectedSegmentIndex() == kConversations) {
        return MessageCell::kRowHeight;
    }
    // In the follow list, row 0 is always the followers-of-me entry, so it gets the count cell's
    // height.
    return path.row == 0 ? FollowersMeCountCell::kRowHeight : FollowerCell::kRowHeight;
}

// Fills a cell only when the kind of the entry matches the segment the control shows. A mismatch,
// such as rows of the other list during a switch, or a missing entry, gives a blank transparent
// cell under the "cell" identifier.
std::shared_ptr<platform::TableViewCell> Messages::cellForRow(TableView& table,
                                                              const IndexPath& path) {
    followLook();
    const size_t row = size_t(path.row);
    const int segment = segmentedControl_->selectedSegmentIndex();
    if (row < tableViewData_.size()) {
        const Row& entry = tableViewData_[row];
        if (const auto* conversation = std::get_if<ModeMessageUser>(&entry);
            conversation && segment == kConversations) {
            auto cell = dequeue<MessageCell>(table);
            cell->fill(*conversation, path.row);
            return cell;
        }
        const auto* member = std::get_if<ModeFollower>(&entry);
        if (member && segment == kFollows && member->isFollowerMe) {
            auto cell = dequeue<FollowersMeCountCell>(table);
            // The count is 0 until a follow page has arrived.
            cell->fill(followManager_ ? followManager_->followers_num : 0, path.row);
            return cell;
        }
        if (member && segment == kFollows) {
            auto cell = dequeue<FollowerCell>(table);
            cell->fill(*member, path.row, AppDataHelper::share().isRing(member->uid));
            // Set again on each fill, so a reused cell's block is replaced; handleRing takes the
            // int it receives as a row index.
            cell->onRing = platform::boundTo(this, [this](int tapped) { handleRing(tapped); });
            return cell;
        }
    }
    // No row content: an entry of the other list, or none yet.
    auto cell = table.dequeueReusableCell(QStringLiteral("cell"));
    if (!cell) {
        cell = View::make<platform::TableViewCell>(platform::TableViewCell::Style::Default,
                                                   QStringLiteral("cell"));
    }
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    return cell;
}

void Messages::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, false);
    // index_, not the control, decides which list the tap belongs to.
    if (index_ == kConversations) {
        onTapMessagers(path.row);
    } else {
        onTapFollow(path.row);
    }
}

// --- Taps -----------------------------------------------------------------------

void Messages::onTapMessagers(int row) {
    // Bounds and type are checked because the row may hold an entry of the other list.
    if (row < 0 || size_t(row) >= tableViewData_.size()) {
        return;
    }
    const auto* conversation = std::get_if<ModeMessageUser>(&tableViewData_[size_t(row)]);
    if (!conversation) {
        return;
    }
    // setSearchItemsIndex is given the row index of the chosen conversation.
    UsersManager::share().setSearchItemsIndex(quint64(row));
    // The router opens the assistant's own dialogue for uid "0".
    AppManager::share().transferMessageUser(navigationController(), *conversation);
}

// Every follower row sets the search item's uid. The followers-of-me entry opens the followers
// list with its count, and any other member opens the member's details.
void Messages::onTapFollow(int row) {
    if (row < 0 || size_t(row) >= tableViewData_.size()) {
        return;
    }
    const auto* member = std::get_if<ModeFollower>(&tableViewData_[size_t(row)]);
    if (!member) {
        return;
    }
    ModeSearchItem item;
    item.uid = member->uid;
    UsersManager::share().setSearchItem(item);
    if (member->isFollowerMe) {
        AppManager::share().transferFollowersMe(navigationController(),
                                                followManager_ ? followManager_->followers_num : 0);
    } else {
        AppManager::share().transferUserDetails(navigationController());
    }
}

// The ring control of the visible cell is turned off before UsersManager::ring runs; nothing here
// turns it back on. The followers-of-me entry is skipped.
void Messages::handleRing(int row) {
    if (row < 0 || size_t(row) >= tableViewData_.size()) {
        return;
    }
    const auto* member = std::get_if<ModeFollower>(&tableViewData_[size_t(row)]);
    if (!member || member->isFollowerMe) {
        return;
    }
    if (auto* cell = dynamic_cast<FollowerCell*>(tableView_->cellForRow(IndexPath{0, row}))) {
        cell->setRingEnabled(false);
    }
    UsersManager::share().ring(this, member->uid);
}

// --- Delete ---------------------------------------------------------------------

bool Messages::canEditRow(TableView&, const IndexPath& path) {
    // Rows out of range cannot be edited. Conversations and members can.
    if (path.row < 0 || size_t(path.row) >= tableViewData_.size()) {
        return false;
    }
    // The followers-of-me row is no member: nothing to unfollow.
    const auto* member = std::get_if<ModeFollower>(&tableViewData_[size_t(path.row)]);
    return !(member && member->isFollowerMe);
}

// The delete button is hidden first, even for rows that are then refused. Conversation uid "0" and
// a blank uid are refused with a notice. Otherwise the delete goes to the endpoint of the row's
// list under a write ticket of that list's kind.
void Messages::commitDeleteRow(TableView& table, const IndexPath& path) {
    table.hideDeleteButton(true);
    if (path.row < 0 || size_t(path.row) >= tableViewData_.size()) {
        return;
    }
    const Row& entry = tableViewData_[size_t(path.row)];
    if (const auto* conversation = std::get_if<ModeMessageUser>(&entry)) {
        if (conversation->uid == QLatin1String("0")) {
            Show::showNotification(this, QStringLiteral("亲,Lumeno助手不可删除哦"));
            return;
        }
        if (Util::isBlank(conversation->uid)) {
            Show::showNotification(this, QStringLiteral("亲,不要调皮哦"));
            return;
        }
        const QString uid = conversation->uid;
        Parameters parameters{{QStringLiteral("uid"), uid}};
        const auto write = pages_.write<held::ConversationList>();
        HttpClientUtil::deleteMessages(
            write, parameters,
            platform::boundTo(this, [this, uid, write](std::optional<ModeBase> answer,
                                                       std::optional<ApiError> error) {
                // A transport error arrives as an absent answer.
                deleteAnswered(write, uid, kConversations, error ? std::nullopt : answer);
            }));
        return;
    }
    // Any entry that is not a conversation is treated as a follower here, as in dropRowOf.
    const auto& member = std::get<ModeFollower>(entry);
    const QString uid = member.uid;
    Parameters parameters{{QStringLiteral("uid"), uid}};
    const auto write = pages_.write<held::FollowList>();
    HttpClientUtil::deleteFollowers(
        write, parameters,
        platform::boundTo(this, [this, uid, write](std::optional<ModeBase> answer,
                                                   std::optional<ApiError> error) {
            deleteAnswered(write, uid, kFollows, error ? std::nullopt : answer);
        }));
}

template <typename Record>
void Messages::deleteAnswered(const Write<Record>& write, const QString& uid, int segment,
                              const std::optional<ModeBase>& answer) {
    // The write is settled before anything else. A refusal or transport failure fails it, and
    // acceptance registers a hook that drops the uid from pages applied later.
    if (!answer || answer->error != 0) {
        pages_.writeFailed(write);
    } else {
        // A page asked before the delete, taken later, comes without the row.
        pages_.writeAccepted(write, [uid](Rows& rows) { dropRowOf(rows, uid); });
    }
    if (!answer) {
        return;  // a transport failure changes nothing
    }
    // The server's reason is shown for acceptances as well as refusals.
    Show::showNotification(this, answer->error_reason);
    if (answer->error != 0 || segment != index_) {
        return;  // refused, or the list it was in is no longer shown
    }
    // The table reloads only when a row was actually taken off.
    if (dropRowOf(tableViewData_, uid)) {
        tableView_->reloadData();
    }
}

// Removes only the first row matching uid: a conversation by its uid, or a member by uid, but
// never the followers-of-me entry. Returns whether a row was removed.
bool Messages::dropRowOf(Rows& rows, const QString& uid) {
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& row) {
        if (const auto* conversation = std::get_if<ModeMessageUser>(&row)) {
            return conversation->uid == uid;
        }
        const auto& member = std::get<ModeFollower>(row);
        return !member.isFollowerMe && member.uid == uid;
    });
    if (at == rows.end()) {
        return false;
    }
    rows.erase(at);
    return true;
}
