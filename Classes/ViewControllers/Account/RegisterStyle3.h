#pragma once

#include <QString>

#include <array>
#include <memory>

#include "Platform/Screens/ViewController.h"
#include "UIExtensions/OptionsPanel/OptionsPanelView.h"

namespace platform {
class Button;
class Label;
class TextField;
}  // namespace platform

// A profile step after sign-up: height, weight, education, occupation and
// income picked from option panels, and a nickname. Each pick goes into its
// row and into the signed-in member's record; saving takes the nickname as
// typed, saves the profile and opens the avatar step of sign-up. One panel
// is open at a time. Main thread only.
class RegisterStyle3 : public platform::ViewController, private OptionsPanelDelegate {
  public:
    static constexpr const char* kNibName = "RegisterStyle3";

    RegisterStyle3() = default;
    ~RegisterStyle3() override;
    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;

    // The choice buttons, by tag (200 to 600).
    void chooseBtn(int tag);
    void onClickSave();
    void exitKeyboard();

    OptionsPanelView* optionsPanel() const { return optionsPanel_.get(); }
    int segmentedIndex() const { return segmentedIndex_; }
    platform::Label* rowLabel(int fieldIndex) const;
    platform::TextField* textFieldNickName() const { return textFieldNickName_.get(); }

    void didSelectValue(const QString& value) override;

  private:
    void didSelectRowValue(const QString& value, qint64 row, qint64 component) override;
    void intOptionsPanel(const QStringList& options, const QString& title);
    void OptionsPanelRemove();
    void buildRows(double width);

    std::shared_ptr<platform::TextField> textFieldNickName_;
    std::shared_ptr<platform::Button> buttonSave_;
    std::array<std::shared_ptr<platform::Label>, 5> labels_;  // field indexes 2 to 6
    std::shared_ptr<OptionsPanelView> optionsPanel_;
    int segmentedIndex_ = 0;
};
