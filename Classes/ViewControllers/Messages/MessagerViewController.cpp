/*
 * Runs the chat screen with one partner. It fetches pages of messages through `pages_`, turns each
 * message into a shared `MessageRecord` in `rows_` (oldest first) and serves them to the table as
 * its data source. Sends, deletions and retried burn deletions register with `pages_` as writes,
 * so a page read while they travel is corrected once they are accepted. `viewDidLoad` resets
 * `cancelPhotoType_` to 0. Each `viewWillAppear` then rebuilds the table and fetches the newest
 * page, unless a send or question request set `cancelPhotoType_` to 2, which leaves the rows as
 * they are. Keyboard and panel moves reach `didChangeFrameToHeight`, which resizes the table and
 * moves the gift button.
 */
#include "ViewControllers/Messages/MessagerViewController.h"

#include <QDateTime>

#include <utility>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "App/UsageStatsManager.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Models/Questions/ModeMatch_Question.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/BoundTo.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Input/KeyboardManager.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/RefreshControl.h"
#include "Platform/Views/TableViewCell.h"
#include "Session/BurnedPictures.h"
#include "Session/MediaCache.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/MessageBurnPictureCells.h"
#include "ViewControllers/Messages/MessageCellStyle.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/NewestPageRows.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

using platform::View;

namespace {

// A weak reference, so remembering the screen never keeps it alive; once it is destroyed the
// lookup answers null.
std::weak_ptr<MessagerViewController>& lastLoaded() {
    static std::weak_ptr<MessagerViewController> screen;
    return screen;
}

// Gift button geometry: x is the width minus 60, so the 50-point button ends 10 points from the
// right edge (width 375 gives x = 315, right edge 365).
constexpr double kGiftSize = 50;
constexpr double kGiftRight = 60;
// With only the bar shown, the button's top sits 115 points above the screen bottom, less the
// navigation height.
constexpr double kGiftAboveBar = 75 + 40;
constexpr double kLastAvatarRoom = 45;  // a row's 40-point avatar and a margin

}  // namespace

MessagerViewController::MessagerViewController() {
    setHidesBottomBarWhenPushed(true);
}

MessagerViewController::~MessagerViewController() = default;

// The factory makes a fresh screen each time the registry creates this scene.
void MessagerViewController::registerScene() {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(kSceneName), [] { return std::make_shared<MessagerViewController>(); });
}

std::shared_ptr<MessagerViewController> MessagerViewController::sharedMessagerViewController() {
    return lastLoaded().lock();
}

void MessagerViewController::loadView() {
    auto root = View::make(screenBounds());
    root->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    setView(root);
}

// Resetting the type to 0 makes the first appearance build the table and fetch. A negative
// unaccepted count reduces the badge by 0.
void MessagerViewController::viewDidLoad() {
    cancelPhotoType_ = 0;
    lastLoaded() = std::static_pointer_cast<MessagerViewController>(shared_from_this());
    const auto partner = UsersManager::share().getMessageUser();
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
        if (partner) {
            app->setMessagesBadgeReduce(quint64(std::max(0, partner->unaccepted_num)));
        }
    }
    if (partner) {
        setTitle(partner->nickname);
    }
    rows_.clear();
    // Stops the keyboard manager acting inside this view; the bar and table are moved by
    // `didChangeFrameToHeight` instead.
    platform::KeyboardManager::instance().disableWithin(*view());
    buildBurnViewer();
    showGuideOnce();
}

void MessagerViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTranslucent(false);
        nav->setNavigationBarHidden(false, false);
        // Recorded only while empty, so a second appearance does not capture the `false` set
        // below; `viewWillDisappear` restores the value and clears it.
        if (!swipeBackFound_) {
            swipeBackFound_ = nav->isInteractivePopGestureEnabled();
        }
        nav->setInteractivePopGestureEnabled(false);
    }
    observeStopAudio();
    auto& users = UsersManager::share();
    // The partner is the one the screen was opened for; coming back from a
    // conversation pushed above, that partner is the message user again.
    if (partner_.uid.isEmpty()) {
        partner_ = users.getMessageUser().value_or(ModeMessageUser{});
    } else {
        users.set_userChatter(partner_);
    }
    auto& cells = ZDMsgCellUtil::sharedInstance();
    cells.setSelectedDialogue(nullptr);
    // Aliasing constructor: the host pointer shares ownership of the whole screen but points at
    // its `MessageCellHost` side.
    cells.setHost(std::shared_ptr<MessageCellHost>(shared_from_this(), this));
    users.setAcceptUid(partner_.uid);
    FrameNotices::keepAway();
    UsageStatsManager::share().beginMessagerUserController();
    // After a send or question request (type 2) the shown rows and table stay, with no overlay or
    // refetch here.
    if (cancelPhotoType_ != 2) {
        setupTable();
        getChatMessages();
    }
    isPush_ = true;
}

// Undoes `viewWillAppear`: it restores the swipe-back gesture, stops audio and removes every
// observer registered under `observing_`.
void MessagerViewController::viewWillDisappear(bool) {
    UsageStatsManager::share().endMessagerUserController();
    setRecordingTouches(true);
    if (auto* nav = navigationController()) {
        nav->navigationBar().setTranslucent(true);
        if (swipeBackFound_) {
            nav->setInteractivePopGestureEnabled(*swipeBackFound_);
            swipeBackFound_.reset();
        }
    }
    stopAudioRecord2();
    platform::NotificationCenter::defaultCenter().removeObservers(observing_);
    removeGuide(true);
    if (chatToolBar_) {
        chatToolBar_->endEditing(true);
    }
}

// An injected media manager wins over the shared one.
ZDChatManagerMedia& MessagerViewController::media() {
    return media_ ? *media_ : ZDChatManagerMedia::sharedInstance();
}

void MessagerViewController::observeStopAudio() {
    auto& center = platform::NotificationCenter::defaultCenter();
    const QString name = QLatin1String(kStopAudioNotification);
    // Removing first keeps repeated appearances from stacking duplicate observers.
    center.removeObservers(observing_, name);
    center.addObserver(
        observing_, name,
        platform::boundTo(this, [this](const platform::Notification&) { stopAudioRecord2(); }));
}

// The flag is cleared before stopping and the row is reloaded after, so the redrawn cell shows the
// voice as stopped.
void MessagerViewController::stopAudioRecord2() {
    // The row of the voice that was playing shows it stopped.
    const MessageRecord playing = ZDMsgCellUtil::sharedInstance().selectedDialogue();
    if (playing) {
        playing->audioIsPlay = false;
    }
    media().stopPlayingAudio();
    if (playing) {
        reloadMessages({playing});
    }
}

// The table is replaced on every call, while the toolbar is created once and only re-added.
// `barTop` is the screen height minus the bar's default height and the navigation height.
void MessagerViewController::setupTable() {
    const QRectF screen = screenBounds();
    const double barTop = screen.height() - ChatInputToolbar::kDefaultHeight - kNavigationHeight;
    if (tableView_) {
        tableView_->removeFromSuperview();
    }
    tableView_ = View::make<platform::TableView>(QRectF(0, 5, screen.width(), barTop));
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(Qt::transparent);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    if (!chatToolBar_) {
        chatToolBar_ = View::make<ChatInputToolbar>(
            QRectF(0, barTop, screen.width(), ChatInputToolbar::kDefaultHeight));
        chatToolBar_->setBackgroundColor(Qt::red);
        chatToolBar_->setDelegate(this);
        chatToolBar_->guideBlock = platform::boundTo(this, [this] { burnModeAccepted(); });
    }
    view()->addSubview(chatToolBar_);
    makeGiftButton();
    tableView_->setRefreshControl(std::make_shared<platform::RefreshControl>(
        platform::boundTo(this, [this] { loadMoreData(); })));
    tableView_->addGestureRecognizer(platform::TapGestureRecognizer::make(platform::boundTo(
        this, [this](platform::GestureRecognizer&) { chatToolBar_->endEditing(true); })));
    addLongPress();
}

