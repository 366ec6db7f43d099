#pragma once

// The kind of a notice (the `type` of a notices item). Values not listed are
// recorded as handled and dropped; 6 is one of them.
enum NotifyType : int {
    NotifyTypeUnreadTotal = 1,
    NotifyTypeQuestionCard = 2,
    NotifyTypeSeen = 3,
    NotifyTypeHi = 4,
    NotifyTypeNewChat = 5,
    NotifyTypeLoveShow = 7,
};
