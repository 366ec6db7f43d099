#pragma once

// Registers the conversation screen under the name the router opens it by.
namespace ConversationScreens {

[[gnu::cold]] void registerScreens();

}  // namespace ConversationScreens
