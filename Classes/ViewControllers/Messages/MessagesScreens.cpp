/*
 * Registers the main conversations scene, the MessageUser nib and the voice-recording screen
 * together in one call.
 */
#include "ViewControllers/Messages/MessagesScreens.h"

#include "ViewControllers/Messages/MessageUser.h"
#include "ViewControllers/Messages/Messages.h"
#include "ViewControllers/Messages/RecordVoiceViewController.h"

namespace MessagesScreens {

void registerScreens() {
    Messages::registerScene();
    MessageUser::registerNib();
    RecordVoiceViewController::registerScreen();
}

}  // namespace MessagesScreens
