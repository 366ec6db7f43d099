#pragma once

#include "Models/ModeBase.h"

// One page of a conversation, and the answer of a text message sent.
struct ModeMessagesUser : ModeBase {
    static auto fields() { return ModeBase::fields(); }
};
