#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The invite tip row: an invite picture and its text; a tap on the picture
// (which the conversation screen makes tappable) invites the partner to
// answer the member's questions. The screen fills the text. Main thread only.
class SendQuestionTableViewCell : public platform::TableViewCell {
  public:
    static constexpr auto kNibName = "SendQuestionTableViewCell";
    static constexpr double kRowHeight = 70;

    explicit SendQuestionTableViewCell(
        const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::ImageView> _imageSendQuestion;
    std::shared_ptr<platform::Label> _textLabel;
    std::shared_ptr<platform::Label> _lable_date;  // not set by any code

    void layoutSubviews() override;
};
