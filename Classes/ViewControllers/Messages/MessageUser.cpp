/*
 * The assistant dialogue screen. On load it reads the partner and the may-write flag from the
 * session once; on each appearance it builds the list, with an input bar only when the partner may
 * be written to, and asks for the first page. Loads and sends both go through pages_. A load takes
 * a ticket from reload() and reports back with arrived or failed, and the cursor runs showPage on
 * the page it decides to show; a send takes a write token and reports writeAccepted or
 * writeFailed. sendPressed shows the member's text at once as a local row, and the send's answer
 * later replaces that row, found by its local id, with the server's copy.
 */
#include "ViewControllers/Messages/MessageUser.h"

#include <algorithm>

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/FrameNotices.h"
#include "Models/Messages/ModeMessagesUser.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "Util/DateClock.h"
#include "ViewControllers/Messages/MessageUserCell.h"
#include "ViewControllers/Messages/NewestPageRows.h"

MessageUser::MessageUser() {
    setHidesBottomBarWhenPushed(true);
}

// The screen nib builds a fresh MessageUser each time it is loaded, and the bubble nibs are
// registered alongside it.
void MessageUser::registerNib() {
    MessageUserCell::registerNibs();
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<MessageUser>(); });
}

// A partner must be kept, its uid must not be "0" (the assistant) and the given flag must allow
// it; the flag is a parameter so callers can test the value they hold.
bool MessageUser::mayWrite(bool canMessage) const {
    return mssagesUser_ && mssagesUser_->uid != QLatin1String("0") && canMessage;
}

void MessageUser::viewDidLoad() {
    // The partner and whether they may be written to are read once, here:
    // a conversation pushed above later changes the session's, not these.
    mssagesUser_ = UsersManager::share().getMessageUser();
    canMessage_ = UsersManager::share().isCanMessage();
    if (AppDelegate* app = AppDelegate::shared()) {
        app->topWebViewVisible(false);
        app->setShowTopView(false);
        // Only a positive unaccepted count lowers the badge; the check also keeps the unsigned
        // cast away from negative counts.
        if (mssagesUser_ && mssagesUser_->unaccepted_num > 0) {
            app->setMessagesBadgeReduce(quint64(mssagesUser_->unaccepted_num));
        }
    }
    if (mssagesUser_) {
        setTitle(mssagesUser_->nickname);
    }
    if (platform::NavigationController* nav = navigationController()) {
        nav->navigationBar().setTintColor(Qt::white);
    }
}

// The layout is rebuilt on every appearance from the kept flag. The base viewWillAppear runs last,
// after the table exists, so its inset snapshot and scroll apply to the new table.
void MessageUser::viewWillAppear(bool animated) {
    FrameNotices::keepAway();
    if (mayWrite(canMessage_)) {
        setupTableViewandInput();
    } else {
        setupTableView();
    }
    getChatMessages();
    MessageUserController::viewWillAppear(animated);
}

void MessageUser::getChatMessages() {
    // Always the first page of kPerPage messages; with no partner kept the uid sent is empty.
    Parameters parameters{{QStringLiteral("page"), QStringLiteral("1")},
                          {QStringLiteral("per_page"), QString::number(kPerPage)},
                          {QStringLiteral("uid"), mssagesUser_ ? mssagesUser_->uid : QString()}};
    // Each load shows its own box and hides it in its own callback, whatever the outcome.
    std::shared_ptr<ProgressOverlay> box = ProgressOverlay::showOn(view().get(), true);
    // The ticket names this load to the cursor, so an answer that arrives after a newer load was
    // asked can be held or dropped.
    const auto ticket = pages_.reload();
    HttpClientUtil::getChatMessages(
        ticket, parameters,
        platform::boundTo(this, [this, box, ticket](std::optional<ModeMessagesUser> answer,
                                                    std::optional<ApiError> error) {
            box->hide(true);
            if (error || !answer) {
                pages_.failed(ticket, {});
                return;
            }
            pages_.arrived(ticket, 1, *answer,
                           [this](const ModeMessagesUser& page) { showPage(page); });
        }));
}

