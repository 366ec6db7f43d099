#pragma once

#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/TableViewCell.h"

// The containers the sign-in storyboards are built from, and the cell that
// carries the form sign-up's register button.

// A tab bar controller that adds nothing to the platform's.
class LoginTabBarController : public platform::TabBarController {};

// A navigation controller whose own bar stays hidden; it also hides the
// toolbar of the navigation controller it sits in, if any.
class LoginNavigationController : public platform::NavigationController {
  public:
    using platform::NavigationController::NavigationController;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

// The form sign-up's register button row (made from the nib of the same
// name; the button is its subview with tag 1).
class ButtonTableViewCell : public platform::TableViewCell {
  public:
    static constexpr const char* kNibName = "ButtonTableViewCell";
    static constexpr int kButtonTag = 1;

    ButtonTableViewCell();
    [[gnu::cold]] static void registerNib();
};
