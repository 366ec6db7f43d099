#pragma once

#include <functional>
#include <memory>

#include "Models/ModeMessageUser.h"
#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "ViewControllers/Messages/MessageCellHost.h"

class ZDMsgCellUtil;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The row of a voice message ("sound" and "sound_burn"): the time line, the
// sender's round avatar and a bubble as wide as the voice is long, with the
// duration and a three-frame wave that runs while the voice plays. A burn
// voice has a lock beside its bubble that opens while it plays. A tap on the
// bubble hands the cell to its play callback (set by ZDMsgCellUtil).
//
// Main thread only. The look follows the message's audioIsPlay at every
// layout.
class ZDAudioMsgCell : public platform::TableViewCell {
  public:
    using PlayCallback = std::function<void(ZDAudioMsgCell&)>;
    static constexpr double kRowHeight = 70;

    explicit ZDAudioMsgCell(const QString& reuseIdentifier = QStringLiteral("audiocell_sound"));
    ~ZDAudioMsgCell() override;

    void setUtil(ZDMsgCellUtil* util) { util_ = util; }
    void setAudioPlay(PlayCallback play) { audioPlay_ = std::move(play); }
    void setMessageuser(const ModeMessageUser& partner) { messageuser_ = partner; }
    void setDialogue(const MessageRecord& message);
    const MessageRecord& dialogue() const { return dialogue_; }

    static double heightForCellWithMsg(const ModeMessagesUserDialogue&) { return kRowHeight; }
    // The bubble's width for a duration in seconds: 80 points up to 9
    // seconds, 25 more for every further 10, 170 from 40 seconds on.
    static double getAudioWidth(int duration);
    // The duration label's text: 7 seconds read 7".
    static QString durationText(int duration);

    // The bubble's tap.
    void playAudioAction();
    void avatarTapAction();

    platform::ImageView& picBackImageView() const { return *picBackImageView_; }
    platform::ImageView& lockImageView() const { return *lockImageView_; }
    platform::ImageView& imageViewAudio() const { return *imageViewAudio_; }
    platform::ImageView& imageViewAvatar() const { return *imageViewAvatar_; }
    platform::Label& lableDate() const { return *lableDate_; }
    platform::Label& audioTimeLabel() const { return *audioTimeLabel_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

  private:
    void layoutWave(bool own, double bubbleWidth);

    std::shared_ptr<platform::ImageView> picBackImageView_;
    std::shared_ptr<platform::ImageView> lockImageView_;
    std::shared_ptr<platform::ImageView> imageViewAudio_;
    std::shared_ptr<platform::ImageView> imageViewAvatar_;
    std::shared_ptr<platform::Label> lableDate_;
    std::shared_ptr<platform::Label> audioTimeLabel_;
    ImageLoadTarget avatarLoad_;
    PlayCallback audioPlay_;
    ZDMsgCellUtil* util_ = nullptr;
    MessageRecord dialogue_;
    ModeMessageUser messageuser_;
};
