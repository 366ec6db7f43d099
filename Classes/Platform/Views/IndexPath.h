#pragma once

#include <compare>

namespace platform {

// A row (or item) within a section of a table or collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace platform
