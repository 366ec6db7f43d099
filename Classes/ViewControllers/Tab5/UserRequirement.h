#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"

// The partner requirements, made in code: five rows (age, residence,
// height, education, income), each opening an options panel over its
// choice list. A choice shows at once in its row and is written into the
// requirement fields of the signed-in member's record; "保存" raises the
// discovery lists' reload flags and sends the whole profile.
//
// Ownership: the screen owns its rows and the panel it shows; the member
// record belongs to the session. Main thread only.
class UserRequirement : public platform::ViewController, private OptionsPanelDelegate {
  public:
    static constexpr const char* kClassName = "UserRequirement";
    static constexpr int kValueTagBase = 9;  // the value label of row r has tag 9 + r

    static void registerClass();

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
    int segmentedIndex() const { return segmentedIndex_; }

  private:
    int segmentedIndex_ = 0;
    std::shared_ptr<OptionsPanelView> blurView_;
};
