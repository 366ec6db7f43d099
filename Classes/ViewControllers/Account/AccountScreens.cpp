#include "ViewControllers/Account/AccountScreens.h"

#include "ViewControllers/Account/Flash.h"

namespace AccountScreens {

void registerScreens() {
    Flash::registerScene();
}

}  // namespace AccountScreens
