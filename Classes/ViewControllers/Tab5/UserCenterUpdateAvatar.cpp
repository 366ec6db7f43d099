/*
 * Builds the avatar-upload screen in code and drives it. loadView lays out the tip picture, the
 * tip text and the take, pick and skip buttons. viewDidLoad creates the camera component with this
 * screen as its delegate, then lets checkAvatar fill in the avatar. The camera's picture arrives
 * in updateAvatarWithImage, which shows it, drops the picture held from sign-up and uploads it;
 * the answer sets the badge and tells the delegate. In sign-up mode skipAction runs as soon as the
 * upload starts, without waiting for the answer.
 */
#include "ViewControllers/Tab5/UserCenterUpdateAvatar.h"

#include "App/AppManager.h"
#include "App/RouteTargets.h"
#include "Core/Log.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/BarButtonItem.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/Label.h"
#include "Session/UsersManager.h"
#include "UIExtensions/UIColorPalette.h"
#include "ViewControllers/Tab5/ViewCloseDelegate.h"

using platform::Button;
using platform::View;

namespace {

// The badge's size and its fixed top in the root view; it is centred horizontally.
constexpr double kBadgeWidth = 72;
constexpr double kBadgeHeight = 18;
constexpr double kBadgeTop = 240;

// A flat button: filled with its tint, white title, slightly rounded.
std::shared_ptr<Button> flatButton(const QRectF& frame, const QColor& tint, const QString& title,
                                   double fontSize) {
    auto button = View::make<Button>(frame);
    button->setBackgroundColor(tint);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(platform::Font::systemFont(fontSize));
    // The corner radius is a sixth of the height: about 6.7 for the 40-high buttons and 3 for the
    // 18-high badge.
    button->setCornerRadius(frame.height() / 6);
    return button;
}

struct Badge {
    QString title;
    QColor tint;
};

// Maps a review state to its badge. Any other state gives none, and setAvatarViewStatus then only
// removes the old badge.
std::optional<Badge> badgeFor(int avatarAuth) {
    switch (avatarAuth) {
        case 0:
            return Badge{QStringLiteral("正在审核"), UIColor::yf_grayColor()};
        case 1:
            return Badge{QStringLiteral("审核通过"), UIColor::yf_greenColor()};
        case 2:
            return Badge{QStringLiteral("审核失败"), UIColor::yf_redColor()};
        default:
            return std::nullopt;
    }
}

}  // namespace

// Registers a factory under kNibName, so the storyboard registry can create this screen by name.
void UserCenterUpdateAvatar::registerNib() {
    platform::StoryboardRegistry::shared().registerScreenNib(
        QLatin1String(kNibName), [] { return std::make_shared<UserCenterUpdateAvatar>(); });
}

void UserCenterUpdateAvatar::loadView() {
    const QRectF bounds = screenBounds();
    auto root = View::make(bounds);
    root->setBackgroundColor(Qt::white);
    const double width = bounds.width();
    const double middle = bounds.height() / 2;

    imageViewTip_ = View::make<platform::ImageView>(QRectF((width - 64) / 2, 36, 64, 64));
    root->addSubview(imageViewTip_);
    auto tip = View::make<platform::Label>(QRectF(20, 104, width - 40, 22));
    tip->setText(QStringLiteral("上传本人清晰照片，更容易获得关注"));
    tip->setTextColor(QColor(0x80, 0x80, 0x80));
    tip->setFont(platform::Font::systemFont(14));
    tip->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(tip);

    // Two equal buttons with 20-point margins and a 20-point gap. On a 375-wide screen each is
    // 157.5 wide, at x 20 and 197.5, ending 20 short of the right edge.
    const double buttonWidth = (width - 60) / 2;
    // The buttons start 60 below the vertical middle; skip sits 56 below them, centred.
    const double buttonsTop = middle + 60;
    auto take = flatButton(QRectF(20, buttonsTop, buttonWidth, 40), UIColor::yf_mainColor(),
                           QStringLiteral("拍照"), 16);
    platform::Accessibility::setIdentifier(*take, QStringLiteral("avatar.take"));
    take->addTarget(platform::ControlEventTouchUpInside,
                    [this](platform::Control&) { buttonTakePhoto(); });
    root->addSubview(take);
    auto select = flatButton(QRectF(40 + buttonWidth, buttonsTop, buttonWidth, 40),
                             UIColor::yf_mainColor(), QStringLiteral("从相册中选取"), 16);
    platform::Accessibility::setIdentifier(*select, QStringLiteral("avatar.select"));
    select->addTarget(platform::ControlEventTouchUpInside,
                      [this](platform::Control&) { buttonSelectPhoto(); });
    root->addSubview(select);
    buttonSkip_ = flatButton(QRectF((width - 120) / 2, buttonsTop + 56, 120, 34),
                             UIColor::yf_mainColor(), QStringLiteral("跳过"), 15);
    platform::Accessibility::setIdentifier(*buttonSkip_, QStringLiteral("avatar.skip"));
    buttonSkip_->addTarget(platform::ControlEventTouchUpInside,
                           [this](platform::Control&) { buttonSkipClick(); });
    root->addSubview(buttonSkip_);
    setView(root);
}

