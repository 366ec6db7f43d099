#pragma once

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Util/NewestAnswer.h"

struct ModeHonest;

namespace platform {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace platform

// The integrity centre: the member's stars as the server counts them, with
// the four actions that earn more (fill in the profile, upload photos,
// verify the mobile number, verify the identity). The counts are fetched on
// every appearance, so coming back from an action shows the new figures;
// of the fetches on their way the newest that brings figures decides (an
// older answer is held while a newer fetch is out, and shown when every
// newer one fails).
//
// When the newest fetch fails and no older one brings figures, the figures
// shown before stay and a toast says so. While
// the screen shows, the tab bar, the notice banner and the bottom notice
// card stay away. Main thread only; answers arriving after the screen is gone
// are dropped.
class Credit : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "Credit";
    static constexpr double kContentHeight = 900;

    Credit();
    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getThisUserIntegrity();
    // Puts the counts of `honest` into the labels.
    void showHonest(const ModeHonest& honest);

    void updateMessageBtn();
    void uploadingBtn();
    void phoneApproveBtnClick();
    void approveBtnClick();

    platform::ScrollView* scrollView() const { return scrollView_.get(); }
    platform::Label* creditLabel() const { return creditLabel_.get(); }
    platform::Label* informationNum() const { return informationNum_.get(); }
    platform::Label* phoneNum() const { return phoneNum_.get(); }
    platform::Label* phoneApproveLabel() const { return phoneApproveLabel_.get(); }
    platform::Label* approveLabel() const { return approveLabel_.get(); }

  private:
    struct Panel {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::Label> label;
        std::shared_ptr<platform::Button> button;
    };
    Panel actionPanel(double y, const QString& heading, const QString& buttonTitle, const char* id);
    void buildContent();
    void pushScreen(ViewController::Ptr screen);

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> centerView_;
    std::shared_ptr<platform::Label> creditLabel_;
    std::shared_ptr<platform::Label> informationNum_;
    std::shared_ptr<platform::Label> phoneNum_;
    std::shared_ptr<platform::Label> phoneApproveLabel_;
    std::shared_ptr<platform::Label> approveLabel_;
    NewestAnswer<held::Integrity> fetches_;
};
