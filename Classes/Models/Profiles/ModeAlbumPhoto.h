#pragma once

#include <QString>

#include "Models/Record.h"

// One album photo of a member: its id, the server paths of its small and
// large image, whether it is the main photo, and its review state (0 under
// review, 1 approved, 2 rejected).
struct ModeAlbumPhoto {
    QString id;
    QString small;
    QString big;
    bool photoMaster = false;
    int image_auth = 0;

    static auto fields() {
        using R = ModeAlbumPhoto;
        return std::make_tuple(record::field("id", &R::id), record::field("small", &R::small),
                               record::field("big", &R::big),
                               record::field("photoMaster", &R::photoMaster),
                               record::field("image_auth", &R::image_auth));
    }
};
