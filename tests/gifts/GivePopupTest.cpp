// The give popup: count and prices, the lookup of a message's gift, and
// what it reports.
#include <QImage>

#include "AnswerGate.h"
#include "GiftFixture.h"
#include "HostilePictures.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/UIView/GifView.h"
#include "ViewControllers/Gifts/Custom2ViewController.h"

namespace {

// One call of the popup's send-gift callback, with its three arguments in order.
struct Report {
    bool send = false;
    int count = -1;
    qint64 giftId = -1;
};

// Builds popups in either of two modes and records what they report: each send-gift call appends
// to reports, and each shop-link press adds one to shopOpened.
class GivePopupTest : public GiftTest {
  protected:
    // A popup opened from the shop for gift 7, with full price amount and reduced price vipAmount
    // per piece. Counts and prices come from this local gift.
    std::shared_ptr<Custom2ViewController> popupFromShop(int amount, int vipAmount) {
        auto popup = std::make_shared<Custom2ViewController>();
        ModeGift gift;
        gift.id = 7;
        gift.name = QStringLiteral("玫瑰");
        gift.amount = amount;
        gift.vip_amount = vipAmount;
        popup->setGiftShowStatus(Custom2ViewController::kFromShop);
        popup->setGift(gift);
        popup->setSendGiftActionBlock([this](bool send, int count, qint64 giftId) {
            reports.append({send, count, giftId});
        });
        show(popup);
        return popup;
    }
    // Registers the lookup's answer before showing, then waits for exactly one more request to the
    // lookup path than before. It then lets answers arrive and advances half a second, so the
    // reply is applied before the caller reads labels.
    std::shared_ptr<Custom2ViewController> popupFromMessage(const QByteArray& detail, int status,
                                                            int userSelf) {
        service().answer(QStringLiteral("GET"), kDetail, standin::Reply::json(detail, status));
        const int before = requestsTo(kDetail);
        auto popup = showMessagePopup(userSelf);
        EXPECT_TRUE(settle([&] { return requestsTo(kDetail) == before + 1; }));
        EXPECT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.5);
        return popup;
    }
    // The popup of a message's gift 42, shown while its lookup is sent.
    std::shared_ptr<Custom2ViewController> showMessagePopup(int userSelf) {
        auto popup = std::make_shared<Custom2ViewController>();
        popup->setGiftShowStatus(Custom2ViewController::kFromMessage);
        popup->setGiftId(QStringLiteral("42"));
        popup->setUserSelf(userSelf);
        popup->setSendGiftActionBlock([this](bool send, int count, qint64 giftId) {
            reports.append({send, count, giftId});
        });
        // Counts each press of the shop link, so a test can check it once per popup.
        popup->setPushGiftActionBlock([this] { ++shopOpened; });
        show(popup);
        return popup;
    }

    // Lookup path for gift id 42, matching setGiftId above; popupFromMessage and the tests count
    // requests against it.
    static inline const QString kDetail = QStringLiteral("/api/gifts/42");

    QList<Report> reports;
    int shopOpened = 0;
};

