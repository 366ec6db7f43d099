#pragma once

#include <QString>

#include "Models/ModeBase.h"

// A drift bottle picked up.
struct ModeBottleMessage : ModeBase {
    QString uid;  // the thrower
    QString chat_id;
    QString content;  // the text, or the media address
    QString nickname;
    QString province;
    QString avatar_url;
    QString thumbnail_url;
    int duration = 0;  // a voice message's length in seconds
    int created_at = 0;
    bool online = false;  // whether the thrower is online
    QString content_type;

    static auto fields() {
        using R = ModeBottleMessage;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("uid", &R::uid), record::field("chat_id", &R::chat_id),
                record::field("content", &R::content), record::field("nickname", &R::nickname),
                record::field("province", &R::province),
                record::field("avatar_url", &R::avatar_url),
                record::field("thumbnail_url", &R::thumbnail_url),
                record::field("duration", &R::duration),
                record::field("created_at", &R::created_at), record::field("online", &R::online),
                record::field("content_type", &R::content_type)));
    }
};
