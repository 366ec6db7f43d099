#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "Platform/Screens/ViewController.h"

struct ModePrivacy;

namespace platform {
class Switch;
}

// The privacy screen ("隐私设置 "): location sharing and message push, each
// changed on the server at once. A switch and the flag the session holds
// always agree: the flag takes the value the server confirms, and an answer
// that fails, refuses or does not confirm the switch puts the switch back
// where the flag is and says so. Main thread only; the session keeps the
// confirmed flag whatever becomes of the screen, the switch and the toast
// end with it.
class SettingViewController : public platform::ViewController {
  public:
    static constexpr const char* kClassName = "SettingViewController";

    [[gnu::cold]] static void registerClass();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void switchAction();
    void pushSwitchAction();

    platform::Switch* userSwitch() const { return userSwitch_.get(); }
    platform::Switch* pushSwitch() const { return pushSwitch_.get(); }

  private:
    enum class Flag { Location, Push };
    void addRow(double y, const QString& title, const std::shared_ptr<platform::Switch>& control,
                const char* name);
    void addNote(const QRectF& frame, const QString& text);
    void send(Flag flag, bool on);
    void apply(Flag flag, const std::optional<ModePrivacy>& answer, std::optional<bool> confirmed);

    std::shared_ptr<platform::Switch> userSwitch_;
    std::shared_ptr<platform::Switch> pushSwitch_;
};
