#pragma once

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/TextView.h"

class ViewCloseDelegate;

// The monologue editor, made from the nib of the same name and shown as the
// root of a navigation controller presented modally. A monologue of at
// least 15 UTF-16 code units that is not blank is written into the signed-in
// member's record; then the delegate is told, or, without a delegate, the
// profile is sent from here. The bar's close button closes without saving.
//
// Ownership: the delegate is not owned. Main thread only.
class UserCenterUpdateMonologue : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "UserCenterUpdateMonologue";
    static constexpr qsizetype kMinLength = 15;

    [[gnu::cold]] static void registerNib();

    void setDelegate(ViewCloseDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;

    void donePresse();
    void donePressed();

    platform::TextView* textView() const { return textView_.get(); }

  private:
    ViewCloseDelegate* delegate_ = nullptr;
    std::shared_ptr<platform::Button> buttonOK_;
    std::shared_ptr<platform::Button> buttonBackground_;
    std::shared_ptr<platform::TextView> textView_;
};
