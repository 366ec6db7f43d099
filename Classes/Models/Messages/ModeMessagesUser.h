#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Models/ModeBase.h"

// One page of a conversation, and the answer of a text message sent: the
// page's messages, newest first, and what the member may do with this partner.
struct ModeMessagesUser : ModeBase {
    int total_pages = 0;
    int current_page = 0;  // from 1
    int per_page = 0;
    int total_entries = 0;  // messages in the whole conversation
    QString ts;
    QString uid;
    QString nickname;
    QString province;
    QString avatar;
    QString unaccepted;
    QString created_at;
    bool can_message = false;         // the member may write to this partner
    bool can_use_media = false;       // ... and send voice and pictures
    bool show_send_question = false;  // the server suggests a question invite
    // The page's messages; none when the answer has no list at all (which
    // says nothing about the conversation), an empty list when it has none.
    std::optional<QList<ModeMessagesUserDialogue>> list;

    // The messages, none when the list is absent.
    const QList<ModeMessagesUserDialogue>& messages() const {
        static const QList<ModeMessagesUserDialogue> none;
        return list ? *list : none;
    }

    static auto fields() {
        using R = ModeMessagesUser;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("total_pages", &R::total_pages),
                record::field("current_page", &R::current_page),
                record::field("per_page", &R::per_page),
                record::field("total_entries", &R::total_entries), record::field("ts", &R::ts),
                record::field("uid", &R::uid), record::field("nickname", &R::nickname),
                record::field("province", &R::province), record::field("avatar", &R::avatar),
                record::field("unaccepted", &R::unaccepted),
                record::field("created_at", &R::created_at),
                record::field("can_message", &R::can_message),
                record::field("can_use_media", &R::can_use_media),
                record::field("show_send_question", &R::show_send_question),
                record::field("list", &R::list)));
    }
};
