#pragma once

#include "Models/ModeUser.h"

namespace platform {
class ViewController;
}

// What every accepted sign-up does, whichever screen sent it: the new member
// becomes the signed-in one and is kept on the device as a saved account and
// the newest saved login, the welcome recommendations are fetched, the
// answer's profile questions are held and the profile questions are pushed
// on the screen's navigation controller. Main thread only.
namespace SignUpSteps {

void finish(platform::ViewController& screen, const ModeUser& member);

}  // namespace SignUpSteps
