// The paging of my gifts and the gift shop: the counter moves only with the
// page that arrived, a page answered after a reload of the list is dropped
// and asked again, and each tab of my gifts starts its own counter.
#include <atomic>

#include "AnswerGate.h"
#include "GiftFixture.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Views/Label.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"

namespace {

const QString kMyGifts = QStringLiteral("/api/users/gifts");
const QString kShop = QStringLiteral("/api/gifts");

// Page `page` of three, two rows each, of my gifts or of the shop; the rows
// name their page ("p2") and whether they were given ("given").
QByteArray pageOf(const QString& path, const standin::RecordedRequest& request) {
    const QByteArray page = request.param(QStringLiteral("page")).toUtf8();
    if (path == kShop) {
        return R"({"error":0,"money":100,"total_page":3,"list":[{"id":)" + page + R"(1,"name":"p)" +
               page + R"("},{"id":)" + page + R"(2,"name":"p)" + page + R"("}]})";
    }
    const QByteArray name =
        "p" + page + (request.param(QStringLiteral("gift_type")) == "send" ? "given" : "");
    return R"({"error":0,"total_pages":3,"total_quantity":6,"list":[)"
           R"({"sender_uid":880101,"receiver_uid":880109,"quantity":1,"name":")" +
           name + R"("},{"sender_uid":880102,"receiver_uid":880108,"quantity":2,"name":")" + name +
           R"("}]})";
}

struct List {
    const char* name;
    QString path;
    bool givenTab;
};

const List kLists[] = {
    {"my gifts, received", kMyGifts, false},
    {"my gifts, given", kMyGifts, true},
    {"the gift shop", kShop, false},
};

}  // namespace

class GiftPagingTest : public GiftTest {
  protected:
    // Opens the list of `list` (on its tab) and waits for its first page.
    void open(const List& list) {
        myGifts.reset();
        shop.reset();
        if (list.path == kShop) {
            shop = std::make_shared<GiftShopViewController>();
            show(shop);
        } else {
            myGifts = std::make_shared<MyGiftListViewController>();
            show(myGifts);
        }
        ASSERT_TRUE(settle([&] { return rows().size() == 2 && overlays() == 0; }));
        if (list.givenTab) {
            driver->advance(0.5);
            ASSERT_TRUE(driver->tap(QStringLiteral("gifts.given")));
            ASSERT_TRUE(settle([&] { return rows() == QStringList{"p1given", "p1given"}; }));
            ASSERT_TRUE(settle([&] { return overlays() == 0; }));
        }
    }
    // The names of the rows shown.
    QStringList rows() const {
        QStringList names;
        if (shop) {
            for (const auto& gift : shop->dataArray()) {
                names.append(gift.name);
            }
        } else if (myGifts) {
            for (const auto& gift : myGifts->dataArray()) {
                names.append(gift.name);
            }
        }
        return names;
    }
    void bottom() {
        if (shop) {
            shop->insertRowAtBottom();
        } else {
            myGifts->insertRowAtBottom();
        }
    }
    int overlays() const {
        return ProgressOverlay::visibleCount(nav()->topViewController()->view().get());
    }
    // Scrolls to the end and lets what it asked arrive.
    void scrollToTheEnd() {
        bottom();
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        ASSERT_TRUE(settle([&] { return overlays() == 0; }));
        driver->advance(0.3);
    }
    QStringList pagesAskedOf(const QString& path) {
        QStringList pages;
        for (const auto& request : service().requests()) {
            if (request.path == path) {
                pages.append(request.param(QStringLiteral("page")));
            }
        }
        return pages;
    }
    void reset() {
        driver.reset();
        myGifts.reset();
        shop.reset();
        platform::Application::shared().reset();
    }

    std::shared_ptr<MyGiftListViewController> myGifts;
    std::shared_ptr<GiftShopViewController> shop;
};

