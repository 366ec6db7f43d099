#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "Models/Discovery/ModeSearchResult.h"
#include "Models/ModeSearchItem.h"
#include "Network/ApiError.h"
#include "Network/Parameters.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"

namespace platform {
class Button;
class LocationProvider;
class SegmentedControl;
class TableView;
}  // namespace platform

class NoticeBell;
class SearchCell;

// The search tab's first screen: other members, 60 to a page, narrowed by the
// conditions saved on the conditions screen (SearchCondition). Reaching the
// end of the list loads the next page and appends it; a pull asks the page
// after the current one and puts it in place of the list (so does a save of
// new conditions, and an appearance while "updateData" is set by the
// partner-requirements screen). A tap on a row opens the member's profile, a
// tap on its greet button greets the member once a day. The notice bell sits
// at the left of the bar, the conditions button at the right.
//
// Loads: one load at the bottom is on its way at a time, and none while a
// pull is: reaching the end of the list then asks nothing. Pulls (and saves
// of conditions) are ordered as PageCursor orders reloads: a pull's page that
// came is held while a newer pull is on its way, replaces the rows once every
// newer one failed, and is dropped as soon as a newer one brought its page.
// A page at the bottom is appended only when it still follows the rows shown
// (no pull was asked after it, the rows were not replaced meanwhile);
// otherwise it is dropped and asked again. Every answer, used or dropped,
// still ends its own progress overlay, indicator or pull.
//
// Paging: the page counter moves on to a page only when that page is shown;
// a transport failure leaves it, so the next try asks the same page. Only
// loads at the bottom learn the number of pages; once the last one was
// loaded, the bottom shows "没有数据了" and asks nothing, while a pull still
// asks the next page. An answer with a negative error counts as a page
// without members; no error text is shown.
//
// Ownership: the tab's navigation controller holds the screen; share() is
// a weak reference to the screen that came on screen last. Request answers
// are bound to the screen. Main thread only.
class Search : public platform::ViewController,
               public platform::TableViewDataSource,
               public platform::TableViewDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kSceneName = "Search";
    static constexpr int kPerPage = 60;
    static constexpr const char* kUpdateDataKey = "updateData";
    static constexpr const char* kNoMoreData = "没有数据了";

    [[gnu::cold]] static void registerScene();
    // The search screen that came on screen last; none before the first
    // appearance and once that screen is gone.
    static std::shared_ptr<Search> share();

    Search();
    ~Search() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The conditions screen's parameters: every later request is built on them.
    void getDic(const Parameters& dic);
    // Asks the page after the current one and puts it in place of the list.
    void getSearch(bool fromPull);
    void insertRowAtTop() { getSearch(true); }
    void insertRowAtBottom();
    // The parameters of a request for `page`.
    Parameters setupSearchParams(int page) const;
    // Scrolls to the first row, when there is one.
    void changeTableViewStatus();
    void searchClick();
    // Clears the seven saved conditions.
    static void saveUserDefaults();
    void onTapRing(platform::Button& button);
    void onTabTransferUserDetails(int row);

    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    std::shared_ptr<SearchCell> iniSearchViewCell(platform::TableView& table,
                                                  const platform::IndexPath& path);

    int currentPage() const { return pages_.page(); }
    int totalPages() const { return pages_.totalPages(); }
    const QList<ModeSearchItem>& rows() const { return _tableViewData; }
    const std::optional<Parameters>& dic() const { return _dic; }
    platform::TableView* tableView() const { return _tableView.get(); }
    platform::SegmentedControl* segmentedSelects() const { return _segmentedSelects.get(); }
    NoticeBell& bell() const { return *bell_; }

  private:
    int nextPage() const { return pages_.page() + 1; }
    void makeList();
    void makeBarButtons();
    // Appends the members of a page the cursor took at the bottom.
    void bottomLoaded(const ModeSearchResult& answer);
    // Replaces the rows with the page a pull brought.
    void searchLoaded(const ModeSearchResult& answer);
    void fill(SearchCell& cell, const ModeSearchItem& item, int row);

    std::shared_ptr<platform::TableView> _tableView;
    std::shared_ptr<platform::SegmentedControl> _segmentedSelects;
    QList<ModeSearchItem> _tableViewData;
    // The page counter of the rows shown and the order of the pulls and the
    // loads at the bottom; a pull reloads the page after the current one.
    PageCursor<ModeSearchResult, held::SearchResults> pages_;
    bool bottomLoading_ = false;
    std::optional<Parameters> _dic;
    platform::Image _imageDefaultAvatar;
    std::unique_ptr<NoticeBell> bell_;
    std::shared_ptr<platform::LocationProvider> location_;
};
