#pragma once

// The screens of conversations, registered by their scene, nib or class name.
namespace MessagesScreens {

void registerScreens();

}  // namespace MessagesScreens