// Replaces any earlier gift button, so repeated `setupTable` calls leave one.
void MessagerViewController::makeGiftButton() {
    const QRectF screen = screenBounds();
    if (sendGiftBtn_) {
        sendGiftBtn_->removeFromSuperview();
    }
    sendGiftBtn_ = View::make<platform::Button>(
        QRectF(screen.width() - kGiftRight, screen.height() - kGiftAboveBar - kNavigationHeight,
               kGiftSize, kGiftSize));
    sendGiftBtn_->setBackgroundImage(platform::Image::named(QStringLiteral("giftImage_conersion")));
    sendGiftBtn_->addTarget(platform::ControlEventTouchUpInside,
                            platform::boundTo(this, [this](platform::Control&) { sendGift(); }));
    view()->addSubview(sendGiftBtn_);
}

void MessagerViewController::sendGift() {
    // Any type other than 2 makes the return from the gift shop rebuild the table and refetch.
    cancelPhotoType_ = 3;
    AppManager::share().transferGiftShop(navigationController());
}

std::shared_ptr<ProgressOverlay> MessagerViewController::showOverlay() {
    return ProgressOverlay::showOn(view().get(), true);
}

void MessagerViewController::stopRefreshing() {
    if (tableView_ && tableView_->refreshControl()) {
        tableView_->refreshControl()->endRefreshing();
    }
}

void MessagerViewController::reloadTable() {
    if (tableView_) {
        tableView_->reloadData();
    }
}

// Rows are matched by pointer identity, not by chat id; null records and records not in `rows_`
// are skipped. Setting `row_height` to -1 and forgetting the cached measurement make
// `heightForRow` measure again.
void MessagerViewController::reloadMessages(const QList<MessageRecord>& messages) {
    std::vector<platform::IndexPath> paths;
    for (const MessageRecord& message : messages) {
        const auto index = message ? rows_.indexOf(message) : -1;
        if (index >= 0) {
            message->row_height = -1;  // measured again
            measured_.forget(message->chat_id);
            paths.push_back({0, int(index)});
        }
    }
    if (tableView_ && !paths.empty()) {
        tableView_->reloadRows(paths, platform::TableView::RowAnimation::None);
    }
}

// Index paths are collected before removal, so they refer to the rows the table still shows.
void MessagerViewController::removeMessages(const QList<MessageRecord>& messages) {
    std::vector<platform::IndexPath> paths;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (messages.contains(rows_.at(i))) {
            paths.push_back({0, int(i)});
        }
    }
    if (paths.empty()) {
        return;
    }
    rows_.removeIf([&](const MessageRecord& row) { return messages.contains(row); });
    if (tableView_) {
        tableView_->deleteRows(paths, platform::TableView::RowAnimation::Fade);
    }
}

void MessagerViewController::getChatMessages() {
    // Every fetch but paging back asks for the newest page; it overtakes a
    // paging back on its way (which the next pull asks again).
    isLoading_ = false;
    fetchPage(pages_.reload());
}

void MessagerViewController::fetchPage(const PageRead<held::Conversation>& ticket) {
    Parameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(ticket.page));
    parameters.insert(QStringLiteral("per_page"), QString::number(kPerPage));
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    parameters.insert(QStringLiteral("content_types"), QLatin1String(kContentTypes));
    // No overlay while the type is 2, so the refetch after a send happens quietly.
    std::shared_ptr<ProgressOverlay> box = cancelPhotoType_ != 2 ? showOverlay() : nullptr;
    HttpClientUtil::getChatMessages(
        ticket, parameters,
        platform::boundTo(
            this, [this, box, ticket = PageTicket(ticket)](std::optional<ModeMessagesUser> page,
                                                           std::optional<ApiError> error) {
                if (box) {
                    box->hide(true);
                }
                // Any transport error turns the answer into no page, which `pageArrived` treats as
                // a failure.
                pageArrived(ticket, error ? std::nullopt : page);
            }));
}

