#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Models/Notices/ModeNotifies.h"
#include "Models/Notices/ModeNotifiesItem.h"
#include "Models/Notices/NotifyType.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"

class HMTimer;

// The notices poller: one instance for the whole process, main thread only.
//
// Every 30 seconds, while a member is signed in, it fetches the notices: the
// unread total becomes the conversations badge; question cards join the bottom
// queue (oldest first); seen, greeted, new-chat and love-show notices join the
// top list (in arrival order), each followed by a "topViewAnimation" post.
// Every notice but the unread total is handled once per member and
// installation: the device store keeps a row per handled notice, written
// before the notice is sorted.
//
// One poll is in flight at a time (a tick while one is out does nothing).
// An answer that does not come back, does not decode or carries a negative
// error changes nothing. reset() empties both lists and makes every answer to
// a poll sent before it stale, so one member's notices never reach the next.
//
// The lists are handed out live and hold shared records: the tab frame and
// the notice views read and shrink them directly, and taking a notice out
// goes by the record's identity.
class NotifyManager {
  public:
    using Notice = std::shared_ptr<ModeNotifiesItem>;
    using Notices = QList<Notice>;

    static constexpr double kPollSeconds = 30;
    static constexpr const char* kTopViewAnimation = "topViewAnimation";

    static NotifyManager& share();

    // Starts the repeating poll; its first tick comes one period later. A
    // second call while the poll runs does nothing.
    void initNotifyTimer();
    void stopNotifyTimer();
    // One poll now (skipped while one is in flight).
    void getNotifies();
    // Sorts a decoded answer into the badge and the lists.
    void getNotifiesSuccess(const std::optional<ModeNotifies>& answer);

    // Empty the bottom queue and the top list; the unread count is kept.
    void reset();
    void clearMessagerArray() { reset(); }

    int getBottomNotifiesCount() const { return static_cast<int>(_array_bottom_messages.size()); }
    // The oldest question card, taken out of the queue; none when empty.
    Notice getBottomNotifiesItem();
    // The notice at `index` of the top list, taken out; none past the end.
    Notice getTopNotifiesItem(qsizetype index);
    // Removes that very record from the top list (nothing when absent).
    void removeTopNotifiesItem(const Notice& notice);

    Notices& getTopNotifiesArray() { return _array_top_messages; }
    Notices& getArrayTopMessages() { return _array_top_messages; }
    Notices& getArrayBottomMessages() { return _array_bottom_messages; }
    quint64 totalUnacceptedNum() const { return _total_unaccepted_num; }
    bool isPolling() const { return polls_.isLoading(); }

    // Back to a fresh process: no timer, empty lists, no poll out (tests).
    void resetState();

    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

  private:
    NotifyManager() = default;
    void pollFinished(const Read<held::Notices>& poll, const std::optional<ModeNotifies>& answer,
                      bool failed);
    void sort(const Notice& notice);

    Notices _array_bottom_messages;
    Notices _array_top_messages;
    quint64 _total_unaccepted_num = 0;
    std::shared_ptr<HMTimer> _timerNotify;

    // The polls: the answer of the newest only is used, and none is sent
    // while one is out.
    NewestLoad<held::Notices> polls_;
};
