// From the user centre's photos entry into the member's own album and on to
// the photo pager, against the demo data.
#include "AlbumFixture.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Albums/AlbumCell.h"
#include "ViewControllers/Albums/AlbumViewController.h"
#include "ViewControllers/Tab5/Tab5Screens.h"
#include "ViewControllers/Tab5/UserCenter.h"

namespace {

using AlbumRoadTest = AlbumTest;

TEST_F(AlbumRoadTest, TheMemberOpensTheAlbumFromTheUserCentreThenAPhotoAndDeletesOne) {
    // The tab's screens have to be registered before the user centre can push the album from its
    // menu.
    Tab5Screens::registerScreens();
    auto centre = std::make_shared<UserCenter>();
    show(centre);
    // The menu only acts once the current user has loaded.
    ASSERT_TRUE(settle([&] { return centre->thisUser().has_value(); }));
    driver->advance(1);
    platform::View* entry = driver->find(QStringLiteral("usercenter.menu.photos"));
    ASSERT_NE(entry, nullptr);
    // Scrolls so that row 2's top sits 200 points below the top of the table, keeping the photos
    // entry visible for the tap.
    centre->tableView()->setContentOffset(
        QPointF(0, centre->tableView()->rectForRow(platform::IndexPath::forRow(2, 0)).y() - 200));
    driver->advance(0.1);
    ASSERT_TRUE(driver->tap(entry));
    driver->advance(0.6);

    auto* album = dynamic_cast<AlbumViewController*>(nav()->topViewController());
    ASSERT_NE(album, nullptr);
    // Five items: the four demo photos and the add tile. The pager below also gets four photos.
    ASSERT_TRUE(settle([&] { return album->collectView()->numberOfItems(0) == 5; }));
    driver->advance(1);
    // Cells 1 and 2 carry the captions for image_auth 0 and for a rejected photo in the demo data.
    EXPECT_EQ(album->cellAt(1)->caption(), "正在审核中");
    EXPECT_EQ(album->cellAt(2)->caption(), "审核失败");
    driver->savePng(testing_support::outputPath(QStringLiteral("album-road-my-album.png")));

    // Tapping the third photo opens the pager at index 2 over the four demo photos.
    ASSERT_TRUE(driver->tap(album->cellAt(2)));
    ASSERT_TRUE(settle([&] { return pagerOnTop() != nullptr; }));
    ASSERT_EQ(pagerOnTop()->photos.size(), 4);
    EXPECT_EQ(pagerOnTop()->photos.at(2).address, "/avatars/13.png");
    EXPECT_EQ(pagerOnTop()->index, 2u);
    nav()->popViewController(false);
    driver->advance(0.5);

    platform::TouchDriver finger(driver->keyWindow().window());
    // A long press on the first photo asks for confirmation, and confirming sends DELETE for its
    // id. The photo after it, 73002, then comes first.
    finger.longPress(*album->cellAt(0)->albumImageView());
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("确定")));
    ASSERT_TRUE(settle([&] { return album->photos().size() == 3; }));
    EXPECT_EQ(lastRequestTo(QStringLiteral("/api/albums/73001")).method, "DELETE");
    EXPECT_EQ(album->photos().first().id, "73002");
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("删除成功")));
}

}  // namespace