void MessagerViewController::pageArrived(const PageTicket& ticket,
                                         const std::optional<ModeMessagesUser>& page) {
    stopRefreshing();
    // Only a paging-back answer clears `isLoading_`; a reload never set it.
    if (!ticket.reload) {
        isLoading_ = false;
    }
    // A page without a list keeps the rows shown; an empty older page is past
    // the oldest, and the next pull asks it again.
    if (!page || page->error != 0 || !page->list || (!ticket.reload && page->list->isEmpty())) {
        pages_.failed(ticket, {});
        return;
    }
    // `pages_` receives the page and calls back with the answer to show, as newest page or older
    // page depending on the ticket.
    pages_.arrived(ticket, 0, *page,
                   [this, older = !ticket.reload](const ModeMessagesUser& answer) {
                       showPage(answer, older);
                   });
}

// Removes every entry with that chat id; a page without a list is left alone.
void MessagerViewController::dropMessage(ModeMessagesUser& page, const QString& chatId) {
    if (page.list) {
        page.list->removeIf([&chatId](const ModeMessagesUserDialogue& message) {
            return message.chat_id == chatId;
        });
    }
}

void MessagerViewController::keepSent(ModeMessagesUser& page,
                                      const ModeMessagesUserDialogue& sent) {
    if (!page.list) {
        return;
    }
    // The page lists the newest first. Where its newest message is not the
    // sent one's copy, it was read before the server had it: the sent
    // message goes on top, as its row shows it.
    const auto isCopy = [&sent](const ModeMessagesUserDialogue& message) {
        return NewestPageRows::isCopyOf(sent, message);
    };
    // For example, if the page's first message is an older reply, the sent copy is prepended. If
    // the first is already its server copy, nothing is added, so the message is not shown twice.
    if (page.list->isEmpty() || !isCopy(page.list->first())) {
        page.list->prepend(sent);
    }
}

// On acceptance, `pages_` applies the removal of that chat id to pages it holds; a refusal is
// reported as a failed write.
void MessagerViewController::deletionAnswered(const Write<held::Conversation>& write,
                                              const QString& chatId, bool accepted) {
    if (accepted) {
        pages_.writeAccepted(write,
                             [chatId](ModeMessagesUser& page) { dropMessage(page, chatId); });
    } else {
        pages_.writeFailed(write);
    }
}

void MessagerViewController::deleteMessage(const QString& chatId,
                                           std::function<void(bool accepted)> done) {
    Parameters parameters{{QStringLiteral("uid"), partner_.uid},
                          {QStringLiteral("chat_id"), chatId}};
    const auto write = pages_.write();
    // The screen's order hears the answer while the screen lives; the asker
    // always.
    auto answered = platform::boundTo(
        this, [this, write, chatId](bool accepted) { deletionAnswered(write, chatId, accepted); });
    HttpClientUtil::deleteChatMessage(
        write, parameters,
        [answered = std::move(answered), done = std::move(done)](
            std::optional<ModeBase> record, const std::optional<ApiError>&) mutable {
            // Accepted only with a record whose error is 0; the error argument is not read.
            const bool accepted = record && record->error == 0;
            answered(accepted);
            if (done) {
                done(accepted);
            }
        });
}

