#pragma once

#include <memory>

#include "Platform/Services/LocationProvider.h"

namespace platform {

// The functions of the positioning module (libvelamor-positioning.so), which
// holds the code linking Qt Positioning.
struct PositioningModule {
    static constexpr const char* kModule = "positioning";
    static constexpr const char* kEntry = "velamorPositioningModule";
    static constexpr int kVersion = 1;

    int version;
    // The desktop's location manager; none where Qt knows no positioning
    // source.
    std::shared_ptr<LocationProvider> (*make)();
};

}  // namespace platform
