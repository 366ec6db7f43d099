#pragma once

#include <QColor>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"

namespace platform {
class Button;
class TextField;
}  // namespace platform

// The identity check: the member types the name on the national ID card and
// the card's number and sends both; the server's answer text is shown as a
// toast. Neither field is checked first, and nothing is kept on the device.
//
// The screen paints the navigation bar's background while it shows and puts
// the earlier background back when it goes. While it shows, the tab bar, the
// notice banner and the bottom notice card stay away. A transport failure is
// told with a toast. Main thread only; answers arriving after the screen is
// gone are dropped.
class Identity : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "Identity";

    Identity();
    [[gnu::cold]] static void registerNib();
    // A 1×1 point picture of `color`.
    static platform::Image imageWithColor(const QColor& color);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void putInBtnClick();

    platform::TextField* nameTextField() const { return nameTextField_.get(); }
    platform::TextField* identtyTextField() const { return identtyTextField_.get(); }
    platform::Button* putInBtn() const { return putInBtn_.get(); }

  private:
    void buildContent();

    std::shared_ptr<platform::TextField> nameTextField_;
    std::shared_ptr<platform::TextField> identtyTextField_;
    std::shared_ptr<platform::Button> putInBtn_;
    platform::Image savedBarBackground_;
    bool barPainted_ = false;
};
