#pragma once

#include <QString>

#include <array>
#include <memory>

#include "Platform/Screens/ViewController.h"

namespace platform {
class Switch;
}

// The native do-not-disturb screen: four switches kept in the user defaults
// under "switch1" … "switch4" as "开" (on) or "关" (off), and a save button
// that saves the profile and goes back. Turning switch 4 on also uploads the
// push client id; any change of it saves the profile. The settings menu opens
// the server's push settings page instead; this screen is reached by its
// class name. Main thread only.
class Disturb : public platform::ViewController {
  public:
    static constexpr const char* kClassName = "Disturb";
    static constexpr int kSwitches = 4;

    [[gnu::cold]] static void registerClass();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The value-changed action of switch `index` (1 to 4).
    void switchAction(int index);
    void saveAndCancel();

    platform::Switch* switchAt(int index) const { return switches_.at(size_t(index - 1)).get(); }
    static QString key(int index) { return QStringLiteral("switch%1").arg(index); }

  private:
    void stepRightNavBtn();

    std::array<std::shared_ptr<platform::Switch>, kSwitches> switches_;
};
