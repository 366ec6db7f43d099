#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "Models/Gifts/ModeGift.h"
#include "Models/Gifts/ModeShopGiftList.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/CollectionViewDataSource.h"
#include "Util/AppendNew.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"

class CustomNoRecordView;
class ProgressOverlay;

namespace platform {
class Label;
}  // namespace platform

// The gift shop: the member's red-bean balance over a grid of the server's
// gifts, three to a row, paged 20 at a time (pull for page 1, scroll to the
// end for the next). A tap on a gift opens the give popup; a confirmed give
// posts the tapped gift, in the chosen count, to the receiver the opener
// stored in the session (UsersManager::getAcceptUid) when the shop opened:
// the shop keeps that receiver whatever the session names later.
//
// Page 1 is loaded each time the shop comes on screen; the pages are
// ordered by a PageCursor: a page 1 that came is held while a newer one is on
// its way and shown if every newer one fails. The next-page counter moves
// only when its page arrived, so a failed page is asked for again; it stays
// with the rows it describes while the shop is away and while a reload of
// page 1 fails; a next page of rows a reload replaced is dropped. A next
// page adds only the gifts the grid does not show yet (one cell per gift id;
// a gift without an id is always added). Each page request and each give
// hides the loading box it showed, and only that one. A give in flight is not sent a
// second time, and a give lost on its way shows a toast. Main thread only;
// answers arriving after the screen is gone are dropped.
class GiftShopViewController : public platform::ViewController,
                               public platform::CollectionViewDataSource,
                               public platform::CollectionViewDelegate {
  public:
    static constexpr const char* kNibName = "GiftShopViewController";
    static constexpr int kPerPage = 20;

    GiftShopViewController();
    [[gnu::cold]] static void registerNib();
    // Width and height of a grid cell on a screen of that width.
    static QSizeF cellSize(double screenWidth);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getShopGiftList(bool showOverlay);
    void insertRowAtBottom();
    void sendGift(int quantity, int giftId);

    const QList<ModeGift>& dataArray() const { return dataArray_; }
    int currentPage() const { return pages_.page(); }
    int totalPages() const { return pages_.totalPages(); }
    // The uid every give of this shop goes to.
    const QString& receiver() const { return receiver_; }
    platform::Label* giftBeanLabel() const { return giftBeanLabel_.get(); }
    platform::CollectionView* collectionView() const { return collectionView_.get(); }
    CustomNoRecordView* customNoRecordView() const { return customNoRecordView_.get(); }

    int numberOfItems(platform::CollectionView&, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItem(
        platform::CollectionView&, const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView&, const platform::IndexPath&) override;
    void didSelectItem(platform::CollectionView&, const platform::IndexPath& indexPath) override;

  private:
    // A new loading box, the request's own: that request's answer hides it.
    [[nodiscard]] std::shared_ptr<ProgressOverlay> showOverlay();
    void setupInfinite();
    void setupCollectionView();
    void stopPullToRefreshAnimation();
    void showPlaceholder(bool show);
    void openGivePopup(const ModeGift& gift);

    QString receiver_;
    QList<ModeGift> dataArray_;
    PageCursor<ModeShopGiftList, held::GiftShop> pages_;
    bool giving_ = false;
    std::shared_ptr<platform::Label> giftBeanLabel_;
    std::shared_ptr<platform::CollectionView> collectionView_;
    std::shared_ptr<CustomNoRecordView> customNoRecordView_;
};
