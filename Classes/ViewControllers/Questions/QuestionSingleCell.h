#pragma once

#include <QRectF>
#include <QString>

#include <memory>

#include "Platform/Views/TableViewCell.h"

namespace platform {
class RippleButton;
}  // namespace platform

// A row of the question feature made of one wide, flat paper button (a tap
// circle spreading from its centre, beyond its bounds). A heading row
// (`_isTitle`) shows `_title` large and does nothing when tapped; a choice
// row shows it smaller, takes the brand picture while pressed, and a tap
// only writes a line to the log. The cell is drawn at 0.8 opacity.
//
// The cell comes from its nib (registerNib): awakeFromNib makes the button
// when the nib gave none. The owner sets `_title` and `_isTitle`; the next
// layout shows them. The button belongs to the cell. Main thread only.
class QuestionSingleCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "QuestionSingleCell";
    static constexpr double kOpacity = 0.8;
    static constexpr double kHeadingFontSize = 18;
    static constexpr double kChoiceFontSize = 14;

    explicit QuestionSingleCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    [[gnu::cold]] static void registerNib();

    // A flat paper button in the question cells' look: the title in the
    // brand colour (white while pressed) over white at 0.6 opacity, corner
    // radius 2, the tap circle in the background's colour and as wide as the
    // button's larger side, spreading from the centre beyond the bounds.
    static std::shared_ptr<platform::RippleButton> makeButton(const QRectF& frame);
    // The choice look: the 14-point light font, the brand picture while
    // pressed.
    static void setChoiceLook(platform::RippleButton& button);

    void awakeFromNib() override;
    void layoutSubviews() override;
    // What a tap on the button does.
    void buttonTapped();

    platform::RippleButton* button() const { return button_.get(); }

    QString _title;
    bool _isTitle = false;

  private:
    std::shared_ptr<platform::RippleButton> button_;
};
