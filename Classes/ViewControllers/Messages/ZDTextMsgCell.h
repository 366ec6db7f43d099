#pragma once

#include <functional>
#include <memory>

#include "Models/ModeMessageUser.h"
#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/ImageCache/ImageLoader.h"
#include "ViewControllers/Messages/MessageCellHost.h"

class ZDMsgCellUtil;

namespace platform {
class Button;
class ImageView;
class Label;
class RichLabel;
}  // namespace platform

// The row of a text message ("text", "text_bottle" and "text_burn"): the
// time line, the sender's round avatar and a bubble whose text draws emoji
// codes as pictures and colours mentions and topics. A burn text shows a
// locked placeholder until it is tapped, then its text with the countdown
// badge; when its time is up the row is hidden (ZDMsgCellUtil keeps the
// count). Layout follows the main screen's width.
//
// Made and filled by ZDMsgCellUtil (setIsBurn, setMessageuser, setDialogue);
// main thread only. The cell holds its message; the util it calls must
// outlive it (the app's is process-wide).
class ZDTextMsgCell : public platform::TableViewCell {
  public:
    // What the cell shows, decided at each layout.
    enum class Look { Plain, Closed, Opened, Hidden };

    explicit ZDTextMsgCell(const QString& reuseIdentifier = QStringLiteral("textcell"));
    ~ZDTextMsgCell() override;

    void setUtil(ZDMsgCellUtil* util) { util_ = util; }
    void setIsBurn(bool isBurn) { isBurn_ = isBurn; }
    bool isBurn() const { return isBurn_; }
    void setMessageuser(const ModeMessageUser& partner) { messageuser_ = partner; }
    void setDialogue(const MessageRecord& message);
    const MessageRecord& dialogue() const { return dialogue_; }

    // The row height: the text's height + 50, at least 60.
    static double heightForCellWithMsg(const ModeMessagesUserDialogue& message);
    // The height of a text in the bubble's width (W - 120), emoji codes
    // measured as the characters they are.
    static double detailTextHeight(const QString& text);
    // Called with each text measured (the costly part of a row height), for
    // the tests and benchmarks that count measurements; none by default.
    static void setMeasuringHook(std::function<void(const QString&)> hook);

    // The placeholder's tap: opens a burn text.
    void checkContent();
    // The avatar's tap: the partner's profile, for received messages.
    void avatarTapAction();
    // Ends the shown burn text now.
    void deleteDialogue();

    Look look() const;
    int count() const { return count_; }
    platform::ImageView& picBackImageView() const { return *picBackImageView_; }
    platform::ImageView& imageViewAvatar() const { return *imageViewAvatar_; }
    platform::Label& lableDate() const { return *lableDate_; }
    platform::RichLabel& dialogueLabel() const { return *dialogueLabel_; }
    platform::Button& placeholderButton() const { return *placeholderButton_; }
    platform::ImageView& countImage() const { return *countImage_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

  private:
    ZDMsgCellUtil& util() const;
    void layoutBurn(bool own, bool opened, const QSizeF& text, double width, double height);
    void layoutPlain(bool own, const QSizeF& text, double width, double height);

    std::shared_ptr<platform::ImageView> picBackImageView_;
    std::shared_ptr<platform::ImageView> imageViewAvatar_;
    std::shared_ptr<platform::Label> lableDate_;
    std::shared_ptr<platform::RichLabel> dialogueLabel_;
    std::shared_ptr<platform::Button> placeholderButton_;
    std::shared_ptr<platform::ImageView> countImage_;
    ImageLoadTarget avatarLoad_;
    ZDMsgCellUtil* util_ = nullptr;
    bool isBurn_ = false;
    int count_ = 0;
    MessageRecord dialogue_;
    ModeMessageUser messageuser_;
};
