// My gifts: the two tabs and their race, the rows, the give-back button and
// the empty list.
#include <atomic>

#include "GiftFixture.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/TableView.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "UIExtensions/UIView/CustomNoRecordView.h"
#include "ViewControllers/Gifts/GiftShopViewController.h"
#include "ViewControllers/Gifts/MenuCustomView.h"
#include "ViewControllers/Gifts/MyGiftListCell.h"
#include "ViewControllers/Gifts/MyGiftListViewController.h"

namespace {

// Both tabs use this one path; the gift_type parameter tells them apart.
const QString kGifts = QStringLiteral("/api/users/gifts");

// The received tab's reply: total_quantity 15 feeds the header count, separately from the rows'
// quantities of 3 and 12.
const QByteArray kReceived =
    R"({"error":0,"total_pages":1,"total_quantity":15,"list":[)"
    R"({"sender_uid":880101,"sender_nickname":"晓晴","name":"玫瑰","quantity":3,"amount":24},)"
    R"({"sender_uid":880102,"sender_nickname":"小雨","name":"香水","quantity":12,"amount":540}]})";
const QByteArray kGiven =
    R"({"error":0,"total_pages":1,"total_quantity":1,"list":[)"
    R"({"receiver_uid":880109,"receiver_nickname":"安然","name":"泰迪熊","quantity":1,"amount":25}]})";

class MyGiftsTest : public GiftTest {
  protected:
    // Answers requests with gift_type send with the given list and all others with the received
    // list. The received list can be delayed so tests can race the tabs.
    void answer(const QByteArray& received, const QByteArray& given, int receivedDelayMs = 0) {
        service().answerWith(
            QStringLiteral("GET"), kGifts, [=](const standin::RecordedRequest& request) {
                if (request.param("gift_type") == "send") {
                    return standin::Reply::json(given);
                }
                return receivedDelayMs > 0 ? standin::Reply::delayed(receivedDelayMs, received)
                                           : standin::Reply::json(received);
            });
    }
    void open() {
        screen = std::make_shared<MyGiftListViewController>();
        show(screen);
    }
    // Counts only the recorded requests for the given tab.
    int givenRequests() {
        int count = 0;
        for (const auto& request : service().requests()) {
            count += request.path == kGifts && request.param("gift_type") == "send" ? 1 : 0;
        }
        return count;
    }
    // Yields null when the table has no cell of this type at that row.
    MyGiftListCell* row(int index) {
        return dynamic_cast<MyGiftListCell*>(screen->tableView()->cellForRow({0, index}));
    }

