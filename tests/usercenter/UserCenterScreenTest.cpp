// The user centre: the avatar and its review badge, the balance, the
// visitors strip, the medals and the entries.
#include "App/MainTabBarController.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/ScrollView.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "UserCenterFixture.h"
#include "ViewControllers/Tab5/UserCenter.h"
#include "ViewControllers/Tab5/UserCenterCells.h"
#include "ViewControllers/Tab5/UserCenterVisit.h"
#include "ViewControllers/Tab5/UserSetting.h"

namespace {

const QString kProfile = QStringLiteral("/api/users/profile");

// A profile answer with `count` visitors, named from `first` on.
QByteArray profileAnswer(int count, int first = 0, int money = 36) {
    // Visitors are joined by commas into JSON array text. Visitor i gets uid 900100+first+i and
    // avatar number first+i+1: count 2 with first 20 gives uids 900120 and 900121 with avatars
    // 21.png and 22.png.
    QByteArray visitors;
    for (int i = 0; i < count; ++i) {
        visitors += (i ? "," : "") + QStringLiteral(R"({"uid":"%1","avatar":"/avatars/%2.png"})")
                                         .arg(900100 + first + i)
                                         .arg(first + i + 1)
                                         .toUtf8();
    }
    // total_visitors always equals count, which the tests check against the "(n)" in the strip
    // title. avatar_auth 1 makes the badge start at "审核通过".
    return QStringLiteral(R"({"error":0,"uid":"880001","sid":"s1","avatar":"/avatars/3.png",)"
                          R"("avatar_auth":1,"money":%1,"honest":2,"total_visitors":%2,)"
                          R"("visitors":[%3]})")
        .arg(money)
        .arg(count)
        .arg(QString::fromUtf8(visitors))
        .toUtf8();
}

class UserCenterScreenTest : public UserCenterTest {
  protected:
    // The profile answer is stubbed before signing in and showing, so the screen's first fetch
    // receives it. The helper returns once the screen holds a user, plus one more second of
    // virtual time.
    void open(const QByteArray& profile) {
        service().answer(QStringLiteral("GET"), kProfile, standin::Reply::json(profile));
        signIn();
        screen = std::make_shared<UserCenter>();
        show(screen);
        ASSERT_TRUE(settle([&] { return screen->thisUser().has_value(); }));
        driver->advance(1);  // the header has slid into place
    }
    // The strip is row 1 of section 0. The result is null while that row has no visible cell of
    // this type.
    UserCenterPhotosCell* strip() const {
        return dynamic_cast<UserCenterPhotosCell*>(
            screen->tableView()->cellForRow(platform::IndexPath::forRow(1, 0)));
    }
    // Scrolls the table so that `view` (inside row `row`) is on screen.
    void reveal(int row, platform::View* view) {
        // The target y is the row's top plus the view's y inside the row. Subtracting 200 leaves
        // the view about 200 points below the window's top, e.g. a row at 300 with a view at 40
        // gives an offset of 140.
        const double y = screen->tableView()->rectForRow(platform::IndexPath::forRow(row, 0)).y() +
                         (view ? view->frame().y() : 0);
        screen->tableView()->setContentOffset(QPointF(0, y - 200));
        driver->advance(0.1);
    }
    QString badge() const {
        auto* button = screen->avatarAuthStatusButton();
        // A button that is missing or not in a superview both read as "", so the last case cannot
        // tell removed from hidden through this helper.
        return button && button->superview() ? button->currentTitle() : QString();
    }

