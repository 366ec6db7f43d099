/*
 * Drives the AppManager router against the fixture's registry. The tests check that each transfer
 * pushes the screen registered under its name and hands it the route values, that the bundle
 * identifier picks product variants, and that the message partner's uid picks between two screens.
 * They also check that unregistered or unfit screens come back as errors, and cover the
 * device-model lookup, the reachability check and the bar colours. A transfer returns an empty
 * result on success and a PlatformError on failure, so success is checked with EXPECT_FALSE. Every
 * table runs in a loop under SCOPED_TRACE, so a failing row names itself.
 */
#include "RouterFixture.h"

#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/TabBar.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Services/Reachability.h"

using platform::NavigationController;
using platform::PlatformError;

namespace {

using Transfer = std::function<AppManager::Result(AppManager&, NavigationController*)>;

// Runs every transfer once with the navigation stack and once without it, checking the label and
// animation of each pushed screen.
TEST_F(RouterTest, EachTransferPushesItsScreenByNameWithItsValues) {
    registerEverything();
    // This bundle selects the PKNormal, UserDetails2 and YFLogin variants, matching the first row
    // of the variants test below.
    useBundle("com.quorvin.velamor");
    // animated is the flag the screen must have received in viewWillAppear. check is left empty
    // when a transfer sets no extra values.
    struct Case {
        const char* operation;
        Transfer transfer;
        const char* madeAs;
        bool animated;
        std::function<void(const MadeScreen&)> check;
    };
    // Adapts a member function that takes only the navigation controller into a Transfer. The
    // lambda is generic so that each member-pointer type fits.
    auto call = [](auto op) {
        return [op](AppManager& m, NavigationController* n) { return (m.*op)(n); };
    };
    const Case cases[] = {
        {"transferPK", call(&AppManager::transferPK), "nib:PKNormal", true, {}},
        {"transferPKNormal", call(&AppManager::transferPKNormal), "nib:PKNormal", true, {}},
        {"transferPKMulti", call(&AppManager::transferPKMulti), "nib:PKMulti", true, {}},
        {"transferRegisterDefault",
         call(&AppManager::transferRegisterDefault),
         "scene:Login/Register",
         true,
         {}},
        {"transferRegister", call(&AppManager::transferRegister), "scene:Login/Register", true, {}},
        {"transferRegisterQuestion",
         call(&AppManager::transferRegisterQuestion),
         "scene:Login/RegisterQuestion",
         true,
         {}},
        {"transferUserLogin",
         call(&AppManager::transferUserLogin),
         "scene:YFLogin/UserLogin",
         true,
         {}},
        {"transferRegisterStyle2",
         call(&AppManager::transferRegisterStyle2),
         "nib:RegisterStyle2",
         true,
         {}},
        {"transferRegisterStyle3",
         call(&AppManager::transferRegisterStyle3),
         "nib:RegisterStyle3",
         true,
         {}},
        {"transferRegisterStyle4",
         call(&AppManager::transferRegisterStyle4),
         "nib:RegisterStyle4",
         true,
         {}},
        {"transferSplash", call(&AppManager::transferSplash), "nib:Splash", true, {}},
        {"transferReport",
         [](AppManager& m, NavigationController* n) {
             // The uid given here must arrive unchanged in the pushed screen's set_uid.
             return m.transferReport(n, QStringLiteral("20418"));
         },
         "class:Report", true,
         [](const MadeScreen& s) { EXPECT_EQ(s.uid, QStringLiteral("20418")); }},
        {"transferUserSetting",
         call(&AppManager::transferUserSetting),
         "scene:YFMain/UserSetting",
         true,
         {}},
        {"transferUserRequirement",
         call(&AppManager::transferUserRequirement),
         "class:UserRequirement",
         true,
         {}},
        {"transferUserVoice", call(&AppManager::transferUserVoice),
         "class:RecordVoiceViewController", true,
         [](const MadeScreen& s) { EXPECT_EQ(s.pushType, 1); }},
        {"transferCredit", call(&AppManager::transferCredit), "nib:Credit", true, {}},
        {"transferIdcard", call(&AppManager::transferIdcard), "nib:Identity", true, {}},
        {"transferMobileAuth", call(&AppManager::transferMobileAuth), "nib:MobileAuth", true, {}},
        {"transferUpdateAvatar", call(&AppManager::transferUpdateAvatar),
         "nib:UserCenterUpdateAvatar", true,
         [](const MadeScreen& s) { EXPECT_FALSE(s.isRegister); }},
        {"transferUpdateAvatarRegister", call(&AppManager::transferUpdateAvatarRegister),
         "nib:UserCenterUpdateAvatar", true,
         [](const MadeScreen& s) { EXPECT_TRUE(s.isRegister); }},
        {"transferVisit", call(&AppManager::transferVisit), "nib:UserCenterVisit", true, {}},
        {"transferUserUpdate",
         call(&AppManager::transferUserUpdate),
         "scene:YFMain/UserUpdate",
         true,
         {}},
        {"transferUserDetails",
         call(&AppManager::transferUserDetails),
         "nib:UserDetails2",
         true,
         {}},
        {"transferUserDetailsBoard",
         call(&AppManager::transferUserDetailsBoard),
         "scene:YFMain/UserDetails",
         true,
         {}},
        {"transferUserDetails2",
         call(&AppManager::transferUserDetails2),
         "scene:YFMain/UserDetails",
         true,
         {}},
        {"transferPhotoBrowser",
         [](AppManager& m, NavigationController* n) {
             // Passes one photo, start index 3 and two flags. The check below shows only the
             // resulting options, not how each flag maps onto them.
             return m.transferPhotoBrowser(
                 n, {{QStringLiteral("http://img/1.jpg"), QStringLiteral("头像")}}, 3, true, false);
         },
         "class:AlbumPhotoPager", true,
         [](const MadeScreen& s) {
             // The photo list is passed through unchanged, URL and caption included.
             EXPECT_EQ(
                 s.photos,
                 (QList<PagerPhoto>{{QStringLiteral("http://img/1.jpg"), QStringLiteral("头像")}}));
             EXPECT_EQ(s.index, 3u);
             // These options differ from the album browser's only in startOnGrid and isMyAlbum,
             // which are both false here.
             EXPECT_EQ(s.options, (PhotoPagerOptions{.displayActionButton = true,
                                                     .displayNavArrows = false,
                                                     .displaySelectionButtons = false,
                                                     .alwaysShowControls = false,
                                                     .zoomPhotosToFill = true,
                                                     .enableGrid = true,
                                                     .startOnGrid = false,
                                                     .enableSwipeToDismiss = true,
                                                     .isMyAlbum = false}));
         }},
        {"transferAlbumBrowser",
         [](AppManager& m, NavigationController* n) { return m.transferAlbumBrowser(n, {}); },
         "class:AlbumPhotoPager", true,
         [](const MadeScreen& s) {
             // With an empty list, the album browser starts at index 0, opens on the grid and
             // marks the album as the user's own.
             EXPECT_TRUE(s.photos.isEmpty());
             EXPECT_EQ(s.index, 0u);
             EXPECT_EQ(s.options, (PhotoPagerOptions{.displayActionButton = true,
                                                     .displayNavArrows = false,
                                                     .displaySelectionButtons = false,
                                                     .alwaysShowControls = false,
                                                     .zoomPhotosToFill = true,
                                                     .enableGrid = true,
                                                     .startOnGrid = true,
                                                     .enableSwipeToDismiss = true,
                                                     .isMyAlbum = true}));
         }},
        {"transferFollowersMe",
         [](AppManager& m, NavigationController* n) { return m.transferFollowersMe(n, 17); },
         "nib:FollowersMe", true, [](const MadeScreen& s) { EXPECT_EQ(s.followers, 17); }},
        {"transferResetQuestion",
         call(&AppManager::transferResetQuestion),
         "nib:ZDResetQuestionController",
         false,
         {}},
        {"transferResetQuestionInfo",
         call(&AppManager::transferResetQuestionInfo),
         "nib:ZDResetQuestionInfoController",
         true,
         {}},
        {"transferMyGift",
         call(&AppManager::transferMyGift),
         "nib:MyGiftListViewController",
         true,
         {}},
        {"transferGiftShop",
         call(&AppManager::transferGiftShop),
         "nib:GiftShopViewController",
         true,
         {}},
    };
    // Each case starts with only the root on the stack, because the previous case ends with
    // backToRoot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // An empty result means the transfer succeeded.
        EXPECT_FALSE(c.transfer(AppManager::share(), nav.get()));
        // Root plus exactly one pushed screen, so a transfer that pushed two screens would fail
        // here.
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        const MadeScreen* screen = top();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->madeAs, QLatin1String(c.madeAs));
        // viewWillAppear records the animation flag. Only transferResetQuestion expects an
        // unanimated appearance.
        ASSERT_TRUE(screen->appearedAnimated.has_value());
        EXPECT_EQ(*screen->appearedAnimated, c.animated);
        if (c.check) {
            c.check(*screen);
        }
        // Advances the driven clock one second, then pops without animation, leaving only the root
        // for the next case.
        backToRoot();
        // Without a navigation controller the screen is made and not shown.
        EXPECT_FALSE(c.transfer(AppManager::share(), nullptr));
    }
}