TEST_F(GivePopupTest, ThePricesFollowTheCount) {
    struct Case {
        const char* name;
        int amount;
        int vip;
        int plus;
        bool free;
        QString price;
        QString actual;
    };
    // Each total is the unit price times the count. For 5 and 3 with three presses: 5 × 4 = 20 and
    // 3 × 4 = 12. With a reduced price of 0 the second label reads as free. With no price at all,
    // the free label replaces the price label.
    const Case cases[] = {
        {"plus to 4", 5, 3, 3, false, "20颗红豆 /", "12颗红豆"},
        {"no reduced price", 5, 0, 2, false, "15颗红豆 /", "免费"},
        {"no price at all", 0, 0, 1, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = popupFromShop(c.amount, c.vip);
        for (int i = 0; i < c.plus; ++i) {
            popup->plusBtnAction1();
        }
        // The count starts at 1, so c.plus presses give 1 + c.plus.
        EXPECT_EQ(popup->giftNumLabel()->text(), QString::number(1 + c.plus));
        EXPECT_EQ(popup->freeLabel()->isHidden(), !c.free);
        EXPECT_EQ(popup->giftPriceLabel()->isHidden(), c.free);
        if (!c.free) {
            EXPECT_EQ(popup->giftPriceLabel()->text(), c.price);
            EXPECT_EQ(popup->giftActualPriceLabel()->text(), c.actual);
        }
        // The shop link stays hidden on a popup opened from the shop.
        EXPECT_TRUE(popup->giftShopView()->isHidden());
    }
}

// The unit prices sit near the int limit. 2,000,000,000 × 999 = 1,998,000,000,000 and
// 1,500,000,000 × 999 = 1,498,500,000,000 are both far past the 32-bit range, so the totals must
// be computed wider than int.
TEST_F(GivePopupTest, TheCountStaysBetweenOneAndTheCapAndLargeTotalsDoNotOverflow) {
    auto popup = popupFromShop(2000000000, 1500000000);
    // Minus at a count of 1 leaves it at 1.
    popup->minusBtnAction1();
    EXPECT_EQ(popup->currentGiftNum(), 1);
    EXPECT_EQ(popup->giftPriceLabel()->text(), "2000000000颗红豆 /");
    // 1200 presses go past the cap, so the count stops at kMaxCount. The totals below show the cap
    // to be 999.
    for (int i = 0; i < 1200; ++i) {
        popup->plusBtnAction1();
    }
    EXPECT_EQ(popup->currentGiftNum(), Custom2ViewController::kMaxCount);
    EXPECT_EQ(popup->giftPriceLabel()->text(), "1998000000000颗红豆 /");
    EXPECT_EQ(popup->giftActualPriceLabel()->text(), "1498500000000颗红豆");
}

TEST_F(GivePopupTest, FromTheShopItReportsTheCountAndNoIdAndCancelReportsNothing) {
    auto popup = popupFromShop(5, 3);
    popup->plusBtnAction1();
    popup->sendGiftBtnAction();
    popup->cancelBtnAction();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].send);
    EXPECT_EQ(reports[0].count, 2);
    // From the shop the id is reported as 0, not the gift's id 7.
    EXPECT_EQ(reports[0].giftId, 0);
    EXPECT_FALSE(reports[1].send);
    // Cancel reports send false with a zero count and id.
    EXPECT_EQ(reports[1].count, 0);
    EXPECT_EQ(reports[1].giftId, 0);
}

TEST_F(GivePopupTest, FromAMessageItLooksTheGiftUpAndTitlesItsButtonBySender) {
    struct Case {
        int userSelf;
        QString title;
    };
    // A small PNG served at the path the lookup names as the gift's image, so the gif view can be
    // built.
    const QByteArray png = testing_support::solidPng(QSize(8, 8), Qt::red);
    service().answer(QStringLiteral("GET"), QStringLiteral("/gifts/2.png"),
                     standin::Reply::text(png, QStringLiteral("image/png")));
    // Only userSelf 1 gets the first title; 0 and any other value, such as 7, get the give-back
    // title.
    for (const Case& c : {Case{1, "赠 送"}, Case{0, "回 赠"}, Case{7, "回 赠"}}) {
        SCOPED_TRACE(c.userSelf);
        reports.clear();
        // Clears recorded requests so each case's wait counts only its own lookup.
        service().clearRequests();
        auto popup = popupFromMessage(
            R"({"error":0,"id":42,"name":"钻戒","amount":99,"vip_amount":90,"dynamic_image_url":"/gifts/2.png"})",
            200, c.userSelf);
        EXPECT_EQ(popup->sendGiftBtn()->titleForState(platform::ControlStateNormal), c.title);
        ASSERT_TRUE(settle([&] { return !popup->giftNameLabel()->text().isEmpty(); }));
        EXPECT_EQ(popup->giftNameLabel()->text(), "钻戒");
        // The reduced price of 90 is shown for the starting count of 1.
        EXPECT_EQ(popup->giftActualPriceLabel()->text(), "90颗红豆");
        EXPECT_FALSE(popup->giftShopView()->isHidden());
        ASSERT_TRUE(settle([&] { return popup->gifView() != nullptr; }));
        // The animation view gets a fixed 135 × 135 frame at (62, 5).
        EXPECT_EQ(popup->gifView()->frame(), QRectF(62, 5, 135, 135));
        popup->plusBtnAction1();
        popup->sendGiftBtnAction();
        ASSERT_EQ(reports.size(), 1);
        // From a message the reported id is the looked-up 42, and the count is 2 after one plus.
        EXPECT_EQ(reports[0].giftId, 42);
        EXPECT_EQ(reports[0].count, 2);
        // Each round presses the shop link once, so three rounds give 3.
        popup->pushtoGiftShop();
    }
    EXPECT_EQ(shopOpened, 3);
}

