#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "Models/ModeUser.h"
#include "Platform/Views/TableViewCell.h"
#include "UIExtensions/HorizontalPicker/HorizontalPickerView.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// A sign-up form row: a title at the left and a horizontal strip of texts.
// Whatever element the strip settles on is written, unchanged (units
// included, "165cm"), into the field of the sign-up record that the row type
// names: 26 height, 16 marriage, 11 education, 15 income; other types write
// nothing. The cell is configured once, when its row's cell is first made.
// Main thread only.
class HorizontalPickerViewCell : public platform::TableViewCell,
                                 private HorizontalPickerViewDelegate {
  public:
    static constexpr const char* kNibName = "HorizontalPickerViewCell";
    static constexpr int kStripTag = 2;

    explicit HorizontalPickerViewCell(const QString& reuseIdentifier = QLatin1String(kNibName));
    [[gnu::cold]] static void registerNib();
    // The sign-up record's field a row type writes, or none.
    static QString ModeUser::*fieldForType(int userDetailsType);

    void setUserDetailsType(int type) { userDetailsType_ = type; }
    int userDetailsType() const { return userDetailsType_; }
    // Shows `title`, builds the strip over `texts` and settles it on element
    // `index`, which is reported as chosen at once.
    void initPickView(const QString& title, const QStringList& texts, int index);

    void layoutSubviews() override;

    platform::Label* lableTitle() const { return lableTitle_.get(); }
    HorizontalPickerView* strip() const { return strip_.get(); }

  private:
    int numberOfElements(HorizontalPickerView& picker) override;
    QString titleForElement(HorizontalPickerView& picker, int index) override;
    double widthForElement(HorizontalPickerView& picker, int index) override;
    void didSelectElement(HorizontalPickerView& picker, int index) override;

    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<HorizontalPickerView> strip_;
    int userDetailsType_ = 0;
    QStringList arrayDataSource_;
    int elementIndex_ = 0;
};
