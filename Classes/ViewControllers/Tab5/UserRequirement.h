#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/AreaPicker/AreaPickerView.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"

// The partner requirements, made in code: five rows (age, residence,
// height, education, income). The residence row opens the area picker, the
// others an options panel over their choice list. A choice shows at once in
// its row and is written into the requirement fields of the signed-in
// member's record; "保存" raises the discovery lists' reload flags and sends
// the requirements as the rows show them, with the rest of the profile as
// last accepted.
//
// Like the profile editor, the screen keeps an edit of the requirements open
// on the session while it lives: an accepted save keeps what it sent, a
// refused save and leaving without saving put the requirements back as last
// accepted, so a choice never saved does not go out with a later save from
// another screen. A profile editor open beside it keeps its own part.
//
// Ownership: the screen owns its rows and the panel and picker it shows; the
// member record belongs to the session. Main thread only.
class UserRequirement : public platform::ViewController,
                        private OptionsPanelDelegate,
                        private AreaPickerDelegate {
  public:
    static constexpr const char* kClassName = "UserRequirement";
    static constexpr int kValueTagBase = 9;  // the value label of row r has tag 9 + r

    [[gnu::cold]] static void registerClass();

    UserRequirement() = default;
    ~UserRequirement() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void mainView();
    // Fills the rows from the member record, writing it back through the
    // setters as if each row's text had been chosen.
    void setUserRequirement();
    // Opens the picker of row `tag` (1 to 5).
    void btnClick(int tag);
    void intOptionsPanel(const QStringList& list, const QString& title);
    void OptionsPanelRemove();
    void saveBtnClick();
    void backClick();
    static platform::Image imageWithColor(const QColor& colour);

    void didSelectValue(const QString& value) override;
    void didSelectRowValue(const QString& value, qint64 row, qint64 component) override;

    // The text the value label of row 1 to 5 shows.
    QString valueText(int row) const;
    OptionsPanelView* optionsPanel() const { return blurView_.get(); }
    // The area picker on the screen, or none.
    AreaPickerView* locatePicker() const;
    // The last residence confirmed: province, "-", city.
    const QString& cityValue() const { return cityValue_; }
    int segmentedIndex() const { return segmentedIndex_; }

  private:
    void pickerDidChaneStatus(AreaPickerView& picker) override;
    void removeLocatePicker();

    int segmentedIndex_ = 0;
    std::shared_ptr<OptionsPanelView> blurView_;
    std::shared_ptr<AreaPickerView> locatePicker_;
    QString cityValue_;
};
