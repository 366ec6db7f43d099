/*
 * Maps one page of the conversation list: the shared error pair, four paging counters and the
 * partners as ModeMessageUser rows, each with its own unread count.
 */
#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/ModeMessageUser.h"

// One page of the conversation list, in the server's order.
struct ModeMessages : ModeBase {
    int total_pages = 0;
    int current_page = 0;
    int total_entries = 0;
    int total_unaccepted_num = 0;  // unread messages over all conversations
    QList<ModeMessageUser> list;

    static auto fields() {
        using R = ModeMessages;
        // The error and error_reason keys come first, then this page's own keys; list maps to a
        // QList of ModeMessageUser.
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("total_pages", &R::total_pages),
                            record::field("current_page", &R::current_page),
                            record::field("total_entries", &R::total_entries),
                            record::field("total_unaccepted_num", &R::total_unaccepted_num),
                            record::field("list", &R::list)));
    }
};
