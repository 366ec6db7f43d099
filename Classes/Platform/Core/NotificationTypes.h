#pragma once

#include <QFlags>

namespace platform {

// The kinds of user-visible notification an app registers for.
enum class NotificationType : unsigned {
    None = 0,
    Badge = 1 << 0,
    Sound = 1 << 1,
    Alert = 1 << 2,
};
Q_DECLARE_FLAGS(NotificationTypes, NotificationType)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationTypes)

}  // namespace platform
