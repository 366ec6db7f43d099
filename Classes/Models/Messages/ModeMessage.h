#pragma once

#include <QString>

#include "Models/Record.h"

// The message that the answer to a gift given carries: ModeGiftMsg keeps it
// as JSON under "message"; record::decode<ModeMessage> reads it. It has no
// error of its own.
struct ModeMessage {
    QString sender_uid;
    QString receiver_uid;
    QString chat_id;
    QString content;
    QString thumbnail_url;
    bool can_message = false;
    int quantity = 0;
    int duration = 0;
    int created_at = 0;
    QString qid;
    int is_self = 0;
    QString action;
    QString content_type;

    static auto fields() {
        using R = ModeMessage;
        return std::make_tuple(
            record::field("sender_uid", &R::sender_uid),
            record::field("receiver_uid", &R::receiver_uid), record::field("chat_id", &R::chat_id),
            record::field("content", &R::content),
            record::field("thumbnail_url", &R::thumbnail_url),
            record::field("can_message", &R::can_message), record::field("quantity", &R::quantity),
            record::field("duration", &R::duration), record::field("created_at", &R::created_at),
            record::field("qid", &R::qid), record::field("is_self", &R::is_self),
            record::field("action", &R::action), record::field("content_type", &R::content_type));
    }
};
