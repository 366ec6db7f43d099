#pragma once

#include <QString>

#include "Models/Record.h"

// One album photo of a member: its id (the last path segment of its delete
// request), the addresses of its small and large picture and its review
// state. A photo whose answer carries no review state keeps kReviewUnknown
// and shows no review caption. photoMaster comes with the answer and is not
// read.
struct ModeAlbumPhoto {
    static constexpr int kUnderReview = 0;
    static constexpr int kApproved = 1;
    static constexpr int kRejected = 2;
    static constexpr int kReviewUnknown = -1;

    QString id;
    QString small;
    QString big;
    bool photoMaster = false;
    int image_auth = kReviewUnknown;

    static auto fields() {
        using R = ModeAlbumPhoto;
        return std::make_tuple(record::field("id", &R::id), record::field("small", &R::small),
                               record::field("big", &R::big),
                               record::field("photoMaster", &R::photoMaster),
                               record::field("image_auth", &R::image_auth));
    }
};
