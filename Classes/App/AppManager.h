#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "App/RouteTargets.h"
#include "Models/ModeMessageUser.h"
#include "Platform/Core/PlatformError.h"

namespace platform {
class NavigationController;
class TabBarController;
class View;
class ViewController;
}  // namespace platform

// The screen router: one instance for the whole process, made on first use.
// Screens never build another feature's screen themselves: they call a
// transfer… operation with the navigation controller to push on (or the
// screen to present from). The router makes the screen through the
// storyboard registry by its storyboard scene, nib or class name, sets what
// the screen needs (through the interfaces of RouteTargets.h) and pushes it,
// animated unless said otherwise. With no navigation controller given the
// screen is made and nothing is shown.
//
// A transfer to a name nobody registered fails loudly: the registry logs the
// miss and the transfer answers its NotFound error; nothing is shown. A
// transfer that does nothing by design (an unknown product) answers no error.
//
// Besides routing it holds the signed-in flag and the may-show-notice-card
// flag, applies the bar looks and names the device model. Main thread only.
class AppManager {
  public:
    using Result = std::optional<platform::PlatformError>;
    using NavigationController = platform::NavigationController;
    using ViewController = platform::ViewController;

    static AppManager& share();

    // The products the router tells apart by the exact bundle identifier.
    static constexpr const char* kThisProduct = "com.quorvin.velamor";
    static constexpr const char* kSiblingProduct = "com.kestrane.oradel";

    // --- Flags ---
    bool isLogined() const { return isLogined_; }
    // Every sign-in (true) empties the notices of the previous member.
    void setIsLogined(bool logined);
    // Whether the tab frame's tick may show the next bottom notice card.
    bool isShowBottomView() const { return isShowBottomView_; }
    void setIsShowBottomView(bool show) { isShowBottomView_ = show; }
    QString loginStoryboardName() const { return loginStoryboardName_; }

    // --- Bar looks (nothing for a null bar owner) ---
    void setTabBarColor(platform::TabBarController* tabBarController);
    void setNavigationBarColor(NavigationController* nav);
    // The common look of the main screens.
    void setNavigationBarColorTranslucent(NavigationController* nav);
    void setNavigationBarColorPink(NavigationController* nav);

    // --- Device ---
    // The marketing name of the device's machine identifier; an identifier
    // the table does not know comes back unchanged. The argument is ignored.
    static QString getCurrentDeviceModel(const QVariant& ignored = {});
    // The advertising identifier as UUID text, or the empty text when the
    // device has none. Asked afresh on every call.
    QString idfaString() const;
    // Whether hosts on the internet are reachable now.
    bool isConnectionAvailable() const;

    // --- Pushes ---
    Result transferPK(NavigationController* nav);
    Result transferPKNormal(NavigationController* nav);
    Result transferPKMulti(NavigationController* nav);
    Result transferRegisterDefault(NavigationController* nav);
    Result transferRegister(NavigationController* nav);
    Result transferRegisterQuestion(NavigationController* nav);
    Result transferUserLogin(NavigationController* nav);
    Result transferRegisterStyle2(NavigationController* nav);
    Result transferRegisterStyle3(NavigationController* nav);
    Result transferRegisterStyle4(NavigationController* nav);
    Result transferSplash(NavigationController* nav);
    Result transferReport(NavigationController* nav, const QString& uid);
    Result transferUserSetting(NavigationController* nav);
    Result transferUserRequirement(NavigationController* nav);
    Result transferUserVoice(NavigationController* nav);
    Result transferCredit(NavigationController* nav);
    // The account and password screen ("ChangePassword").
    Result transferChangePassword(NavigationController* nav);
    Result transferIdcard(NavigationController* nav);
    Result transferMobileAuth(NavigationController* nav);
    Result transferUpdateAvatar(NavigationController* nav);
    Result transferUpdateAvatarRegister(NavigationController* nav);
    Result transferVisit(NavigationController* nav);
    Result transferUserUpdate(NavigationController* nav);
    // The member shown is the one stored with UsersManager::setSearchItem.
    Result transferUserDetails(NavigationController* nav);
    Result transferUserDetailsBoard(NavigationController* nav);
    Result transferUserDetails2(NavigationController* nav);
    // The profile from the nib "UserDetails2" whatever the product (the
    // swipe cards open it so).
    Result transferUserDetailsNib(NavigationController* nav);
    // A new shake screen (nib "Shake").
    Result transferShake(NavigationController* nav);
    // Stores the partner as the current one first; only the partner whose uid
    // is exactly "0" (the service's assistant) opens the assistant dialogue.
    Result transferMessageUser(NavigationController* nav, const ModeMessageUser& partner);
    Result transferPhotoBrowser(NavigationController* nav, const QList<PagerPhoto>& photos,
                                quint64 index, bool enableGrid, bool startOnGrid);
    Result transferAlbumBrowser(NavigationController* nav, const QList<PagerPhoto>& photos);
    // The member's own album screen ("AlbumViewController").
    Result transferAlbum(NavigationController* nav);
    Result transferFollowersMe(NavigationController* nav, int followersCount);
    // Pushed without animation.
    Result transferResetQuestion(NavigationController* nav);
    Result transferResetQuestionInfo(NavigationController* nav);
    Result transferMyGift(NavigationController* nav);
    Result transferGiftShop(NavigationController* nav);
    // The answering of one exchange of the partner's questions.
    Result transferAnswerQuestions(NavigationController* nav,
                                   const QList<ModeYFQuestion>& questions, const QString& qid,
                                   const QString& targetUid, const ModeYFUser& user);
    // The match score of the exchanges of a reply.
    Result transferFateIndex(NavigationController* nav, const ModeYFShow& show);
    // Back from the question screens to the screen they were opened from
    // (the conversation): pops to the nearest screen below the top one that
    // is no question screen (answering, score, answers); nothing when there
    // is none.
    Result popToConversation(NavigationController* nav);

