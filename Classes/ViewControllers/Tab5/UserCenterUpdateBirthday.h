#pragma once

#include <QDate>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/DatePicker.h"

class ViewCloseDelegate;

// The birthday editor, made plainly and shown as the root of a navigation
// controller presented modally. The picker starts 18 years before today;
// on confirm the editor closes, and once it has closed a birthday on or
// before that cut-off is written into the signed-in member's record and the
// sign-up record and the delegate is told (through its monologue report);
// a later one is refused with a toast over the screen below. The bar's
// close button closes without saving.
//
// Ownership: the delegate is not owned; the confirm's continuation holds
// the editor until the closing has finished. Main thread only.
class UserCenterUpdateBirthday : public platform::ViewController {
  public:
    static constexpr const char* kClassName = "UserCenterUpdateBirthday";
    static constexpr int kAdultYears = 18;

    [[gnu::cold]] static void registerClass();

    void setDelegate(ViewCloseDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;

    void donePressed();
    void succeedBtnClick();

    platform::DatePicker* datePicker() const { return birthdayDatePicker_.get(); }

    // Today minus 18 years in the device's calendar.
    static QDate cutOff(const QDate& today);
    // Whether a birthday is on or before the cut-off (compared as
    // "yyyy-MM-dd" texts).
    static bool isAdult(const QDate& birthday, const QDate& today);

  private:
    void accept(const QDate& chosen, const Ptr& below);

    ViewCloseDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::DatePicker> birthdayDatePicker_;
    std::shared_ptr<platform::Button> succeedBtn_;
};
