// My gifts and the gift shop after the member comes back to them: a failed
// reload of the first page leaves the rows with the page counter that
// describes them, so the end of the list asks for the page after them.
#include <atomic>

#include "GiftFixture.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"

namespace {

// The two list paths. Each case picks one, and the service answers it through pageOf.
const QString kMyGifts = QStringLiteral("/api/users/gifts");
const QString kShop = QStringLiteral("/api/gifts");

// Page `page` of three, two rows each, of my gifts or of the shop.
QByteArray pageOf(const QString& path, const QString& page) {
    // The shop's rows get ids that end with the page number: page "2" gives ids 21 and 22. My
    // gifts' rows get names that end with it. The two lists name their page total differently
    // ("total_page" and "total_pages"), and both give 3.
    if (path == kShop) {
        return R"({"error":0,"money":100,"total_page":3,"list":[{"id":)" + page.toUtf8() +
               R"(1,"name":"玫瑰"},{"id":)" + page.toUtf8() + R"(2,"name":"香水"}]})";
    }
    return R"({"error":0,"total_pages":3,"total_quantity":6,"list":[)"
           R"({"sender_uid":880101,"receiver_uid":880109,"name":"玫瑰)" +
           page.toUtf8() +
           R"(","quantity":1},)"
           R"({"sender_uid":880102,"receiver_uid":880108,"name":"香水)" +
           page.toUtf8() + R"(","quantity":2}]})";
}

}  // namespace

class GiftListsReturnTest : public GiftTest {
  protected:
    QList<QString> pagesAskedOf(const QString& path) {
        // Collects the page parameter of each recorded request to path, in request order, so
        // last() is the most recently asked page.
        QList<QString> pages;
        for (const auto& request : service().requests()) {
            if (request.path == path) {
                pages.append(request.param("page"));
            }
        }
        return pages;
    }
};

TEST_F(GiftListsReturnTest, AFailedReloadOnComingBackKeepsThePageCounterWithTheRows) {
    // For each list, pages 1 and 2 are loaded (4 rows). The member then leaves and returns, and
    // the reload of page 1 is dropped. The 4 rows must stay, and the next bottom request must ask
    // for page 3, which brings the rows to 6.
    struct Case {
        const char* name;
        QString path;
        bool givenTab;
    };
    const Case cases[] = {
        {"my gifts, received", kMyGifts, false},
        {"my gifts, given", kMyGifts, true},
        {"the gift shop", kShop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        // The flag is shared with the answer handler the service keeps, so the handler sees the
        // test flip it. Until then every page is answered.
        auto failFirst = std::make_shared<std::atomic<bool>>(false);
        service().answerWith(QStringLiteral("GET"), c.path,
                             [failFirst, path = c.path](const standin::RecordedRequest& request) {
                                 const QString page = request.param(QStringLiteral("page"));
                                 // Only page 1 is dropped once the flag is set. Other pages are
                                 // still answered, so the later page-3 request succeeds.
                                 if (page == QLatin1String("1") && failFirst->load()) {
                                     return standin::Reply::dropped();
                                 }
                                 return standin::Reply::json(pageOf(path, page));
                             });
        std::shared_ptr<MyGiftListViewController> myGifts;
        std::shared_ptr<GiftShopViewController> shop;
        if (c.path == kShop) {
            shop = std::make_shared<GiftShopViewController>();
            show(shop);
        } else {
            myGifts = std::make_shared<MyGiftListViewController>();
            show(myGifts);
        }
        const auto rows = [&] {
            return shop ? shop->dataArray().size() : myGifts->dataArray().size();
        };
        const auto bottom = [&] {
            if (shop) {
                shop->insertRowAtBottom();
            } else {
                myGifts->insertRowAtBottom();
            }
        };
        const auto overlays = [&] {
            return ProgressOverlay::visibleCount(nav()->topViewController()->view().get());
        };
        if (c.givenTab) {
            // The given tab is tapped once the received list's first page is in. Its own first
            // page must then load.
            ASSERT_TRUE(settle([&] { return rows() == 2; }));
            ASSERT_TRUE(driver->tap(QStringLiteral("gifts.given")));
        }
        ASSERT_TRUE(settle([&] { return rows() == 2 && overlays() == 0; }));
        bottom();
        // The bottom request asks for page 2 and turns 2 rows into 4.
        ASSERT_TRUE(settle([&] { return rows() == 4 && overlays() == 0; }));

        // The member leaves for another screen and comes back; page 1 fails.
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        *failFirst = true;
        // The requests to path are counted before the return. Coming back must add exactly one,
        // the page-1 reload that is dropped.
        const int asked = requestsTo(c.path);
        nav()->popViewController(false);
        ASSERT_TRUE(settle([&] { return requestsTo(c.path) == asked + 1; }));
        // Time for the dropped reply to be handled before the test waits for the overlay to go.
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        ASSERT_TRUE(settle([&] { return overlays() == 0; }));
        // The failed reload keeps the 4 rows it could not replace.
        EXPECT_EQ(rows(), 4);

        bottom();
        ASSERT_TRUE(settle([&] { return requestsTo(c.path) == asked + 2 && overlays() == 0; }));
        driver->advance(0.2);
        // With the rows of pages 1 and 2 still shown, the counter must stand at 2. The next
        // request is therefore for page 3, and its 2 rows make 6.
        EXPECT_EQ(pagesAskedOf(c.path).last(), "3");
        EXPECT_EQ(rows(), 6);
        // Each case ends by destroying its driver and application, so the next case's show()
        // starts a new window.
        driver.reset();
        platform::Application::shared().reset();
    }
}
