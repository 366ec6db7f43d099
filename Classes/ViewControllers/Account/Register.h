#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/PickerView.h"

struct ModeUser;

namespace platform {
class Button;
class Label;
}  // namespace platform

// The sign-up screen: a sex and an age, and one tap signs up. The server
// chooses the login name and the password; its `auth` decides whether the
// mobile number is verified first (VerifyMobile) or the profile questions
// follow at once. The agreement box beside the agreement link is a look
// only: sign-up proceeds whether it is ticked or not.
//
// Main thread only; the answer is dropped once the screen is gone.
class Register : public platform::ViewController,
                 public platform::PickerViewDataSource,
                 public platform::PickerViewDelegate {
  public:
    static constexpr const char* kStoryboard = "Login";
    static constexpr const char* kScene = "Register";
    static constexpr int kDefaultAgeRow = 6;  // "24岁"

    [[gnu::cold]] static void registerScene();

    void loadView() override;
    void viewDidLoad() override;

    // The two sign-up buttons: sex "1" (man) or "0" (woman).
    void registerMan();
    void registerWoman();
    void selectedBox();
    void protocolForUser();
    void userLogin();
    [[gnu::cold]] void registerMain();

    const QStringList& pickerViewData() const { return pickerViewData_; }
    QString age() const { return age_; }
    platform::PickerView* picker() const { return mypickerView_.get(); }
    platform::Label* labelAge() const { return labelAge_.get(); }

    // The age picker.
    int numberOfComponents(platform::PickerView&) override { return 1; }
    int numberOfRows(platform::PickerView&, int component) override;
    QString titleForRow(platform::PickerView&, int row, int component) override;
    platform::View::Ptr viewForRow(platform::PickerView&, int row, int component,
                                   platform::View::Ptr reusing) override;
    double rowHeight(platform::PickerView&, int) override { return 40; }
    double widthForComponent(platform::PickerView&, int component) override;
    void didSelectRow(platform::PickerView&, int row, int component) override;

  private:
    void signUp(const QString& sex);
    void handleAnswer(const ModeUser& answer);

    QStringList pickerViewData_;
    std::shared_ptr<platform::PickerView> mypickerView_;
    std::shared_ptr<platform::Label> labelAge_;
    std::shared_ptr<platform::Button> buttonRegisterMan_;
    std::shared_ptr<platform::Button> buttonRegisterWoman_;
    std::shared_ptr<platform::Button> btnBox_;
    QString age_ = QStringLiteral("24");
    QString sex_;
};
