#pragma once

#include <QtGlobal>

// A point of the radar's grid: the top-left corner of a member's avatar in
// the coordinates of the radar screen's view.
struct ModePoint {
    quint64 x = 0;
    quint64 y = 0;
    bool operator==(const ModePoint&) const = default;
};
