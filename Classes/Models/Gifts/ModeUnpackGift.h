/*
 * Holds the server's reply to unpacking a received gift: the shared error pair, whether it was
 * unpacked, and a picture address.
 */
#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of a received gift unpacked.
struct ModeUnpackGift : ModeBase {
    bool unpack = false;
    QString image_url;

    static auto fields() {
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("unpack", &ModeUnpackGift::unpack),
                            record::field("image_url", &ModeUnpackGift::image_url)));
    }
};
