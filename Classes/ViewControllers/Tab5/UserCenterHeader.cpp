// The user centre's header: the blurred background, the round avatar with
// its review badge, the settings icon and the balance line.
#include "App/UsageStatsManager.h"
#include "Core/Log.h"
#include "Models/Profiles/ModeAvatar.h"
#include "Network/HttpClientUtil.h"
#include "Network/Util.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Input/TapGestureRecognizer.h"
#include "Platform/Screens/TabBar.h"
#include "Platform/Views/Accessibility.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Font.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "UIExtensions/Show.h"
#include "UIExtensions/UIColorPalette.h"
#include "UIExtensions/UIView/RingProgressImageView.h"
#include "ViewControllers/Tab5/UserCenter.h"

using platform::View;

namespace {

// The service's stock small avatar: a member who shows it gets a plain header.
const QString kDefaultSmallAvatar = QStringLiteral("/images/default/avatar_small.png");

// True for an empty avatar and for the stock picture, whether given as its relative path or as the
// full path Util::getImagePath builds from it.
bool isDefaultAvatar(const QString& avatar) {
    return avatar.isEmpty() || avatar == kDefaultSmallAvatar ||
           avatar == Util::getImagePath(kDefaultSmallAvatar);
}

// The action is moved into the recognizer's closure. Touches are not cancelled, so they still
// reach the view as well.
void addTap(View& view, std::function<void()> action) {
    auto tap = platform::TapGestureRecognizer::make(
        [action = std::move(action)](platform::GestureRecognizer&) { action(); });
    tap->setCancelsTouchesInView(false);
    view.addGestureRecognizer(tap);
}

}  // namespace

// Places the header inside the table above its content: the view sits at y = -kHeaderHeight, the
// top content inset reserves that height, and the starting offset of -kHeaderHeight scrolls it
// into sight. Inserting at index 0 puts it at the bottom of the table's subview order, beneath the
// cells and the views added later.
void UserCenter::buildHeader() {
    const double width = screenBounds().width();
    headerView_ = View::make(QRectF(0, -kHeaderHeight, width, kHeaderHeight));
    // Clipping keeps the aspect-filled image, which can be larger than the frame, inside the
    // header as it is resized.
    headerView_->setClipsToBounds(true);
    imageView_ = View::make<platform::ImageView>(QRectF(0, 0, width, kHeaderHeight));
    imageView_->setAutoresizingMask(platform::FlexibleWidth | platform::FlexibleHeight);
    imageView_->setClipsToBounds(true);
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    headerView_->addSubview(imageView_);
    tableView_->insertSubview(headerView_, 0);
    // The tab bar lies over the bottom of the table.
    tableView_->setContentInset(
        platform::EdgeInsets{kHeaderHeight, 0, platform::TabBar::kHeight, 0});
    tableView_->setContentOffset(QPointF(0, -kHeaderHeight), true);
    loadHeaderBackground(user_ ? &*user_ : nullptr);
}

// Without a real avatar the header is just the main colour and nothing is loaded. Otherwise the
// avatar is loaded through headerLoad_ and shown blurred. A load error leaves the background as it
// was, and an empty image falls back to the main colour.
void UserCenter::loadHeaderBackground(const ModeUser* owner) {
    const QString avatar = owner ? owner->avatar : QString();
    if (isDefaultAvatar(avatar)) {
        imageView_->setBackgroundColor(UIColor::yf_mainColor());
        return;
    }
    headerLoad_.load(Util::getImagePath(avatar), ImageLoader::Options{},
                     [this](ImageLoader::Result result) {
                         if (result.error) {
                             return;
                         }
                         if (result.image.isNull()) {
                             imageView_->setBackgroundColor(UIColor::yf_mainColor());
                             return;
                         }
                         imageView_->setImage(result.image.blurred(12, QColor(0, 0, 0, 50)));
                     });
}

