#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/Views/IndexPath.h"

namespace platform {

// The cells a table or collection view shows, by index path, and what both
// views do with them: look them up, list them, and take out the ones that
// are no longer shown or whose items were deleted. A cell taken out is
// handed to drop(indexPath, cell) once it is out of the map.
template <typename Cell>
using VisibleCellMap = std::map<IndexPath, std::shared_ptr<Cell>>;

template <typename Cell>
Cell* visibleCellAt(const VisibleCellMap<Cell>& cells, const IndexPath& indexPath) {
    auto it = cells.find(indexPath);
    return it == cells.end() ? nullptr : it->second.get();
}

template <typename Cell>
std::vector<IndexPath> visibleIndexPaths(const VisibleCellMap<Cell>& cells) {
    std::vector<IndexPath> out;
    for (const auto& [ip, cell] : cells) {
        out.push_back(ip);
    }
    return out;
}

template <typename Cell>
std::vector<Cell*> visibleCellList(const VisibleCellMap<Cell>& cells) {
    std::vector<Cell*> out;
    for (const auto& [ip, cell] : cells) {
        out.push_back(cell.get());
    }
    return out;
}

// Takes out every cell whose index path is not wanted.
template <typename Cell, typename Drop>
void keepOnlyWanted(VisibleCellMap<Cell>& cells, const std::set<IndexPath>& wanted, Drop drop) {
    for (auto it = cells.begin(); it != cells.end();) {
        if (wanted.count(it->first) == 0) {
            auto cell = it->second;
            const IndexPath ip = it->first;
            it = cells.erase(it);
            drop(ip, cell);
        } else {
            ++it;
        }
    }
}

// Takes out all cells; the map is empty before the first is dropped.
template <typename Cell, typename Drop>
void dropAllCells(VisibleCellMap<Cell>& cells, Drop drop) {
    auto taken = std::move(cells);
    cells.clear();
    for (auto& [ip, cell] : taken) {
        drop(ip, cell);
    }
}

// Where an index path moves when the rows in gone are deleted: up by the
// number of deleted rows before it in its section.
inline IndexPath shiftedPastDeletions(IndexPath indexPath, const std::set<IndexPath>& gone) {
    int before = 0;
    for (const IndexPath& g : gone) {
        if (g.section == indexPath.section && g.row < indexPath.row) {
            ++before;
        }
    }
    indexPath.row -= before;
    return indexPath;
}

// Where an index path moves when the rows in added are inserted: each
// insertion at or before it, taken in ascending order, moves it down by one.
inline IndexPath shiftedPastInsertions(IndexPath indexPath, const std::set<IndexPath>& added) {
    for (const IndexPath& a : added) {
        if (a.section == indexPath.section && a.row <= indexPath.row) {
            ++indexPath.row;
        }
    }
    return indexPath;
}

// Moves the cells down past the inserted index paths.
template <typename Cell>
void shiftCellsForInsertions(VisibleCellMap<Cell>& cells, const std::set<IndexPath>& added) {
    VisibleCellMap<Cell> moved;
    for (auto& [ip, cell] : cells) {
        moved[shiftedPastInsertions(ip, added)] = cell;
    }
    cells = std::move(moved);
}

// Takes out the cells of the deleted index paths and moves the others up
// past them. The cells are dropped while the map still holds them all.
template <typename Cell, typename Drop>
void removeDeletedCells(VisibleCellMap<Cell>& cells, const std::set<IndexPath>& gone, Drop drop) {
    VisibleCellMap<Cell> kept;
    for (auto& [ip, cell] : cells) {
        if (gone.count(ip)) {
            drop(ip, cell);
        } else {
            kept[shiftedPastDeletions(ip, gone)] = cell;
        }
    }
    cells = std::move(kept);
}

}  // namespace platform
