#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

#include "App/NotifyManager.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Platform/Views/View.h"

namespace platform {
class NavigationController;
class TableView;
}  // namespace platform

class TopViewCell;

// The drop-down list of the top notices that a screen lays over itself. Each
// row shows the other member, the notice's text and a mark for its kind; a
// tap on a row takes the notice out of the poller's top list, opens what it
// names (profile, conversation or love-show page) and reloads the list.
//
// The rows are a list the view shares, not owns: the owning screen hands it
// the poller's live top list (which lives for the process), so the view and
// the poller see the same entries. The navigation controller is the owning
// screen's and is not owned; until one is set, a tap opens on the selected
// tab's. Main thread only.
class TopView : public platform::View,
                public platform::TableViewDataSource,
                public platform::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "TopViewCell";
    static constexpr const char* kLoveShowName = "恋爱秀";

    TopView(const QRectF& frame, bool underNavigationBar);
    ~TopView() override;

    // The list's frame on a screen of `screen` points under an operating
    // system of `systemVersion`, below a navigation bar or not.
    static QRectF tableFrame(const QSizeF& screen, double systemVersion, bool underNavigationBar);
    // The leading "major.minor" of a version text as a number ("9.3.1" → 9.3).
    static double versionNumber(const QString& version);
    // A love-show text without its red-font markup and brackets.
    static QString loveShowText(const QString& desc);

    void set_tableViewData(NotifyManager::Notices& rows) { rows_ = &rows; }
    NotifyManager::Notices& _tableViewData() const { return *rows_; }
    void setCurrentNavController(platform::NavigationController* navigation) {
        currentNavController_ = navigation;
    }
    platform::TableView* tableView() const { return tableView_.get(); }

    // The tap on the row `row` (a cell's tag).
    void onTabTransferUserDetails(int row);

    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;

  private:
    void fill(TopViewCell& cell, const ModeNotifiesItem& notice);
    void route(const ModeNotifiesItem& notice);

    NotifyManager::Notices ownRows_;
    NotifyManager::Notices* rows_ = &ownRows_;
    std::shared_ptr<platform::TableView> tableView_;
    platform::NavigationController* currentNavController_ = nullptr;
    platform::Image imageDefaultAvatar_;
};
