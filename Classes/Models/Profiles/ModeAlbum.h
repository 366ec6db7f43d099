#pragma once

#include <QList>

#include "Models/ModeBase.h"
#include "Models/Profiles/ModeAlbumPhoto.h"

// The member's own album: the photos in the server's order.
struct ModeAlbum : ModeBase {
    QList<ModeAlbumPhoto> albums;

    static auto fields() {
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("albums", &ModeAlbum::albums)));
    }
};
