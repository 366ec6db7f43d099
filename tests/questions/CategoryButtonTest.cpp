// The category button: its icon arrives later and places the title under it.
#include <QImage>

#include "Platform/Views/ImageView.h"
#include "Platform/Views/Label.h"
#include "QuestionFixture.h"
#include "ViewControllers/Questions/ZDCategoryBtn.h"

namespace {

// A solid red square of the given pixel side, served as the icon image.
QByteArray png(int side) {
    return testing_support::solidPng(QSize(side, side), Qt::red);
}

using CategoryButtonTest = QuestionTest;

// In a 105-wide button the icon is centred at x = (105 − w) / 2 with its top at 25, and the
// title's top is 25 + h + 5. The 60-px icon is shown 30 wide: x = 37.5, title at 60. The 200-px
// icon is shown 40 wide: x = 32.5, title at 70. A missing image gives 0 by 0: x = 52.5, title at
// 30.
TEST_F(CategoryButtonTest, TheIconSitsAboveTheCentreAndTheTitleFiveBelowIt) {
    service().answer("GET", "/big.png", standin::Reply::text(png(200), "image/png"));
    service().answer("GET", "/small.png", standin::Reply::text(png(60), "image/png"));
    struct Case {
        const char* url;
        QRectF icon;
        double titleTop;
    };
    const Case cases[] = {
        {"/small.png", QRectF(37.5, 25, 30, 30), 60},
        {"/big.png", QRectF(32.5, 25, 40, 40), 70},
        {"/missing.png", QRectF(52.5, 25, 0, 0), 30},
    };
    auto host = std::make_shared<platform::ViewController>();
    push(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new button per case keeps frames from one icon out of the next case.
        auto button = platform::View::make<ZDCategoryBtn>(QRectF(0, 0, 105, 90));
        host->view()->addSubview(button);
        button->setTitleString(QStringLiteral("爱情"));
        button->setTopImageString(QLatin1String(c.url));
        // Until the icon comes, the title stands where a missing icon leaves it.
        EXPECT_EQ(button->titleLabel()->frame(), QRectF(0, 30, 105, 20));
        ASSERT_TRUE(settle([&] { return button->titleLabel()->frame().top() == c.titleTop; }));
        EXPECT_EQ(button->topImage()->frame(), c.icon);
        EXPECT_EQ(button->titleLabel()->frame(), QRectF(0, c.titleTop, 105, 20));
    }
}

TEST_F(CategoryButtonTest, ATouchSendsTheActionWithTheButtonAndHighlightIsABackground) {
    auto host = std::make_shared<platform::ViewController>();
    push(host);
    auto button = platform::View::make<ZDCategoryBtn>(QRectF(0, 100, 105, 90));
    button->setTag(33);
    host->view()->addSubview(button);
    QList<int> tapped;
    button->addTarget([&tapped](ZDCategoryBtn& sender) { tapped.append(sender.tag()); });
    // The action receives the button itself, so its tag 33 reaches the handler.
    ASSERT_TRUE(driver->tap(button.get()));
    EXPECT_EQ(tapped, QList<int>{33});
    button->setShowHighlight(true);
    EXPECT_EQ(button->backgroundColor(), QColor(0xEE, 0xEE, 0xEE));
    button->setShowHighlight(false);
    EXPECT_EQ(button->backgroundColor(), QColor(Qt::white));
}

}  // namespace
