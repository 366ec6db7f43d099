/*
 * Forwards the screen registration to MessagerViewController::registerScene, which is its only
 * step.
 */
#include "ViewControllers/Messages/ConversationScreens.h"

#include "ViewControllers/Messages/MessagerViewController.h"

namespace ConversationScreens {

void registerScreens() {
    MessagerViewController::registerScene();
}

}  // namespace ConversationScreens
