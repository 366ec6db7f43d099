#include "ViewControllers/Profiles/ProfileScreens.h"

#include "ViewControllers/Profiles/UserDetails2.h"

namespace ProfileScreens {

void registerScreens() {
    UserDetails2::registerNib();
}

}  // namespace ProfileScreens
