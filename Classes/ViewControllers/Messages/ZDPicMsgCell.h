#pragma once

#include <memory>

#include "Models/ModeMessageUser.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "ViewControllers/Messages/MessageCellHost.h"

class ZDMsgCellUtil;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The row of a picture message ("image"): the time line, the sender's round
// avatar level with the bubble's bottom, and a bubble with the thumbnail
// fitted into 150 points (the picture just sent while it is in memory, else
// the cached file). A tap on the picture opens it full screen
// (PictureZoomer). A row without a readable picture is laid out empty.
// The row is sized from the file's headers; the file is decoded on a
// thread of the pool and shown when it is ready, unless the cell has been
// given another message (or is gone) by then.
//
// Main thread only.
class ZDPicMsgCell : public platform::TableViewCell {
  public:
    static constexpr double kFitSide = 150;

    explicit ZDPicMsgCell(const QString& reuseIdentifier = QStringLiteral("imagecell"));
    ~ZDPicMsgCell() override;

    void setUtil(ZDMsgCellUtil* util) { util_ = util; }
    void setMessageuser(const ModeMessageUser& partner) { messageuser_ = partner; }
    void setDialogue(const MessageRecord& message);
    const MessageRecord& dialogue() const { return dialogue_; }

    // The size in points of the picture a message shows (thumbImage, else
    // the file at localPath, read without decoding it); empty when neither
    // is there.
    static QSizeF pictureSize(const ModeMessagesUserDialogue& message);
    // A picture's size fitted into 150 points; (0, 0) for an empty size.
    static QSizeF fittedSize(const QSizeF& size);
    // The fitted height + 40 (190 without a picture).
    static double heightForCellWithMsg(const ModeMessagesUserDialogue& message);

    // The picture's tap: opens it full screen.
    void showBigImageAction();
    void avatarTapAction();

    platform::ImageView& picBackImageView() const { return *picBackImageView_; }
    platform::ImageView& picView() const { return *picView_; }
    platform::ImageView& imageViewAvatar() const { return *imageViewAvatar_; }
    platform::Label& lableDate() const { return *lableDate_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

  private:
    std::shared_ptr<platform::ImageView> picBackImageView_;
    std::shared_ptr<platform::ImageView> picView_;
    std::shared_ptr<platform::ImageView> imageViewAvatar_;
    std::shared_ptr<platform::Label> lableDate_;
    ImageLoadTarget avatarLoad_;
    ZDMsgCellUtil* util_ = nullptr;
    QSizeF pictureSize_;
    platform::Lifetime pictureLoad_;  // the decoding of the shown message's file
    MessageRecord dialogue_;
    ModeMessageUser messageuser_;
};
