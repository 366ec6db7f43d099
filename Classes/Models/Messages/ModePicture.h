#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of a picture or voice message sent.
struct ModePicture : ModeBase {
    QString content;
    int mail_num = 0;
    int can_message = 0;  // non-zero: the member may still write
    QString thumbnail_url;

    static auto fields() {
        using R = ModePicture;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("content", &R::content),
                                              record::field("mail_num", &R::mail_num),
                                              record::field("can_message", &R::can_message),
                                              record::field("thumbnail_url", &R::thumbnail_url)));
    }
};
