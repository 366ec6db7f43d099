/*
 * Registers the radar screen, its map variant and the shake nib, so each can be loaded by name.
 */
#include "ViewControllers/Nearby/NearbyScreens.h"

#include "ViewControllers/Nearby/NearByIIII.h"
#include "ViewControllers/Nearby/Nearby.h"
#include "ViewControllers/Nearby/Shake.h"

namespace NearbyScreens {

void registerScreens() {
    Nearby::registerScene();
    NearByIIII::registerScene();
    Shake::registerNib();
}

}  // namespace NearbyScreens