// A sent message with a chat id counts as listed when any message has that id; without one,
// NewestPageRows::isCopyOf decides. An absent list is created first, so a page with no list still
// gets the sent messages.
void MessageUser::keepSent(ModeMessagesUser& page,
                           const QList<ModeMessagesUserDialogue>& messages) {
    if (!page.list) {
        page.list.emplace();
    }
    for (const ModeMessagesUserDialogue& sent : messages) {
        const bool listed =
            std::any_of(page.list->cbegin(), page.list->cend(), [&sent](const auto& message) {
                return sent.hasChatId() ? message.chat_id == sent.chat_id
                                        : NewestPageRows::isCopyOf(sent, message);
            });
        if (!listed) {
            // Pages are newest first, so a missing message goes to the front; with several, the
            // last of `messages` ends up first.
            page.list->prepend(sent);
        }
    }
}

void MessageUser::showPage(const ModeMessagesUser& answer) {
    const QList<ModeMessagesUserDialogue>& page = answer.messages();
    // Server pages are newest first and rows oldest first: a page [c, b, a] becomes rows a, b, c,
    // with c at the bottom.
    QList<ModeMessagesUserDialogue> oldestFirst(page.rbegin(), page.rend());
    setRows(oldestFirst);
    canMessage_ = answer.can_message;
    UsersManager::share().setCanMessage(answer.can_message);
    // The bar is added only when this answer allows writing and none is shown yet; an answer that
    // forbids writing leaves the current layout as it is.
    if (mayWrite(answer.can_message) && !isWritingLayout()) {
        setupTableViewandInput();
    }
    tableView()->reloadData();
    scrollToBottomAnimated(false);
}

void MessageUser::sendPressed(const QString& text) {
    // The controller has already trimmed the text, so blank input sends nothing.
    if (text.isEmpty()) {
        return;
    }
    ModeMessagesUserDialogue message;
    message.is_self = 1;
    message.content = text;
    // A placeholder height of 64 holds until the bubble's page is measured in didFinishLoad.
    message.cell_height = 64;
    message.created_at = DateClock::now().toSecsSinceEpoch();
    // The local id, not the row index, finds this row later, because a load that lands meanwhile
    // may rebuild every row.
    const quint64 localId = appendRow(message);
    if (mssagesUser_) {
        setTitle(mssagesUser_->nickname);
    }
    sendChatMessage(
        Parameters{{QStringLiteral("content"), text},
                   {QStringLiteral("uid"), mssagesUser_ ? mssagesUser_->uid : QString()}},
        localId);
    finishSend();
}

void MessageUser::sendChatMessage(Parameters parameters, quint64 localId) {
    const auto write = pages_.write();
    HttpClientUtil::chat(
        write, parameters,
        platform::boundTo(this, [this, localId, write](std::optional<ModeMessagesUser> answer,
                                                       std::optional<ApiError> error) {
            if (error || !answer) {
                pages_.writeFailed(write);
                return;  // the row stays as it was sent
            }
            // Looked up again when the answer arrives; -1 when a load has replaced the rows since.
            const int row = rowOfLocal(localId);
            if (answer->error == 0) {
                // A page asked before the send keeps what was sent.
                QList<ModeMessagesUserDialogue> sent = answer->messages();
                // An accepted answer that lists no message keeps the row as shown, so a page held
                // from before the send still gets it.
                if (sent.isEmpty() && row >= 0) {
                    sent.append(tableViewData_[size_t(row)].message);
                }
                pages_.writeAccepted(write,
                                     [sent](ModeMessagesUser& page) { keepSent(page, sent); });
            } else {
                pages_.writeFailed(write);
            }
            // The row takes the server's messages whenever the answer brings any, whether or not
            // error is 0.
            if (row >= 0 && !answer->messages().isEmpty()) {
                replaceRow(row, answer->messages());
            }
            canMessage_ = answer->can_message;
            UsersManager::share().setCanMessage(answer->can_message);
            tableView()->reloadData();
            // Every answer that arrives shows error_reason at the top; error -1 also shows it as a
            // notification.
            Show::showSuccessNotificationTop(this, answer->error_reason);
            if (answer->error == -1) {
                Show::showNotification(this, answer->error_reason);
            }
        }));
}
