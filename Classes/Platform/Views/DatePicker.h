#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

#include "Platform/Views/Control.h"
#include "Platform/Views/PickerView.h"

namespace platform {

// A date (year, month, day wheels: "2016年", "2月", "28日") or time (hours,
// minutes) picker. A change the user makes sends the value-changed event;
// setting the date by code does not. The date stays between the minimum
// and maximum dates.
class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
  public:
    enum class Mode { Date, Time };

    DatePicker();
    explicit DatePicker(const QRectF& frame);
    ~DatePicker() override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QDateTime date() const { return date_; }
    void setDate(const QDateTime& date, bool animated = false);
    QDate minimumDate() const { return minimum_; }
    void setMinimumDate(const QDate& date);
    QDate maximumDate() const { return maximum_; }
    void setMaximumDate(const QDate& date);

    PickerView& wheels() { return *wheels_; }

    void layoutSubviews() override;

  private:
    int numberOfComponents(PickerView&) override;
    int numberOfRows(PickerView&, int component) override;
    QString titleForRow(PickerView&, int row, int component) override;
    void didSelectRow(PickerView&, int row, int component) override;

    QDateTime clamped(QDateTime date) const;
    void showDate();

    Mode mode_ = Mode::Date;
    QDateTime date_;
    QDate minimum_{1900, 1, 1};
    QDate maximum_{2100, 12, 31};
    std::shared_ptr<PickerView> wheels_;
};

}  // namespace platform