// Once the table is pulled past its resting offset, the header's top follows the offset and its
// height equals the pull. For an offset 60 beyond -kHeaderHeight, the header starts 60 higher and
// is 60 taller. Any smaller pull keeps y at -kHeaderHeight and height at kHeaderHeight, so the
// header never shrinks.
void UserCenter::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // Pulled below the top, the header grows with the pull.
    const double top = std::min(scrollView.contentOffset().y(), -kHeaderHeight);
    headerView_->setFrame(QRectF(0, top, scrollView.bounds().width(), -top));
}

void UserCenter::initSetting() {
    // The icon sits in table coordinates: y -192, above the content, and 50 points in from the
    // right edge.
    settingIcon_ =
        View::make<platform::ImageView>(QRectF(screenBounds().width() - 50, -192, 30, 30));
    settingIcon_->setImage(platform::Bundle::image(QStringLiteral("usercenter_button_setting")));
    settingIcon_->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*settingIcon_, QStringLiteral("usercenter.setting"));
    addTap(*settingIcon_, platform::boundTo(this, [this] { onTapMenuUserSetting(); }));
    tableView_->addSubview(settingIcon_);
}

// Creates the ring avatar only once; later calls return early, so each setter below can call it
// first. It is centred horizontally at y -160 in the table. It shows the default avatar as
// placeholder, and a tap starts the camera flow.
void UserCenter::makeAvatarView() {
    if (avatarView_) {
        return;
    }
    const double x = (view()->bounds().width() - kAvatarImageSize) / 2;
    avatarView_ = View::make<RingProgressImageView>(
        QRectF(x, -160, kAvatarImageSize, kAvatarImageSize), Qt::white, QColor(0xD2, 0xD2, 0xD2));
    avatarView_->setPlaceholderImage(platform::Image(UsersManager::share().getDefaultAvatar()));
    avatarView_->setUserInteractionEnabled(true);
    platform::Accessibility::setIdentifier(*avatarView_, QStringLiteral("usercenter.avatar"));
    addTap(*avatarView_, platform::boundTo(this, [this] { onTapCamera(); }));
    tableView_->addSubview(avatarView_);
}

void UserCenter::setAvatarViewWithImage(const platform::Image& image) {
    makeAvatarView();
    avatarView_->updateWithImage(image, false);
}

void UserCenter::setAvatarViewWithUrl(const QString& url) {
    makeAvatarView();
    avatarView_->setImageURL(Util::getImagePath(url));
}

// Chooses the avatar from the stored review state. -2 and -1 show the upload picture and leave the
// badge untouched. 2 shows the upload picture with the failed badge. Any other state loads the
// stored avatar URL and sets the badge, which is removed for states outside 0–2.
void UserCenter::checkAvatar() {
    const AvatarStatus status = UsersManager::share().getAvatarStatus();
    switch (status.avatar_auth) {
        case -2:
        case -1:
            setAvatarViewWithImage(
                platform::Bundle::image(QStringLiteral("_avatar_upload_default")));
            break;
        case 2:
            setAvatarViewWithImage(
                platform::Bundle::image(QStringLiteral("_avatar_upload_default")));
            setAvatarViewStatus(2);
            break;
        default:
            setAvatarViewWithUrl(status.avatar);
            setAvatarViewStatus(status.avatar_auth);
            break;
    }
}

