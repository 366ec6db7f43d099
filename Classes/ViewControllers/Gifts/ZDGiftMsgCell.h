#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Models/Messages/ModeMessagesUserDialogue.h"
#include "Models/ModeMessageUser.h"
#include "Platform/Views/TableViewCell.h"

class WebImageView;

namespace platform {
class ImageView;
class Label;
class View;
}  // namespace platform

// The row of a conversation that shows a gift message. A received gift not
// yet unpacked shows a closed box; an unpacked gift, and every gift the
// member gave, shows the gift's picture in a small rounded bubble with the
// count beside it. Gift and box stay centred; the avatar is on the sender's
// side (own messages right, the partner's left), under a centred time line
// that reads the message's time less five seconds.
//
// Taps go to `giftMsgShowBlock`: action 1 for the closed box, action 0 for
// the gift picture; a tap on the partner's avatar goes to `avatarTapBlock`.
// Set `messageuser` before `dialogue`: the cell fills itself when the
// message is set. Main thread only.
class ZDGiftMsgCell : public platform::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "giftcell";
    static constexpr int kShowGift = 0;
    static constexpr int kOpenGift = 1;

    using ShowBlock = std::function<void(int action, ZDGiftMsgCell& cell)>;

    explicit ZDGiftMsgCell(const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));
    static double heightForCellWithMsg(const ModeMessagesUserDialogue& message);

    void setGiftMsgShowBlock(ShowBlock block) { giftMsgShowBlock_ = std::move(block); }
    void setAvatarTapBlock(std::function<void(ZDGiftMsgCell&)> block) {
        avatarTapBlock_ = std::move(block);
    }
    void setMessageuser(const ModeMessageUser& user) { messageuser_ = user; }
    void setDialogue(const ModeMessagesUserDialogue& dialogue);
    const ModeMessagesUserDialogue& dialogue() const { return dialogue_; }

    void showGiftImageAction();
    void openGiftImageAction();
    void avatarTapAction();
    void layoutSubviews() override;

    platform::View* giftBGView() const { return giftBGView_.get(); }
    WebImageView* giftImageView() const { return giftImageView_.get(); }
    platform::Label* giftNumLabel() const { return giftNumLabel_.get(); }
    platform::ImageView* openGiftImageView() const { return openGiftImageView_.get(); }
    WebImageView* imageViewAvatar() const { return imageViewAvatar_.get(); }
    platform::Label* lableDate() const { return lableDate_.get(); }

  private:
    ShowBlock giftMsgShowBlock_;
    std::function<void(ZDGiftMsgCell&)> avatarTapBlock_;
    ModeMessageUser messageuser_;
    ModeMessagesUserDialogue dialogue_;
    std::shared_ptr<platform::View> giftBGView_;
    std::shared_ptr<WebImageView> giftImageView_;
    std::shared_ptr<platform::Label> giftNumLabel_;
    std::shared_ptr<platform::ImageView> openGiftImageView_;
    std::shared_ptr<WebImageView> imageViewAvatar_;
    std::shared_ptr<platform::Label> lableDate_;
};
