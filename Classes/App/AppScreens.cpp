/*
 * Wires the app's features together at start-up and registers every screen, nib and scene family
 * with its registry. wireSession gives the session layer its sources, its toast function and a
 * getter for the tab frame, and gives AppManager a link router that forwards to
 * MessagesRouteManager. Gift rows in conversations are handed off: wireMessageGifts stores three
 * free functions in ZDMsgCellUtil's static hooks, so message code builds gift cells, the give-back
 * popup and the unpacking show through them. registerAll calls wireSession first, then the
 * delegate install, the registrations, the gift hooks and the camera's sign-up step.
 */
#include "App/AppScreens.h"

#include "App/AppDelegate.h"
#include "App/AppManager.h"
#include "App/MainTabBarController.h"
#include "App/MessagesRouteManager.h"
#include "App/TopViewCell.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/Screen.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/TableView.h"
#include "Session/SessionUi.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView2.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIView/UserDetailBottomView.h"
#include "ViewControllers/Account/AccountScreens.h"
#include "ViewControllers/Albums/AlbumScreens.h"
#include "ViewControllers/Albums/PagerScreens.h"
#include "ViewControllers/Discovery/DiscoveryScreens.h"
#include "ViewControllers/Discovery/PKNormal.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Gifts/GiftGivingView.h"
#include "ViewControllers/Gifts/GiftScreens.h"
#include "ViewControllers/Gifts/ZDGiftMsgCell.h"
#include "ViewControllers/Messages/ChatInputToolbar.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/MessagesScreens.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"
#include "ViewControllers/Nearby/NearbyScreens.h"
#include "ViewControllers/Profiles/ProfileScreens.h"
#include "ViewControllers/Questions/AnswerScreens.h"
#include "ViewControllers/Questions/QuestionScreens.h"
#include "ViewControllers/Tab5/Tab5Screens.h"
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"
#include "ViewControllers/Tab5/UserCenterUpdateBirthday.h"
#include "ViewControllers/Tab5/UserCenterUpdateMonologue.h"
#include "ViewControllers/Tab5/UserCenterUpdateNickName.h"
#include "ViewControllers/Tab5/UserRequirement.h"
#include "ViewControllers/Tab5/UserUpdate.h"
#include "ViewControllers/UserDetails/UserDetails.h"

