#pragma once

#include "Platform/Screens/ViewController.h"

// The nickname editor of the user centre, made from the nib of the same name.
class UserCenterUpdateNickName : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "UserCenterUpdateNickName";

    // Registers the screen's nib with the storyboard registry.
    static void registerNib();
};
