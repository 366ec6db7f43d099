#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of an album photo upload. A non-empty `big` is the sign that
// the photo was stored; image_auth is its review state (0 under review,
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

    bool stored() const { return !big.isEmpty(); }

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
