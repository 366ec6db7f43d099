#pragma once

#include <QString>

#include <array>
#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class RippleButton;
}  // namespace platform

// A row of the question feature with three flat paper buttons side by side,
// in the look of the single cell's choice button, titled `_title1`,
// `_title2` and `_title3`; the buttons have no action.
//
// The cell comes from its nib (registerNib): awakeFromNib makes the buttons
// when the nib gave none. The owner sets the titles; the next layout shows
// them. The buttons belong to the cell. Main thread only.
class QuestionMultipleCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "QuestionMultipleCell";

    explicit QuestionMultipleCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    [[gnu::cold]] static void registerNib();

    void awakeFromNib() override;
    void layoutSubviews() override;

    // Button 0, 1 or 2, once made.
    platform::RippleButton* button(int index) const;

    QString _title1;
    QString _title2;
    QString _title3;

  private:
    std::array<std::shared_ptr<platform::RippleButton>, 3> buttons_;
};
