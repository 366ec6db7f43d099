#pragma once

#include <QString>

#include "Models/Notices/ModeNotifiesItem.h"

// A question-card notice as the notice card shows it: a plain copy of the
// fields of the polled notice (no decoding of its own).
struct CustomNotifies {
    QString uid;
    QString avatar;
    QString desc;
    QString nickname;
    int question_id = 0;
    QString question;
    QString first_answer;
    QString second_answer;
    QString third_answer;
    QString first_desc;
    QString second_desc;
    QString third_desc;
    QString notify_no;
    qint64 expire_at = 0;
    QString url;
    qint64 type = 0;

    static CustomNotifies from(const ModeNotifiesItem& item) {
        return CustomNotifies{
            item.uid,          item.avatar,     item.desc,         item.nickname,
            item.question_id,  item.question,   item.first_answer, item.second_answer,
            item.third_answer, item.first_desc, item.second_desc,  item.third_desc,
            item.notify_no,    item.expire_at,  item.url,          item.type};
    }
};
