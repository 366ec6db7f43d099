#pragma once

#include <QList>
#include <QString>

#include "Models/ModeBase.h"
#include "Models/Profiles/ModeAlbumPhoto.h"

// The member's own album (GET /api/albums): the photos in the server's
// order. An answer without photos (the key missing or null) has an empty
// list. position and nickname come with the answer and are not read.
struct ModeAlbum : ModeBase {
    int position = 0;
    QString nickname;
    QList<ModeAlbumPhoto> albums;

    static auto fields() {
        using R = ModeAlbum;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("position", &R::position),
                                              record::field("nickname", &R::nickname),
                                              record::field("albums", &R::albums)));
    }
};
