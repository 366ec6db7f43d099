#pragma once

#include <memory>

#include "Platform/Screens/ViewController.h"

namespace platform {
class ImageView;
class Label;
class WebView;
}  // namespace platform

// The about screen ("关于我们"), made from the nib "About": the app icon,
// the product's name, the version and, when the statistics service names
// one, its advertisement strip at the bottom. Main thread only.
class About : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "About";

    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewDidLoad() override;

    // Adds the advertisement strip when the statistics service has a page.
    void startTheBackgroundJob();
    // Where the strip goes on a screen of this size.
    static QRectF advertisementFrame(const QSizeF& screen);

    platform::ImageView* appIconImage() const { return appIconImage_.get(); }
    platform::Label* lableAppName() const { return lableAppName_.get(); }
    platform::Label* versionsLab() const { return versionsLab_.get(); }
    platform::WebView* advertisement() const { return advertisement_.get(); }

  private:
    std::shared_ptr<platform::ImageView> appIconImage_;
    std::shared_ptr<platform::Label> lableAppName_;
    std::shared_ptr<platform::Label> lableCompanyName_;
    std::shared_ptr<platform::Label> versionsLab_;
    std::shared_ptr<platform::WebView> advertisement_;
};
