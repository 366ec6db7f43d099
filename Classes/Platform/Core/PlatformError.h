#pragma once

#include <QString>

namespace platform {

// A failure reported by one of the platform's services, carried as a value.
struct PlatformError {
    enum class Kind {
        NotFound,         // a named resource, scene or nib does not exist
        InvalidArgument,  // the caller passed something the service cannot use
        NotPermitted,     // the user or the system refused
        Unavailable,      // the service is not running or cannot be reached
        Network,          // a transfer failed
    };

    Kind kind = Kind::Unavailable;
    QString description;

    static PlatformError make(Kind kind, QString description) {
        return PlatformError{kind, std::move(description)};
    }
};

}  // namespace platform
