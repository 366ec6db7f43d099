#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "Platform/Views/View.h"

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// The header of one question in the chooser list: a check box on the left,
// the question text (any number of lines) as a button that opens and closes
// the question, and an indicator that turns to 90 degrees while it is open.
// tableviewSection holds the question id. The check box flips its own state
// on a tap and then reports the new state. Main thread only.
class ZDQuesTitleView : public platform::View {
  public:
    static constexpr double kHeight = 50;

    static std::shared_ptr<ZDQuesTitleView> quesTitleView(double width);
    explicit ZDQuesTitleView(const QRectF& frame);

    void setQuesTitle(const QString& title);
    void addTarget(std::function<void(ZDQuesTitleView&)> action);
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    bool isChecked() const;
    void setChecked(bool checked);

    int tableviewSection = 0;
    std::function<void(ZDQuesTitleView&, bool checked)> zdCheckboxBlock;

    platform::Button* quesTitleBtn() const { return quesTitleBtn_.get(); }
    platform::Button* checkbox() const { return checkbox_.get(); }
    platform::ImageView* disclosureImageView() const { return disclosureImageView_.get(); }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::Button> checkbox_;
    std::shared_ptr<platform::Button> quesTitleBtn_;
    std::shared_ptr<platform::Label> quesTitleLabel_;
    std::shared_ptr<platform::ImageView> disclosureImageView_;
    bool open_ = false;
};