// The current badge is removed first, so a state outside 0–2 just clears it. States 0, 1 and 2
// index kBadges for the title and tint. The badge is 72 wide, centred, at y -55 in the table.
void UserCenter::setAvatarViewStatus(int state) {
    if (buttonAvatarAuthStatus_) {
        buttonAvatarAuthStatus_->removeFromSuperview();
        buttonAvatarAuthStatus_.reset();
    }
    static const struct {
        const char* title;
        QColor (*tint)();
    } kBadges[] = {{"正在审核", &UIColor::yf_blueColor},
                   {"审核通过", &UIColor::yf_greenColor},
                   {"审核失败", &UIColor::yf_redColor}};
    if (state < 0 || state > 2) {
        return;
    }
    const auto& badge = kBadges[state];
    buttonAvatarAuthStatus_ =
        View::make<platform::Button>(QRectF((view()->bounds().width() - 72) / 2, -55, 72, 18));
    buttonAvatarAuthStatus_->setTitle(QString::fromUtf8(badge.title));
    buttonAvatarAuthStatus_->setTitleColor(Qt::white);
    buttonAvatarAuthStatus_->titleLabel()->setFont(platform::Font::systemFont(10));
    buttonAvatarAuthStatus_->setBackgroundColor(badge.tint());
    buttonAvatarAuthStatus_->setCornerRadius(3);
    buttonAvatarAuthStatus_->setSelected(true);
    platform::Accessibility::setIdentifier(*buttonAvatarAuthStatus_,
                                           QStringLiteral("usercenter.avatarStatus"));
    tableView_->addSubview(buttonAvatarAuthStatus_);
}

void UserCenter::onTapCamera() {
    UsageStatsManager::share().onTapCamera();
    camera_->userPortrait();
}

// Shows the chosen picture at once, marks it as shown and counts one more upload in flight before
// sending the bitmap. avatarUploadsOut_ lets a refused answer tell whether a later picture is
// still uploading.
void UserCenter::updateAvatarWithImage(const platform::Image& image, bool animated) {
    makeAvatarView();
    avatarView_->updateWithImage(image, animated);
    showsChosenAvatar_ = true;
    ++avatarUploadsOut_;
    HttpClientUtil::uploadAvatar(image.bitmap(),
                                 platform::boundTo(this, [this](std::optional<ModeAvatar> answer,
                                                                std::optional<ApiError> error) {
                                     // Only a record fetched from now on knows what became of the
                                     // upload.
                                     --avatarUploadsOut_;
                                     // For example, with recordFetches_ at 3, freshFetch_ becomes
                                     // 4. The counter above drops even on a transport error, and
                                     // then nothing else changes.
                                     freshFetch_ = recordFetches_ + 1;
                                     if (!error && answer) {
                                         handleAvatarAnswer(*answer);
                                     }
                                 }));
}

// An error below zero means the picture was refused. Otherwise the answer's review state replaces
// the badge and is logged.
void UserCenter::handleAvatarAnswer(const ModeAvatar& answer) {
    if (answer.error < 0) {
        // A refused picture never went under review: say so and show the
        // avatar the member had before.
        Show::showNotification(this, answer.error_reason.isEmpty() ? QStringLiteral("头像上传失败")
                                                                   : answer.error_reason);
        if (avatarUploadsOut_ == 0) {  // else a later picture is on its way
            showsChosenAvatar_ = false;
            checkAvatar();
        }
        return;
    }
    setAvatarViewStatus(answer.avatar_auth);
    qCInfo(lcApp) << "setAvatarViewStatus" << answer.avatar_auth;
}

// Fills the balance into the line's text, replacing %1; a money of 25 puts 25 there.
QString UserCenter::moneyText(int money) {
    return QStringLiteral("财富：%1 个红豆").arg(money);
}

// Builds the centred white balance label once, at y -45 in the table, then refreshes its text from
// the signed-in owner. With no owner it shows 0.
void UserCenter::setUserMoney() {
    if (!textViewTopMoney_) {
        textViewTopMoney_ = View::make<platform::Label>(QRectF(0, -45, screenBounds().width(), 60));
        textViewTopMoney_->setTextColor(Qt::white);
        textViewTopMoney_->setFont(platform::Font::boldSystemFont(14));
        textViewTopMoney_->setTextAlignment(platform::TextAlignment::Center);
        textViewTopMoney_->setBackgroundColor(Qt::transparent);
        platform::Accessibility::setIdentifier(*textViewTopMoney_,
                                               QStringLiteral("usercenter.money"));
        tableView_->addSubview(textViewTopMoney_);
    }
    const ModeUser* owner = UsersManager::share().getUserOwner();
    textViewTopMoney_->setText(moneyText(owner ? owner->money : 0));
}