// Pages 1 and 2 shown, page 3 held; the member leaves and comes back, and
// page 1 arrives again; then page 3 comes. It is dropped, and the end of the
// list asks page 2 after page 1.
TEST_F(GiftPagingTest, ANextPageAnsweredAfterAReloadIsDroppedAndTheListPagesOnFromItsRows) {
    for (const List& list : kLists) {
        SCOPED_TRACE(list.name);
        const QString suffix = list.givenTab ? QStringLiteral("given") : QString();
        const auto p = [&](int page) { return QStringLiteral("p%1").arg(page) + suffix; };
        testing_support::AnswerGate gate;
        service().answerWith(QStringLiteral("GET"), list.path,
                             [&gate, path = list.path](const standin::RecordedRequest& request) {
                                 const standin::Reply reply =
                                     standin::Reply::json(pageOf(path, request));
                                 if (request.param(QStringLiteral("page")) == QLatin1String("3")) {
                                     return gate.holding(reply)(request);
                                 }
                                 return reply;
                             });
        open(list);
        scrollToTheEnd();
        ASSERT_EQ(rows(), (QStringList{p(1), p(1), p(2), p(2)}));

        service().clearRequests();
        bottom();  // page 3, held
        ASSERT_TRUE(settle([&] { return requestsTo(list.path) == 1; }));
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        ASSERT_TRUE(settle([&] { return requestsTo(list.path) == 2; }));
        ASSERT_TRUE(settle([&] { return rows() == QStringList{p(1), p(1)}; }));
        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        ASSERT_TRUE(settle([&] { return overlays() == 0; }));
        driver->advance(0.3);
        EXPECT_EQ(rows(), (QStringList{p(1), p(1)}));

        Show::clearShown();
        scrollToTheEnd();
        EXPECT_EQ(pagesAskedOf(list.path), (QStringList{"3", "1", "2"}));
        EXPECT_EQ(rows(), (QStringList{p(1), p(1), p(2), p(2)}));
        EXPECT_TRUE(toastTexts().isEmpty());
        reset();
    }
}

// A next page that fails is asked again, and the list ends with all its
// rows before it says "没有数据了".
TEST_F(GiftPagingTest, AFailedNextPageIsAskedAgainUntilTheListHoldsEveryRow) {
    for (const List& list : kLists) {
        SCOPED_TRACE(list.name);
        auto failures = std::make_shared<std::atomic<int>>(1);
        service().answerWith(QStringLiteral("GET"), list.path,
                             [failures, path = list.path](const standin::RecordedRequest& request) {
                                 if (request.param(QStringLiteral("page")) == QLatin1String("2") &&
                                     failures->fetch_sub(1) > 0) {
                                     return standin::Reply::dropped();
                                 }
                                 return standin::Reply::json(pageOf(path, request));
                             });
        open(list);
        service().clearRequests();
        Show::clearShown();
        for (int scroll = 0; scroll < 4; ++scroll) {
            scrollToTheEnd();
        }
        EXPECT_EQ(pagesAskedOf(list.path), (QStringList{"2", "2", "3"}));
        EXPECT_EQ(rows().size(), 6);
        EXPECT_EQ(toastTexts(), QStringList{"没有数据了"});
        reset();
    }
}

