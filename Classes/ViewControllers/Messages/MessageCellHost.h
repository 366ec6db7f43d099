#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "Models/Messages/ModeMessagesUserDialogue.h"

namespace platform {
class ViewController;
}

// A message row as the conversation screen keeps it: shared, so that the
// record the cells and the voice player mark is the one in the row list.
using MessageRecord = std::shared_ptr<ModeMessagesUserDialogue>;

// What the message cells and their actions need of the conversation screen
// that shows them. The screen implements it and hands itself to
// ZDMsgCellUtil::setHost; the util keeps it weakly, so actions that finish
// after the screen is gone do nothing. Main thread only.
class MessageCellHost {
  public:
    virtual ~MessageCellHost() = default;

    // The row list, one message per row, oldest first.
    virtual QList<MessageRecord>& tableViewData() = 0;
    // Reloads the conversation's table.
    virtual void reloadTable() = 0;
    // Reloads the rows of these messages only (their look or height changed);
    // messages not listed are skipped.
    virtual void reloadMessages(const QList<MessageRecord>& messages) = 0;
    // Takes these messages out of the rows and their rows out of the table.
    virtual void removeMessages(const QList<MessageRecord>& messages) = 0;
    // Fetches the newest page again and rebuilds the rows.
    virtual void getChatMessages() = 0;
    // Sends the deletion of the message `chatId` of the rows' conversation
    // in the order of its pages (a page asked before an accepted deletion
    // comes without the message); `done` hears whether the server took it,
    // also when the screen is gone by then.
    virtual void deleteMessage(const QString& chatId, std::function<void(bool accepted)> done) = 0;
    // The screen itself: toasts, the progress overlay, popups and its
    // navigation controller for the screens the rows open.
    virtual platform::ViewController* hostScreen() = 0;
    // The uid of the partner whose conversation the rows belong to.
    virtual QString partnerUid() const = 0;
};
