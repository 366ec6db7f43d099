#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"

struct ModeMessageUser;

namespace platform {
class ImageView;
class Label;
class View;
}  // namespace platform

// One conversation of the conversation list (nib and reuse identifier
// "MessageCell"): the partner's round avatar with the unread count on it,
// the nickname, the time of the last message and the last message as a
// short text, or for a drift-bottle text a bottle mark (red while unread).
// On screens wider than 320 points the texts are a little larger.
class MessageCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "MessageCell";
    static constexpr double kRowHeight = 90;

    MessageCell();
    [[gnu::cold]] static void registerNib();

    // Fills the row from a conversation; `row` is the row the tap reports.
    void fill(const ModeMessageUser& conversation, int row);
    int row() const { return row_; }

    platform::ImageView* _imageview_avatar() const { return avatar_.get(); }
    platform::Label* _lable_title() const { return title_.get(); }
    platform::Label* last_content() const { return lastContent_.get(); }
    platform::Label* _lable_date() const { return date_.get(); }
    platform::Label* unreadMsgLabel() const { return unread_.get(); }
    platform::View* piaoliupingUnreadTypeView() const { return bottleUnread_.get(); }
    platform::View* piaopiupingreadTypeView() const { return bottleRead_.get(); }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ImageView> avatar_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> lastContent_;
    std::shared_ptr<platform::Label> date_;
    std::shared_ptr<platform::Label> unread_;
    std::shared_ptr<platform::View> bottleUnread_;
    std::shared_ptr<platform::View> bottleRead_;
    ImageLoadTarget avatarLoad_;
    int row_ = -1;
};
