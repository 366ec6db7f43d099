// The gift shop: its grid, paging, the give popup it opens and the give.
#include "GiftFixture.h"
#include "Platform/Views/CollectionView.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "UIExtensions/UIView/CustomNoRecordView.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"
#include "ViewControllers/Gifts/GiftCell.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"

namespace {

const QString kShop = QStringLiteral("/api/gifts");
const QString kGive = QStringLiteral("/api/messages");

// Every page carries money 1288, which is where the "1288颗红豆" balance text comes from, and the
// page count under "total_page".
QByteArray shopPage(int pages, const QByteArray& list) {
    return R"({"error":0,"money":1288,"total_page":)" + QByteArray::number(pages) + R"(,"list":[)" +
           list + "]}";
}

// Gifts `ids`, named after their id ("g12").
QByteArray gifts(std::initializer_list<int> ids) {
    // An empty id list gives empty bytes, so shopPage then builds an empty "list".
    QByteArrayList items;
    for (const int id : ids) {
        const QByteArray number = QByteArray::number(id);
        items.append(R"({"id":)" + number + R"(,"name":"g)" + number + R"("})");
    }
    return items.join(',');
}

// Gift 7 has both prices, gift 8 has none and counts as free, and gift 9 has a vip_amount of 0,
// which is shown as the free actual-price text.
const QByteArray kThreeGifts =
    R"({"id":7,"name":"玫瑰","amount":10,"vip_amount":8,"big_image_url":"/gifts/1.png"},)"
    R"({"id":8,"name":"棒棒糖"},{"id":9,"name":"香水","amount":10,"vip_amount":0})";

class GiftShopTest : public GiftTest {
  protected:
    // firstPage answers every shop GET until another answer replaces it. A currentPage of 1 means
    // the first page has arrived.
    void open(const QByteArray& firstPage, const QSize& size = QSize(320, 568)) {
        service().answer(QStringLiteral("GET"), kShop, standin::Reply::json(firstPage));
        screen = std::make_shared<GiftShopViewController>();
        show(screen, size);
        ASSERT_TRUE(settle([&] { return screen->currentPage() == 1; }));
        driver->advance(0.5);
    }
    // The pages of a shop of `pages` pages: page p holds gifts p1, p2, p3.
    void serveDistinctPages(int pages) {
        // Page p answers with gifts p1 to p3 (page 2 gives g21, g22 and g23), so the row names
        // show which page each row came from.
        service().answerWith(
            QStringLiteral("GET"), kShop, [pages](const standin::RecordedRequest& request) {
                const int page = request.param(QStringLiteral("page")).toInt();
                return standin::Reply::json(
                    shopPage(pages, gifts({page * 10 + 1, page * 10 + 2, page * 10 + 3})));
            });
    }
    QStringList names() const {
        QStringList shown;
        for (const ModeGift& gift : screen->dataArray()) {
            shown.append(gift.name);
        }
        return shown;
    }
    // This is null when the item has no visible cell or the cell is not a GiftCell.
    GiftCell* cell(int item) {
        return dynamic_cast<GiftCell*>(screen->collectionView()->cellForItem({0, item}));
    }
    // Scrolls to the end and lets the next page (or its refusal) arrive.
    void loadNext() {
        // The wait ends either when a new request has finished and its overlay is gone, or when a
        // new toast appears. The toast case covers the last page, where no request is sent. The
        // settle result is ignored, so a timeout is caught only by the caller's checks.
        const int before = requestsTo(kShop);
        const qsizetype toasts = Show::shown().size();
        screen->insertRowAtBottom();
        settle([&] {
            return (requestsTo(kShop) > before &&
                    ProgressOverlay::visibleCount(screen->view().get()) == 0) ||
                   Show::shown().size() > toasts;
        });
        driver->advance(0.2);
    }

