// The own profile's editors filled in, an option panel, the area picker of
// the residence rows, the partner requirements, the avatar step of sign-up, and the classic profile
// of the demo member.
#include "Shots.h"

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Session/UsersManager.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"
#include "ViewControllers/Tab5/UserCenterUpdateBirthday.h"
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"
#include "ViewControllers/Tab5/UserRequirement.h"
#include "ViewControllers/Tab5/UserUpdate.h"
#include "ViewControllers/UserDetails/UserDetails.h"

using namespace platform;

namespace {

// Fills in every profile field the editors show, including the partner requirements, before
// storing the member as the owner. Each shot in this file calls it, so every screen reads the same
// member.
void signInMember() {
    ModeUser member;
    member.uid = QStringLiteral("880001");
    member.sid = QStringLiteral("demo-session-880001");
    member.sex = 1;
    member.nickname = QStringLiteral("新会员");
    member.monologue = QStringLiteral("性格开朗，喜欢运动和音乐，希望遇到一个懂我的人。");
    member.birthday = QStringLiteral("1992-05-20");
    member.province = QStringLiteral("浙江");
    member.city = QStringLiteral("杭州");
    member.height = QStringLiteral("175");
    member.education = QStringLiteral("本科");
    member.occupation = QStringLiteral("企业职工");
    member.income = QStringLiteral("8000-12000");
    member.mobile = QStringLiteral("13800000000");
    member.qq = QStringLiteral("(null)");
    member.re_min_age = QStringLiteral("22");
    member.re_max_age = QStringLiteral("28");
    member.re_min_height = QStringLiteral("158");
    member.re_max_height = QStringLiteral("170");
    member.re_education = QStringLiteral("本科");
    member.avatar_auth = 1;
    member.avatar = QStringLiteral("/avatars/3.png");
    UsersManager::share().setUserOwner(member);
}

// Signs in before the screen of type T is made, so it is built against the filled-in member. It
// then roots the screen in a navigation stack and allows half a second to lay out before returning
// it.
template <typename T>
std::shared_ptr<T> inStack(ScreenDriver& driver) {
    signInMember();
    auto screen = std::make_shared<T>();
    driver.setRoot(std::make_shared<NavigationController>(screen));
    driver.advance(0.5);
    return screen;
}

const ShotRegistrar kProfileEditorShots{{
    {QStringLiteral("profile-update"), [](ScreenDriver& d) { inStack<UserUpdate>(d); }},
    {QStringLiteral("profile-update-height-panel"),
     [](ScreenDriver& d) {
         auto screen = inStack<UserUpdate>(d);
         // The row index picks which editing panel opens. Index 5 is the one used for the height
         // panel and 4 for the area picker.
         screen->onTapSelected(5);
     }},
    {QStringLiteral("profile-update-area-picker"),
     [](ScreenDriver& d) {
         auto screen = inStack<UserUpdate>(d);
         screen->onTapSelected(4);
     }},
    {QStringLiteral("profile-nickname"),
     [](ScreenDriver& d) { inStack<UserCenterUpdateNickName>(d); }},
    {QStringLiteral("profile-monologue"),
     [](ScreenDriver& d) { inStack<UserCenterUpdateMonologue>(d); }},
    {QStringLiteral("profile-birthday"),
     [](ScreenDriver& d) { inStack<UserCenterUpdateBirthday>(d); }},
    {QStringLiteral("profile-requirement"), [](ScreenDriver& d) { inStack<UserRequirement>(d); }},
    {QStringLiteral("profile-requirement-area-picker"),
     [](ScreenDriver& d) {
         auto screen = inStack<UserRequirement>(d);
         // Button index 2 opens the requirements screen's area picker.
         screen->btnClick(2);
     }},
    {QStringLiteral("profile-avatar-signup"),
     [](ScreenDriver& d) {
         signInMember();
         auto screen = std::make_shared<UserCenterUpdateAvatar>();
         // The register flag is set before the screen becomes root, so it opens in its sign-up
         // form.
         screen->set_isRegister(true);
         d.setRoot(std::make_shared<NavigationController>(screen));
     }},
    {QStringLiteral("profile-classic"),
     [](ScreenDriver& d) {
         signInMember();
         // The search item is stored on UsersManager before UserDetails is made, since the screen
         // takes no arguments and the member to show is given only through this shared state.
         ModeSearchItem item;
         item.uid = QStringLiteral("20021");
         UsersManager::share().setSearchItem(item);
         d.setRoot(std::make_shared<NavigationController>(std::make_shared<UserDetails>()));
     }},
}};

}  // namespace