    // --- Window roots ---
    // Once a member is signed in: drops the welcome recommendations, sets the
    // signed-in flag, makes the main storyboard's tab frame the root of the
    // view's window (the old root and everything on it leave at the end of
    // this turn of the run loop) and has the application delegate set the
    // tabs up.
    Result transferMainFrame(platform::View* view);
    // The account switch: sets the delegate's direct-sign-in flag and, for
    // this product only, makes the sign-in storyboard the root of the
    // screen's window.
    Result directUserLogin(ViewController* screen);

    // --- Web pages, presented in a new navigation controller ---
    // Only http and https addresses are opened.
    Result transferWWW(ViewController* screen, const QString& address);
    // A page whose "yf://" links go to the in-app link router, but only when
    // the page comes from the API's own host; other links load only when
    // they are http or https.
    Result transferProductsWeb(ViewController* screen, const QString& address);
    // The server's push-settings page for the signed-in session.
    Result transferAvoidDisturb(ViewController* screen);

    enum class LinkDecision { Load, Route, Refuse };
    // What the product page does with a link (as the page gives it, relative
    // links already resolved) on the page at `pageAddress`.
    static LinkDecision decideProductLink(const QString& link, const QString& pageAddress);

    // --- What the layers above install at start-up ---
    // The application delegate's part of the hand-overs: setting the tabs up
    // once the tab frame is the window's root, and the account-switch flag.
    struct DelegateHooks {
        std::function<void(ViewController& tabFrame)> initMainBoard;
        std::function<void()> setDirectLogining;
    };
    void setDelegateHooks(DelegateHooks hooks) { hooks_ = std::move(hooks); }
    // Where the delegate's account-switch flag is read (the first screen asks
    // it); false while nothing is installed.
    void setDirectLoginingSource(std::function<bool()> source) {
        directLoginingSource_ = std::move(source);
    }
    bool isDirectLogining() const { return directLoginingSource_ && directLoginingSource_(); }
    // The in-app router of "yf://" links (screen to open from, link).
    using LinkRouter = std::function<void(ViewController& screen, const QString& link)>;
    void setLinkRouter(LinkRouter router) { linkRouter_ = std::move(router); }
    // Hands a "yf://" link to the link router; without a screen the link is
    // dropped, without a router it is logged and dropped.
    void routeLink(ViewController* screen, const QString& link) const;

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

  private:
    AppManager() = default;

    bool isLogined_ = false;
    bool isShowBottomView_ = false;
    QString loginStoryboardName_ = QStringLiteral("Login");
    DelegateHooks hooks_;
    std::function<bool()> directLoginingSource_;
    LinkRouter linkRouter_;
};
