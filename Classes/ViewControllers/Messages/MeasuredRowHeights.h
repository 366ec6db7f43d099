#pragma once

#include <QHash>
#include <QString>

#include <functional>

#include "Models/Messages/ModeMessagesUserDialogue.h"

// The row heights of a conversation's messages as measured, by chat_id, so
// that a page fetched again (whose records are new objects) measures only
// the messages it has not seen. A height is kept for the screen width it was
// measured at and with what it depended on (the cached picture, a gift
// unpacked); any change of those measures the row again. Messages without a
// chat_id (sent, not fetched yet) are measured each time. Plain data, main
// thread only.
class MeasuredRowHeights {
  public:
    // The height of `message` at `width`: the kept one, or what `measure`
    // returns, then kept.
    double heightOf(const ModeMessagesUserDialogue& message, double width,
                    const std::function<double()>& measure);
    // The height of the message with this chat_id is measured again.
    void forget(const QString& chatId) { heights_.remove(chatId); }
    qsizetype size() const { return heights_.size(); }

  private:
    struct Measured {
        double width = 0;
        QString localPath;
        bool unpack = false;
        double height = 0;
    };
    QHash<QString, Measured> heights_;
};
