#pragma once

#include <QString>

#include <optional>

#include "Models/ModeBase.h"

// One conversation partner as the conversation list shows it; also the
// partner of the conversation being opened.
struct ModeMessageUser : ModeBase {
    QString uid;
    QString nickname;
    QString province;
    QString avatar;
    QString marriage;
    QString content_type;
    QString last_content;
    QString age;
    QString height;
    int unaccepted_num = 0;  // unread messages
    int created_at = 0;      // time stamp
    int uindex = 0;

    // The last-message line of the list row: last_content itself for texts
    // (and for an empty or missing content_type), a fixed mark for media,
    // questions, gifts and bottles, and none for any other type.
    std::optional<QString> lastMessageText() const;

    static auto fields() {
        using R = ModeMessageUser;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("uid", &R::uid), record::field("nickname", &R::nickname),
                record::field("province", &R::province), record::field("avatar", &R::avatar),
                record::field("marriage", &R::marriage),
                record::field("content_type", &R::content_type),
                record::field("last_content", &R::last_content), record::field("age", &R::age),
                record::field("height", &R::height),
                record::field("unaccepted_num", &R::unaccepted_num),
                record::field("created_at", &R::created_at), record::field("uindex", &R::uindex)));
    }
};
