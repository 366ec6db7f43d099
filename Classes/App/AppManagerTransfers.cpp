// The router's pushes: each makes its screen through the storyboard registry
// by the name its storyboard scene, nib or class has, sets what the screen
// needs and pushes it.
#include "App/AppManager.h"

#include <QColor>
#include <QStringList>

#include "Core/Log.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Screens/NavigationBar.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Session/UsersManager.h"

using platform::Loaded;
using platform::PlatformError;
using platform::StoryboardRegistry;
using platform::ViewController;

namespace {

// Makes the screen with the given identifier in the named storyboard. Both names are read as
// Latin-1, so they must be plain literals such as "Login" and "Register". An unknown name comes
// back as a failed Loaded, whose error push and pushAs pass on.
Loaded<ViewController> scene(const char* storyboard, const char* identifier) {
    return StoryboardRegistry::shared().instantiate(QLatin1String(storyboard),
                                                    QLatin1String(identifier));
}

// Makes a screen from the nib of this name. One nib may back several transfers:
// UserCenterUpdateAvatar serves both avatar pushes, and UserDetails2 serves two profile pushes.
Loaded<ViewController> nib(const char* name) {
    return StoryboardRegistry::shared().loadScreenNib(QLatin1String(name));
}

// Makes a screen by its class name alone, with no storyboard or nib. Report and AlbumPhotoPager
// are made this way and then set up through pushAs.
Loaded<ViewController> plain(const char* className) {
    return StoryboardRegistry::shared().makeScreen(QLatin1String(className));
}

// The bundle identifier must match exactly, so an identifier that only begins the same way (one
// with a suffix, say) counts as neither product.
bool isProduct(const char* bundle) {
    return platform::DeviceInfo::bundleIdentifier() == QLatin1String(bundle);
}

// Pushes what was made; with no navigation controller the screen is made and
// dropped.
AppManager::Result push(platform::NavigationController* nav, const Loaded<ViewController>& made,
                        bool animated = true) {
    // A failed make is passed on unchanged before anything is pushed, so the caller sees the
    // registry's own error.
    if (!made) {
        return made.error;
    }
    // Without a navigation controller the made screen is not shown, yet the result is still no
    // error.
    if (nav) {
        nav->pushViewController(made.value, animated);
    }
    return std::nullopt;
}

// Hands the screen to `setUp` as a T first; a screen that is not one is
// refused.
template <typename T, typename F>
AppManager::Result pushAs(platform::NavigationController* nav, const Loaded<ViewController>& made,
                          F setUp) {
    // The failure check comes before the cast, because made.value is only looked at when the make
    // succeeded.
    if (!made) {
        return made.error;
    }
    // The cast succeeds only when the made screen's class implements the interface T from
    // RouteTargets.h. A registered class that does not is caught here, before any set-up runs.
    auto* target = dynamic_cast<T*>(made.value.get());
    if (!target) {
        // The class name goes into both the log and the InvalidArgument error text, e.g. "screen
        // Report cannot be set up".
        const QString what = made.value->className();
        qCCritical(lcApp).noquote() << "router:" << what << "does not take what the router sets";
        return PlatformError::make(PlatformError::Kind::InvalidArgument,
                                   QStringLiteral("screen %1 cannot be set up").arg(what));
    }
    // Set-up runs before the push, so the screen already has its uid, photos or questions when the
    // navigation controller shows it.
    setUp(*target);
    // Always pushed animated; pushAs has no way to push without animation.
    return push(nav, made);
}

}  // namespace

