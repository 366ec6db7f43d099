/*
 * fields() reads only these three keys. With no ModeBase part, a link has no error fields.
 */
#pragma once

#include <QString>

#include "Models/Record.h"

// A titled link with an action id.
struct ModeWebParam {
    QString title;
    QString url;
    QString actionid;

    static auto fields() {
        return std::make_tuple(record::field("title", &ModeWebParam::title),
                               record::field("url", &ModeWebParam::url),
                               record::field("actionid", &ModeWebParam::actionid));
    }
};