// Received read to page 2; the given tab's first page fails; its end asks
// the given gifts' page 1, not page 3.
TEST_F(GiftPagingTest, ATabSwitchStartsThePageCounterAgainWithItsRows) {
    auto givenFails = std::make_shared<std::atomic<bool>>(true);
    service().answerWith(
        QStringLiteral("GET"), kMyGifts, [givenFails](const standin::RecordedRequest& request) {
            if (request.param(QStringLiteral("gift_type")) == "send" && givenFails->load()) {
                return standin::Reply::dropped();
            }
            return standin::Reply::json(pageOf(kMyGifts, request));
        });
    open(kLists[0]);
    scrollToTheEnd();
    ASSERT_EQ(rows().size(), 4);

    driver->advance(0.5);
    service().clearRequests();
    ASSERT_TRUE(driver->tap(QStringLiteral("gifts.given")));
    ASSERT_TRUE(settle([&] { return requestsTo(kMyGifts) == 1 && overlays() == 0; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.2);
    ASSERT_TRUE(rows().isEmpty());

    *givenFails = false;
    scrollToTheEnd();
    ASSERT_EQ(requestsTo(kMyGifts), 2);
    const auto asked = lastRequestTo(kMyGifts);
    EXPECT_EQ(asked.param("page"), "1");
    EXPECT_EQ(asked.param("gift_type"), "send");
    EXPECT_EQ(rows(), (QStringList{"p1given", "p1given"}));
    EXPECT_EQ(myGifts->giftNumLabel()->text(), "6件");
}

// Page 1 shown; the member leaves and comes back (page 1 again, slow), then
// once more (page 1 again, which fails): the slow page, which came last, is
// the list, and no loading box is left.
TEST_F(GiftPagingTest, AReloadThatCameIsShownWhenTheNewerReloadFails) {
    for (const List& list : kLists) {
        SCOPED_TRACE(list.name);
        service().answerWith(QStringLiteral("GET"), list.path,
                             [path = list.path](const standin::RecordedRequest& request) {
                                 return standin::Reply::json(pageOf(path, request));
                             });
        open(list);
        const QByteArray fresh =
            list.path == kShop
                ? R"({"error":0,"money":90,"total_page":1,"list":[{"id":91,"name":"fresh"}]})"
                : R"({"error":0,"total_pages":1,"total_quantity":1,"list":[)"
                  R"({"sender_uid":880103,"receiver_uid":880107,"quantity":1,"name":"fresh"}]})";
        testing_support::AnswerGate gate;
        service().answerWith(
            QStringLiteral("GET"), list.path,
            gate.holdingFirst(standin::Reply::json(fresh), standin::Reply::dropped()));
        service().clearRequests();
        for (int visit = 1; visit <= 2; ++visit) {
            nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
            driver->advance(0.5);
            nav()->popViewController(false);
            ASSERT_TRUE(settle([&] { return requestsTo(list.path) == visit; }));
        }
        // The newer page 1 failed and took its box; the slow one keeps its own.
        ASSERT_TRUE(settle([&] { return overlays() == 1; }));
        driver->advance(0.3);
        EXPECT_EQ(rows().size(), 2);

        gate.open();
        EXPECT_TRUE(settle([&] { return rows() == QStringList{"fresh"} && overlays() == 0; }));
        reset();
    }
}

// The received tab's page 1 is slow; the member switches to the given tab,
// whose page 1 is slow too. The received page comes first: it is dropped and
// asks nothing; then the given page comes and is shown.
TEST_F(GiftPagingTest, ALatePageOfTheTabLeftAsksNothingAndTheShownTabKeepsItsPage) {
    testing_support::AnswerGate received;
    testing_support::AnswerGate given;
    const auto isGiven = [](const standin::RecordedRequest& request) {
        return request.param(QStringLiteral("gift_type")) == "send";
    };
    const auto heldReceived = received.holding(standin::Reply::json(
        R"({"error":0,"total_pages":1,"total_quantity":1,"list":[{"name":"received"}]})"));
    const auto heldGiven = given.holdingFirst(
        standin::Reply::json(
            R"({"error":0,"total_pages":1,"total_quantity":1,"list":[{"name":"given"}]})"),
        standin::Reply::dropped());
    service().answerWith(QStringLiteral("GET"), kMyGifts,
                         [=](const standin::RecordedRequest& request) {
                             return isGiven(request) ? heldGiven(request) : heldReceived(request);
                         });
    myGifts = std::make_shared<MyGiftListViewController>();
    show(myGifts);
    ASSERT_TRUE(settle([&] { return requestsTo(kMyGifts) == 1; }));
    driver->advance(0.5);
    myGifts->chooseMenuBtnAction(1);  // the tab bar's choice of "送出礼物"
    ASSERT_TRUE(settle([&] { return requestsTo(kMyGifts) == 2; }));

    received.open();
    ASSERT_TRUE(settle([] { return ApiSessionClient::sharedClient().requestsInFlight() == 1; }));
    driver->advance(0.3);
    given.open();
    EXPECT_TRUE(settle([&] { return rows() == QStringList{"given"} && overlays() == 0; }));
    EXPECT_EQ(requestsTo(kMyGifts), 2);
    EXPECT_EQ(myGifts->giftNumLabel()->text(), "1件");
}
