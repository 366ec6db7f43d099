#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <vector>

#include "Platform/Core/MainQueue.h"
#include "Platform/Input/TouchDriver.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/WebBrowserViewController.h"
#include "Platform/Screens/Window.h"
#include "Platform/Views/WebView.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Records what the page asked and answers link taps as told.
class RecordingDelegate : public WebViewDelegate {
  public:
    // Every ask is recorded whatever the answer; only a link tap can be refused, and only while
    // allowLinks is false, so the page's own load is always let through.
    bool shouldStartLoad(WebView&, const WebRequest& request, WebNavigationType type) override {
        asked.push_back({request.address, type});
        return type != WebNavigationType::LinkClicked || allowLinks;
    }
    void didFinishLoad(WebView&) override { ++finished; }
    void didFailLoad(WebView&, const PlatformError& error) override { failures.push_back(error); }

    struct Ask {
        QString address;
        WebNavigationType type;
    };
    std::vector<Ask> asked;
    bool allowLinks = false;
    int finished = 0;
    std::vector<PlatformError> failures;
};

const QString kPage = QStringLiteral(
    "<html><head><title>缘分</title>"
    "<script>document.title = 'changed'; window.location = 'yf://2';</script></head>"
    "<body><p onclick=\"alert(1)\">有人看过你</p>"
    "<ul><li><a href=\"yf://1\">打开第一条</a></li></ul></body></html>");

class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQueue::instance().useVirtualTime();
        web = View::make<WebView>(QRectF(0, 0, 320, 200));
        // The delegate is set before any load, so the ask for the first load is recorded too.
        web->setDelegate(&delegate);
        window.setRootView(web);
    }
    // A finger lands on the link and lifts again.
    void tapLink(const QString& href) {
        const QRectF rect = web->linkRect(href);
        ASSERT_FALSE(rect.isEmpty()) << href.toStdString();
        // The link's centre is converted from the view's coordinates with nullptr as the target,
        // and the touches are dispatched at that point.
        const QPointF at = web->convertPointTo(rect.center(), nullptr);
        window.touchDispatcher().began(1, at);
        window.touchDispatcher().ended(1, at);
        // Under virtual time queued work runs only when run: this delivers what the tap set off
        // before the caller reads the delegate.
        MainQueue::instance().runDue();
    }

    Window window{QSizeF(320, 200)};
    std::shared_ptr<WebView> web;
    RecordingDelegate delegate;
};

TEST_F(WebViewTest, TappedLinkIsPutToTheDelegateWhichMayRefuseIt) {
    web->loadHTMLString(kPage);
    // Running the queue finishes the load: one finish, and one ask of type Other for the page
    // itself.
    MainQueue::instance().runDue();
    ASSERT_EQ(delegate.finished, 1);
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.asked[0].type, WebNavigationType::Other);

    tapLink(QStringLiteral("yf://1"));

    ASSERT_EQ(delegate.asked.size(), 2u);
    EXPECT_EQ(delegate.asked[1].type, WebNavigationType::LinkClicked);
    // Exactly as written in the page.
    EXPECT_EQ(delegate.asked[1].address, QStringLiteral("yf://1"));
    // Refused: the page stays as it was and nothing fails.
    EXPECT_TRUE(delegate.failures.empty());
    // The refused tap left the page loaded: its one link is still there.
    EXPECT_EQ(web->links(), QStringList{QStringLiteral("yf://1")});
}

TEST_F(WebViewTest, AllowedLinkThatCannotBeFetchedFails) {
    delegate.allowLinks = true;
    web->loadHTMLString(kPage);
    MainQueue::instance().runDue();
    tapLink(QStringLiteral("yf://1"));
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].kind, PlatformError::Kind::InvalidArgument);
}

TEST_F(WebViewTest, ScriptsNeverRun) {
    web->loadHTMLString(kPage);
    MainQueue::instance().runDue();
    // The title is still the one in the head, so the script never set it; its text is not in the
    // page and the onclick attribute is gone.
    EXPECT_EQ(web->title(), QStringLiteral("缘分"));
    EXPECT_FALSE(web->plainText().contains(QStringLiteral("document")));
    EXPECT_FALSE(web->html().contains(QStringLiteral("onclick")));
    // The script's navigation never reached the delegate.
    for (const auto& ask : delegate.asked) {
        EXPECT_NE(ask.address, QStringLiteral("yf://2"));
    }
}

