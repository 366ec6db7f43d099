/*
 * Declares a record of twelve client header values, each kept as text, including latitude and
 * longitude; its field list for the ModeBase record machinery is the base's fields followed by one
 * entry per member.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The client's header values as a record. Nothing fills or sends it: the
// client headers are set directly on ApiSessionClient.
struct Headers : ModeBase {
    QString code;
    QString sid;
    QString platform;
    QString platform_version;
    QString soft_version;
    QString api_version;
    QString ua;
    QString fr;
    QString latitude;
    QString longitude;
    QString province;
    QString city;

    // Builds one flat tuple with ModeBase::fields() first, then each member paired with a key
    // equal to its own name; a member added here needs its own entry, or it is left out of the
    // list.
    static auto fields() {
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("code", &Headers::code),
                            record::field("sid", &Headers::sid),
                            record::field("platform", &Headers::platform),
                            record::field("platform_version", &Headers::platform_version),
                            record::field("soft_version", &Headers::soft_version),
                            record::field("api_version", &Headers::api_version),
                            record::field("ua", &Headers::ua), record::field("fr", &Headers::fr),
                            record::field("latitude", &Headers::latitude),
                            record::field("longitude", &Headers::longitude),
                            record::field("province", &Headers::province),
                            record::field("city", &Headers::city)));
    }
};