namespace AppScreens {

void wireSession() {
    // Requests and store keys read the member from the session from the
    // first request of a launch on, whoever touches the session first.
    UsersManager::installSources();
    // The tab frame is handed over as a lambda rather than a pointer, so each call reads
    // MainTabBarController::share() afresh and gets null before the frame has loaded or after it
    // has stopped.
    SessionUi::install({.showNotification = &Show::showNotification, .tabFrame = [] {
                            return static_cast<platform::ViewController*>(
                                MainTabBarController::share());
                        }});
    // A link opened from any screen goes through the messages router, with that screen as the
    // origin of the route.
    AppManager::share().setLinkRouter([](platform::ViewController& screen, const QString& link) {
        MessagesRouteManager::share().urlRoute(&screen, link);
    });
}

namespace {

// The gift row of a conversation: the gift feature's cell, its taps going
// to the message cell actions.
std::shared_ptr<platform::TableViewCell> makeGiftRow(platform::TableView& table,
                                                     const MessageRecord& gift,
                                                     const ModeMessageUser& partner) {
    auto cell = table.dequeueReusableCell<ZDGiftMsgCell>(
        QString::fromLatin1(ZDGiftMsgCell::kReuseIdentifier));
    // The tap handler holds the message weakly, so a cell kept for reuse does not keep a dropped
    // message alive, and a tap that comes after the message is gone does nothing.
    const std::weak_ptr<ModeMessagesUserDialogue> weak = gift;
    cell->setGiftMsgShowBlock([weak](int action, ZDGiftMsgCell&) {
        const MessageRecord message = weak.lock();
        if (!message) {
            return;
        }
        ZDMsgCellUtil& util = ZDMsgCellUtil::sharedInstance();
        // Only kOpenGift opens the gift; every other action code shows it instead.
        if (action == ZDGiftMsgCell::kOpenGift) {
            util.openGiftWithCell(message);
        } else {
            util.showGiftWithCell(message);
        }
    });
    cell->setAvatarTapBlock(
        [](ZDGiftMsgCell&) { ZDMsgCellUtil::sharedInstance().headImageTapAction(); });
    // gift is dereferenced on the next line, so callers must pass a non-null record.
    cell->setMessageuser(partner);
    cell->setDialogue(*gift);
    return cell;
}

// The give-back popup of a gift row: gives through the message cell actions
// and leads to the gift shop.
void showGiveBackPopup(ZDMsgCellUtil& util, const MessageRecord& gift) {
    const std::shared_ptr<MessageCellHost> host = util.host();
    // Without a live host screen there is nowhere to present the popup, so the give-back popup is
    // skipped without notice.
    if (!host || !host->hostScreen()) {
        return;
    }
    // The popup comes from its nib through the registry; a failed load leaves value null and
    // returns before any handler is set.
    auto popup = platform::StoryboardRegistry::shared()
                     .loadScreenNibAs<Custom2ViewController>(
                         QString::fromLatin1(Custom2ViewController::kNibName))
                     .value;
    if (!popup) {
        return;
    }
    const std::weak_ptr<MessageCellHost> weakHost = host;
    // Whether the gift message was sent by this user is worked out once here, so the send handler
    // does not need to keep the message.
    const bool own = gift->is_self != 0;
    // A cancel (send false) only dismisses; a send gives count gifts of giftId first. In both
    // cases the popup is dismissed from the host screen only if the host still lives.
    popup->setSendGiftActionBlock([&util, weakHost, own](bool send, int count, qint64 giftId) {
        if (send) {
            util.sendGift(count, giftId, own);
        }
        if (auto screen = weakHost.lock()) {
            Custom2ViewController::dismissFrom(*screen->hostScreen());
        }
    });
    // The shop button dismisses the popup first, then pushes the gift shop on the host screen's
    // navigation controller.
    popup->setPushGiftActionBlock([weakHost] {
        if (auto screen = weakHost.lock()) {
            Custom2ViewController::dismissFrom(*screen->hostScreen());
            AppManager::share().transferGiftShop(screen->hostScreen()->navigationController());
        }
    });
    popup->setGiftShowStatus(Custom2ViewController::kFromMessage);
    popup->setGiftId(gift->gift_id);
    popup->setUserSelf(gift->is_self);
    Custom2ViewController::presentOn(*host->hostScreen(), popup);
}

// The unpacking show of a received gift over the whole key window.
void showUnpacking(ZDMsgCellUtil& util, const MessageRecord& gift, std::function<void()> finished) {
    // If either the show view or the key window is missing, finished runs at once, so a caller
    // waiting on it goes on even when nothing can be shown.
    auto show = GiftGivingView::sharedUserDetailBottomView();
    const std::shared_ptr<MessageCellHost> host = util.host();
    platform::KeyWindow* key = host && host->hostScreen()
                                   ? platform::KeyWindow::containing(*host->hostScreen()->view())
                                   : nullptr;
    if (!show || !key) {
        if (finished) {
            finished();
        }
        return;
    }
    // The gift message's content is used as the image address of the gift picture.
    show->liwu1Img()->setImageWithURL(gift->content);
    show->setFrame(platform::Screen::bounds());
    // finished moves into the block and runs when the show view reports back through it, not when
    // the overlay is added.
    show->setGiftViewBlock([finished = std::move(finished)](GiftGivingView&) {
        if (finished) {
            finished();
        }
    });
    key->addOverlay(show);
}

// ZDMsgCellUtil reaches the gift UI only through these three static hooks, so gift rows, popups
// and unpacking depend on this call.
void wireMessageGifts() {
    ZDMsgCellUtil::giftCellMaker = &makeGiftRow;
    ZDMsgCellUtil::giftPopupHandler = &showGiveBackPopup;
    ZDMsgCellUtil::unpackHandler = &showUnpacking;
}

}  // namespace

void registerAll() {
    // Runs before any registration and before the delegate install.
    wireSession();
    AppDelegate::install();
    MainFrameScenes::registerScenes();
    UserCenterUpdateNickName::registerNib();
    UserCenterUpdateAvatar::registerNib();
    UserCenterUpdateMonologue::registerNib();
    UserCenterUpdateBirthday::registerClass();
    UserUpdate::registerScene();
    UserRequirement::registerClass();
    UserDetails::registerScene();
    OptionsPanelView2::registerNib();
    TopViewCell::registerNib();
    UserDetailBottomView::registerNib();
    AccountScreens::registerScreens();
    DiscoveryScreens::registerScreens();
    GiftScreens::registerScreens();
    ChatInputToolbar::registerNibs();
    NearbyScreens::registerScreens();
    MessageCellNibs::registerNibs();
    ConversationScreens::registerScreens();
    // Sets the gift hooks after the conversation screens have been registered and before the
    // message screens are.
    wireMessageGifts();
    // A camera in the registration mode goes on to the daily recommendations.
    CameraManager::setSignUpStep(
        [](platform::NavigationController* nav) { AppManager::share().transferPK(nav); });
    MessagesScreens::registerScreens();
    PKNormal::registerNib();
    Tab5Screens::registerScreens();
    ProfileScreens::registerScreens();
    registerQuestionScreens();
    AnswerScreens::registerAnswerScreens();
    PagerScreens::registerPagerScreens();
    AlbumScreens::registerAlbumScreens();
}

}  // namespace AppScreens
