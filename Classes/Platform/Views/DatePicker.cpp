/*
 * Date or time picker built on a PickerView, acting as both its data source and its delegate. In
 * Date mode the picker shows year, month and day wheels, with the year row counted from the
 * minimum year; in Time mode it shows hour and minute wheels. Each entry point (construction,
 * setters, and the user turning a wheel) clamps date_ to the minimum and maximum, then calls
 * showDate to turn the wheels to match. Only didSelectRow sends ValueChanged.
 */
#include "Platform/Views/DatePicker.h"

#include "Platform/Core/MainQueue.h"

namespace platform {

DatePicker::DatePicker() : DatePicker(QRectF(0, 0, 320, PickerView::kDefaultHeight)) {}

DatePicker::DatePicker(const QRectF& frame) : Control(frame) {
    // The initial date is clamped before the wheels exist; showDate then turns them to it.
    date_ = clamped(MainQueue::instance().currentDateTime());
    wheels_ = View::make<PickerView>(bounds());
    wheels_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(wheels_);
    wheels_->setDataSource(this);
    wheels_->setDelegate(this);
    showDate();
}

DatePicker::~DatePicker() {
    // Detaches itself so the wheels stop calling back into a picker that is being destroyed.
    wheels_->setDataSource(nullptr);
    wheels_->setDelegate(nullptr);
}

void DatePicker::layoutSubviews() {
    wheels_->setFrame(bounds());
}

void DatePicker::setMode(Mode mode) {
    mode_ = mode;
    wheels_->reloadAllComponents();
    showDate();
}

void DatePicker::setDate(const QDateTime& date, bool animated) {
    Q_UNUSED(animated);
    date_ = clamped(date);
    wheels_->reloadAllComponents();
    showDate();
}

void DatePicker::setMinimumDate(const QDate& date) {
    minimum_ = date;
    // Goes through setDate so the current date is clamped to the new bound and the year wheel
    // reloads its row count.
    setDate(date_);
}

void DatePicker::setMaximumDate(const QDate& date) {
    maximum_ = date;
    setDate(date_);
}

// Only the date part is clamped; the time of day is kept.
QDateTime DatePicker::clamped(QDateTime date) const {
    if (minimum_.isValid() && date.date() < minimum_) {
        date.setDate(minimum_);
    }
    if (maximum_.isValid() && date.date() > maximum_) {
        date.setDate(maximum_);
    }
    return date;
}

void DatePicker::showDate() {
    const QDate d = date_.date();
    if (mode_ == Mode::Date) {
        // Rows are offsets: with a minimum of 1900, the year 2016 is row 116, and February is row
        // 1.
        wheels_->selectRow(d.year() - minimum_.year(), 0, false);
        wheels_->selectRow(d.month() - 1, 1, false);
        wheels_->selectRow(d.day() - 1, 2, false);
    } else {
        wheels_->selectRow(date_.time().hour(), 0, false);
        wheels_->selectRow(date_.time().minute(), 1, false);
    }
}

int DatePicker::numberOfComponents(PickerView&) {
    return mode_ == Mode::Date ? 3 : 2;
}

int DatePicker::numberOfRows(PickerView&, int component) {
    if (mode_ == Mode::Time) {
        return component == 0 ? 24 : 60;
    }
    switch (component) {
        case 0:
            // With the default bounds this is 2100 − 1900 + 1 = 201 rows.
            return maximum_.year() - minimum_.year() + 1;
        case 1:
            return 12;
        default:
            // Depends on the current month: February 2016 gives 29 rows, so the day wheel must be
            // reloaded whenever the month or year changes.
            return date_.date().daysInMonth();
    }
}

QString DatePicker::titleForRow(PickerView&, int row, int component) {
    if (mode_ == Mode::Time) {
        // Zero-padded to two digits, so row 5 shows "05".
        return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    }
    switch (component) {
        case 0:
            return QStringLiteral("%1年").arg(minimum_.year() + row);
        case 1:
            return QStringLiteral("%1月").arg(row + 1);
        default:
            return QStringLiteral("%1日").arg(row + 1);
    }
}

void DatePicker::didSelectRow(PickerView& wheels, int, int) {
    QDateTime next = date_;
    if (mode_ == Mode::Date) {
        const int year = minimum_.year() + wheels.selectedRowInComponent(0);
        const int month = wheels.selectedRowInComponent(1) + 1;
        // Limits the day to the length of the chosen month: moving from the 31st to February 2016
        // gives day 29.
        const int day =
            std::min(wheels.selectedRowInComponent(2) + 1, QDate(year, month, 1).daysInMonth());
        next.setDate(QDate(year, month, day));
    } else {
        next.setTime(QTime(wheels.selectedRowInComponent(0), wheels.selectedRowInComponent(1)));
    }
    next = clamped(next);
    const bool changed = next != date_;
    date_ = next;
    // Reloads the day wheel for the new month, then snaps every wheel to the clamped value.
    // ValueChanged fires only when the value differs from the previous one.
    wheels_->reloadComponent(2);
    showDate();
    if (changed) {
        sendActions(ControlEventValueChanged);
    }
}

}  // namespace platform