void MessagerViewController::showPage(const ModeMessagesUser& page, bool older) {
    // `page.list` is present here, because `pageArrived` passes on no answer without one.
    totalMsgNumber_ = page.total_entries;
    QList<MessageRecord> arrived;
    // A page longer than asked for is cut: its newest messages get rows.
    const auto shown = std::min<qsizetype>(page.list->size(), kPerPage);
    // The list is newest first. Starting at `crend() - shown` walks indexes `shown - 1` down to 0,
    // so a 70-message answer yields its 60 newest, oldest first, and indexes 60 to 69 are dropped.
    for (auto it = page.list->crend() - shown; it != page.list->crend(); ++it) {
        if (it->type() == MessageContentType::ImageBurn &&
            BurnedPictures::shared().isSeen(it->chat_id)) {
            // Seen, not yet deleted: the deletion is sent again.
            const auto write = pages_.write();
            BurnedPictures::shared().retry(
                it->chat_id, partner_.uid, write,
                platform::boundTo(this, [this, write, chatId = it->chat_id](bool accepted) {
                    deletionAnswered(write, chatId, accepted);
                }));
            continue;
        }
        arrived.append(std::make_shared<ModeMessagesUserDialogue>(*it));
    }
    // Older pages can overlap rows already shown; those duplicates are removed before prepending.
    if (older) {
        dropShown(arrived);
    }
    const auto before = rows_.size();
    auto& users = UsersManager::share();
    users.setCanMessage(page.can_message);
    users.setCanMedia(page.can_use_media);
    isSend_ = page.show_send_question;
    if (older) {
        rows_ = arrived + rows_;
        fillMediaCache(arrived);
        ZDMsgCellUtil::sharedInstance().notePage(arrived, partner_.uid);
        reloadTable();
        // Scrolls to the last prepended row, which keeps the rows the user was reading just below
        // it. For example, 60 rows before and 20 added scrolls row 19 to the bottom.
        if (rows_.size() > before && before > 0) {
            tableView_->scrollToRow({0, int(rows_.size() - before - 1)},
                                    platform::TableView::ScrollPosition::Bottom, false);
        }
        return;
    }
    showNewestPage(arrived);
    fillMediaCache(rows_);
    ZDMsgCellUtil::sharedInstance().notePage(arrived, partner_.uid);
    // `finishSend` sets this flag; the first newest page after a send clears it and animates to
    // the last row.
    if (std::exchange(followsLastRow_, false)) {
        scrollToBottomAnimated(true);  // the scroll a send started ends at the page's last row
    }
    // A plain newest-page load jumps to the last row unanimated, except after a send or question
    // request.
    if (!rows_.isEmpty() && cancelPhotoType_ != 2) {
        scrollToBottomAnimated(false);
    }
}

// Rows without a media entry are skipped. The callback holds the row weakly, so a row dropped
// meanwhile is not kept alive or reloaded.
void MessagerViewController::fillMediaCache(const QList<MessageRecord>& arrived) {
    for (const MessageRecord& row : arrived) {
        const auto entry = MediaCache::entryFor(*row);
        if (!entry) {
            continue;
        }
        const std::weak_ptr<ModeMessagesUserDialogue> weak = row;
        MediaCache::shared().fill(
            *entry, platform::boundTo(this, [this, weak](std::optional<QString> path) {
                const MessageRecord filled = weak.lock();
                if (!path || !filled) {
                    return;  // the row keeps what it had
                }
                if (filled->localPath == *path) {
                    return;  // a row kept from an earlier page has its file already
                }
                filled->localPath = *path;
                reloadMessages({filled});  // a picture's row takes its size
            }));
    }
}

void MessagerViewController::showNewestPage(const QList<MessageRecord>& arrived) {
    // `between` yields the new row list plus the deleted, reloaded and inserted indexes that turn
    // the old rows into it.
    const NewestPageRows change = NewestPageRows::between(rows_, arrived);
    // Reloaded indexes are read against the old rows, so their measurements are forgotten before
    // `rows_` is replaced.
    for (const int row : change.reloaded) {
        if (rows_.at(row)->hasChatId()) {
            measured_.forget(rows_.at(row)->chat_id);  // its server copy changed
        }
    }
    // Replaced before the batch, so the data source already answers the new rows when the table
    // applies the updates. Without a table, only the list changes.
    rows_ = change.rows;
    if (!tableView_) {
        return;
    }
    const auto paths = [](const std::vector<int>& rows) {
        std::vector<platform::IndexPath> out;
        out.reserve(rows.size());
        for (const int row : rows) {
            out.push_back({0, row});
        }
        return out;
    };
    tableView_->beginUpdates();
    tableView_->deleteRows(paths(change.deleted));
    tableView_->reloadRows(paths(change.reloaded));
    tableView_->insertRows(paths(change.inserted));
    tableView_->endUpdates();
}

