/*
 * Registers the member profile screen and the report screen, each through its class's own
 * registration call.
 */
#include "ViewControllers/Profiles/ProfileScreens.h"

#include "ViewControllers/Profiles/Report.h"
#include "ViewControllers/Profiles/UserDetails2.h"

namespace ProfileScreens {

void registerScreens() {
    UserDetails2::registerNib();
    Report::registerScreen();
}

}  // namespace ProfileScreens
