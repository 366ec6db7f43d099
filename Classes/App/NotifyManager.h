#pragma once

#include <QList>

#include <memory>

#include "Models/Notices/ModeNotifiesItem.h"

// The notices poller: one instance for the whole process. It keeps the two
// notice lists that the tab frame and the notice views show: the bottom queue
// (question cards, oldest first) and the top list (seen, greeted, new chat,
// love show, in arrival order). The lists are handed out live and hold shared
// records, so taking a notice out goes by the record's identity.
class NotifyManager {
  public:
    using Notices = QList<std::shared_ptr<ModeNotifiesItem>>;

    static NotifyManager& share();

    // Empties the bottom queue and the top list; the unread count is kept.
    void reset();

    Notices& getArrayTopMessages() { return _array_top_messages; }
    Notices& getArrayBottomMessages() { return _array_bottom_messages; }

    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

  private:
    NotifyManager() = default;

    Notices _array_bottom_messages;
    Notices _array_top_messages;
};
