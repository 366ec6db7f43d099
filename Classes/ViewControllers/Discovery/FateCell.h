#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "UIExtensions/UIView/BaseCustomCell.h"

namespace platform {
class ImageView;
class Label;
class View;
}  // namespace platform

class WebImageView;

// A row of the destiny list: three members, each with an avatar, an age and
// a heart that greets, the third one large and with its nickname. The three
// nibs differ in arrangement only and all offer this outlet set:
//   "FateCell"    (FateCell, 255 points): the large avatar on the left,
//   "FateCellII"  (FateCellII, 255 points): the large avatar on the right,
//   "FateCellIII" (FateCellIII, 125 points): three equal avatars in a line.
// Slots 0 and 1 hold the small avatars, slot 2 the large one.
//
// The taps are made once per cell, so a reused cell acts once per tap; the
// list sets onAvatarTap and onHeartTap and reads the row from the tapped
// view's tag. A heart that takes no touches lets them through to its
// avatar. The views belong to the cell's view tree. Main thread only.
class FateCell : public BaseCustomCell {
  public:
    static constexpr const char* kNibName = "FateCell";
    static constexpr int kSlots = 3;
    enum class Arrangement { LargeLeft, LargeRight, Line };

    explicit FateCell(const QString& identifier = QString::fromLatin1(kNibName),
                      Arrangement arrangement = Arrangement::LargeLeft);

    // Registers the three nibs with the storyboard registry.
    [[gnu::cold]] static void registerNibs();

    WebImageView& avatar(int slot) const { return *avatars_.at(checked(slot)); }
    platform::ImageView& heart(int slot) const { return *hearts_.at(checked(slot)); }
    platform::Label& age(int slot) const { return *ages_.at(checked(slot)); }
    platform::Label& lableUser2NickName() const { return *nickName_; }
    WebImageView& imageUser0Avatar() const { return avatar(0); }
    WebImageView& imageUser1Avatar() const { return avatar(1); }
    WebImageView& imageUser2Avatar() const { return avatar(2); }
    platform::ImageView& imageUser0Heart() const { return heart(0); }
    platform::ImageView& imageUser1Heart() const { return heart(1); }
    platform::ImageView& imageUser2Heart() const { return heart(2); }
    platform::Label& lableUser0Age() const { return age(0); }
    platform::Label& lableUser1Age() const { return age(1); }
    platform::Label& lableUser2Age() const { return age(2); }
    Arrangement arrangement() const { return arrangement_; }

    // The slot and the tapped view (whose tag is the row).
    std::function<void(int slot, platform::View& avatar)> onAvatarTap;
    std::function<void(int slot, platform::ImageView& heart)> onHeartTap;

    // Kept by the cell and never filled.
    std::shared_ptr<platform::ImageView> user4Avatar;

    void layoutSubviews() override;

  private:
    static std::size_t checked(int slot);
    void makeSlot(int slot);
    void placeSlot(int slot, const QRectF& frame);

    Arrangement arrangement_;
    std::array<std::shared_ptr<WebImageView>, kSlots> avatars_;
    std::array<std::shared_ptr<platform::View>, kSlots> strips_;
    std::array<std::shared_ptr<platform::ImageView>, kSlots> hearts_;
    std::array<std::shared_ptr<platform::Label>, kSlots> ages_;
    std::shared_ptr<platform::Label> nickName_;
};

// The destiny row with the large avatar on the right, under its own slot names.
class FateCellII : public FateCell {
  public:
    static constexpr const char* kNibName = "FateCellII";
    explicit FateCellII(const QString& identifier = QString::fromLatin1(kNibName),
                        Arrangement arrangement = Arrangement::LargeRight)
        : FateCell(identifier, arrangement) {}

    WebImageView& user1Avatar() const { return avatar(0); }
    WebImageView& user2Avatar() const { return avatar(1); }
    WebImageView& user3Avatar() const { return avatar(2); }
    platform::ImageView& user1Heart() const { return heart(0); }
    platform::ImageView& user2Heart() const { return heart(1); }
    platform::ImageView& user3Heart() const { return heart(2); }
    platform::Label& user1Age() const { return age(0); }
    platform::Label& user2Age() const { return age(1); }
    platform::Label& user3Age() const { return age(2); }
    platform::Label& user3NickName() const { return lableUser2NickName(); }
};

// The low destiny row: three equal avatars, under the same slot names.
class FateCellIII : public FateCellII {
  public:
    static constexpr const char* kNibName = "FateCellIII";
    explicit FateCellIII(const QString& identifier = QString::fromLatin1(kNibName))
        : FateCellII(identifier, Arrangement::Line) {}
};
