#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class Button;
class ImageView;
class Label;
enum class LocationAuthorization;
}  // namespace platform

// One member in a list: avatar, nickname with the VIP badge, a detail line,
// a second line, the photo count, the distance and the greet button. Made
// from the nib "SearchCell" (reuse identifier "SearchCell", 90 points high);
// the list fills the outlets with its own texts (the search list, and the
// visitors and followers lists).
//
// The cell carries one tap on itself and one on the greet button, made once,
// so a reused cell acts once per tap; the list sets onTap and onRing and
// reads the row from the cell's and the button's tag. The touches go on to
// the views under the taps. Main thread only.
class WebImageView;

class SearchCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "SearchCell";
    static constexpr double kRowHeight = 90;
    static constexpr double kNicknameX = 84;
    static constexpr double kVipGap = 84;

    explicit SearchCell(const QString& identifier = QString::fromLatin1(kNibName));

    [[gnu::cold]] static void registerNib();

    // The greet button: grey at half opacity and disabled once the member
    // was greeted today, else the main colour, opaque and enabled.
    void setGreeted(bool greeted);
    // VIP: the nickname in RGB(188,0,0) with the badge just after it;
    // otherwise dark grey without the badge.
    void setVip(bool vip);
    // The nickname's width in HelveticaNeue 14, which places the badge.
    static double nicknameWidth(const QString& nickname);
    // The distance shows only with the location services on, the app
    // authorised always (not only when in use), the member sharing the
    // location and a distance text that is present and not empty.
    static bool showsDistance(bool servicesEnabled, platform::LocationAuthorization status,
                              bool memberAllowsLocation, const QString& distance);
    // Shows the marker and the text, or hides both for an empty text.
    void setDistance(const QString& distance);
    // The avatar: the placeholder at once, then the picture at the address.
    void setAvatar(const QString& address, const platform::Image& placeholder);

    std::function<void(SearchCell&)> onTap;
    std::function<void(platform::Button&)> onRing;

    platform::ImageView& _imageview_photos() const { return *photos_; }
    platform::ImageView& _vipImang() const { return *vip_; }
    platform::Button& _button_ring() const { return *ring_; }
    WebImageView& _imageview_avatar() const { return *avatar_; }
    platform::Label& _lable_nickname() const { return *nickname_; }
    platform::Label& _lable_detailed() const { return *detailed_; }
    platform::Label& _lable_personalities() const { return *personalities_; }
    platform::Label& _lable_albums() const { return *albums_; }
    platform::ImageView& imageMark() const { return *mark_; }
    platform::Label& labelDistant() const { return *distant_; }
    // The badge's leading offset from the cell's left edge.
    double vipLeftConstraint() const { return vipLeft_; }

    void layoutSubviews() override;

  private:
    void makeViews();
    void makeTaps();

    std::shared_ptr<platform::ImageView> photos_;
    std::shared_ptr<platform::ImageView> vip_;
    std::shared_ptr<platform::Button> ring_;
    std::shared_ptr<WebImageView> avatar_;
    std::shared_ptr<platform::Label> nickname_;
    std::shared_ptr<platform::Label> detailed_;
    std::shared_ptr<platform::Label> personalities_;
    std::shared_ptr<platform::Label> albums_;
    std::shared_ptr<platform::ImageView> mark_;
    std::shared_ptr<platform::Label> distant_;
    double vipLeft_ = kNicknameX;
};