// Rows without a chat id, such as a just-sent message, never count as shown, and arrived messages
// without one are never dropped.
void MessagerViewController::dropShown(QList<MessageRecord>& arrived) const {
    QSet<QString> shown;
    for (const MessageRecord& row : rows_) {
        if (row->hasChatId()) {
            shown.insert(row->chat_id);
        }
    }
    arrived.removeIf([&](const MessageRecord& message) {
        return message->hasChatId() && shown.contains(message->chat_id);
    });
}

void MessagerViewController::loadMoreData() {
    if (pages_.isReloading() || isLoading_) {
        return;  // one load at a time: the one on its way ends the pull
    }
    // With at most 59 messages in total, or no page read yet, a pull refetches the newest page
    // instead of paging back.
    if (totalMsgNumber_ <= kPerPage - 1 || pages_.page() == 0) {
        getChatMessages();
        return;
    }
    isLoading_ = true;
    fetchPage(pages_.next());
}

void MessagerViewController::scrollToBottomAnimated(bool animated) {
    if (tableView_ && !rows_.isEmpty()) {
        tableView_->scrollToRow({0, int(rows_.size() - 1)},
                                platform::TableView::ScrollPosition::Bottom, animated);
    }
}

// `height` is what the bar and whatever raised it take from the bottom. For example, a view of 600
// with `height` 300 gives a 300-point table, and with the bar taller than its default the gift top
// is 600 − 300 − 45 − 50 = 205. `chatToolBar_` exists whenever the table does, since `setupTable`
// creates both.
void MessagerViewController::didChangeFrameToHeight(double height) {
    if (!tableView_) {
        return;
    }
    removeGuide(false);
    const QRectF screen = screenBounds();
    const bool barOnly = chatToolBar_->frame().height() <= ChatInputToolbar::kDefaultHeight;
    const double tableHeight = view()->bounds().height() - height;
    // Raised by the keyboard or a panel, the gift button follows the bar's
    // real top and keeps clear of the last row's avatar just above it.
    const double giftTop = barOnly
                               ? screen.height() - kGiftAboveBar - kNavigationHeight
                               : view()->bounds().height() - height - kLastAvatarRoom - kGiftSize;
    View::animate(0.3, [this, screen, giftTop, tableHeight] {
        QRectF frame = tableView_->frame();
        frame.setHeight(tableHeight);
        tableView_->setFrame(frame);
        sendGiftBtn_->setFrame(QRectF(screen.width() - kGiftRight, giftTop, kGiftSize, kGiftSize));
    });
    scrollToBottomAnimated(false);
}

// --- Rows ------------------------------------------------------------

double MessagerViewController::rowHeight(const ModeMessagesUserDialogue& message, bool isBurn) {
    // The answer-question action is checked before the content type, so it wins over the burn and
    // match heights.
    if (message.matchAction() == MatchAction::AnswerQuestion) {
        return MessageUserQuestionCell_I::kRowHeight;
    }
    if (message.type() == MessageContentType::ImageBurn) {
        return Image_burnRight::kRowHeight;
    }
    if (message.type() == MessageContentType::Match) {
        return message.matchAction() == MatchAction::WaitAnswer
                   ? MessagesUserQuestionCell_II::kRowHeight
                   : MessageUserQuestionCell::kRowHeight;
    }
    // Other messages take the cell util's height, which depends on the screen's burn mode.
    return ZDMsgCellUtil::sharedInstance().cellHeightForMsg(message, isBurn);
}

