#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "Models/Discovery/ModePoint.h"
#include "Models/Discovery/ModeRadarUserItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Services/LocationProvider.h"
#include "UIExtensions/Dialog/DepthModal.h"
#include "Util/HeldRecords.h"
#include "Util/NewestLoad.h"

class RingProgressImageView;
class RadarSweepView;
class ZCWScrollNumView;

namespace platform {
class ImageView;
class Label;
class Timer;
}  // namespace platform

// A member the radar shows: the record and the avatar view that shows it.
// The view holds its member (in its free slot); the member holds its view
// only weakly.
struct RadarMember {
    ModeRadarUserItem item;
    std::weak_ptr<RingProgressImageView> view;
};

// The radar of nearby members, the common core of the tab-3 screens: a
// rotating sweep, and, once a second while the screen shows and the radar is
// on, the small avatar of one fetched member on a free point of a fixed
// 5 × 7 grid, until ten are shown. A tap on an avatar frees its point and
// opens a popup (big avatar, age and distance or province) whose "有感觉"
// greets the member and "没感觉" passes.
//
// Members come from the radar endpoint and are taken from the end of the
// fetched list. A point inside the own avatar's zone or the button corner is
// never used, so every member placed can be seen and tapped. At most one
// fetch runs at a time. The placing tick is one timer per screen that ends
// with it.
//
// Main thread only; answers and delayed steps are dropped once the screen is
// gone. Variants decide the tick's pacing, the own avatar and what the
// location state turns on.
class NearbyRadarScreen : public platform::ViewController {
  public:
    static constexpr int kMaxShown = 10;
    static constexpr int kNewsAfter = 5;
    static constexpr double kAvatarSize = 59;
    static constexpr double kOwnAvatarSize = 64;
    static constexpr double kPopupWidth = 240;
    static constexpr double kPopupHeight = 160;

    NearbyRadarScreen();
    ~NearbyRadarScreen() override;

    // Where random numbers come from (arc4random's role); tests seed it.
    using RandomSource = std::function<quint32()>;
    void setRandomSource(RandomSource source) { random_ = std::move(source); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- The radar ---
    void getRader();
    void initPoints();
    // One placing step.
    void showRaderUser();
    void removeAllRadarUsers();
    // The tick's answer to a tap on an avatar view.
    void onTapRaderUser(RingProgressImageView& avatar);
    void onTapRing();
    void onTapPass();
    void closePopupAction();

    // The 35 points of the grid in x-major order.
    static QList<ModePoint> gridPoints();
    // Whether an avatar at `point` is hidden on a screen `screenHeight`
    // points high whose view has its centre at `centre`.
    static bool isHiddenPoint(const ModePoint& point, const QPointF& centre, double screenHeight);
    // The popup's text for a member.
    static QString infoText(const ModeRadarUserItem& item);
    // Whether the own avatar address is the service's default one.
    static bool isDefaultAvatar(const QString& address);

    // --- What tests and tools read ---
    const QList<ModeRadarUserItem>& listRaderData() const { return listRaderData_; }
    const QList<ModePoint>& listGridPoint() const { return listGridPoint_; }
    const std::vector<std::shared_ptr<RadarMember>>& listGridTemp() const { return listGridTemp_; }
    bool isLocationServicesEnabled() const { return isLocationServicesEnabled_; }
    bool isTimerStart() const { return isTimerStart_; }
    bool isTapRadarUser() const { return isTapRadarUser_; }
    bool isFetching() const { return fetches_.isLoading(); }
    QString radarUserUid() const { return radarUserUid_; }
    const DepthModal& popup() const { return modal_; }
    platform::View* popupView() const { return popupView_.get(); }
    platform::Label* infoLabel() const { return lableRaderUserInfomation_.get(); }
    RingProgressImageView* popupAvatar() const { return mageViewRader_.get(); }
    platform::Label* textViewGps() const { return textViewGps_.get(); }
    platform::Label* newsLab() const { return newsLab_.get(); }
    RadarSweepView* sweep() const { return imageViewRader_.get(); }
    RingProgressImageView* ownAvatar() const { return userAvater_.get(); }
    // Avatar views on the screen (placed, tapped or fading).
    std::vector<RingProgressImageView*> avatarViews() const;
    std::weak_ptr<platform::Timer> radarTimer() const { return radarTimer_; }

  protected:
    // The location state as the platform reports it now.
    static bool locationUsable(const platform::LocationProvider& location);
    static std::shared_ptr<platform::LocationProvider> locationProvider();

    // One tick of the 1-second timer, while the screen shows.
    virtual void tick() { showRaderUser(); }
    // The location state's say on appearance (services and authorisation).
    virtual void applyLocationState() = 0;
    // Where the own avatar sits, given the centre of the screen's view.
    virtual QPointF ownAvatarOrigin(const QPointF& centre) const = 0;
    // Whether the own avatar shows on this appearance.
    virtual bool ownAvatarVisible() const { return true; }
    // Called after the popup closed, before the tapped avatar fades.
    virtual void popupClosed(bool greeted) { (void)greeted; }
    // The view the radar's views go into above the background (the map
    // variant puts its map below them).
    virtual void buildBackground(platform::View& root);

    // Takes the popup's big avatar out of the popup.
    void dropPopupAvatar();
    void setLocationServicesEnabled(bool enabled) { isLocationServicesEnabled_ = enabled; }
    // Shows the owner's current avatar (a view made on first need, or
    // pointed at a new address); a default or missing avatar shows none.
    void makeOwnAvatar();
    void setGpsTextVisible(bool visible);
    // The placing step from its check of five shown on (the variant's pacing
    // already passed).
    void placeNext();
    quint32 nextRandom() { return random_(); }
    // Bound to the screen: runs `step` in `seconds` unless the screen is gone.
    void after(double seconds, std::function<void()> step);

  private:
    void buildLabels(platform::View& root);
    void initRaderUserPanel();
    void showModalViewAction();
    void fadeTappedAvatar();
    void startSweep();
    void showNumbers();
    std::shared_ptr<RadarMember> takeMember(RingProgressImageView& avatar) const;

    RandomSource random_;
    QList<ModeRadarUserItem> listRaderData_;
    QList<ModePoint> listGridPoint_;
    std::vector<std::shared_ptr<RadarMember>> listGridTemp_;
    bool isTimerStart_ = false;
    bool isLocationServicesEnabled_ = false;
    bool isTapRadarUser_ = false;
    NewestLoad<held::RadarList> fetches_;  // one fetch on its way at a time
    unsigned fetchedCount_ = 0;
    QString radarUserUid_;
    std::shared_ptr<platform::Timer> radarTimer_;

    std::shared_ptr<RingProgressImageView> pview_;
    std::shared_ptr<RingProgressImageView> userAvater_;
    std::shared_ptr<RadarSweepView> imageViewRader_;
    std::shared_ptr<platform::Label> textViewGps_;
    std::shared_ptr<ZCWScrollNumView> scrollNumber_;
    std::shared_ptr<platform::Label> randomNum_;
    std::shared_ptr<platform::Label> newsLab_;
    std::shared_ptr<platform::View> popupView_;
    std::shared_ptr<platform::Label> lableRaderUserInfomation_;
    std::shared_ptr<RingProgressImageView> mageViewRader_;
    DepthModal modal_;
};
