#pragma once

#include <memory>

#include "App/RouteTargets.h"
#include "Platform/Screens/ActionSheet.h"
#include "Platform/Screens/AlertView.h"
#include "ViewControllers/Nearby/NearbyRadarScreen.h"

namespace platform {
class Button;
}

// The radar of tab 3 while the server confirms the radar (the main
// storyboard's "Nearby" scene). Over the common radar it has the own avatar
// near the centre (hidden while the member shares the location), the
// "位置信息设置" button with a sheet that clears the radar or turns it back
// on, and the share-location alert the tab frame asks for when the tab is
// selected. Clearing, restoring and sharing act on this screen only.
//
// With the confirmation off the radar turns on by itself whenever location
// is usable; with it on, the alert or the sheet decide. Main thread only.
class Nearby : public NearbyRadarScreen,
               public NearbyPrivacyAlertTarget,
               public platform::ActionSheetDelegate,
               public platform::AlertViewDelegate {
  public:
    [[gnu::cold]] static void registerScene();
    ~Nearby() override;

    void viewDidLoad() override;
    void showPrivacyAlert() override;
    void moreSetting();

    void clickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    void clickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    platform::Button* moreButton() const { return more_.get(); }
    platform::ActionSheet* sheet() const { return sheet_.get(); }
    platform::AlertView* privacyAlert() const { return alert_.get(); }

  protected:
    void applyLocationState() override;
    QPointF ownAvatarOrigin(const QPointF& centre) const override;
    bool ownAvatarVisible() const override;

  private:
    std::shared_ptr<platform::Button> more_;
    std::shared_ptr<platform::ActionSheet> sheet_;
    std::shared_ptr<platform::AlertView> alert_;
};
