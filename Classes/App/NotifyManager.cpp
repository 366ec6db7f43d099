/*
 * Polls the server for notices on a repeating main-queue timer and sorts each answer into the
 * unread badge, a bottom queue and a top list. Each poll takes a token from polls_ and carries it
 * into its answer. pollFinished hands that token back, and only an answer that is still current
 * goes on to getNotifiesSuccess, which filters out handled notices and passes the rest to sort.
 * reset() and resetState() drop outstanding polls, so their answers are ignored.
 */
#include "App/NotifyManager.h"

#include "App/NoticeRouting.h"
#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/NotificationCenter.h"
#include "Store/AppDataHelper.h"
#include "Util/HMTimer.h"

NotifyManager& NotifyManager::share() {
    static NotifyManager* instance = new NotifyManager();  // lives for the whole process
    return *instance;
}

void NotifyManager::initNotifyTimer() {
    // A timer that was invalidated is replaced rather than reused.
    if (_timerNotify && _timerNotify->isValid()) {
        return;
    }
    _timerNotify =
        HMTimer::timerWithDuration(kPollSeconds, platform::DispatchQueue::main(), true, [] {
            // The timer keeps ticking while signed out; each tick checks the sign-in state and
            // skips the poll.
            if (NoticeRouting::isLogined()) {
                NotifyManager::share().getNotifies();
            }
        });
    _timerNotify->fire();
}

void NotifyManager::stopNotifyTimer() {
    if (_timerNotify) {
        _timerNotify->invalidate();
        _timerNotify.reset();
    }
}

void NotifyManager::getNotifies() {
    if (polls_.isLoading()) {
        qCInfo(lcApp) << "notices: a poll is still out";
        return;
    }
    // The token travels with the request so pollFinished can match the answer to this poll.
    const auto poll = polls_.start();
    Parameters parameters;
    HttpClientUtil::getNotifies(
        poll, parameters,
        [poll](std::optional<ModeNotifies> answer, std::optional<ApiError> error) {
            NotifyManager::share().pollFinished(poll, answer, error.has_value());
        });
}

void NotifyManager::pollFinished(const Read<held::Notices>& poll,
                                 const std::optional<ModeNotifies>& answer, bool failed) {
    // end() is asked first, so a stale answer is dropped before its failure or content is looked
    // at.
    if (!polls_.end(poll)) {
        qCInfo(lcApp) << "notices: stale answer ignored";
        return;
    }
    if (failed) {
        return;
    }
    // Only a negative code refuses: an error of 0 or 5 goes on to be sorted.
    if (answer && answer->error < 0) {
        qCInfo(lcApp) << "notices: refused," << answer->error;
        return;
    }
    getNotifiesSuccess(answer);
}

void NotifyManager::getNotifiesSuccess(const std::optional<ModeNotifies>& answer) {
    if (!answer || answer->message_groups.isEmpty()) {
        return;
    }
    for (const ModeNotifiesItem& item : answer->message_groups) {
        // The unread total is applied on every answer; any other notice whose notify_no is already
        // recorded is skipped.
        if (item.type != NotifyTypeUnreadTotal && AppDataHelper::isMessagesStatus(item.notify_no)) {
            continue;
        }
        // Each notice gets its own shared record, which is the identity removeTopNotifiesItem
        // later matches on.
        sort(std::make_shared<ModeNotifiesItem>(item));
    }
    // Called after every non-empty answer, even when every notice was skipped.
    NoticeRouting::setTopWebViewVisible();
    qCInfo(lcApp) << "notices: bottom" << _array_bottom_messages.size() << "top"
                  << _array_top_messages.size();
}

void NotifyManager::sort(const Notice& notice) {
    switch (notice->type) {
        case NotifyTypeUnreadTotal:
            // A negative total clamps to 0: -3 clears the badge, while 7 shows 7.
            _total_unaccepted_num = static_cast<quint64>(qMax(0, notice->total_unaccepted_num));
            NoticeRouting::setMessagesBadge(_total_unaccepted_num);
            break;
        case NotifyTypeQuestionCard:
            // Appended at the end, so the takeFirst in getBottomNotifiesItem hands out the oldest.
            _array_bottom_messages.append(notice);
            break;
        case NotifyTypeSeen:
        case NotifyTypeHi:
        case NotifyTypeNewChat:
        case NotifyTypeLoveShow:
            _array_top_messages.append(notice);
            // One post per top notice, so an answer with two such notices posts twice.
            platform::NotificationCenter::defaultCenter().post(
                QString::fromLatin1(kTopViewAnimation));
            break;
        default:
            break;
    }
}

void NotifyManager::reset() {
    _array_bottom_messages.clear();
    _array_top_messages.clear();
    // Whatever is still out was asked for before the reset.
    polls_.drop();
}

NotifyManager::Notice NotifyManager::getBottomNotifiesItem() {
    if (_array_bottom_messages.isEmpty()) {
        return nullptr;
    }
    return _array_bottom_messages.takeFirst();
}

NotifyManager::Notice NotifyManager::getTopNotifiesItem(qsizetype index) {
    // With two notices, index 2 or -1 returns none and leaves the list alone.
    if (index < 0 || index >= _array_top_messages.size()) {
        return nullptr;
    }
    return _array_top_messages.takeAt(index);
}

void NotifyManager::removeTopNotifiesItem(const Notice& notice) {
    // Compares the shared pointers, so an equal copy of the record is not removed; only the first
    // match goes.
    _array_top_messages.removeOne(notice);
}

void NotifyManager::resetState() {
    stopNotifyTimer();
    reset();
    _total_unaccepted_num = 0;
}
