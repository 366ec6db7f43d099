#pragma once

// The screens of conversations, registered by their scene, nib or class name.
namespace MessagesScreens {

[[gnu::cold]] void registerScreens();

}  // namespace MessagesScreens
