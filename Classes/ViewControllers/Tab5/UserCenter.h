#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "Models/ModeUser.h"
#include "Models/Profiles/ModeUserDetails.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "UIExtensions/Camera/CameraManager.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

class RingProgressImageView;
class UserCenterPhotosCell;
struct ModeAvatar;

namespace platform {
class Button;
class ImageView;
class Label;
class TableView;
class TableViewCell;
}  // namespace platform

// The signed-in member's own centre, the root of the fifth tab: a header
// with the blurred avatar as background, the round avatar with its review
// badge, the settings icon and the red-bean balance; below it the medal row,
// the recent-visitors strip and the menu of the member's own features. Each
// entry opens its screen through the router; the avatar is replaced in place
// with the camera component and uploaded at once.
//
// A newly chosen avatar stays in the avatar view until a record fetched
// after its upload answered says what the avatar is: a fetch already on its
// way (the one the cropper's closing starts) still brings the old avatar,
// and its answer leaves the avatar view and badge alone. A refused upload
// shows the avatar from the record again at once.
//
// The own record is fetched again each time the screen comes on screen; of
// this screen's fetches the newest that brings the record decides (another
// screen's newer refresh does not keep its answer from it), and when every
// fetch fails everything stays as shown. Answers and picture loads end
// with the screen. The most recently loaded user centre is reachable as
// share() while it lives. Main thread only.
class UserCenter : public platform::ViewController,
                   public platform::TableViewDataSource,
                   public platform::TableViewDelegate,
                   public CameraManagerDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kScene = "UserCenter";
    static constexpr double kHeaderHeight = 210;
    static constexpr double kAvatarImageSize = 96;
    // The row types of the table.
    enum RowType { VisitorsRow = 0, MedalRow = 1, MenuRow = 2 };

    [[gnu::cold]] static void registerScene();
    // The most recently loaded user centre, or null once it is gone.
    static UserCenter* share();

    UserCenter();
    ~UserCenter() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getUserData();
    // Rebuilds the rows from a member record and reloads the table.
    void initTableViewData(const ModeUser& member);
    void checkAvatar();
    // Replaces the review badge: 0 under review, 1 approved, 2 rejected;
    // any other state leaves no badge.
    void setAvatarViewStatus(int state);
    void setAvatarViewWithImage(const platform::Image& image);
    void setAvatarViewWithUrl(const QString& url);
    void updateAvatarWithImage(const platform::Image& image, bool animated) override;
    void setUserMoney();
    // The balance line of a member with `money` red beans.
    static QString moneyText(int money);

    // --- Entries ---
    void onTapCamera();
    void onTapVisit();
    void noGuest();
    void onTapMenuUserSetting();
    void onTapMenuUserUpdate();
    void onTapMenuUserPhotos();
    void onTapMenuUserRequirement();
    void onTapMenuUserGift();
    void onTapMenuUserResetQuestion();
    void onTapMenuUserVoice();
    void onTapCredit();
    void onTapIdcard();
    void onTapMobileAuth();

    // --- Table ---
    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath& path) override;
    bool shouldHighlightRow(platform::TableView&, const platform::IndexPath&) override {
        return false;
    }
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    // --- What the screen shows ---
    const QList<ModeUserDetails>& tableViewData() const { return tableViewData_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    RingProgressImageView* avatarView() const { return avatarView_.get(); }
    platform::Button* avatarAuthStatusButton() const { return buttonAvatarAuthStatus_.get(); }
    platform::Label* moneyLabel() const { return textViewTopMoney_.get(); }
    platform::ImageView* headerImageView() const { return imageView_.get(); }
    const std::optional<ModeUser>& thisUser() const { return thisUser_; }

  private:
    void buildHeader();
    void loadHeaderBackground(const ModeUser* owner);
    void initSetting();
    void makeAvatarView();
    void handleAvatarAnswer(const ModeAvatar& answer);
    // Whether a record from fetch number `fetch` may say what the avatar
    // view shows (no chosen picture waits for a record that knows it).
    bool recordDecidesAvatar(quint64 fetch);
    std::shared_ptr<platform::TableViewCell> getVisit(platform::TableView& table);
    std::shared_ptr<platform::TableViewCell> getUserMetal(platform::TableView& table);
    std::shared_ptr<platform::TableViewCell> getUserCenterMenu2Cell(platform::TableView& table);
    static void event(const char* number, const char* name);

    std::shared_ptr<platform::TableView> tableView_;
    QList<ModeUserDetails> tableViewData_;
    std::optional<ModeUser> user_;
    std::optional<ModeUser> thisUser_;
    std::unique_ptr<CameraManager> camera_;
    std::shared_ptr<RingProgressImageView> avatarView_;
    std::shared_ptr<platform::Button> buttonAvatarAuthStatus_;
    std::shared_ptr<platform::View> headerView_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Label> textViewTopMoney_;
    std::shared_ptr<platform::ImageView> settingIcon_;
    ImageLoadTarget headerLoad_;
    // Own-record fetches started so far, the latest one answered, and
    // avatar uploads still out.
    quint64 recordFetches_ = 0;
    quint64 recordAnswered_ = 0;
    int avatarUploadsOut_ = 0;
    // A chosen picture shows until fetch number freshFetch_ or a later one.
    bool showsChosenAvatar_ = false;
    quint64 freshFetch_ = 0;
};
