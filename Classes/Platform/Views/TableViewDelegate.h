#pragma once

#include <QString>

#include <memory>

#include "Platform/Views/IndexPath.h"
#include "Platform/Views/ScrollViewDelegate.h"

namespace platform {

class TableView;
class TableViewCell;
class View;

// Sizes, section header and footer views and selection of a table view. A
// height below 0 means "use the table's own" (rowHeight, sectionHeaderHeight,
// sectionFooterHeight). The table does not own its delegate.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual double heightForRow(TableView&, const IndexPath&) { return -1; }
    virtual double heightForHeader(TableView&, int /*section*/) { return -1; }
    virtual double heightForFooter(TableView&, int /*section*/) { return -1; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual bool shouldHighlightRow(TableView&, const IndexPath&) { return true; }
    virtual void didSelectRow(TableView&, const IndexPath&) {}
    virtual void didDeselectRow(TableView&, const IndexPath&) {}
    virtual QString titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
        return QStringLiteral("删除");
    }
};

}  // namespace platform
