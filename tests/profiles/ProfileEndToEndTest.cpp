// A member's road into a profile by taps: from the recent visitors list to
// the visitor's profile, following, the avatar pager, and a swipe back.
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "ProfileFixture.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Tab5/UserCenterVisit.h"

namespace {

// Path of the recent visitors list that the test starts from.
const QString kVisits = QStringLiteral("/api/visit_histories");

TEST_F(ProfileTest, VisitorsProfileOpensByTapFollowsShowsTheAvatarAndSwipesBack) {
    // A signed-in owner with a sid is set before the visitors list asks the service.
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("sid-e2e");
    UsersManager::share().setUserOwner(member);
    // One page with one visitor whose uid matches profileJson's default, so tapping the first row
    // opens the member answered below.
    service().answer(
        "GET", kVisits,
        standin::Reply::json(
            R"({"total_pages":1,"current_page":1,"per_page":60,"list":[{"uid":"880101",)"
            R"("nickname":"晓晴","age":"26","height":"165","province":"北京",)"
            R"("small_avatar":"/avatars/2.png","big_avatar":"/avatars/2.png"}]})"));
    service().answer("GET", kProfile, standin::Reply::json(profileJson()));
    service().answer("POST", "/api/users/follow",
                     standin::Reply::json(R"({"error":0,"error_reason":"关注成功"})"));
    // The driver is built here rather than through open(), with the visitors list as the
    // navigation root; TearDown restores the screen size.
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
    auto visits = std::make_shared<UserCenterVisit>();
    ASSERT_TRUE(driver->start(&delegate, std::make_shared<platform::NavigationController>(visits)));
    ASSERT_TRUE(settle([&] { return driver->find(QStringLiteral("members.row0")) != nullptr; }));
    driver->advance(1);

    ASSERT_TRUE(driver->tap(QStringLiteral("members.row0")));
    // Waits until the pushed top controller is a profile that has its member.
    ASSERT_TRUE(settle([&] {
        auto* shown = dynamic_cast<UserDetails2*>(nav()->topViewController());
        return shown && shown->thisUser().has_value();
    }));
    auto* profile = dynamic_cast<UserDetails2*>(nav()->topViewController());
    driver->advance(1);
    EXPECT_EQ(requestsTo(kProfile).constFirst().param("uid"), "880101");
    // The nickname is shown padded with a space on each side.
    EXPECT_EQ(profile->lableTopMessage1()->text(), " 晓晴 ");
    EXPECT_EQ(profile->button_ring()->titleForState(platform::ControlStateNormal), "打招呼");

    ASSERT_TRUE(driver->tap(profile->button_follow()));
    ASSERT_TRUE(settle([&] { return toastTexts().contains("关注成功"); }));
    EXPECT_EQ(requestsTo("/api/users/follow").constFirst().param("uid"), "880101");

    // The fixture registered PagerProbe for the pager, so the avatar tap pushes a probe holding
    // the photo list, the avatar photo first.
    ASSERT_TRUE(driver->tap(profile->headAvatar()));
    driver->advance(0.6);
    auto* pager = dynamic_cast<PagerProbe*>(nav()->topViewController());
    ASSERT_NE(pager, nullptr);
    ASSERT_FALSE(pager->photos.isEmpty());
    EXPECT_EQ(pager->photos.constFirst().caption, "头像");
    // Popped without animation so the profile is on top again after a short advance.
    nav()->popViewController(false);
    driver->advance(0.5);
    ASSERT_EQ(nav()->topViewController(), profile);
    driver->savePng(testing_support::outputPath(QStringLiteral("profile-from-visitors.png")));

    // A left-to-right drag done within 0.1 s is a right swipe, which pops back to the visitors
    // list.
    driver->drag(QPointF(60, 300), QPointF(260, 300), 0.1);
    driver->advance(0.8);
    EXPECT_EQ(nav()->topViewController(), visits.get());
}

}  // namespace
