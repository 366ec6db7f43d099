#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

#include "Platform/Screens/ViewController.h"

namespace platform {
class Button;
class DatePicker;
class Label;
class View;
}  // namespace platform

// A date picker that slides up over a screen for the sign-up birthday. It
// starts on the date 18 years before today. Confirming works out the age in
// whole calendar years (Gregorian, by date: the birthday counts from its
// day, a 29 February birthday from 1 March in other years) and stores the
// date in the sign-up record (and on the signed-in member, if any) only when
// the age is at least 18; the caller's callback then gets the age, once, in
// both cases. Cancelling stores nothing and calls nothing back. Without a
// callback, a refused date is told by the picker's own toast.
//
// The picker is a child screen of the screen it shows over and leaves it
// when it closes. Main thread only.
class BirthdayPickerView : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "BirthdayPickerView";
    static constexpr int kAdultAge = 18;
    static constexpr double kAnimationSeconds = 0.3;
    static constexpr double kPickerHeight = 216;
    static constexpr double kToolbarHeight = 44;
    using SelectionBlock = std::function<void(int age)>;

    static std::shared_ptr<BirthdayPickerView> pickerViewController(const QString& title);
    [[gnu::cold]] static void registerNib();
    // Whole calendar years between `birthday` and `today` (negative for a
    // birthday after today).
    static int ageOn(const QDate& birthday, const QDate& today);

    void setSelectionBlock(SelectionBlock block) { selectionBlock_ = std::move(block); }
    void showInViewController(platform::ViewController& screen);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void onClickButtonOK();
    void onClickButtonCancel();
    void dismiss(bool confirmed);
    // Checks and stores the date shown in the picker; returns the age.
    int setData();

    platform::DatePicker* datePickerBirthday() const { return datePickerBirthday_.get(); }
    platform::Label* lableTitle() const { return lableTitle_.get(); }
    static QDate today();

  private:
    void buildToolbar(double width);

    QString viewTitle_;
    SelectionBlock selectionBlock_;
    std::shared_ptr<platform::View> backgroundView_;
    std::shared_ptr<platform::View> panel_;  // the toolbar over the wheels; slides
    std::shared_ptr<platform::View> pickerToolBar_;
    std::shared_ptr<platform::Label> lableTitle_;
    std::shared_ptr<platform::DatePicker> datePickerBirthday_;
    bool closing_ = false;
};