int MessagerViewController::numberOfRows(platform::TableView&, int) {
    return int(rows_.size());
}

// Burn and bottle texts change look after display, so their heights are not stored on the message.
bool MessagerViewController::keepsItsHeight(const ModeMessagesUserDialogue& message) {
    switch (message.type()) {
        case MessageContentType::TextBurn:
        case MessageContentType::TextBottle:
            return false;
        default:
            return true;
    }
}

double MessagerViewController::heightForRow(platform::TableView&, const platform::IndexPath& path) {
    // An index outside `rows_` gets a zero height.
    if (path.row < 0 || path.row >= rows_.size()) {
        return 0;
    }
    ModeMessagesUserDialogue& message = *rows_.at(path.row);
    // A stored height of 0 or more is reused; -1 marks a row that must be measured.
    if (message.row_height >= 0) {
        return message.row_height;
    }
    // The measurement cache is keyed by the message and the screen width, and computes `rowHeight`
    // only on a miss.
    const auto measured = [&] {
        return measured_.heightOf(message, MessageCellStyle::screenWidth(),
                                  [&] { return rowHeight(message, isBurn_); });
    };
    if (!keepsItsHeight(message)) {
        // Its look (closed, opened, burned) is read each time; the text of
        // an opened one is measured once, as other rows are.
        return ZDMsgCellUtil::sharedInstance().showsBurnText(message) ? measured()
                                                                      : rowHeight(message, isBurn_);
    }
    // Measured once per message, whichever page brought its record.
    message.row_height = measured();
    return message.row_height;
}

std::shared_ptr<platform::TableViewCell> MessagerViewController::cellForRow(
    platform::TableView& table, const platform::IndexPath& path) {
    std::shared_ptr<platform::TableViewCell> cell;
    if (path.row >= 0 && path.row < rows_.size()) {
        const MessageRecord& message = rows_.at(path.row);
        // The notice is raised every time a video row's cell is made, including when it scrolls
        // back into view.
        if (message->content_type == QLatin1String("video")) {
            Show::showSuccessNotificationTop(
                this, QStringLiteral("您的版本过低暂不支持视频功能，请升级最新版本"));
        }
        // `ownRow` may give no cell; the empty default cell below keeps the table supplied.
        cell = ownRow(table, path);
    }
    if (!cell) {
        cell = View::make<platform::TableViewCell>(platform::TableViewCell::Style::Default,
                                                   QStringLiteral("MessagerEmptyRow"));
    }
    return cell;
}

// --- Sending ---------------------------------------------------------

std::optional<QString> MessagerViewController::textToSend(const QString& typed) {
    // Only an all-whitespace text is refused. A trimmed text of `kMaxTextLength` or more is cut to
    // that length; a shorter one is returned untrimmed, so "  hi " is sent with its spaces.
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (trimmed.size() >= kMaxTextLength) {
        return trimmed.left(kMaxTextLength);
    }
    return typed;
}

void MessagerViewController::didSendText(const QString& typed) {
    const std::optional<QString> text = textToSend(typed);
    if (!text) {
        Show::showSuccessNotificationTop(this, QStringLiteral("消息不能为空"));
        return;
    }
    if (!partner_.nickname.isEmpty()) {
        setTitle(partner_.nickname);
    }
    // The local row is shown before the request leaves; the same record goes to `sendChatMessage`,
    // so the answer finds it by identity.
    auto row = std::make_shared<ModeMessagesUserDialogue>();
    row->is_self = 1;
    row->content = *text;
    row->cell_height = 64;
    row->content_type = isBurn_ ? QStringLiteral("text_burn") : QStringLiteral("text");
    row->created_at = platform::MainQueue::instance().currentDateTime().toSecsSinceEpoch();
    addSentRow(row);
    sendChatMessage(*text, row);
}

