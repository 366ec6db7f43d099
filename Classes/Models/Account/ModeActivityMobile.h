#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of the mobile-fare advertisement: the address of its page.
struct ModeActivityMobile : ModeBase {
    QString url;

    static auto fields() {
        using R = ModeActivityMobile;
        return std::tuple_cat(ModeBase::fields(), std::make_tuple(record::field("url", &R::url)));
    }
};
