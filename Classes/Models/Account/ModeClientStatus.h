#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of the online-state report.
struct ModeClientStatus : ModeBase {
    QString res;

    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("res", &ModeClientStatus::res)));
    }
};
