#pragma once

#include <QList>

#include <vector>

#include "ViewControllers/Messages/MessageCellHost.h"

// How the rows shown become the newest page of a conversation, as row
// changes rather than a reload. The page's messages replace the rows: a row
// whose message the page brings again (same chat_id, in the same order)
// stays, keeping its record when the server's copy is the same and taking
// the copy (a reloaded row) when it differs; a row the member just sent
// (no chat_id) takes its server copy, the next own message of its kind
// (and, for a text, its content) that no row shows yet; the page's other
// messages are inserted and every other row is deleted. Plain data.
struct NewestPageRows {
    QList<MessageRecord> rows;  // the new row list: the page, oldest first
    std::vector<int> deleted;   // rows shown that go, as they were numbered
    std::vector<int> reloaded;  // rows shown that take a new record, as they were numbered
    std::vector<int> inserted;  // rows that come new, as they are numbered now

    static NewestPageRows between(const QList<MessageRecord>& shown,
                                  const QList<MessageRecord>& page);
    // Whether `copy`, a message of a page, is the server's copy of the row
    // `sent` the member has just sent: an own message of its kind (and, for
    // a text, its content).
    static bool isCopyOf(const ModeMessagesUserDialogue& sent,
                         const ModeMessagesUserDialogue& copy);
    // Whether two records hold the same server fields (local state aside).
    static bool sameMessage(const ModeMessagesUserDialogue& a, const ModeMessagesUserDialogue& b);
};
