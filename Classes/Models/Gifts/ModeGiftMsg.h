#pragma once

#include <QJsonObject>
#include <QString>

#include "Models/ModeBase.h"

// The answer of a gift given: the server makes a chat message of it. Only
// the outcome is read; the message is kept as it came.
struct ModeGiftMsg : ModeBase {
    QString content;
    QString chat_id;
    QString thumbnail_url;
    bool can_message = false;
    int mail_num = 0;
    QString content_type;
    QJsonObject message;

    static auto fields() {
        using R = ModeGiftMsg;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("content", &R::content),
                                              record::field("chat_id", &R::chat_id),
                                              record::field("thumbnail_url", &R::thumbnail_url),
                                              record::field("can_message", &R::can_message),
                                              record::field("mail_num", &R::mail_num),
                                              record::field("content_type", &R::content_type),
                                              record::field("message", &R::message)));
    }
};