void MessagerViewController::sendChatMessage(const QString& text, const MessageRecord& row) {
    // Type 2 keeps the next appearance from rebuilding the table and makes fetches skip the
    // overlay.
    cancelPhotoType_ = 2;
    Parameters parameters;
    parameters.insert(QStringLiteral("content"), text);
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    parameters.insert(QStringLiteral("content_type"), row->content_type);
    const auto write = pages_.write();
    HttpClientUtil::chat(
        write, parameters,
        platform::boundTo(this, [this, row, write](std::optional<ModeMessagesUser> answer,
                                                   std::optional<ApiError> error) {
            if (error || !answer) {
                pages_.writeFailed(write);
                sendFailed(row, {});
                return;
            }
            UsersManager::share().setCanMessage(answer->can_message);
            // This code removes the sent row rather than marking it failed, showing the server's
            // reason if it gave one.
            if (answer->error == kTextRemovedCode) {
                pages_.writeFailed(write);
                removeSentRow(row, answer->error_reason);
                return;
            }
            if (answer->error != 0) {
                pages_.writeFailed(write);
                sendFailed(row, answer->error_reason);
                return;
            }
            // A page asked before the send keeps the sent message.
            pages_.writeAccepted(write,
                                 [sent = *row](ModeMessagesUser& page) { keepSent(page, sent); });
            if (!answer->error_reason.isEmpty()) {
                Show::showSuccessNotificationTop(this, answer->error_reason);
            }
            // Posted, so `finishSend` runs after this callback has started the refetch; its flag
            // is then set before that page can arrive.
            platform::MainQueue::instance().post(platform::boundTo(this, [this] { finishSend(); }));
            getChatMessages();
        }));
}

void MessagerViewController::sendFailed(const MessageRecord& row, const QString& reason) {
    // `failed_` holds weak references, so a removed row drops out of it; the reload makes the
    // row's cell again.
    failed_.append(row);
    Show::showSuccessNotificationTop(
        this, reason.isEmpty() ? QStringLiteral("发送失败，请检查网络") : reason);
    reloadMessages({row});
}

void MessagerViewController::addSentRow(const MessageRecord& row) {
    // The new row goes last, the newest, matching the oldest-first order of `rows_`.
    rows_.append(row);
    if (tableView_) {
        tableView_->insertRows({platform::IndexPath{0, int(rows_.size() - 1)}},
                               platform::TableView::RowAnimation::None);
    }
    scrollToBottomAnimated(true);
}

void MessagerViewController::removeSentRow(const MessageRecord& row, const QString& reason) {
    if (!reason.isEmpty()) {
        Show::showSuccessNotificationTop(this, reason);
    }
    removeMessages({row});
}

// Compares by identity with each live entry of `failed_`.
bool MessagerViewController::isFailed(const MessageRecord& row) const {
    for (const auto& weak : failed_) {
        if (weak.lock() == row) {
            return true;
        }
    }
    return false;
}

void MessagerViewController::finishSend() {
    scrollToBottomAnimated(true);  // the page fetched again changes the rows
    followsLastRow_ = true;
}

void MessagerViewController::sendQuestion() {
    // Type 2 also keeps a return from the question screen from rebuilding and refetching.
    cancelPhotoType_ = 2;
    UsageStatsManager::share().onTapuserYfSendQuestion();
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partner_.uid);
    HttpClientUtil::getSendQuestion(
        parameters, platform::boundTo(this, [this](std::optional<ModeMatch_Question> answer,
                                                   std::optional<ApiError> error) {
            // A transport error or missing answer is ignored without a notice.
            if (error || !answer) {
                return;
            }
            // Without results, the server's reason is shown and the newest page is fetched;
            // otherwise the screen passes to the question reset.
            if (!answer->results) {
                Show::showSuccessNotificationTop(this, answer->error_reason);
                getChatMessages();
                return;
            }
            AppManager::share().transferResetQuestion(navigationController());
        }));
}