void UserCenterUpdateAvatar::viewDidLoad() {
    // Set before checkAvatar, so ensureAvatarView sizes the avatar from it.
    avatarImageSize_ = kAvatarImageSize;
    // Replaces the main colour flatButton gave the skip button.
    buttonSkip_->setBackgroundColor(UIColor::yf_grayColorAlpha());
    // camera_ exists only from here on, and the tap and button handlers dereference it.
    camera_ = std::make_unique<CameraManager>();
    camera_->setDelegate(this);
    camera_->setController(self());
    setTitle(QStringLiteral("上传头像"));
    navigationItem().setRightBarButtonItem(platform::BarButtonItem::withSystemItem(
        platform::BarButtonItem::SystemItem::Stop, [this] { donePressed(); }));
    navigationItem().setLeftBarButtonItem(nullptr);
    checkAvatar();
}

void UserCenterUpdateAvatar::viewWillAppear(bool animated) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, animated);
    }
    // Any non-zero sex picks the _sex1 tip picture; zero picks the _sex0 one.
    const bool man = UsersManager::share().getSex() != 0;
    imageViewTip_->setImage(
        platform::Image::named(man ? QStringLiteral("_avatar_upload_tip_sex1")
                                   : QStringLiteral("_avatar_upload_tip_sex0")));
}

// States -2, -1, 0 and 2 show the upload picture and leave the badge alone. Every other state
// loads the stored avatar URL and sets the badge, which badgeFor draws only for 1.
void UserCenterUpdateAvatar::checkAvatar() {
    const AvatarStatus status = UsersManager::share().getAvatarStatus();
    const int state = status.avatar_auth;
    if (state != -2 && state != -1 && state != 0 && state != 2) {
        setAvatarViewWithUrl(status.avatar);
        setAvatarViewStatus(state);
    } else {
        setAvatarViewWithImage(platform::Image::named(QStringLiteral("_avatar_upload_default")));
    }
}

void UserCenterUpdateAvatar::ensureAvatarView() {
    if (avatarView_) {
        return;
    }
    // Falls back to kAvatarImageSize while avatarImageSize_ is still 0. The avatar is centred
    // horizontally, 25 points above the vertical middle: with side 120 and a 667-high view, y is
    // 273.5 - 25 = 248.5.
    const double side = avatarImageSize_ > 0 ? avatarImageSize_ : kAvatarImageSize;
    const QRectF bounds = view()->bounds();
    const QRectF frame((screenBounds().width() - side) / 2, (bounds.height() - side) / 2 - 25, side,
                       side);
    avatarView_ = View::make<RingProgressImageView>(frame, Qt::white, Qt::lightGray);
    avatarView_->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*avatarView_, QStringLiteral("avatar.view"));
    avatarView_->addGestureRecognizer(platform::TapGestureRecognizer::make(
        [this](platform::GestureRecognizer&) { clickAvatarView(); }));
    view()->addSubview(avatarView_);
}