    std::shared_ptr<UserCenter> screen;
};

TEST_F(UserCenterScreenTest, TheAvatarAndItsBadgeFollowTheReviewState) {
    struct Case {
        int state;
        bool showsAddress;
        QString badge;
    };
    // States 0, 1 and 3 keep the avatar address. States -2, -1 and 2 show the upload placeholder.
    // Only state 3 shows no badge.
    const Case cases[] = {
        {-2, false, "审核通过"}, {-1, false, "审核通过"}, {0, true, "正在审核"},
        {1, true, "审核通过"},   {2, false, "审核失败"},  {3, true, ""},
    };
    open(profileAnswer(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case first sets the approved state and checks, so it starts from the same look and
        // not from the previous case.
        UsersManager::share().getUserOwner()->avatar_auth = 1;
        screen->checkAvatar();
        UsersManager::share().getUserOwner()->avatar_auth = c.state;
        screen->checkAvatar();
        EXPECT_EQ(badge(), c.badge);
        // The placeholder is recognised by comparing bitmaps with the bundled upload image.
        const bool showsUpload =
            screen->avatarView()->containerImageView().image().bitmap() ==
            platform::Bundle::image(QStringLiteral("_avatar_upload_default")).bitmap();
        EXPECT_EQ(showsUpload, !c.showsAddress);
        if (c.showsAddress) {
            EXPECT_TRUE(
                screen->avatarView()->imageURL().endsWith(QStringLiteral("/avatars/3.png")));
        }
    }
    // After the last case (state 3) the button no longer exists at all.
    EXPECT_EQ(screen->avatarAuthStatusButton(), nullptr);
}

TEST_F(UserCenterScreenTest, TheBalanceLineShowsTheRedBeansAlsoWhenThereAreNone) {
    // With money 0 the full balance line is still expected and not an empty label.
    open(profileAnswer(0, 0, 0));
    EXPECT_EQ(screen->moneyLabel()->text(), "财富：0 个红豆");
    service().answer(QStringLiteral("GET"), kProfile,
                     standin::Reply::json(profileAnswer(0, 0, 36)));
    // getUserData is called directly after restubbing. The fetch is asynchronous, so the new
    // balance is awaited with settle.
    screen->getUserData();
    ASSERT_TRUE(settle([&] { return screen->moneyLabel()->text() == "财富：36 个红豆"; }));
}

TEST_F(UserCenterScreenTest, WithoutVisitorsTheTipTakesTheMemberToTheFeaturedCards) {
    service().answer(QStringLiteral("GET"), kProfile, standin::Reply::json(profileAnswer(0)));
    signIn();
    screen = std::make_shared<UserCenter>();
    // The centre sits in the second tab behind an OtherScreen named "cards", so the tip's tab
    // switch shows up as selectedIndex 0.
    auto tabs = std::make_shared<platform::TabBarController>();
    tabs->setViewControllers({std::make_shared<platform::NavigationController>(
                                  std::make_shared<OtherScreen>(QStringLiteral("cards"))),
                              std::make_shared<platform::NavigationController>(screen)});
    tabs->setSelectedIndex(1);
    showRoot(tabs);
    ASSERT_TRUE(settle([&] { return screen->thisUser().has_value(); }));
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(strip()->lableTitle()->text(), "最近访客(0)");
    EXPECT_TRUE(strip()->avatars().isEmpty());
    ASSERT_NE(strip()->noGuestText(), nullptr);
    driver->advance(1);
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-noguest.png")));
    // The tip is found by its identifier. The tap is expected to select the first tab.
    EXPECT_TRUE(driver->tap(QStringLiteral("usercenter.noguest")));
    driver->advance(0.5);
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(UserCenterScreenTest, TheStripReachesEveryVisitorAndFollowsWhoVisited) {
    // With nine visitors, the strip content is wider than the 320-point screen.
    open(profileAnswer(9));
    ASSERT_NE(strip(), nullptr);
    const auto& avatars = strip()->avatars();
    ASSERT_EQ(avatars.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Avatars are 50 points wide on a 58-point stride: x = 0, 58, … 464.
        EXPECT_EQ(avatars[i]->frame(), QRectF(58.0 * i, 0, 50, 50));
        EXPECT_TRUE(avatars[i]->imageURL().endsWith(QStringLiteral("/avatars/%1.png").arg(i + 1)));
    }
    platform::ScrollView* scroll = strip()->scrollView1();
    EXPECT_GE(scroll->contentSize().width(), avatars.last()->frame().right());
    // The content width ends at the last avatar's right edge: 58×8+50 = 514, with no trailing
    // margin.
    EXPECT_EQ(scroll->contentSize().width(), 58.0 * 8 + 50);
    EXPECT_EQ(strip()->lableTitle()->text(), "最近访客(9)");
    driver->savePng(testing_support::outputPath(QStringLiteral("usercenter-tab.png")));

    // Nine other visitors: the same total, a new strip.
    service().answer(QStringLiteral("GET"), kProfile, standin::Reply::json(profileAnswer(9, 20)));
    screen->getUserData();
    ASSERT_TRUE(settle([&] {
        return strip() && !strip()->avatars().isEmpty() &&
               strip()->avatars().first()->imageURL().endsWith(QStringLiteral("/avatars/21.png"));
    }));
    EXPECT_EQ(strip()->avatars().size(), 9);
}

TEST_F(UserCenterScreenTest, EachEntryReportsItsEventAndOpensItsScreen) {
    struct Case {
        const char* tap;
        int row;  // the table row holding it, -1 for the header
        QString event;
        QString opens;
    };
    // An empty event means the tap must report nothing. opens is an OtherScreen's madeAs, or the
    // class name of one of the user centre's own screens.
    const Case cases[] = {
        {"usercenter.setting", -1, "1002 个人设置", "UserSetting"},
        {"usercenter.medal.credit", 0, "1007 诚信等级", "Credit"},
        {"usercenter.medal.idcard", 0, "1008 身份验证", "Identity"},
        {"usercenter.medal.mobile", 0, "1009 手机验证", "MobileAuth"},
        {"usercenter.visitor", 1, "1003 最近访客", "UserCenterVisit"},
        {"usercenter.menu.information", 2, "1003 个人资料", "UserUpdate"},
        {"usercenter.menu.photos", 2, "1005 我的相册", "AlbumViewController"},
        {"usercenter.menu.requirement", 2, "1006 征友条件", "UserRequirement"},
        {"usercenter.menu.gift", 2, "", "MyGiftListViewController"},
        {"usercenter.menu.question", 2, "10004 个人中心设置缘分指数", "ZDResetQuestionController"},
        {"usercenter.menu.voice", 2, "", "RecordVoiceViewController"},
    };
    open(profileAnswer(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        // The report file is deleted before every tap, so events() sees only this tap's event.
        QFile::remove(platform::UsageStatsSdk::shared().reportPath());
        platform::View* target = nullptr;
        if (QLatin1String(c.tap) == QLatin1String("usercenter.visitor")) {
            // The visitor entry is the third avatar of the strip, taken directly because it is not
            // looked up by identifier.
            target = strip()->avatars().at(2).get();
        } else {
            target = driver->find(QLatin1String(c.tap));
        }
        ASSERT_NE(target, nullptr);
        if (c.row >= 0) {
            // Header entries need no scrolling. For the strip only the row's top is used, because
            // the avatar's frame lies inside the strip's scroll content.
            reveal(c.row, c.row == 1 ? nullptr : target);
        }
        ASSERT_TRUE(driver->tap(target));
        driver->advance(0.6);
        EXPECT_EQ(events(), c.event.isEmpty() ? QStringList{} : QStringList{c.event});
        // Falls back to the class name when the top is not an OtherScreen, as for UserSetting and
        // UserCenterVisit.
        const QString top =
            otherOnTop().isEmpty() ? nav()->topViewController()->className() : otherOnTop();
        EXPECT_EQ(top, c.opens);
        if (auto* voice = dynamic_cast<OtherScreen*>(nav()->topViewController());
            voice && voice->madeAs == QLatin1String("RecordVoiceViewController")) {
            EXPECT_EQ(voice->pushType, 1);
        }
        popToRoot();
        // After the pop, the table goes back to the offset that shows the whole header, so every
        // case's reveal starts from the same place.
        screen->tableView()->setContentOffset(QPointF(0, -UserCenter::kHeaderHeight));
        driver->advance(0.1);
    }
}

TEST_F(UserCenterScreenTest, TheMedalsFollowTheMembersLevelAndChecks) {
    struct Case {
        int honest;
        bool checked;
        const char* credit;
    };
    // Only honest 1, 3 and 5 get their own credit image. -1, 0 and 6 all fall back to
    // _medal_credit_0.png. checked switches the mobile and id-card medals between coloured and
    // gray.
    const Case cases[] = {{-1, false, "_medal_credit_0.png"}, {0, true, "_medal_credit_0.png"},
                          {1, false, "_medal_credit_1.png"},  {3, true, "_medal_credit_3.png"},
                          {5, true, "_medal_credit_5.png"},   {6, false, "_medal_credit_0.png"}};
    // A standalone cell is used, so no screen or driver is needed.
    UserMedalCell cell;
    const auto same = [](platform::ImageView* view, const char* name) {
        return view->image().bitmap() == platform::Bundle::image(QLatin1String(name)).bitmap();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.honest);
        ModeUser member;
        member.honest = c.honest;
        member.mobile_auth_status = c.checked;
        member.idcard_auth_status = c.checked;
        cell.setUserMedalState(&member);
        // The name and the image are checked separately, so a wrong mapping and a wrong assignment
        // fail on different lines.
        EXPECT_EQ(UserMedalCell::creditMedalName(c.honest), QLatin1String(c.credit));
        EXPECT_TRUE(same(cell.imageViewCredit(), c.credit));
        EXPECT_TRUE(same(cell.imageViewMobile(),
                         c.checked ? "_medal_mobile.png" : "_medal_mobile_gray.png"));
        EXPECT_TRUE(same(cell.imageViewIdcard(),
                         c.checked ? "_medal_idcard.png" : "_medal_idcard_gray.png"));
    }
}

TEST_F(UserCenterScreenTest, ARefusedAvatarShowsTheFailureAndNoReview) {
    open(profileAnswer(0));
    const QString upload = QStringLiteral("/api/users/create_avatar");
    service().answer(
        QStringLiteral("POST"), upload,
        standin::Reply::json(R"({"error":-1,"error_reason":"图片格式不支持","avatar_auth":0})"));
    screen->updateAvatarWithImage(platform::Image::filled(Qt::red, QSizeF(40, 40)), false);
    ASSERT_TRUE(settle([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{"图片格式不支持"});
    // The refusal leaves the badge from the profile's avatar_auth 1, and exactly one upload is
    // sent.
    EXPECT_EQ(badge(), "审核通过");
    EXPECT_EQ(requestsTo(upload).size(), 1);

    // Toasts are cleared, so the accepted upload can be shown to produce none.
    Show::clearShown();
    service().answer(QStringLiteral("POST"), upload,
                     standin::Reply::json(R"({"error":0,"avatar_auth":0})"));
    screen->updateAvatarWithImage(platform::Image::filled(Qt::blue, QSizeF(40, 40)), false);
    // An accepted upload with avatar_auth 0 turns the badge to "正在审核".
    ASSERT_TRUE(settle([&] { return badge() == "正在审核"; }));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(UserCenterScreenTest, AFetchOnItsWayCannotPutTheOldAvatarBackOverTheChosenOne) {
    open(profileAnswer(0));
    const platform::Image chosen = platform::Image::filled(Qt::blue, QSizeF(40, 40));
    const auto showsChosen = [&] {
        return screen->avatarView()->containerImageView().image().bitmap() == chosen.bitmap();
    };
    // The cropper closes: the screen comes back and fetches the own record,
    // whose answer (still the old avatar) is held back.
    service().answer(QStringLiteral("GET"), kProfile,
                     standin::Reply::delayed(600, profileAnswer(0)));
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/users/create_avatar"),
                     standin::Reply::json(R"({"error":0,"avatar_auth":0})"));
    // Presenting and then dismissing makes the screen reappear, and that reappearance starts the
    // second profile fetch counted below.
    screen->presentViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    screen->dismissViewController(false);
    driver->advance(0.5);
    ASSERT_TRUE(testing_support::waitUntil([&] { return requestsTo(kProfile).size() == 2; }));
    // The chosen image shows as soon as it is set, before any answer comes back.
    screen->updateAvatarWithImage(chosen, false);
    EXPECT_TRUE(showsChosen());
    ASSERT_TRUE(settle([&] { return badge() == "正在审核"; }));
    // Waiting 700 ms lets the 600 ms-delayed answer with the old avatar arrive. The chosen image
    // and the pending badge must both survive it.
    ASSERT_TRUE(testing_support::letAnswersArrive(700));
    driver->advance(0.5);
    EXPECT_TRUE(showsChosen());
    EXPECT_EQ(badge(), "正在审核");

    // A record fetched after the upload says what the avatar now is.
    service().answer(
        QStringLiteral("GET"), kProfile,
        standin::Reply::json(QByteArray(profileAnswer(0))
                                 .replace("/avatars/3.png", "/avatars/5.png")
                                 .replace(R"("avatar_auth":1)", R"("avatar_auth":0)")));
    // The fresh record carries avatar 5.png and avatar_auth 0, so both the address and the badge
    // now come from it.
    screen->getUserData();
    ASSERT_TRUE(settle([&] {
        return screen->avatarView()->imageURL().endsWith(QStringLiteral("/avatars/5.png"));
    }));
    EXPECT_EQ(badge(), "正在审核");
}

}  // namespace

namespace {

// The road a member takes: the fifth tab of the main frame, the settings
// icon, the privacy row, a switch.
TEST_F(UserCenterScreenTest, TheFifthTabLeadsToSettingsAndPrivacy) {
    // Adds the main frame's scenes to SetUp's registry, so the initial scene of "YFMain" builds
    // the real tab bar.
    MainFrameScenes::registerScenes();
    service().answer(QStringLiteral("GET"), kProfile, standin::Reply::json(profileAnswer(4)));
    // The privacy answer has allow_push 1, so after the switch is tapped getWillPush is expected
    // to turn true.
    service().answer(QStringLiteral("GET"), QStringLiteral("/api/users/privacy"),
                     standin::Reply::json(R"({"error":0,"allow_push":1})"));
    signIn();
    auto frame =
        platform::StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain"));
    ASSERT_TRUE(frame);
    showRoot(frame.value);
    auto* tabs = dynamic_cast<platform::TabBarController*>(frame.value.get());
    ASSERT_NE(tabs, nullptr);
    // Tab index 4 is the fifth tab.
    tabs->tapTab(4);
    driver->advance(0.5);
    auto* tab5 = dynamic_cast<platform::NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(tab5, nullptr);
    auto* centre = dynamic_cast<UserCenter*>(tab5->topViewController());
    ASSERT_NE(centre, nullptr);
    // The shared UserCenter must be the instance the storyboard built, not a separate one.
    EXPECT_EQ(UserCenter::share(), centre);
    ASSERT_TRUE(settle([&] { return centre->thisUser().has_value(); }));
    driver->advance(1);

    ASSERT_TRUE(driver->tap(QStringLiteral("usercenter.setting")));
    driver->advance(0.6);
    EXPECT_NE(dynamic_cast<UserSetting*>(tab5->topViewController()), nullptr);
    // Pushing the settings hides the tab bar. Popping back to the root shows it again, as the last
    // check confirms.
    EXPECT_TRUE(tabs->isTabBarHidden());
    ASSERT_TRUE(driver->tap(QStringLiteral("setting.privacy")));
    driver->advance(0.6);
    ASSERT_EQ(tab5->topViewController()->className(), "SettingViewController");
    ASSERT_TRUE(driver->tap(QStringLiteral("privacy.push")));
    ASSERT_TRUE(settle([&] { return UsersManager::share().getWillPush(); }));

    tab5->popToRootViewController(false);
    driver->advance(0.6);
    EXPECT_FALSE(tabs->isTabBarHidden());
}

}  // namespace
