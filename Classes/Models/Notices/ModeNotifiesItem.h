/*
 * One notice of the polled notices list. fields() puts ModeBase's keys first, then one key per
 * member under the member's own name. CustomNotifies::from copies the question-card part out of
 * it.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// One notice of the notices endpoint. type is the notice kind (NotifyType);
// notify_no is the notice's identity on the server; expire_at (seconds since
// 1970) ends a question card's life in the bottom queue.
struct ModeNotifiesItem : ModeBase {
    // This is a plain int, not a NotifyType, so any kind number the server sends is kept as it is,
    // including kinds the enum does not name.
    int type = 0;
    int total_unaccepted_num = 0;
    int result = 0;
    QString uid;
    QString avatar;
    QString desc;
    QString nickname;
    // CustomNotifies copies this together with the question and the three answer texts.
    int question_id = 0;
    QString question;
    QString first_answer;
    QString second_answer;
    QString third_answer;
    // CustomNotifies::from copies none of the fields from here down to ok, and it does not copy
    // total_unaccepted_num or result either.
    QString receiver_uid;
    QString sound;
    QString vibrate;
    QString light;
    QString cancel;
    QString ok;
    // first_desc, second_desc and third_desc are copied into CustomNotifies next to the three
    // answer texts.
    QString first_desc;
    QString second_desc;
    QString third_desc;
    QString notify_no;
    QString url;
    // This is a qint64, and CustomNotifies keeps the same width when it copies expire_at.
    qint64 expire_at = 0;

    // Each entry here is named after the member it fills, so renaming a member without changing
    // its key string leaves the two out of step.
    static auto fields() {
        using R = ModeNotifiesItem;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(
                record::field("type", &R::type),
                record::field("total_unaccepted_num", &R::total_unaccepted_num),
                record::field("result", &R::result), record::field("uid", &R::uid),
                record::field("avatar", &R::avatar), record::field("desc", &R::desc),
                record::field("nickname", &R::nickname),
                record::field("question_id", &R::question_id),
                record::field("question", &R::question),
                record::field("first_answer", &R::first_answer),
                record::field("second_answer", &R::second_answer),
                record::field("third_answer", &R::third_answer),
                record::field("receiver_uid", &R::receiver_uid), record::field("sound", &R::sound),
                record::field("vibrate", &R::vibrate), record::field("light", &R::light),
                record::field("cancel", &R::cancel), record::field("ok", &R::ok),
                record::field("first_desc", &R::first_desc),
                record::field("second_desc", &R::second_desc),
                record::field("third_desc", &R::third_desc),
                record::field("notify_no", &R::notify_no), record::field("url", &R::url),
                record::field("expire_at", &R::expire_at)));
    }
};