    std::shared_ptr<GiftShopViewController> screen;
};

TEST_F(GiftShopTest, TheGridShowsTheBalanceAndEachGiftsPrices) {
    open(shopPage(1, kThreeGifts));
    EXPECT_EQ(screen->title(), "礼物商店");
    EXPECT_EQ(screen->giftBeanLabel()->text(), "1288颗红豆");
    ASSERT_EQ(screen->dataArray().size(), 3);
    struct Case {
        int item;
        bool free;
        QString price;
        QString actual;
    };
    // A priced gift shows the struck original price and then the member price; a vip_amount of 0
    // shows the free text as the actual price.
    const Case cases[] = {
        {0, false, "原价10颗 /", "8颗"},
        {1, true, "", ""},
        {2, false, "原价10颗 /", "免费"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GiftCell* shown = cell(c.item);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->freeLabel()->isHidden(), !c.free);
        EXPECT_EQ(shown->giftPriceLabel()->isHidden(), c.free);
        EXPECT_EQ(shown->vipImageView()->isHidden(), c.free);
        if (!c.free) {
            EXPECT_EQ(shown->giftPriceLabel()->text(), c.price);
            EXPECT_EQ(shown->giftActualPriceLabel()->text(), c.actual);
        }
    }
    const QRectF first = screen->collectionView()->frameForItem({0, 0});
    // Three items about 101.67 wide fill one row of the 320-wide screen; the next check confirms
    // that item 2 shares item 0's top.
    EXPECT_NEAR(first.width(), 101.67, 0.01);
    EXPECT_NEAR(first.height(), 122, 0.01);
    EXPECT_EQ(screen->collectionView()->frameForItem({0, 2}).top(), first.top());
}

TEST_F(GiftShopTest, AnEmptyPageShowsThePlaceholderUntilGiftsArrive) {
    open(shopPage(1, ""));
    // An empty first page attaches the placeholder to the view while the grid stays at zero items.
    ASSERT_NE(screen->customNoRecordView(), nullptr);
    EXPECT_NE(screen->customNoRecordView()->superview(), nullptr);
    EXPECT_EQ(screen->customNoRecordView()->recordTipString(), "暂时没有礼物");
    EXPECT_EQ(screen->collectionView()->numberOfItems(0), 0);

    service().answer(QStringLiteral("GET"), kShop, standin::Reply::json(shopPage(1, kThreeGifts)));
    // A reload that brings gifts must also take the placeholder off the view.
    screen->getShopGiftList(false);
    ASSERT_TRUE(settle([&] { return screen->dataArray().size() == 3; }));
    EXPECT_EQ(screen->customNoRecordView()->superview(), nullptr);
}

TEST_F(GiftShopTest, PagesAreAskedForUntilTheLastThenTheShopSaysSo) {
    open(shopPage(3, gifts({11, 12, 13})));
    serveDistinctPages(3);
    loadNext();
    EXPECT_EQ(lastRequestTo(kShop).param("page"), "2");
    EXPECT_EQ(screen->dataArray().size(), 6);
    // A page that fails to arrive is asked for again.
    service().answer(QStringLiteral("GET"), kShop, standin::Reply::json("", 500));
    loadNext();
    EXPECT_EQ(lastRequestTo(kShop).param("page"), "3");
    EXPECT_EQ(screen->currentPage(), 2);
    serveDistinctPages(3);
    loadNext();
    EXPECT_EQ(lastRequestTo(kShop).param("page"), "3");
    EXPECT_EQ(names(),
              (QStringList{"g11", "g12", "g13", "g21", "g22", "g23", "g31", "g32", "g33"}));
    // With 3 of 3 pages shown, one more scroll sends nothing and only toasts.
    const int asked = requestsTo(kShop);
    loadNext();
    EXPECT_EQ(requestsTo(kShop), asked);
    EXPECT_EQ(toastTexts().last(), "没有数据了");
}

// The shop moved on the server between two pages: page 2 starts with the
// last gifts of page 1. Each gift keeps one cell, and a gift without an id
// is never taken for another.
TEST_F(GiftShopTest, ANextPageThatRepeatsGiftsAddsOnlyTheNewOnes) {
    open(shopPage(3, gifts({11, 12, 13})));
    // Page 2 repeats g12 and g13, adds g21, and ends with a gift that has no id, named "a". Only
    // g21 and "a" are added, yet currentPage still moves to 2.
    service().answer(QStringLiteral("GET"), kShop,
                     standin::Reply::json(shopPage(3, gifts({12, 13, 21}) + R"(,{"name":"a"})")));
    loadNext();
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_EQ(names(), (QStringList{"g11", "g12", "g13", "g21", "a"}));
    EXPECT_EQ(screen->collectionView()->numberOfItems(0), 5);
}

TEST_F(GiftShopTest, GivingPostsTheTappedGiftInTheChosenCountToTheStoredReceiver) {
    // The receiver is stored in the session before the shop opens, and the give must post that
    // uid.
    UsersManager::share().setAcceptUid(QStringLiteral("880102"));
    open(shopPage(1, kThreeGifts));
    screen->didSelectItem(*screen->collectionView(), {0, 0});
    driver->advance(1);
    auto* popup = dynamic_cast<Custom2ViewController*>(screen->presentedViewController());
    ASSERT_NE(popup, nullptr);
    // The request's quantity of 3 follows from these two plus taps.
    popup->plusBtnAction1();
    popup->plusBtnAction1();
    service().answer(QStringLiteral("POST"), kGive,
                     standin::Reply::json(R"({"error":0,"error_reason":"ok"})"));
    popup->sendGiftBtnAction();
    // Only one POST may result, as the requestsTo check below shows.
    popup->sendGiftBtnAction();  // a second tap while the first is on its way
    ASSERT_TRUE(settle([&] { return alert() != nullptr; }));
    EXPECT_EQ(requestsTo(kGive), 1);
    const auto request = lastRequestTo(kGive);
    EXPECT_EQ(request.param("content_type"), "gift");
    EXPECT_EQ(request.param("gift_id"), "7");
    EXPECT_EQ(request.param("quantity"), "3");
    EXPECT_EQ(request.param("uid"), "880102");
    EXPECT_EQ(alert()->title(), "温馨提示");
    EXPECT_EQ(alert()->message(), "送礼成功");
    // After the success alert the popup is gone from the shop.
    driver->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(GiftShopTest, EachGiveAnswerIsShownAsItShould) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        QString toast;
        bool alert;
    };
    // Refusals -1 and -2 toast their error_reason, any other error code shows nothing, and a 500
    // or a dropped request toasts the network message. No case raises the success alert.
    const Case cases[] = {
        {"refused -1", R"({"error":-1,"error_reason":"红豆不足"})", 200, "红豆不足", false},
        {"refused -2", R"({"error":-2,"error_reason":"对方拒收"})", 200, "对方拒收", false},
        {"other error", R"({"error":3,"error_reason":"x"})", 200, "", false},
        {"server fault", "", 500, "网络开小差了,请稍后再试", false},
        {"lost on its way", "dropped", 0, "网络开小差了,请稍后再试", false},
    };
    open(shopPage(1, kThreeGifts));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().answer(
            QStringLiteral("POST"), kGive,
            c.status == 0 ? standin::Reply::dropped() : standin::Reply::json(c.body, c.status));
        const int before = requestsTo(kGive);
        screen->sendGift(1, 7);
        // The case is done once its own POST has been sent and the loading overlay has gone.
        ASSERT_TRUE(settle([&] {
            return requestsTo(kGive) > before &&
                   ProgressOverlay::visibleCount(screen->view().get()) == 0;
        }));
        driver->advance(0.2);
        EXPECT_EQ(toastTexts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        EXPECT_EQ(alert() != nullptr, c.alert);
    }
}

TEST_F(GiftShopTest, CancelInThePopupGivesNothing) {
    open(shopPage(1, kThreeGifts));
    // Item 1 is the free gift; cancelling its popup must dismiss it without any POST.
    screen->didSelectItem(*screen->collectionView(), {0, 1});
    driver->advance(1);
    auto* popup = dynamic_cast<Custom2ViewController*>(screen->presentedViewController());
    ASSERT_NE(popup, nullptr);
    popup->cancelBtnAction();
    driver->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(requestsTo(kGive), 0);
}

}  // namespace
