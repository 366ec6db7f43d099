#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "Models/Profiles/ModeGuest.h"
#include "Platform/Views/TableViewCell.h"

struct ModeUser;
class WebImageView;

namespace platform {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
class WebView;
}  // namespace platform

// The cells of the user centre. Each is made under its own name as reuse
// identifier; the user centre fills them and wires their taps. Main thread
// only.

// The medal row: credit level, mobile and identity verification, each an
// image with a button over it.
class UserMedalCell : public platform::TableViewCell {
  public:
    static constexpr const char* kName = "UserMedalCell";
    static constexpr double kHeight = 72;

    explicit UserMedalCell(const QString& reuseIdentifier = QLatin1String(kName));

    // The medals of a member: honest 1 to 5 gives its credit level, any other
    // value level 0; each verification shows in colour when passed, grey
    // otherwise. Without a member every medal shows its lowest state.
    void setUserMedalState(const ModeUser* member);
    static QString creditMedalName(int honest);

    platform::ImageView* imageViewCredit() const { return imageViewCredit_.get(); }
    platform::ImageView* imageViewMobile() const { return imageViewMobile_.get(); }
    platform::ImageView* imageViewIdcard() const { return imageViewIdcard_.get(); }
    platform::Button* btn1() const { return btn1_.get(); }
    platform::Button* btn4() const { return btn4_.get(); }
    platform::Button* btn5() const { return btn5_.get(); }

  private:
    std::shared_ptr<platform::ImageView> imageViewCredit_;
    std::shared_ptr<platform::ImageView> imageViewMobile_;
    std::shared_ptr<platform::ImageView> imageViewIdcard_;
    std::shared_ptr<platform::Button> btn1_;
    std::shared_ptr<platform::Button> btn4_;
    std::shared_ptr<platform::Button> btn5_;
};

// The menu of the member's own features, one area per entry. The settings
// area is kept for its outlet and not shown: settings open from the header.
class UserCenterMenu2Cell : public platform::TableViewCell {
  public:
    static constexpr const char* kName = "UserCenterMenu2Cell";
    static constexpr double kHeight = 420;

    explicit UserCenterMenu2Cell(const QString& reuseIdentifier = QLatin1String(kName));

    platform::View* viewInformation() const { return viewInformation_.get(); }
    platform::View* viewPhotos() const { return viewPhotos_.get(); }
    platform::View* viewRequirement() const { return viewRequirement_.get(); }
    platform::View* viewSetting() const { return viewSetting_.get(); }
    platform::View* viewGift() const { return viewGift_.get(); }
    platform::View* viewResetQuestion() const { return viewResetQuestion_.get(); }
    platform::View* voiceView() const { return voiceView_.get(); }

  private:
    std::shared_ptr<platform::View> entry(int row, const char* image, const char* title,
                                          const char* name);

    std::shared_ptr<platform::View> viewInformation_;
    std::shared_ptr<platform::View> viewPhotos_;
    std::shared_ptr<platform::View> viewRequirement_;
    std::shared_ptr<platform::View> viewSetting_;
    std::shared_ptr<platform::View> viewGift_;
    std::shared_ptr<platform::View> viewResetQuestion_;
    std::shared_ptr<platform::View> voiceView_;
};

// The recent-visitors strip: a title and a horizontal strip of round
// visitor avatars, or the no-visitor notice. The strip is rebuilt only when
// the visitors it shows change (setVisitors compares their uids and avatars).
class UserCenterPhotosCell : public platform::TableViewCell {
  public:
    static constexpr const char* kName = "UserCenterPhotosCell";
    static constexpr double kHeight = 128;
    static constexpr double kAvatarSide = 50;
    static constexpr double kAvatarStep = 58;

    explicit UserCenterPhotosCell(const QString& reuseIdentifier = QLatin1String(kName));

    // Shows these visitors (every one reachable by scrolling), or the
    // no-visitor notice when there are none; `onVisitor` runs for a tap on
    // an avatar, `onNoGuest` for a tap on the notice's text. Returns whether
    // the strip was rebuilt.
    bool setVisitors(const QList<ModeGuest>& visitors, std::function<void()> onVisitor,
                     std::function<void()> onNoGuest);
    void setTitle(const QString& title);

    platform::Label* lableTitle() const { return lableTitle_.get(); }
    platform::ScrollView* scrollView1() const { return scrollView1_.get(); }
    // The visitor avatars shown, in order.
    const QList<std::shared_ptr<WebImageView>>& avatars() const { return avatars_; }
    platform::WebView* noGuestText() const { return noGuestText_.get(); }

  private:
    void showNoGuest(std::function<void()> onNoGuest);

    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::ScrollView> scrollView1_;
    QList<std::shared_ptr<WebImageView>> avatars_;
    std::shared_ptr<platform::WebView> noGuestText_;
    QStringList shown_;
    bool built_ = false;
};