// The gift's animation from the server is decoded on the pool: none of its
// pixels on the main thread.
TEST_F(GivePopupTest, TheGiftsAnimationIsDecodedOffTheMainThread) {
    service().answer(QStringLiteral("GET"), QStringLiteral("/gifts/big.gif"),
                     standin::Reply::text(hostile_pictures::gifScreenBomb(1000, 1000),
                                          QStringLiteral("image/gif")));
    const qint64 onMain = platform::ImageDecoding::pixelsDecodedOnMainThread();
    auto popup = popupFromMessage(
        R"({"error":0,"id":42,"name":"钻戒","amount":99,"vip_amount":90,"dynamic_image_url":"/gifts/big.gif"})",
        200, 1);
    ASSERT_TRUE(settle([&] { return popup->gifView() != nullptr; }));
    // The whole 1000 × 1000 frame must come out decoded, while fewer than its 1,000,000 pixels are
    // counted as decoded on the main thread.
    EXPECT_EQ(popup->gifView()->frameCount(), 1);
    EXPECT_EQ(popup->gifView()->currentFrame().bitmap().size(), QSize(1000, 1000));
    EXPECT_LT(platform::ImageDecoding::pixelsDecodedOnMainThread() - onMain, 1000 * 1000);
}

TEST_F(GivePopupTest, AGiveBeforeTheLookupAnswersReportsNothingThenTheRealId) {
    // The gate holds the lookup's answer back until it is opened, so the popup is seen in its
    // waiting state.
    testing_support::AnswerGate gate;
    service().answerWith(QStringLiteral("GET"), kDetail,
                         gate.holding(standin::Reply::json(
                             R"({"error":0,"id":42,"name":"钻戒","amount":99,"vip_amount":90})")));
    auto popup = showMessagePopup(0);
    ASSERT_TRUE(settle([&] { return requestsTo(kDetail) == 1; }));
    EXPECT_FALSE(popup->sendGiftBtn()->isEnabled());
    driver->tap(popup->sendGiftBtn());
    // Calling the action directly skips the disabled button, so the popup itself must refuse to
    // report while it has no details.
    popup->sendGiftBtnAction();
    driver->advance(0.5);
    EXPECT_TRUE(reports.isEmpty());

    // Once the answer lands, the data is set and the button is enabled. A tap then reports the
    // real id 42 with the starting count 1.
    gate.open();
    ASSERT_TRUE(settle([&] { return popup->data().has_value(); }));
    EXPECT_TRUE(popup->sendGiftBtn()->isEnabled());
    ASSERT_TRUE(driver->tap(popup->sendGiftBtn()));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].send);
    EXPECT_EQ(reports[0].count, 1);
    EXPECT_EQ(reports[0].giftId, 42);
}

// The popup looks its gift up at each appearance. The first lookup is
// answered last, after the member came back from a screen pushed over it and
// the newer lookup brought the new price: the newer details stay.
TEST_F(GivePopupTest, AnOlderLookupAnsweredLastLeavesTheNewerDetails) {
    testing_support::AnswerGate gate;
    // holdingFirst keeps the first answer (99 and 90) back and lets the second (120 and 100)
    // through at once.
    service().answerWith(
        QStringLiteral("GET"), kDetail,
        gate.holdingFirst(
            standin::Reply::json(
                R"({"error":0,"id":42,"name":"钻戒","amount":99,"vip_amount":90})"),
            standin::Reply::json(
                R"({"error":0,"id":42,"name":"钻戒","amount":120,"vip_amount":100})")));
    auto popup = showMessagePopup(0);
    ASSERT_TRUE(settle([&] { return requestsTo(kDetail) == 1; }));
    // Pushing a screen over the popup and popping it makes the popup appear again, which sends a
    // second lookup.
    nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    nav()->popViewController(false);
    // Waits until the newer answer is applied while the older lookup is still the one request in
    // flight.
    ASSERT_TRUE(settle([&] {
        return requestsTo(kDetail) == 2 &&
               ApiSessionClient::sharedClient().requestsInFlight() == 1 &&
               popup->data().has_value() && popup->data()->amount == 120;
    }));
    driver->advance(0.5);

    gate.open();
    // The held older answer now arrives; the prices must stay at 120 and 100.
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    ASSERT_TRUE(popup->data().has_value());
    EXPECT_EQ(popup->data()->amount, 120);
    EXPECT_EQ(popup->data()->vip_amount, 100);
}

TEST_F(GivePopupTest, AFailedLookupDisablesGivingWithAToast) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
    };
    // An HTTP 500 with an empty body and a 200 with error -1 must both count as a failed lookup.
    const Case cases[] = {
        {"transport error", "", 500},
        {"no such gift", R"({"error":-1,"error_reason":"礼物不存在"})", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        auto popup = popupFromMessage(c.body, c.status, 0);
        // Waits for the toast, then checks that giving stays disabled and that no data was stored.
        ASSERT_TRUE(settle([&] { return !Show::shown().isEmpty(); }));
        EXPECT_FALSE(popup->sendGiftBtn()->isEnabled());
        EXPECT_EQ(toastTexts(), QStringList{"获取礼物信息失败，请稍后再试"});
        EXPECT_FALSE(popup->data().has_value());
    }
}

}  // namespace
