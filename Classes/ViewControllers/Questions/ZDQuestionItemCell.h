#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// One answer choice of an open question in the chooser list: a radio-style
// button whose title is the choice's letter and text. A tap on the radio
// reports it with its checked state; the list decides what is checked.
// Main thread only.
class ZDQuestionItemCell : public platform::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "ZDQuestionItemCell";
    static constexpr double kHeight = 40;

    explicit ZDQuestionItemCell(const QString& reuseIdentifier);

    // The radio's title and whether it shows checked.
    void setQuesTitle2(const QString& title, bool checked);
    bool isChecked() const;
    QString title() const;
    void radioBtnClick();

    std::function<void(ZDQuestionItemCell&, bool checked)> zdRadioBtnBlock;
    int questionId = 0;
    int answerId = 0;

    platform::Button* radioBtn() const { return radioBtn_.get(); }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::Button> radioBtn_;
    std::shared_ptr<platform::ImageView> radioImage_;
    std::shared_ptr<platform::Label> radioTitle_;
};
