#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

class WebImageView;

namespace platform {
class Label;
}  // namespace platform

// One answer choice on the answers screen: its text and the round avatars of
// the members who chose it (hidden when nobody did). Main thread only.
class AnswerDidSeeCell : public platform::TableViewCell {
  public:
    static constexpr auto kNibName = "AnswerDidSeeCell";
    static constexpr double kRowHeight = 41;

    explicit AnswerDidSeeCell(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::Label> _answerLable;
    std::shared_ptr<WebImageView> _userImage1;
    std::shared_ptr<WebImageView> _userImage2;

    void layoutSubviews() override;
};
