#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// The rows of the answering screen: one per answer choice and the last row
// with the next button. The screen fills them; the cells only lay out. Main
// thread only.

// One answer choice: a card with the choice's text and a tick box.
class AnswerSelectCell : public platform::TableViewCell {
  public:
    static constexpr auto kNibName = "AnswerSelectCell";
    static constexpr double kRowHeight = 50;

    explicit AnswerSelectCell(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::View> viewBack;
    std::shared_ptr<platform::Button> btn;

    void layoutSubviews() override;
};

// The last row: the next button and the line about free chatting. `height`
// and `width` are the button's size (kept from the layout on narrow screens).
class SubmitButtonCell : public platform::TableViewCell {
  public:
    static constexpr auto kNibName = "SubmitButtonCell";
    static constexpr double kRowHeight = 150;
    static constexpr double kNarrowHeight = 30;
    static constexpr double kNarrowWidth = 220;

    explicit SubmitButtonCell(const QString& reuseIdentifier = QString::fromLatin1(kNibName));

    std::shared_ptr<platform::Button> btnSubmit;
    std::shared_ptr<platform::Label> labelTips;
    double height = kNarrowHeight;
    double width = kNarrowWidth;

    void layoutSubviews() override;
};
