#pragma once

#include "Platform/Screens/ViewController.h"

// The user agreement and privacy policy, a page of the service's web site
// for this product, pushed from sign-up.
class ProtocolForUser : public platform::ViewController {
  public:
    [[gnu::cold]] static void registerClass();
    // The page's address: the agreement path on the web host with the
    // product code.
    static QString address();

    void viewDidLoad() override;
};
