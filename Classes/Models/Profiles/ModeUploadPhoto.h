#pragma once

#include <QString>

#include "Models/ModeBase.h"

// The answer of an album photo upload: the stored photo's large picture
// (empty when nothing was stored) and its review state (0 under review, 1
// approved, 2 rejected; kNoReviewState when the answer names none).
struct ModeUploadPhoto : ModeBase {
    static constexpr int kNoReviewState = -1;

    QString big;
    int image_auth = kNoReviewState;

    static auto fields() {
        using R = ModeUploadPhoto;
        return std::tuple_cat(ModeBase::fields(),
                              std::make_tuple(record::field("big", &R::big),
                                              record::field("image_auth", &R::image_auth)));
    }
};
