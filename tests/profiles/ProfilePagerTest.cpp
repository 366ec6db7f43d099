// A member's profile opens the album pager on the photos it shows.
#include "Platform/Input/TouchDriver.h"
#include "Platform/Views/Label.h"
#include "ProfileFixture.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Albums/AlbumPhotoPager.h"
#include "ViewControllers/Albums/PagerScreens.h"

namespace {

class ProfilePagerTest : public ProfileTest {
  protected:
    void openLoaded() {
        // Registers the real pager screens, so shownPager finds an AlbumPhotoPager on top instead
        // of the fixture's probe.
        PagerScreens::registerPagerScreens();
        service().answer("GET", kProfile, standin::Reply::json(profileJson()));
        open(QStringLiteral("880101"));
        ASSERT_TRUE(settle([&] { return loaded(); }));
        driver->advance(0.5);
    }
    AlbumPhotoPager* shownPager() const {
        return dynamic_cast<AlbumPhotoPager*>(nav()->topViewController());
    }
};

TEST_F(ProfilePagerTest, AvatarTapShowsTheAvatarFirstThenTheAlbum) {
    openLoaded();
    // Taps through the window's touch handling rather than calling the action directly.
    platform::TouchDriver touch(driver->keyWindow().window());
    touch.tap(*screen->headAvatar());
    driver->advance(1);

    AlbumPhotoPager* pager = shownPager();
    ASSERT_NE(pager, nullptr);
    // Four photos: the avatar first, then the three album entries of profileJson; the counter is
    // 1-based, "1 / 4".
    ASSERT_EQ(pager->numberOfPhotos(), 4u);
    EXPECT_EQ(pager->currentIndex(), 0u);
    EXPECT_EQ(pager->photoAtIndex(0)->caption(), QStringLiteral("头像"));
    EXPECT_TRUE(pager->photoAtIndex(0)->url().endsWith(QLatin1String("/avatars/2.png")));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(pager->photoAtIndex(i)->caption(), QStringLiteral("相册"));
    }
    EXPECT_EQ(pager->pageCounter()->text(), QStringLiteral("1 / 4"));
}

TEST_F(ProfilePagerTest, PhotoTapOpensThePagerOnThatPhotoAndATapReturns) {
    openLoaded();
    // Opening from album photo 1 leaves out the avatar, so the pager holds only the three album
    // photos and its counter reads "2 / 3".
    screen->onTapPhoto(1);
    driver->advance(1);
    AlbumPhotoPager* pager = shownPager();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->currentIndex(), 1u);
    EXPECT_EQ(pager->pageCounter()->text(), QStringLiteral("2 / 3"));

    // A tap in the middle of the pager pops back to the profile.
    driver->tapAt(QPointF(160, 300));
    driver->advance(1);
    EXPECT_EQ(nav()->topViewController(), screen.get());
}

}  // namespace
