#pragma once

#include <memory>
#include <optional>

#include "Models/Account/ModeUserLogined.h"
#include "Platform/Screens/ViewController.h"

namespace platform {
class ActivityIndicator;
class ImageView;
class Label;
}  // namespace platform

// The first screen, the root of the main storyboard's navigation stack. Each
// time its view loads it activates the device once per installation, signs
// the newest saved login in again when it is complete, and otherwise opens
// sign-up after a 3-second wait. After an account switch it opens the
// sign-in screen at once instead.
//
// Main thread only. Answers and the wait are bound to the screen: once it is
// gone they do nothing.
class Flash : public platform::ViewController {
  public:
    static constexpr const char* kStoryboard = "Main";
    static constexpr double kRegisterDelay = 3.0;

    // Registers the navigation stack with this screen as the main
    // storyboard's initial scene.
    [[gnu::cold]] static void registerScene();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Sends the device activation unless the device is activated already.
    void userActive();
    // Reads the newest saved login with its secrets from the credential
    // store (within the store's bounded wait), then signs it in when its sid,
    // uid and password are all given; otherwise waits for sign-up. A store
    // that is missing or does not answer counts as no saved login.
    void spalsh();
    void userLogin(const ModeUserLogined& saved);
    // Opens sign-up 3 seconds after the decision started (after 3 seconds
    // when no decision ran).
    void delayRegister();
    // The quick sign-up as a man of 24; the screen stays as it is.
    void btn();

    platform::ActivityIndicator* loadingView() const { return loadingView_.get(); }

  private:
    void stopLoading();
    void openSignIn();

    std::shared_ptr<platform::ActivityIndicator> loadingView_;
    std::shared_ptr<platform::ImageView> imageFlash_;
    std::shared_ptr<platform::Label> imageYFLabel_;
    std::shared_ptr<platform::ImageView> imageFlashYF_;
    std::shared_ptr<platform::ImageView> image_flashLabel_;
    // When spalsh() started, on the main queue's clock.
    std::optional<double> decisionStarted_;
};
