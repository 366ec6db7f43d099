#pragma once

#include "Platform/Screens/ViewController.h"

// A plain launch picture that opens sign-up after 2 seconds, made from the
// nib of the same name. The wait ends with the screen.
class Splash : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "Splash";
    static constexpr double kRegisterDelay = 2.0;

    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;
    void delayRegister();
};