    std::shared_ptr<MyGiftListViewController> screen;
};

TEST_F(MyGiftsTest, ReceivedRowsShowTheGiverTheCountAndThePrice) {
    answer(kReceived, kGiven);
    open();
    ASSERT_TRUE(settle([&] { return screen->dataArray().size() == 2; }));
    driver->advance(0.5);
    EXPECT_EQ(screen->title(), "我的礼物");
    EXPECT_EQ(screen->giftNumLabel()->text(), "15件");
    struct Case {
        int row;
        QString nickname;
        QString name;
        int styledFrom;
        QString price;
    };
    // The name text is the gift name, an x, then the quantity. In both cases each style run covers
    // the last two characters, "x3" and "12".
    const Case cases[] = {
        {0, "晓晴", "玫瑰x3", 2, "24颗红豆"},
        {1, "小雨", "香水x12", 3, "540颗红豆"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MyGiftListCell* cell = row(c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nicknameLabel()->text(), c.nickname);
        EXPECT_EQ(cell->giftNameLabel()->text(), c.name);
        EXPECT_EQ(cell->giftPriceLabel()->text(), c.price);
        const auto& runs = cell->giftNameLabel()->attString()->runs;
        ASSERT_FALSE(runs.isEmpty());
        for (const auto& run : runs) {
            EXPECT_EQ(run.start, c.styledFrom);
            EXPECT_EQ(run.length, 2);
        }
        // On the received tab a row shows the give button and hides the give-back one.
        EXPECT_FALSE(cell->sendGiftBtn()->isHidden());
        EXPECT_TRUE(cell->alsoSendGiftBtn()->isHidden());
    }
}

// Names holding % sequences must come out literally, not as placeholders filled with the quantity.
TEST_F(MyGiftsTest, AGiftNameHoldingPercentMarkersIsShownAsTyped) {
    struct Case {
        QString name;
        int quantity;
        QString shown;
    };
    const Case cases[] = {
        {"100%2玫瑰", 3, "100%2玫瑰x3"},
        {"%1", 12, "%1x12"},
        {"满100%", 1, "满100%x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto cell = platform::View::make<MyGiftListCell>();
        cell->setGiftName(c.name, c.quantity);
        EXPECT_EQ(cell->giftNameLabel()->text(), c.shown);
    }
}

TEST_F(MyGiftsTest, SwitchingTabsWhileLoadingNeverShowsTheOtherTabsRows) {
    // The received list answers 400 ms late, so the given tab's reply arrives first.
    answer(kReceived, kGiven, 400);
    open();
    ASSERT_TRUE(settle([&] { return requestsTo(kGifts) == 1; }));
    // The member taps the given tab twice while the received list loads.
    MenuCustomView* menu = screen->menuCustomView();
    menu->btnClick(*menu->button(1));
    menu->btnClick(*menu->button(1));
    ASSERT_TRUE(settle([&] { return givenRequests() >= 1; }));
    testing_support::spin(50);
    // After a short wait, the two taps on the same tab have still sent only one given request.
    EXPECT_EQ(givenRequests(), 1);
    ASSERT_TRUE(settle([&] {
        return ProgressOverlay::visibleCount(screen->view().get()) == 0 &&
               !screen->dataArray().isEmpty();
    }));
    ASSERT_TRUE(testing_support::letAnswersArrive(500));  // the received page comes late
    driver->advance(1);
    EXPECT_EQ(requestsTo(kGifts), 2);  // and asks nothing
    // The late received page must not replace the given rows: one row, from the given list's
    // receiver, and a count of 1.
    ASSERT_EQ(screen->dataArray().size(), 1);
    EXPECT_EQ(screen->dataArray()[0].nickname, "安然");
    EXPECT_EQ(screen->giftNumLabel()->text(), "1件");
    // The tab underline sits under the second button, at x 160.
    EXPECT_EQ(screen->menuCustomView()->bottomLine()->frame().left(), 160);
    ASSERT_NE(row(0), nullptr);
    // Rows on the given tab show the give-back button.
    EXPECT_FALSE(row(0)->alsoSendGiftBtn()->isHidden());
}

TEST_F(MyGiftsTest, TheRowButtonStoresTheOtherMemberAndOpensTheShop) {
    answer(kReceived, kGiven);
    open();
    ASSERT_TRUE(settle([&] { return screen->dataArray().size() == 2; }));
    driver->advance(0.5);
    // Row 1 comes from sender 880102; that uid is stored as the receiver before the shop is
    // pushed.
    row(1)->sendGiftBtnAction();
    driver->advance(1);
    EXPECT_EQ(UsersManager::share().getAcceptUid(), "880102");
    EXPECT_NE(dynamic_cast<GiftShopViewController*>(nav()->topViewController()), nullptr);
}

TEST_F(MyGiftsTest, AnEmptyListShowsItsPlaceholderBelowTheTabs) {
    // The given reply has no list key at all and totals of 0.
    answer(kReceived, R"({"error":0,"total_pages":0,"total_quantity":0})");
    open();
    ASSERT_TRUE(settle([&] { return screen->dataArray().size() == 2; }));
    ASSERT_TRUE(driver->tap(QStringLiteral("gifts.given")));
    ASSERT_TRUE(settle([&] { return screen->customNoRecordView() != nullptr; }));
    driver->advance(0.5);
    EXPECT_TRUE(screen->dataArray().isEmpty());
    EXPECT_EQ(screen->customNoRecordView()->recordTipString(), "暂时没有礼物记录");
    // The placeholder's top edge is at y 104.
    EXPECT_EQ(screen->customNoRecordView()->frame().top(), 104);
    EXPECT_EQ(screen->giftNumLabel()->text(), "0件");
}

TEST_F(MyGiftsTest, EachTabPagesOnAsksAFailedPageAgainAndSaysWhenThereIsNoMore) {
    // Three pages of two rows on either tab; `failing` drops one answer.
    auto failing = std::make_shared<std::atomic<bool>>(false);
    service().answerWith(
        QStringLiteral("GET"), kGifts, [failing](const standin::RecordedRequest& r) {
            // exchange(false) reads and clears the flag in one step, so each time it is set
            // exactly one answer is dropped.
            if (failing->exchange(false)) {
                return standin::Reply::dropped();
            }
            const bool given = r.param("gift_type") == "send";
            const QByteArray row = given ? R"({"receiver_uid":880109,"name":"泰迪熊","quantity":1})"
                                         : R"({"sender_uid":880101,"name":"玫瑰","quantity":3})";
            return standin::Reply::json(
                R"({"error":0,"total_pages":3,"total_quantity":6,"list":[)" + row + "," + row +
                "]}");
        });
    open();
    ASSERT_TRUE(settle([&] { return screen->dataArray().size() == 2; }));
    // The received tab (0) first, then the given tab (1), whose first page is fetched on its first
    // tap.
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        if (tab == 1) {
            ASSERT_TRUE(driver->tap(QStringLiteral("gifts.given")));
            ASSERT_TRUE(settle([&] {
                return screen->dataArray().size() == 2 && givenRequests() == 1 &&
                       ProgressOverlay::visibleCount(screen->view().get()) == 0;
            }));
        }
        struct Step {
            bool fail;
            QString page;  // the page asked for; empty: none asked
            qsizetype rows;
        };
        // Each page adds 2 rows. Page 2 brings 4, the dropped page 3 leaves 4, and the retry of
        // page 3 brings 6. With page 3 of 3 loaded, no request goes out and a toast says there is
        // no more.
        const Step steps[] = {
            {false, "2", 4},
            {true, "3", 4},   // lost on its way
            {false, "3", 6},  // asked again
            {false, "", 6},   // no page after the last
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.page.toStdString());
            *failing = step.fail;
            Show::clearShown();
            const int before = requestsTo(kGifts);
            screen->insertRowAtBottom();
            // Done when the overlay is gone and either a request went out or a toast was shown;
            // the toast covers the step that asks nothing.
            ASSERT_TRUE(settle([&] {
                return ProgressOverlay::visibleCount(screen->view().get()) == 0 &&
                       (requestsTo(kGifts) > before || !Show::shown().isEmpty());
            }));
            testing_support::letAnswersArrive(20);
            driver->advance(0.2);
            EXPECT_EQ(screen->dataArray().size(), step.rows);
            if (step.page.isEmpty()) {
                EXPECT_EQ(requestsTo(kGifts), before);
                EXPECT_EQ(toastTexts(), QStringList{"没有数据了"});
                continue;
            }
            ASSERT_EQ(requestsTo(kGifts), before + 1);
            const auto asked = lastRequestTo(kGifts);
            EXPECT_EQ(asked.param("page"), step.page);
            EXPECT_EQ(asked.param("per_page"), "20");
            // The received tab sends an empty gift_type and the given tab sends send.
            EXPECT_EQ(asked.param("gift_type"), tab == 1 ? "send" : "");
            for (const auto& row : screen->dataArray()) {
                // Every row, old and new, belongs to the current tab's list.
                EXPECT_EQ(row.uid, tab == 1 ? "880109" : "880101");
            }
        }
    }
}

}  // namespace
