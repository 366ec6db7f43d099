#pragma once

#include "Platform/Screens/ViewController.h"

// The page in front of the question set editor: what destiny questions are,
// a button that goes on to the editor and a back button. It keeps no state,
// hides the tab bar while pushed and keeps the frame's notices away while it
// shows. Main thread only.
class ZDResetQuestionController : public platform::ViewController {
  public:
    static constexpr const char* kNibName = "ZDResetQuestionController";

    ZDResetQuestionController();
    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void resetQuestionClick();
    void backBtnClick();
};