void UserCenterUpdateAvatar::setAvatarViewWithImage(const platform::Image& image, bool animated) {
    ensureAvatarView();
    avatarView_->updateWithImage(image, animated);
}

void UserCenterUpdateAvatar::setAvatarViewWithUrl(const QString& url) {
    ensureAvatarView();
    avatarView_->setImageURL(url);
}

// The old badge is removed first, so a state without a badge just clears it.
void UserCenterUpdateAvatar::setAvatarViewStatus(int avatarAuth) {
    if (buttonAvatarAuthStatus_) {
        buttonAvatarAuthStatus_->removeFromSuperview();
        buttonAvatarAuthStatus_.reset();
    }
    const std::optional<Badge> badge = badgeFor(avatarAuth);
    if (!badge) {
        return;
    }
    const double x = (view()->bounds().width() - kBadgeWidth) / 2;
    buttonAvatarAuthStatus_ =
        flatButton(QRectF(x, kBadgeTop, kBadgeWidth, kBadgeHeight), badge->tint, badge->title, 10);
    platform::Accessibility::setIdentifier(*buttonAvatarAuthStatus_,
                                           QStringLiteral("avatar.badge"));
    view()->addSubview(buttonAvatarAuthStatus_);
}

void UserCenterUpdateAvatar::clickAvatarView() {
    camera_->userPortrait();
}

void UserCenterUpdateAvatar::buttonTakePhoto() {
    camera_->userPortraitTakePhoto();
}

void UserCenterUpdateAvatar::buttonSelectPhoto() {
    camera_->userPortraitSelectPhoto();
}

void UserCenterUpdateAvatar::updateAvatarWithImage(const platform::Image& image, bool animated) {
    setAvatarViewWithImage(image, animated);
    // The picture held from the sign-up form would land after this one and
    // replace it: the member's new choice supersedes it.
    UsersManager::share().set_imageUserAvatar(QImage());
    HttpClientUtil::uploadAvatar(image.bitmap(),
                                 platform::boundTo(this, [this](std::optional<ModeAvatar> answer,
                                                                std::optional<ApiError> error) {
                                     // A transport error or an empty answer keeps the new picture
                                     // and the old badge, and the delegate is not told.
                                     if (error || !answer) {
                                         return;
                                     }
                                     setAvatarViewStatus(answer->avatar_auth);
                                     if (delegate_) {
                                         delegate_->onUploadAvatarFinished();
                                     }
                                 }));
    // Sign-up moves on right away; the upload's answer arrives later through the bound callback.
    if (isRegister_) {
        skipAction();
    }
}

// Outside sign-up, skip ends the step the same way as the stop button.
void UserCenterUpdateAvatar::buttonSkipClick() {
    if (isRegister_) {
        skipAction();
    } else if (delegate_) {
        delegate_->onUploadAvatarFinished();
    }
}

void UserCenterUpdateAvatar::donePressed() {
    if (delegate_) {
        delegate_->onUploadAvatarFinished();
    }
}

void UserCenterUpdateAvatar::skipAction() {
    // Cleared first, so a later upload or skip on this screen does not advance sign-up again.
    isRegister_ = false;
    auto* nav = navigationController();
    // A non-zero sex hands navigation to AppManager::transferPK. Zero goes on to the voice
    // greeting recorder, which the storyboard registry makes by name.
    if (UsersManager::share().getSex() != 0) {
        AppManager::share().transferPK(nav);
        return;
    }
    const auto recorder = platform::StoryboardRegistry::shared().makeScreen(
        QStringLiteral("RecordVoiceViewController"));
    // If the recorder cannot be made, the failure is logged and the screen stays where it is.
    if (!recorder) {
        qCWarning(lcApp) << "avatar step: no voice greeting recorder:"
                         << recorder.error->description;
        return;
    }
    if (auto* target = dynamic_cast<VoiceGreetingRouteTarget*>(recorder.value.get())) {
        // The push type is set only when the recorder implements VoiceGreetingRouteTarget. The
        // recorder is pushed only when this screen has a navigation controller.
        target->setPushType(0);
    }
    if (nav) {
        nav->pushViewController(recorder.value, true);
    }
}