TEST_F(WebViewTest, BounceSwitchDecidesWhetherThePageFollowsPastItsTop) {
    // Sixty lines make the content taller than the 200 high view, so it can be dragged.
    web->loadHTMLString(QStringLiteral("<p>") + QStringLiteral("行<br>").repeated(60) +
                        QStringLiteral("</p>"));
    MainQueue::instance().runDue();
    ASSERT_GT(web->contentHeight(), 200);
    for (bool bounces : {true, false}) {
        SCOPED_TRACE(bounces);
        web->setBounces(bounces);
        window.touchDispatcher().began(1, QPointF(100, 50));
        window.touchDispatcher().moved(1, QPointF(100, 110));
        // A 60 point drag down at the top goes past it (an offset below zero) only while bouncing
        // is on; either way the offset is 0 once the finger lifts.
        EXPECT_EQ(web->contentOffset() < 0, bounces);
        window.touchDispatcher().ended(1, QPointF(100, 110));
        EXPECT_EQ(web->contentOffset(), 0);
    }
}

}  // namespace

namespace {

TEST(WebBrowserTest, PresentedBrowserShowsThePageAndItsCloseItemDismissesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("agreement.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<html><head><title>用户协议</title></head><body><p>欢迎使用</p>"
        "<a href=\"yf://100001/2\">去看看</a></body></html>");
    file.close();

    ScreenDriver driver;
    auto home = std::make_shared<ViewController>();
    driver.setRoot(home);
    driver.keyWindow().makeKeyAndVisible();
    auto browser = std::make_shared<WebBrowserViewController>(QUrl::fromLocalFile(path));
    QStringList routed;
    browser->setLinkHandler([&routed](const WebRequest& request, WebNavigationType) {
        if (request.address.startsWith(QStringLiteral("yf://"))) {
            routed.append(request.address);
            return false;
        }
        return true;
    });
    home->presentViewController(std::make_shared<NavigationController>(browser), true);
    // A second of driver time lets the presentation and the file's load complete before the title
    // is read.
    driver.advance(1.0);
    EXPECT_EQ(browser->title(), QStringLiteral("用户协议"));
    EXPECT_TRUE(driver.savePng(testing_support::outputPath("browser.png")));

    const QRectF link = browser->webView().linkRect(QStringLiteral("yf://100001/2"));
    driver.tapAt(browser->webView().convertPointTo(link.center(), nullptr));
    EXPECT_EQ(routed, QStringList{QStringLiteral("yf://100001/2")});

    // The close item is found by its title; after another second nothing is presented from home.
    ASSERT_TRUE(driver.tap(QStringLiteral("✕")));
    driver.advance(1.0);
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

}  // namespace

namespace {

// The rich-text engine knows no "display: none": hidden elements are left out
// of the page, and what is around them stays.
TEST_F(WebViewTest, ElementsHiddenInlineAreNotShown) {
    struct Case {
        const char* name;
        const char* body;
        const char* shown;
    };
    // Each case gives a body and the text expected to show: display:none is matched in any case
    // and with spaces, children of a hidden element go with it, and after an unclosed hidden
    // element the text still shows.
    const Case cases[] = {
        {"hidden link",
         R"(<a href="yf://1">看看</a><a style="display:none" href="yf://9">关闭</a>)", "看看"},
        {"spaces and case", R"(前<DIV STYLE='color:red; Display : None'>藏<b>起</b></DIV>后)",
         "前后"},
        {"shown element", R"(<span style="color:red">红</span>字)", "红字"},
        {"unclosed hidden element", R"(头<p style="display:none">尾)", "头尾"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web->loadHTMLString(
            QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.body)));
        MainQueue::instance().runDue();
        // Spaces are dropped on both sides so only the characters are compared.
        EXPECT_EQ(web->plainText().simplified().remove(QLatin1Char(' ')),
                  QString::fromUtf8(c.shown));
    }
}

}  // namespace

TEST_F(WebViewTest, TheContentBlockMeasuresTheTextWithoutThePageMargin) {
    web->loadHTMLString(QStringLiteral("<body><div>短</div></body>"));
    // The block's size is read straight after each load, without running the queue.
    const QSizeF shortText = web->contentBlockSize();
    web->loadHTMLString(QStringLiteral("<body><div>一段更长一些的文字</div></body>"));
    const QSizeF longText = web->contentBlockSize();
    web->loadHTMLString(QStringLiteral("<body><div>第一行<br>第二行</div></body>"));
    const QSizeF twoLines = web->contentBlockSize();

    EXPECT_GT(shortText.width(), 0);
    EXPECT_GT(longText.width(), shortText.width() * 3);
    // Even the long line stays narrower than the view less 16, and two lines come to twice one
    // line within 2 px.
    EXPECT_LT(longText.width(), 320 - 16);
    EXPECT_NEAR(twoLines.height(), 2 * shortText.height(), 2);
    // The page's margin lies around the block, above and below.
    EXPECT_GE(web->contentHeight(), shortText.height() + 16);
    web->loadHTMLString(QStringLiteral("<body> </body>"));
    // A body of only a space has no block: its size is an empty QSizeF.
    EXPECT_EQ(web->contentBlockSize(), QSizeF());
}