// clang-format off
AppManager::Result AppManager::transferPKNormal(NavigationController* nav) { return push(nav, nib("PKNormal")); }
AppManager::Result AppManager::transferPKMulti(NavigationController* nav) { return push(nav, nib("PKMulti")); }
// The default registration is the Register scene of the Login storyboard.
AppManager::Result AppManager::transferRegisterDefault(NavigationController* nav) { return transferRegister(nav); }
AppManager::Result AppManager::transferRegister(NavigationController* nav) { return push(nav, scene("Login", "Register")); }
AppManager::Result AppManager::transferRegisterQuestion(NavigationController* nav) { return push(nav, scene("Login", "RegisterQuestion")); }
AppManager::Result AppManager::transferRegisterStyle2(NavigationController* nav) { return push(nav, nib("RegisterStyle2")); }
AppManager::Result AppManager::transferRegisterStyle3(NavigationController* nav) { return push(nav, nib("RegisterStyle3")); }
AppManager::Result AppManager::transferRegisterStyle4(NavigationController* nav) { return push(nav, nib("RegisterStyle4")); }
AppManager::Result AppManager::transferSplash(NavigationController* nav) { return push(nav, nib("Splash")); }
AppManager::Result AppManager::transferUserSetting(NavigationController* nav) { return push(nav, scene("YFMain", "UserSetting")); }
AppManager::Result AppManager::transferUserRequirement(NavigationController* nav) { return push(nav, plain("UserRequirement")); }
AppManager::Result AppManager::transferCredit(NavigationController* nav) { return push(nav, nib("Credit")); }
AppManager::Result AppManager::transferIdcard(NavigationController* nav) { return push(nav, nib("Identity")); }
AppManager::Result AppManager::transferMobileAuth(NavigationController* nav) { return push(nav, nib("MobileAuth")); }
AppManager::Result AppManager::transferUpdateAvatar(NavigationController* nav) { return push(nav, nib("UserCenterUpdateAvatar")); }
AppManager::Result AppManager::transferVisit(NavigationController* nav) { return push(nav, nib("UserCenterVisit")); }
AppManager::Result AppManager::transferUserUpdate(NavigationController* nav) { return push(nav, scene("YFMain", "UserUpdate")); }
// The same scene as transferUserDetailsBoard, but the bar's tint is left as it is.
AppManager::Result AppManager::transferUserDetails2(NavigationController* nav) { return push(nav, scene("YFMain", "UserDetails")); }
// Unlike transferUserDetails there is no product check, so every product gets this nib.
AppManager::Result AppManager::transferUserDetailsNib(NavigationController* nav) { return push(nav, nib("UserDetails2")); }
AppManager::Result AppManager::transferShake(NavigationController* nav) { return push(nav, nib("Shake")); }
// The only push in this file made with animated set to false.
AppManager::Result AppManager::transferResetQuestion(NavigationController* nav) { return push(nav, nib("ZDResetQuestionController"), false); }
AppManager::Result AppManager::transferResetQuestionInfo(NavigationController* nav) { return push(nav, nib("ZDResetQuestionInfoController")); }
AppManager::Result AppManager::transferMyGift(NavigationController* nav) { return push(nav, nib("MyGiftListViewController")); }
AppManager::Result AppManager::transferGiftShop(NavigationController* nav) { return push(nav, nib("GiftShopViewController")); }
AppManager::Result AppManager::transferAlbum(NavigationController* nav) { return push(nav, plain("AlbumViewController")); }
AppManager::Result AppManager::transferChangePassword(NavigationController* nav) { return push(nav, nib("ChangePassword")); }
// clang-format on

AppManager::Result AppManager::transferPK(NavigationController* nav) {
    // The sibling product is checked first and gets PKMulti; this product gets PKNormal.
    if (isProduct(kSiblingProduct)) {
        return transferPKMulti(nav);
    }
    if (isProduct(kThisProduct)) {
        return transferPKNormal(nav);
    }
    // For any other bundle identifier nothing is made or shown and no error is returned, so a
    // caller cannot tell this apart from a push that happened.
    return std::nullopt;
}

AppManager::Result AppManager::transferUserLogin(NavigationController* nav) {
    // This product's sign-in scene is in the YFLogin storyboard and every other product's is in
    // Login; the scene identifier is UserLogin in both.
    return push(nav, scene(isProduct(kThisProduct) ? "YFLogin" : "Login", "UserLogin"));
}

AppManager::Result AppManager::transferReport(NavigationController* nav, const QString& uid) {
    // The lambda captures uid by reference. That holds because pushAs calls it before
    // transferReport returns.
    return pushAs<ReportRouteTarget>(nav, plain("Report"),
                                     [&](ReportRouteTarget& screen) { screen.set_uid(uid); });
}

AppManager::Result AppManager::transferUserVoice(NavigationController* nav) {
    // The push type is always the number 1 here; callers have no say in it.
    return pushAs<VoiceGreetingRouteTarget>(
        nav, plain("RecordVoiceViewController"),
        [](VoiceGreetingRouteTarget& screen) { screen.setPushType(1); });
}

AppManager::Result AppManager::transferUpdateAvatarRegister(NavigationController* nav) {
    // The same nib as transferUpdateAvatar; only the isRegister flag, set to true, makes this
    // screen differ.
    return pushAs<UpdateAvatarRouteTarget>(
        nav, nib("UserCenterUpdateAvatar"),
        [](UpdateAvatarRouteTarget& screen) { screen.set_isRegister(true); });
}

AppManager::Result AppManager::transferUserDetails(NavigationController* nav) {
    // For any product other than these two nothing happens and no error is returned.
    if (!isProduct(kThisProduct) && !isProduct(kSiblingProduct)) {
        return std::nullopt;
    }
    return push(nav, nib("UserDetails2"));
}

AppManager::Result AppManager::transferUserDetailsBoard(NavigationController* nav) {
    if (nav) {
        // The tint is set on the navigation controller's own bar, so it applies to that whole
        // stack and not only to the profile screen. It stays until something else sets it.
        nav->navigationBar().setTintColor(Qt::white);
    }
    return push(nav, scene("YFMain", "UserDetails"));
}

AppManager::Result AppManager::transferMessageUser(NavigationController* nav,
                                                   const ModeMessageUser& partner) {
    // The partner is stored before the push, so the current chatter changes even when making the
    // screen then fails.
    UsersManager::share().set_userChatter(partner);
    // The comparison is exact text: a uid of "00" or " 0" opens the ordinary
    // MessagerViewController.
    if (partner.uid == QLatin1String("0")) {
        return push(nav, nib("MessageUser"));
    }
    return push(nav, plain("MessagerViewController"));
}

