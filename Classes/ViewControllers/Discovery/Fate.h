#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Models/Discovery/ModeSearchItems3.h"
#include "Models/ModeSearchItem.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "ViewControllers/Discovery/FatePages.h"

class FateCell;
class ImageLoadQueue;

namespace platform {
class ImageView;
class TableView;
class View;
}  // namespace platform

// The destiny list (scene "Fate" of the main storyboard): members three to a
// row, each row in one of three layouts drawn at random (a VIP third member
// makes the two large layouts likelier). Rows are built from pages of 60
// members and kept in a row cache that belongs to the signed-in member; the
// screen takes ten rows at a time from the cache's end: the first ten when
// it loads, the next ten in place of the shown ones on a pull (and when the
// partner requirements changed, "updateData2"), the next ten appended at the
// end of the list. A page is asked only when the cache is empty (loads
// that come while it is on its way share it), and the list never ends.
// Members of a page that do not fill a row wait on the screen for the next
// page. A member the list holds already (shown, cached or waiting) is not
// added again; the shown rows count only for rows appended after them.
//
// Avatars load newest first, with the screen's own request header.
// A tap on an avatar opens the member's profile, a tap on a heart greets the
// member once a day. The animated shake button at the right of the bar
// opens the shake screen.
//
// Ownership: the navigation controller holds the screen; the row cache
// outlives it and is emptied when another member signs in. Answers are
// bound to the screen; a page that does not arrive serves no rows (a
// replacing load then empties the list). Main thread only.
class Fate : public platform::ViewController,
             public platform::TableViewDataSource,
             public platform::TableViewDelegate {
  public:
    static constexpr const char* kStoryboard = "YFMain";
    static constexpr const char* kSceneName = "Fate";
    static constexpr int kPerPage = 60;
    static constexpr int kRowsServed = 10;
    static constexpr double kLowRowHeight = 125;
    static constexpr double kHighRowHeight = 255;
    static constexpr const char* kUpdateDataKey = "updateData2";
    // The header every avatar load of this screen carries.
    static constexpr const char* kImageHeader = "REVUVER";

    using Rows = QList<ModeSearchItems3>;
    using RowsCompletion = std::function<void(std::optional<Rows>)>;
    // Where the layouts' random numbers come from; tests script it.
    using RandomSource = std::function<quint32()>;

    [[gnu::cold]] static void registerScene();
    // The rows of the signed-in member, newest at the end; a sign-in as
    // another member finds it empty.
    static Rows& rowCache();
    static void clearRowCache();

    Fate();
    ~Fate() override;

    void setRandomSource(RandomSource source) { random_ = std::move(source); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Whether served rows take the place of the shown ones or follow them.
    enum class Serving { InPlaceOfTheShown, AfterTheShown };

    // Hands the completion the next ten rows of the cache, asking a page
    // first when the cache is empty; none when that page did not arrive.
    void getFate(RowsCompletion completion, Serving serving = Serving::InPlaceOfTheShown);
    // Turns waiting members plus those of `members` not listed yet into rows
    // of three.
    Rows syncData(const QList<ModeSearchItem>& members,
                  Serving serving = Serving::InPlaceOfTheShown);
    // The members of a page not on the list yet: in the row cache, waiting
    // for a row, earlier on the page, or shown when the rows are served
    // after them. A page repeats members of the page before when the list
    // moved on the server between the two.
    QList<ModeSearchItem> notListedYet(const QList<ModeSearchItem>& members, Serving serving);
    std::optional<ModeSearchItem> getSearchItem();

    void setupDataSource();
    void setupDataSource2();
    void insertRowAtTop();
    void insertRowAtBottom();

    // Fills the cell from the shown row at `row`; nothing without one.
    void initFateCell3(FateCell& cell, int row);
    void onTapUserTransferEvent(int slot, int row);
    void onTapUserRingEvent(int slot, platform::ImageView& heart);
    void yaoyiyaoClick();

    int numberOfRows(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override;
    double heightForRow(platform::TableView& table, const platform::IndexPath& path) override;

    const Rows& rows() const { return dataSource3_; }
    const QList<ModeSearchItem>& waiting() const { return dataSourceListTemp_; }
    int currentPage() const { return currentPage_; }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::ImageView* shakeIcon() const { return shakeIcon_.get(); }

  private:
    static Rows takeServed();
    qint64 drawViewtype(const ModeSearchItem& third);
    const ModeSearchItem* member(int row, int slot) const;
    void askPrivacy();
    void makeList();
    void makeShakeButton();
    void replaceRows(std::optional<Rows> served);
    void appendRows(std::optional<Rows> served);
    void pulseTitle();

    std::shared_ptr<platform::TableView> tableView_;
    Rows dataSource3_;
    QList<ModeSearchItem> dataSourceListTemp_;
    int currentPage_ = -2;
    FatePages::Loads pages_;  // the destiny list's pages
    int totalPages_ = -1;
    platform::Image imageDefaultAvatar0_;
    platform::Image imageDefaultAvatar1_;
    platform::Image imageDefaultAvatar2_;
    platform::Image imageDefaultAvatar_;
    std::shared_ptr<platform::ImageView> shakeIcon_;
    // Loads waiting for the page on its way, in the order they came.
    struct AwaitingLoad {
        RowsCompletion completion;
        Serving serving;
    };
    std::vector<AwaitingLoad> awaitingPage_;
    RandomSource random_;
    std::shared_ptr<ImageLoadQueue> imageQueue_;
};
