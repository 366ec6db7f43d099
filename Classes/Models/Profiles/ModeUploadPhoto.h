#pragma once

#include <QString>

#include "Models/ModeBase.h"
#include "Models/Profiles/ModeAlbumPhoto.h"

// The answer of an album photo upload. The photo was stored when the answer
// says error 0 and names a `big` picture (not blank); every screen that
// uploads asks stored(). image_auth is its review state (0 under review,
// 1 approved, 2 rejected; kNoReviewState when the answer names none). age
// and photoMaster come with the answer and are not read.
struct ModeUploadPhoto : ModeBase {
    static constexpr int kNoReviewState = -1;

    QString id;
    QString big;
    QString small;
    QString age;
    bool photoMaster = false;
    int image_auth = kNoReviewState;

    bool stored() const { return error == 0 && !big.trimmed().isEmpty(); }
    // The stored photo as the album lists it (its small picture the big one
    // when the answer names none).
    ModeAlbumPhoto albumPhoto() const {
        ModeAlbumPhoto photo;
        photo.id = id;
        photo.small = small.isEmpty() ? big : small;
        photo.big = big;
        photo.photoMaster = photoMaster;
        photo.image_auth = image_auth;
        return photo;
    }

    static auto fields() {
        using R = ModeUploadPhoto;
        return std::tuple_cat(
            ModeBase::fields(),
            std::make_tuple(record::field("id", &R::id), record::field("big", &R::big),
                            record::field("small", &R::small), record::field("age", &R::age),
                            record::field("photoMaster", &R::photoMaster),
                            record::field("image_auth", &R::image_auth)));
    }
};
