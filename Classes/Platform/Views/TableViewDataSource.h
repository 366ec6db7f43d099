#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/IndexPath.h"

namespace platform {

class TableView;
class TableViewCell;

// Supplies a table view's rows. The table does not own its data source.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) = 0;
    virtual QString titleForHeader(TableView&, int /*section*/) { return {}; }
    virtual QString titleForFooter(TableView&, int /*section*/) { return {}; }
    // Swipe to delete: rows that may be swiped open, and the member's tap on
    // the revealed delete button (the data source removes the row from its
    // data and tells the table, with deleteRows or reloadData).
    virtual bool canEditRow(TableView&, const IndexPath&) { return false; }
    virtual void commitDeleteRow(TableView&, const IndexPath&) {}
};

}  // namespace platform
