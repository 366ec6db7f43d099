#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewDataSource.h"
#include "Platform/Views/TableViewDelegate.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"

class CustomNoRecordView;
class MenuCustomView;
class ProgressOverlay;
struct ModeMyGiftList;
struct ModeSendGiftList;

namespace platform {
class Label;
}  // namespace platform

// "我的礼物": the gifts the member received (tab 0) and gave (tab 1), paged 20
// at a time, with the tab's total count. A row's button stores the other
// member as the receiver and opens the gift shop.
//
// The pages are ordered by a PageCursor. A page that arrives for a tab no
// longer shown is dropped and asks nothing (the tab shown asked its own), so
// one tab's rows never show under the other. Page 1 of the tab shown is
// loaded each time the screen comes on screen; a page 1 that came is held
// while a newer one is on its way and shown if every newer one fails. The
// next-page counter moves only when its page arrived and stays with the rows
// it describes (while the screen is away, and when a reload of page 1
// fails); a tab switch starts it again with the emptied rows, and a next
// page of rows a reload replaced is dropped. Every request hides the loading
// box it showed, whether its page is used or not. Main thread only; answers
// arriving after the screen is gone are dropped.
class MyGiftListViewController : public platform::ViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
  public:
    static constexpr const char* kNibName = "MyGiftListViewController";
    static constexpr double kListTop = 104;

    // One row, whichever tab it belongs to.
    struct GiftRow {
        QString uid;  // the other member
        QString avatar;
        QString nickname;
        qint64 created_at = 0;
        QString image_url;
        QString name;
        int quantity = 0;
        int amount = 0;
    };

    MyGiftListViewController();
    [[gnu::cold]] static void registerNib();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void chooseMenuBtnAction(int index);
    void getGiftStatus(bool showOverlay, int tab);
    void insertRowAtTop();
    void insertRowAtBottom();
    void changeTitleView(int total);
    void sendGift(int row, int type);

    int currentIndex() const { return int(currentIndex_); }
    const QList<GiftRow>& dataArray() const { return dataArray_; }
    MenuCustomView* menuCustomView() const { return menuCustomView_.get(); }
    platform::TableView* tableView() const { return tableView_.get(); }
    platform::Label* giftNumLabel() const { return giftNumLabel_.get(); }
    CustomNoRecordView* customNoRecordView() const { return customNoRecordView_.get(); }

    int numberOfRows(platform::TableView&, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                        const platform::IndexPath&) override;
    double heightForRow(platform::TableView&, const platform::IndexPath&) override;

  private:
    struct Page {
        bool arrived = false;
        int totalPages = 0;
        int totalQuantity = 0;
        QList<GiftRow> rows;
    };
    // Asks page 1 of `tab` (`reload`) or the page after the rows shown;
    // `done` gets the request's ticket and what came (arrived false: nothing).
    void requestPage(int tab, bool reload, std::function<void(const PageTicket&, Page)> done);
    static Page pageOf(const ModeMyGiftList& list);
    static Page pageOf(const ModeSendGiftList& list);
    // Replaces the rows with a page 1 the cursor took.
    void showPageOne(const Page& page);
    void stopPullToRefreshAnimation();
    void showPlaceholder(bool show);
    // A new loading box, the request's own: that request's answer hides it.
    [[nodiscard]] std::shared_ptr<ProgressOverlay> showOverlay();

    qint64 currentIndex_ = 0;
    qint64 lastIndex_ = 0;
    QList<GiftRow> dataArray_;
    // The counter of the rows shown, of the tab shown.
    PageCursor<Page, held::GiftsReceived, held::GiftsGiven> pages_;
    std::shared_ptr<MenuCustomView> menuCustomView_;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::Label> giftNumLabel_;
    std::shared_ptr<platform::Label> receiveGiftLabel_;
    std::shared_ptr<platform::Label> sendGiftLabel_;
    std::shared_ptr<CustomNoRecordView> customNoRecordView_;
};
