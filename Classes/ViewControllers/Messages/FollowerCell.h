#pragma once

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

struct ModeFollower;

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// One member of the follow list (nib and reuse identifier "FollowerCell"):
// a rounded-square avatar, the nickname, "age | height | province" and a
// greet button, grey and disabled once the member was greeted today.
class FollowerCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "FollowerCell";
    static constexpr double kRowHeight = 90;

    FollowerCell();
    [[gnu::cold]] static void registerNib();

    // Fills the row; `greetedToday` greys the greet button.
    void fill(const ModeFollower& member, int row, bool greetedToday);
    // The greet button's look: enabled and red, or disabled and grey.
    void setRingEnabled(bool enabled);
    int row() const { return row_; }

    // The greet button's tap, with the row it carries.
    std::function<void(int row)> onRing;

    platform::ImageView* _imageview_avatar() const { return avatar_.get(); }
    platform::Label* _lable_title() const { return title_.get(); }
    platform::Label* _lable_content() const { return content_.get(); }
    platform::Button* _button_ring() const { return ring_.get(); }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ImageView> avatar_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> content_;
    std::shared_ptr<platform::Button> ring_;
    ImageLoadTarget avatarLoad_;
    int row_ = -1;
};

// The first row of the follow list (nib and reuse identifier
// "FollowerMeCell"): how many members follow the member; a tap opens them.
class FollowersMeCountCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "FollowerMeCell";
    static constexpr double kRowHeight = 77;

    FollowersMeCountCell();
    [[gnu::cold]] static void registerNib();

    void fill(int followersCount, int row);
    int row() const { return row_; }
    platform::Label* _lable_content() const { return content_.get(); }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ImageView> icon_;
    std::shared_ptr<platform::Label> content_;
    std::shared_ptr<platform::ImageView> arrow_;
    int row_ = -1;
};
