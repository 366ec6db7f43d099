// The album answers as the client reads them.
#include <gtest/gtest.h>

#include "Models/Profiles/ModeAlbum.h"
#include "Models/Profiles/ModeUploadPhoto.h"
#include "Models/Profiles/ModelAvatar.h"

namespace {

// A missing list, a null list and an empty one all decode to no photos, and extra fields such as
// position and nickname are ignored.
TEST(AlbumRecordsTest, AnAlbumAnswerWithoutPhotosReadsAsNoPhotos) {
    for (const char* json : {R"({"error":0})", R"({"error":0,"albums":null})",
                             R"({"error":0,"albums":[],"position":3,"nickname":"阿杰"})"}) {
        SCOPED_TRACE(json);
        const auto album = record::decodeBytes<ModeAlbum>(QByteArray(json));
        ASSERT_TRUE(album.has_value());
        EXPECT_TRUE(album->albums.isEmpty());
    }
}

// image_auth given as the string "2" still reads as kRejected, a photo without image_auth reads as
// kReviewUnknown, and an unknown key like photoMaster is ignored.
TEST(AlbumRecordsTest, PhotosKeepTheServerOrderAndAMissingReviewStateStaysUnknown) {
    const auto album = record::decodeBytes<ModeAlbum>(QByteArray(
        R"({"error":0,"albums":[{"id":"9","small":"http://h/s9.jpg","big":"http://h/b9.jpg",)"
        R"("image_auth":"2"},{"id":"4","small":"/s4.jpg","big":"/b4.jpg","photoMaster":true}]})"));
    ASSERT_TRUE(album.has_value());
    ASSERT_EQ(album->albums.size(), 2);
    EXPECT_EQ(album->albums[0].id, "9");
    EXPECT_EQ(album->albums[0].small, "http://h/s9.jpg");
    EXPECT_EQ(album->albums[0].big, "http://h/b9.jpg");
    EXPECT_EQ(album->albums[0].image_auth, ModeAlbumPhoto::kRejected);
    EXPECT_EQ(album->albums[1].id, "4");
    EXPECT_EQ(album->albums[1].image_auth, ModeAlbumPhoto::kReviewUnknown);
}

// stored() holds only for error 0 with a non-blank big address: a missing, empty or all-space big
// fails, and so does any non-zero error. image_auth reads -1 when absent and is still read on an
// error answer.
TEST(AlbumRecordsTest, AnUploadCountsAsStoredOnlyWithALargePicture) {
    struct Case {
        const char* json;
        bool stored;
        int state;
    };
    const Case cases[] = {
        {R"({"error":0,"id":"1","big":"/b.jpg","small":"/s.jpg","image_auth":0,"age":28})", true,
         0},
        {R"({"error":0,"id":"1","small":"/s.jpg"})", false, -1},
        {R"({"error":0,"big":""})", false, -1},
        {R"({"error":0,"big":"  "})", false, -1},
        {R"({"error":1,"big":"/b.jpg"})", false, -1},
        {R"({"error":-1,"big":"/b.jpg","image_auth":2})", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto upload = record::decodeBytes<ModeUploadPhoto>(QByteArray(c.json));
        ASSERT_TRUE(upload.has_value());
        EXPECT_EQ(upload->stored(), c.stored);
        EXPECT_EQ(upload->image_auth, c.state);
    }
}

// A negative error code and the auth_status field are read as given, along with id and both
// addresses.
TEST(AlbumRecordsTest, TheAvatarRecordReadsItsFields) {
    const auto avatar = record::decodeBytes<ModelAvatar>(QByteArray(
        R"({"error":-2,"error_reason":"x","id":"5","small":"/s","big":"/b","auth_status":2})"));
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->error, -2);
    EXPECT_EQ(avatar->id, "5");
    EXPECT_EQ(avatar->small, "/s");
    EXPECT_EQ(avatar->big, "/b");
    EXPECT_EQ(avatar->auth_status, 2);
}

}  // namespace
