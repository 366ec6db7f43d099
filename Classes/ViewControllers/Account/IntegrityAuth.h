#pragma once

#include <QString>

#include <array>
#include <memory>

#include "Platform/Screens/ViewController.h"

struct ModeUser;

namespace platform {
class Label;
class ScrollView;
class View;
}  // namespace platform

// The integrity steps worked out on the device: four cards, one per way of
// earning stars (profile completeness of 90 percent, three album photos, a
// verified mobile number, a verified identity), each saying whether the
// signed-in member's record already earns it and leading to the action. No
// request is made; the texts are fixed wordings chosen by the earned state.
// Main thread only.
class IntegrityAuth : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "IntegrityAuth";
    static constexpr const char* kEarned = "123";
    static constexpr int kSteps = 4;
    static constexpr double kContentHeight = 650;

    IntegrityAuth();
    [[gnu::cold]] static void registerNib();

    // Whether each step is earned by `user` (none: nothing is earned).
    static std::array<bool, kSteps> earnedSteps(const ModeUser* user);
    // The text of step `step` (1 to 4).
    static QString stepText(int step, bool earned);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getStr();
    void stepViews();
    void action2();
    void action3();
    void action4();
    void action5();

    platform::Label* stepLabel(int step) const {
        return stepLabels_.at(static_cast<std::size_t>(step - 1)).get();
    }
    platform::View* stepCard(int step) const {
        return stepCards_.at(static_cast<std::size_t>(step - 1)).get();
    }
    const QString& marker(int step) const {
        return markers_.at(static_cast<std::size_t>(step - 1));
    }

  private:
    void buildTop();

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> view1_;
    std::shared_ptr<platform::Label> sampleSubLabel_;
    std::array<QString, kSteps> markers_;
    std::array<std::shared_ptr<platform::View>, kSteps> stepCards_;
    std::array<std::shared_ptr<platform::Label>, kSteps> stepLabels_;
};