// Bundle identifiers are matched exactly: a ".dev" suffix on a known identifier gets the default
// behaviour, not that identifier's variants.
TEST_F(RouterTest, ProductVariantsFollowTheExactBundleIdentifier) {
    registerEverything();
    struct Case {
        const char* bundle;
        const char* pk;           // nothing pushed when empty
        const char* userDetails;  // nothing pushed when empty
        const char* userLogin;
    };
    // The last two rows show that unknown bundles push nothing for PK or user details but still
    // fall back to the Login board's UserLogin scene.
    const Case cases[] = {
        {"com.quorvin.velamor", "nib:PKNormal", "nib:UserDetails2", "scene:YFLogin/UserLogin"},
        {"com.kestrane.oradel", "nib:PKMulti", "nib:UserDetails2", "scene:Login/UserLogin"},
        {"com.dorvane.pellomir", "", "", "scene:Login/UserLogin"},
        {"com.quorvin.velamor.dev", "", "", "scene:Login/UserLogin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        useBundle(c.bundle);
        // Pairs each transfer with the label it must push in this bundle.
        const std::pair<Transfer, const char*> steps[] = {
            {[](AppManager& m, NavigationController* n) { return m.transferPK(n); }, c.pk},
            {[](AppManager& m, NavigationController* n) { return m.transferUserDetails(n); },
             c.userDetails},
            {[](AppManager& m, NavigationController* n) { return m.transferUserLogin(n); },
             c.userLogin},
        };
        for (const auto& [transfer, expected] : steps) {
            EXPECT_FALSE(transfer(AppManager::share(), nav.get()));
            if (*expected == '\0') {
                // The transfer still reports success, but the stack keeps only the root.
                EXPECT_EQ(nav->viewControllers().size(), 1u);
                continue;
            }
            ASSERT_NE(top(), nullptr);
            EXPECT_EQ(top()->madeAs, QLatin1String(expected));
            // Pops back so the next step again checks a single pushed screen.
            backToRoot();
        }
    }
}

// The partner's uid chooses the screen: only the exact text "0" opens the MessageUser nib, and
// everything else opens the messenger class.
TEST_F(RouterTest, OnlyThePartnerWhoseUidIsExactlyZeroOpensTheAssistantDialogue) {
    registerEverything();
    struct Case {
        const char* name;
        QString uid;
        const char* madeAs;
    };
    // A signed "0", a "0" with a leading blank, an empty or null string, and text with trailing
    // letters all count as not zero here.
    const Case cases[] = {
        {"zero", QStringLiteral("0"), "nib:MessageUser"},
        {"empty", QStringLiteral(""), "class:MessagerViewController"},
        {"missing", QString(), "class:MessagerViewController"},
        {"not a number", QStringLiteral("abc"), "class:MessagerViewController"},
        {"zero with a sign", QStringLiteral("+0"), "class:MessagerViewController"},
        {"zero after a blank", QStringLiteral(" 0"), "class:MessagerViewController"},
        {"a member", QStringLiteral("123"), "class:MessagerViewController"},
        {"digits first", QStringLiteral("42abc"), "class:MessagerViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a new partner, so no value carries over from the previous row.
        ModeMessageUser partner;
        partner.uid = c.uid;
        partner.nickname = QStringLiteral("小雨");
        // The transfer is called with the stack, so the chosen screen is pushed onto it.
        EXPECT_FALSE(AppManager::share().transferMessageUser(nav.get(), partner));
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->madeAs, QLatin1String(c.madeAs));
        // The opened screen finds its partner in the session.
        const auto stored = UsersManager::share().getMessageUser();
        // The partner is stored for every uid, not only for "0".
        ASSERT_TRUE(stored);
        // The stored uid must equal the input exactly, including the null and empty cases.
        EXPECT_EQ(stored->uid, c.uid);
        EXPECT_EQ(stored->nickname, QStringLiteral("小雨"));
        backToRoot();
    }
}

// SetUp resets the registry and this test registers nothing first, so every name the router asks
// for is unknown.
TEST_F(RouterTest, AScreenNobodyRegisteredFailsLoudlyAndShowsNothing) {
    useBundle("com.quorvin.velamor");
    // One transfer for each lookup kind: nib, scene and class.
    const std::pair<const char*, Transfer> cases[] = {
        {"nib", [](AppManager& m, NavigationController* n) { return m.transferGiftShop(n); }},
        {"scene", [](AppManager& m, NavigationController* n) { return m.transferUserSetting(n); }},
        {"class", [](AppManager& m, NavigationController* n) { return m.transferReport(n, "1"); }},
    };
    for (const auto& [kind, transfer] : cases) {
        SCOPED_TRACE(kind);
        const auto result = transfer(AppManager::share(), nav.get());
        // A present result is an error, the opposite of the success convention.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind, PlatformError::Kind::NotFound);
        // A failed lookup pushes nothing.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }

    // A screen under the right name that cannot take what the router sets.
    platform::StoryboardRegistry::shared().registerScreenClass(
        QStringLiteral("Report"), [] { return std::make_shared<platform::ViewController>(); });
    // A plain ViewController is not a ReportRouteTarget, so the router cannot set the uid and
    // reports InvalidArgument instead of pushing.
    const auto refused = AppManager::share().transferReport(nav.get(), QStringLiteral("1"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, PlatformError::Kind::InvalidArgument);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Known machine identifiers map to readable names. Any identifier without a name here comes back
// unchanged.
TEST_F(RouterTest, DeviceModelNamesTheMachineAndLeavesAnUnknownOneAsItIs) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone3,1", "iPhone 4 (A1332)"},
        {"iPhone3,2", "iPhone 4 (A1332)"},
        {"iPhone3,3", "iPhone 4 (A1349)"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPod5,1", "iPod Touch 5G (A1421/A1509)"},
        {"iPad2,4", "iPad 2 (A1395+New Chip)"},
        {"iPad4,6", "iPad Mini 2G (A1491)"},
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        {"iPhone8,1", "iPhone8,1"},
        {"iphone7,2", "iphone7,2"},
    };
    for (const auto& [machine, name] : cases) {
        SCOPED_TRACE(machine);
        // getCurrentDeviceModel reads the machine identifier from this config key.
        AppConfig::instance().setValue(QStringLiteral("device/machine"), QLatin1String(machine));
        // The lookup is case-sensitive: "iphone7,2" is returned as given, while "iPhone7,2" maps
        // to a name.
        EXPECT_EQ(AppManager::getCurrentDeviceModel(), QString::fromUtf8(name));
    }
}

// Unknown counts as available, so only NotReachable gives false.
TEST_F(RouterTest, ConnectionIsUnavailableOnlyWhenTheNetworkIsNotReachable) {
    using platform::Reachability;
    const std::pair<Reachability::Status, bool> cases[] = {
        {Reachability::Status::NotReachable, false},
        {Reachability::Status::ReachableViaWiFi, true},
        {Reachability::Status::ReachableViaWWAN, true},
        {Reachability::Status::Unknown, true},
    };
    for (const auto& [status, available] : cases) {
        SCOPED_TRACE(int(status));
        // Overrides the status the router reads, so the test does not depend on the host's
        // network.
        Reachability::setSimulatedStatus(status);
        EXPECT_EQ(AppManager::share().isConnectionAvailable(), available);
    }
    // Clears the override so later tests see the unsimulated status.
    Reachability::setSimulatedStatus(std::nullopt);
}

// Applies each bar look in turn and checks what it changes and what it leaves alone.
TEST_F(RouterTest, BarLooksSetTheirColoursAndTranslucency) {
    AppManager& router = AppManager::share();
    // Hiding the bar first shows which looks unhide it: the pink look does not, the translucent
    // one does.
    nav->setNavigationBarHidden(true, false);
    router.setNavigationBarColorPink(nav.get());
    EXPECT_EQ(nav->navigationBar().barTintColor(), QColor(255, 119, 137));
    EXPECT_FALSE(nav->navigationBar().isTranslucent());
    EXPECT_TRUE(nav->isNavigationBarHidden());  // the pink look leaves the bar as it is

    // Unhides the bar and sets translucency, the tint, a white title and the title font.
    router.setNavigationBarColorTranslucent(nav.get());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->navigationBar().isTranslucent());
    EXPECT_EQ(nav->navigationBar().barTintColor(), QColor(223, 33, 79));
    EXPECT_EQ(nav->navigationBar().titleColor(), QColor(Qt::white));
    EXPECT_EQ(nav->navigationBar().titleFont(),
              platform::Font::named(QStringLiteral("STHeitiTC-Light"), 17));

    // The plain look turns translucency back off and sets a white tint.
    router.setNavigationBarColor(nav.get());
    EXPECT_FALSE(nav->navigationBar().isTranslucent());
    EXPECT_EQ(nav->navigationBar().tintColor(), QColor(Qt::white));

    platform::TabBarController tabs;
    router.setTabBarColor(&tabs);
    // Colour and alpha are compared separately: the tint carries alpha near 0.8, which is not an
    // exact value.
    EXPECT_EQ(tabs.tabBar().tintColor().rgb(), QColor(223, 33, 79).rgb());
    EXPECT_NEAR(tabs.tabBar().tintColor().alphaF(), 0.8, 0.01);
    // A null controller is accepted and the call simply returns.
    router.setNavigationBarColor(nullptr);  // nothing to colour
}

}  // namespace