namespace {

// The pager's look for a member's photos and for one's own album.
PhotoPagerOptions pagerOptions(bool enableGrid, bool startOnGrid, bool isMyAlbum) {
    // Only the three arguments differ between callers. Both get an action button, no arrows or
    // selection buttons, controls that hide, photos zoomed to fill and swipe to dismiss.
    PhotoPagerOptions options;
    options.displayActionButton = true;
    options.displayNavArrows = false;
    options.displaySelectionButtons = false;
    options.alwaysShowControls = false;
    options.zoomPhotosToFill = true;
    options.enableGrid = enableGrid;
    options.startOnGrid = startOnGrid;
    options.enableSwipeToDismiss = true;
    options.isMyAlbum = isMyAlbum;
    return options;
}

AppManager::Result pushPhotoPager(platform::NavigationController* nav,
                                  const QList<PagerPhoto>& photos, quint64 index,
                                  const PhotoPagerOptions& options) {
    // The pager is made by class name and must implement PhotoPagerRouteTarget, or pushAs refuses
    // it.
    return pushAs<PhotoPagerRouteTarget>(nav, plain("AlbumPhotoPager"),
                                         [&](PhotoPagerRouteTarget& pager) {
                                             pager.setPhotos(photos);
                                             pager.setOptions(options);
                                             // The index is set last, after the photos it points
                                             // into and the options, and it is passed on as given.
                                             pager.setCurrentPhotoIndex(index);
                                         });
}

}  // namespace

AppManager::Result AppManager::transferPhotoBrowser(NavigationController* nav,
                                                    const QList<PagerPhoto>& photos, quint64 index,
                                                    bool enableGrid, bool startOnGrid) {
    // A member's photos open at the caller's index, with grid and start-on-grid as the caller
    // says, and are not marked as one's own album.
    return pushPhotoPager(nav, photos, index, pagerOptions(enableGrid, startOnGrid, false));
}

AppManager::Result AppManager::transferAlbumBrowser(NavigationController* nav,
                                                    const QList<PagerPhoto>& photos) {
    // One's own album always opens at photo 0 on the grid, with the grid on and isMyAlbum set.
    return pushPhotoPager(nav, photos, 0, pagerOptions(true, true, true));
}

AppManager::Result AppManager::transferFollowersMe(NavigationController* nav, int followersCount) {
    // followersCount is captured by reference, which holds because pushAs calls the set-up before
    // this returns.
    return pushAs<FollowersMeRouteTarget>(
        nav, nib("FollowersMe"),
        [&](FollowersMeRouteTarget& screen) { screen.set_followers_num(followersCount); });
}

AppManager::Result AppManager::transferAnswerQuestions(NavigationController* nav,
                                                       const QList<ModeYFQuestion>& questions,
                                                       const QString& qid, const QString& targetUid,
                                                       const ModeYFUser& user) {
    // The questions, qid, target uid and user are all set in one set-up call, before the answering
    // screen is pushed.
    return pushAs<AnswerQuestionsRouteTarget>(nav, nib("AnswerQuestions"),
                                              [&](AnswerQuestionsRouteTarget& screen) {
                                                  screen.setArrayQuestions(questions);
                                                  screen.setQid(qid);
                                                  screen.setTargetUid(targetUid);
                                                  screen.setModeUser(user);
                                              });
}

AppManager::Result AppManager::transferFateIndex(NavigationController* nav,
                                                 const ModeYFShow& show) {
    return pushAs<FateIndexRouteTarget>(
        nav, plain("FateIndex"), [&](FateIndexRouteTarget& screen) { screen.setModeData(show); });
}

AppManager::Result AppManager::popToConversation(NavigationController* nav) {
    if (!nav) {
        return std::nullopt;
    }
    // Class names of the question screens. The first screen below the top whose class is not in
    // this list ends the search.
    static const QStringList kQuestionScreens = {QStringLiteral("AnswerQuestions"),
                                                 QStringLiteral("FateIndex"),
                                                 QStringLiteral("MessageSeeAnswerViewController")};
    // The first entry of viewControllers is the root and the last is the top, so reverse iteration
    // walks from the top down.
    const auto& stack = nav->viewControllers();
    // From just below the top screen down to the root.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // The top screen is skipped even when it is no question screen. So [Conversation,
        // AnswerQuestions, FateIndex] pops to Conversation, [Conversation, Profile] also pops to
        // Conversation, and a single-screen stack pops nothing.
        if (it != stack.rbegin() && !kQuestionScreens.contains((*it)->className())) {
            // Pops, animated, to the nearest such screen and drops everything above it. The break
            // keeps the search from going past the first match.
            nav->popToViewController(it->get(), true);
            break;
        }
    }
    return std::nullopt;
}
