#pragma once

#include <QString>

#include <memory>

#include "Models/BrowseMember.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"

namespace platform {
class LoadMoreControl;
class TableView;
}  // namespace platform

// What the visitors and followers lists share: a table of member rows,
// 90 points high, with a greet button each; a tap on a row opens the
// member's profile, a tap on the button greets the member (once a day). The
// table asks for more when the member scrolls to its end. Answers end with
// the screen. Main thread only.
class MemberListScreen : public platform::ViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate {
  public:
    // One row as the list shows it.
    struct Row {
        QString uid;
        QString avatar;
        QString nickname;
        QString details;
    };

    // The page counters as the list keeps them: -2 and -1 before the first
    // answer.
    int currentPage() const { return currentPage_; }
    int totalPages() const { return totalPages_; }
    platform::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(platform::TableView&, int) override { return rowCount(); }
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;
    // A tap on a row (not on its greet button) opens the member's profile.
    void didSelectRow(platform::TableView& table, const platform::IndexPath& path) override;

    // Greets the member of row `index`.
    void ringAction(int index);
    // Opens the profile of the member of row `index`.
    void detailAction(int index);

  protected:
    virtual int rowCount() const = 0;
    virtual Row rowAt(int index) const = 0;
    // The member handed to the profile of row `index`.
    virtual BrowseMember profileItem(int index) = 0;
    // Asks for the next page; the list calls pageArrived or pageFailed.
    virtual void loadData() = 0;

    // Whether all pages were asked: then the end of the list says "没有数据了".
    bool allPagesAsked() const { return totalPages_ > 0 && currentPage_ >= totalPages_; }
    // The page to ask next.
    int nextPage() const { return currentPage_ < 1 ? 1 : currentPage_ + 1; }
    // Starts a load unless one runs (`loading`, as the list's order of loads
    // says) or all pages were asked; returns whether `ask` was called.
    bool startLoad(bool loading, const std::function<void()>& ask);
    // A page arrived: the counters move to it.
    void pageArrived(int page, int totalPages);
    // A load ended: the spinner at the end of the list stops.
    void loadEnded();
    // Rows are built by the screen of the list and shown through these.
    void showInsertedRows(int first, int count);

    std::shared_ptr<platform::TableView> tableView_;

  private:
    int currentPage_ = -2;
    int totalPages_ = -1;
    std::shared_ptr<platform::LoadMoreControl> loadMore_;
};
