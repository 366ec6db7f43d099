// The assistant dialogue: bubble pages, layouts, loading, links and sending.
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "AnswerGate.h"
#include "HostilePictures.h"
#include "MessagesFixture.h"
#include "PageLayout.h"
#include "Platform/Content/ContentRules.h"
#include "Platform/Content/HtmlSanitizer.h"
#include "Platform/Content/ImageDecoding.h"
#include "Platform/Content/PictureBudget.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TextView.h"
#include "Platform/Views/WebView.h"
#include "PrivateResources.h"
#include "ViewControllers/Messages/MessageUser.h"
#include "ViewControllers/Messages/MessageUserCell.h"

namespace {

const QString kShow = QStringLiteral("/api/messages/show");
const QString kChat = QStringLiteral("/api/messages");

QByteArray page(bool canMessage) {
    return QStringLiteral(
               R"({"error":0,"can_message":%1,"list":[)"
               R"({"chat_id":"c3","is_self":0,"created_at":1456628400,"content":"第三条 <a href=\"yf://100300/1\">去完善资料</a>"},)"
               R"({"chat_id":"c2","is_self":1,"created_at":1456542000,"content":"第二条"},)"
               R"({"chat_id":"c1","is_self":0,"created_at":1456455600,"content":"<b>第一条</b> <a href=\"https://example.org/x\">网页</a>"}]})")
        .arg(canMessage ? "true" : "false")
        .toUtf8();
}

class AssistantTest : public MessagesTest {
  protected:
    void open(const QString& uid, bool canMessage) {
        ModeMessageUser partner;
        partner.uid = uid;
        partner.nickname = QStringLiteral("Lumeno助手");
        UsersManager::share().set_userChatter(partner);
        UsersManager::share().setCanMessage(false);
        service().answer(QStringLiteral("GET"), kShow, standin::Reply::json(page(canMessage)));
        screen = std::make_shared<MessageUser>();
        show(screen);
        ASSERT_TRUE(settle([&] { return loaded(); }));
    }
    bool loaded() const {
        if (!screen || screen->bubbles().size() != 3) {
            return false;
        }
        for (const auto& bubble : screen->bubbles()) {
            if (!bubble.message.isLoad) {
                return false;
            }
        }
        return true;
    }
    platform::WebView* web(int row) const {
        return screen->bubbles()[size_t(row)].cell->_webView();
    }
    // Serves one bubble per content (given oldest first; sent newest first,
    // as the service sends them) as the assistant's answer, and makes the
    // screen for the assistant.
    void serveAnswer(const QStringList& contents) {
        QStringList list;
        for (qsizetype m = contents.size(); m >= 1; --m) {
            list.append(QStringLiteral(R"({"chat_id":"m%1","is_self":0,"content":"%2"})")
                            .arg(m)
                            .arg(contents[m - 1]));
        }
        service().answer(
            QStringLiteral("GET"), kShow,
            standin::Reply::json(QStringLiteral(R"({"error":0,"can_message":false,"list":[%1]})")
                                     .arg(list.join(QLatin1Char(',')))
                                     .toUtf8()));
        ModeMessageUser partner;
        partner.uid = QStringLiteral("0");
        UsersManager::share().set_userChatter(partner);
        screen = std::make_shared<MessageUser>();
    }
    // Serves the answer and shows the screen, every bubble measured.
    void showAnswer(const QStringList& contents) {
        serveAnswer(contents);
        show(screen);
        ASSERT_TRUE(settle([&] {
            return screen->bubbles().size() == size_t(contents.size()) &&
                   std::all_of(screen->bubbles().begin(), screen->bubbles().end(),
                               [](const auto& bubble) { return bubble.message.isLoad; });
        }));
    }

    // Every layout thread lays such a bubble out once, each holding its
    // thread until all have (for a few seconds at most): Qt keeps fonts per
    // thread, and a thread's first bubble costs many.
    static void warmEveryLayoutThread(const QString& kept, double width) {
        AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                       QStringLiteral("0.01"));
        auto warmed = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < platform::OffThreadLayout::kThreads; ++i) {
            const std::shared_ptr<platform::OffThreadLayout::Allowance> own =
                platform::OffThreadLayout::allowance();
            platform::OffThreadLayout::run(
                [kept, width, warmed] {
                    testing_support::layOutAsAPage(kept, width);
                    ++*warmed;
                    QElapsedTimer waited;
                    waited.start();
                    while (*warmed < platform::OffThreadLayout::kThreads &&
                           waited.elapsed() < 5000) {
                        QThread::msleep(1);
                    }
                },
                *own);
        }
        ASSERT_TRUE(testing_support::waitUntil(
            [] { return platform::OffThreadLayout::running() == 0; }, 60000));
    }

    // Sets each thread's deadline of one bubble, eight bubbles' worth or
    // ample, and shows an answer of 60 such bubbles.
    void showAnswerWithin(bool layoutThreadsShort, bool thisThreadShort) {
        const QString content = QStringLiteral("<b>%1</b>")
                                    .arg(QStringLiteral("缘分天注定，相识在这里。").repeated(250));
        ModeMessagesUserDialogue message;
        message.content = content;
        constexpr double kScreenWidth = 320;
        const QString kept = platform::HtmlSanitizer::sanitize(
                                 MessageUserController::bubblePage(message, 568), kScreenWidth)
                                 .html;
        constexpr double kBubbleWidth = kScreenWidth - 104;
        testing_support::layOutAsAPage(kept, kBubbleWidth);  // the fonts are loaded
        // The median of a few layouts: one alone may be held back.
        std::vector<double> layouts;
        layouts.reserve(5);
        for (int i = 0; i < 5; ++i) {
            layouts.push_back(testing_support::layOutAsAPage(kept, kBubbleWidth));
        }
        std::sort(layouts.begin(), layouts.end());
        const QString bubble = QString::number(8 * layouts[layouts.size() / 2]);
        warmEveryLayoutThread(kept, kBubbleWidth);
        const QString ample = QStringLiteral("600");
        AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                       layoutThreadsShort ? bubble : ample);
        AppConfig::instance().setValue(QStringLiteral("content/main_layout_seconds"),
                                       thisThreadShort ? bubble : ample);
        showAnswer(QStringList(60, content));
    }
    // Which bubbles come first to the layout threads depends on the machine;
    // that some are laid out in time and the last shows its plain text does
    // not.
    void expectTheLastBubblesShowTheirPlainText() {
        int laidOut = 0;
        for (int row = 0; row < 60; ++row) {
            laidOut += web(row)->showsPlainText() ? 0 : 1;
        }
        EXPECT_GE(laidOut, 1);
        EXPECT_TRUE(web(59)->showsPlainText());
        EXPECT_GE(screen->bubbles().back().message.cell_height, 52);
        EXPECT_TRUE(testing_support::waitUntil(
            [] { return platform::OffThreadLayout::running() == 0; }, 60000));
    }

    std::shared_ptr<MessageUser> screen;
};

TEST(BubblePageTest, TheTemplatesAreTheServicesOwnToTheByte) {
    const QString left12 = QString::fromUtf8(
        "<html> \n<head> \n<style type=\"text/css\"> \n"
        ".divcontent{width:auto;float:left;} body {font-family: 黑体; font-size: 12; color: "
        "#222222;}\n</style> \n</head> \n"
        "<body> <div class=\"divcontent\" id=\"content\"> %@ </div> </body> \n</html>");
    const QString right15 = QString::fromUtf8(
        "<html> \n<head> \n<style type=\"text/css\"> \n"
        ".divcontent{width:auto;float:right;} body {font-family: 黑体; font-size: 15; color: "
        "#222222;}\n</style> \n</head> \n"
        "<body> <div class=\"divcontent\" id=\"content\"> %@  </div> </body> \n</html>");
    EXPECT_EQ(MessageUserController::bubbleTemplate(false, 12), left12);
    EXPECT_EQ(MessageUserController::bubbleTemplate(true, 15), right15);
}

TEST(BubblePageTest, EachSideHasATemplateOnEveryScreen) {
    struct Case {
        double height;
        int partner;
        int own;
    };
    for (const Case& c :
         {Case{480, 12, 15}, Case{568, 15, 12}, Case{667, 15, 15}, Case{736, 15, 15}}) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(MessageUserController::templateFontSize(false, c.height), c.partner);
        EXPECT_EQ(MessageUserController::templateFontSize(true, c.height), c.own);
    }
}

TEST(BubblePageTest, TheServersHtmlGoesInAsItIsAndTheMembersTextEscaped) {
    ModeMessagesUserDialogue message;
    message.content = QStringLiteral("<b>粗体</b> & 1<2");
    message.is_self = 0;
    EXPECT_TRUE(MessageUserController::bubblePage(message, 568)
                    .contains(QStringLiteral("> <b>粗体</b> & 1<2 </div>")));
    message.is_self = 1;
    EXPECT_TRUE(MessageUserController::bubblePage(message, 568)
                    .contains(QStringLiteral("> &lt;b&gt;粗体&lt;/b&gt; &amp; 1&lt;2  </div>")));
    message.content = QStringLiteral("%@ %1");
    EXPECT_TRUE(MessageUserController::bubblePage(message, 568)
                    .contains(QStringLiteral("> %@ %1  </div>")));
}

TEST(BubbleGeometryTest, ABubbleWrapsItsBlockOnItsSide) {
    struct Case {
        const char* name;
        bool own;
        double pageHeight;
        QRectF background;
        double row;
    };
    const Case cases[] = {
        {"partner, short page", false, 10, QRectF(50, 18, 114, 44), 52},
        {"own, short page", true, 10, QRectF(156, 18, 114, 44), 52},
        {"partner, taller page", false, 40, QRectF(50, 18, 114, 44), 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto geometry = MessageUserCell::geometry(c.own, 320, QSizeF(100, 20), c.pageHeight);
        EXPECT_EQ(geometry.background, c.background);
        EXPECT_EQ(geometry.rowHeight, c.row);
        EXPECT_EQ(geometry.webViewHeight, c.pageHeight);
    }
}

TEST_F(AssistantTest, TheInputBarComesOnlyForAPartnerOtherThanTheAssistantWhoMayBeWritten) {
    struct Case {
        const char* uid;
        bool canMessage;
        bool writing;
    };
    const Case cases[] = {{"0", true, false}, {"0", false, false}, {"", true, true},
                          {"", false, false}, {"5", true, true},   {"5", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("uid \"%1\", can_message %2")
                         .arg(QLatin1String(c.uid))
                         .arg(c.canMessage)
                         .toStdString());
        open(QLatin1String(c.uid), c.canMessage);
        EXPECT_EQ(screen->isWritingLayout(), c.writing);
        EXPECT_EQ(UsersManager::share().isCanMessage(), c.canMessage);
        EXPECT_EQ(lastRequestTo(kShow).param("uid"), QLatin1String(c.uid));
        EXPECT_EQ(lastRequestTo(kShow).param("per_page"), "60");
        driver.reset();
        platform::Application::shared().reset();
    }
}

// The dialogue shown, the member leaves it and comes back twice: the first
// load back is slow and brings a new message, the second fails. The slow
// one's messages are shown.
TEST_F(AssistantTest, ALoadThatCameIsShownWhenTheNewerLoadFails) {
    open(QStringLiteral("0"), false);
    const QByteArray fourth =
        R"({"error":0,"can_message":false,"list":[)"
        R"({"chat_id":"c4","is_self":0,"created_at":1456714800,"content":"第四条"},)"
        R"({"chat_id":"c3","is_self":0,"created_at":1456628400,"content":"第三条"},)"
        R"({"chat_id":"c2","is_self":1,"created_at":1456542000,"content":"第二条"},)"
        R"({"chat_id":"c1","is_self":0,"created_at":1456455600,"content":"第一条"}]})";
    testing_support::AnswerGate gate;
    service().answerWith(
        QStringLiteral("GET"), kShow,
        gate.holdingFirst(standin::Reply::json(fourth), standin::Reply::dropped()));
    service().clearRequests();
    for (int visit = 1; visit <= 2; ++visit) {
        nav()->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        nav()->popViewController(false);
        ASSERT_TRUE(settle([&] { return requestsTo(kShow) == visit; }));
    }
    // The newer load failed and took its box; the slow one keeps its own.
    ASSERT_TRUE(settle([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 1; }));
    driver->advance(0.3);
    EXPECT_EQ(screen->bubbles().size(), 3u);

    gate.open();
    EXPECT_TRUE(settle([&] { return screen->bubbles().size() == 4; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
}

TEST_F(AssistantTest, TheNewestMessageComesLastAndEveryBubbleIsMeasured) {
    open(QStringLiteral("0"), false);
    ASSERT_EQ(screen->bubbles().size(), 3u);
    EXPECT_EQ(screen->bubbles()[0].message.chat_id, "c1");
    EXPECT_EQ(screen->bubbles()[2].message.chat_id, "c3");
    EXPECT_EQ(screen->title(), "Lumeno助手");
    for (const auto& bubble : screen->bubbles()) {
        EXPECT_GE(bubble.message.cell_height, 52);
        EXPECT_FALSE(bubble.cell->_imageViewBackground()->frame().isEmpty());
    }
    // Bold text shows bold, as text, not as markup.
    EXPECT_EQ(web(0)->plainText().trimmed(), "第一条 网页");
    // The own bubble sits on the right.
    const QRectF own = screen->bubbles()[1].cell->_imageViewBackground()->frame();
    EXPECT_NEAR(own.right(), 320 - 50, 1);
}

TEST_F(AssistantTest, ATappedLinkGoesToTheRouterAndNeverLoadsInTheBubble) {
    open(QStringLiteral("0"), false);
    web(0)->activateLink(QStringLiteral("https://example.org/x"));
    driver->advance(0.5);
    EXPECT_EQ(web(0)->address(), "about:blank");
    EXPECT_EQ(otherOnTop(), "");

    web(2)->activateLink(QStringLiteral("yf://100300/1"));
    driver->advance(0.5);
    EXPECT_EQ(otherOnTop(), "YFMain/UserUpdate");
    EXPECT_EQ(web(2)->address(), "about:blank");
}

TEST_F(AssistantTest, TheAssistantsAvatarOpensNothingAnotherPartnersOpensTheProfile) {
    for (const auto& [uid, opens] : {std::pair{"0", ""}, std::pair{"5", "UserDetails2"}}) {
        SCOPED_TRACE(uid);
        open(QLatin1String(uid), false);
        screen->onTapTransferUserDetails();
        driver->advance(0.5);
        EXPECT_EQ(otherOnTop(), QLatin1String(opens));
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(AssistantTest, TheSendAnswerTakesThePlaceOfTheRowShownAtOnce) {
    open(QStringLiteral("5"), true);
    service().answer(
        QStringLiteral("POST"), kChat,
        standin::Reply::delayed(
            300, R"({"error":0,"error_reason":"发送成功","can_message":true,"list":[)"
                 R"({"chat_id":"c4","is_self":1,"created_at":1456700000,"content":"<你好>"}]})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.input")));
    ASSERT_TRUE(driver->type(QStringLiteral("  <你好> ")));
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.send")));

    ASSERT_EQ(screen->bubbles().size(), 4u);
    EXPECT_EQ(screen->bubbles()[3].message.content, "<你好>");
    EXPECT_EQ(screen->bubbles()[3].message.is_self, 1);
    EXPECT_FALSE(screen->bubbles()[3].message.hasChatId());
    EXPECT_TRUE(screen->inputTextView()->text().isEmpty());
    EXPECT_FALSE(screen->sendButton()->isEnabled());

    ASSERT_TRUE(settle([&] { return screen->bubbles().back().message.chat_id == "c4"; }));
    EXPECT_EQ(screen->bubbles().size(), 4u);
    EXPECT_EQ(lastRequestTo(kChat).param("content"), "<你好>");
    EXPECT_EQ(lastRequestTo(kChat).param("uid"), "5");
    EXPECT_EQ(toastTexts(), QStringList{"发送成功"});
}

TEST_F(AssistantTest, ASendRefusedWithMinusOneShowsItsReasonTwice) {
    open(QStringLiteral("5"), true);
    service().answer(QStringLiteral("POST"), kChat,
                     standin::Reply::json(R"({"error":-1,"error_reason":"对方拒收","list":[]})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.input")));
    ASSERT_TRUE(driver->type(QStringLiteral("你好")));
    driver->advance(0.5);  // the keyboard is up, the bar above it
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.send")));
    ASSERT_TRUE(settle([&] { return toastTexts().size() == 2; }));
    EXPECT_EQ(toastTexts(), (QStringList{"对方拒收", "对方拒收"}));
    EXPECT_EQ(Show::shown()[0].position, Show::Position::Top);
    EXPECT_EQ(Show::shown()[1].position, Show::Position::Center);
}

}  // namespace

namespace {

// Five messages of four different 8 MB pictures each: every bubble takes
// from the screen's one picture budget, decoded on the pool, so only the
// four pictures of the oldest message (the first row made) are decoded,
// none on the main thread, and every bubble is still measured. The rows of
// the next load have the whole budget again.
TEST_F(AssistantTest, AllBubblesShareOnePictureBudgetDecodedOffTheMainThread) {
    // Pictures of a few bytes each that decode to 8 MB (1448 x 1448).
    QString pictures;
    for (int variant = 0; variant < 4; ++variant) {
        pictures += QStringLiteral("<img src=\\\"data:image/gif;base64,%1\\\">")
                        .arg(QString::fromLatin1(
                            hostile_pictures::gifScreenBomb(1448, 1448, variant).toBase64()));
    }
    QStringList contents;
    for (int m = 0; m < 5; ++m) {
        contents.append(QStringLiteral("第%1条%2").arg(m).arg(pictures));
    }
    serveAnswer(contents);
    const auto allMeasured = [&] {
        return screen->bubbles().size() == 5 &&
               std::all_of(screen->bubbles().begin(), screen->bubbles().end(),
                           [](const auto& bubble) { return bubble.message.isLoad; });
    };
    const qint64 onePicture = qint64(1448) * 1448;
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        const qint64 pixels = platform::ImageDecoding::pixelsDecoded();
        const qint64 onMain = platform::ImageDecoding::pixelsDecodedOnMainThread();
        if (load == 0) {
            show(screen);
        } else {
            const std::shared_ptr<MessageUserCell> before = screen->bubbles()[0].cell;
            screen->getChatMessages();
            ASSERT_TRUE(settle([&] { return screen->bubbles()[0].cell != before; }));
        }
        ASSERT_TRUE(settle(allMeasured));
        // (The bubble pictures and avatars are decoded too, a few pixels.)
        EXPECT_GE(platform::ImageDecoding::pixelsDecoded() - pixels, 4 * onePicture);
        EXPECT_LT(platform::ImageDecoding::pixelsDecoded() - pixels, 5 * onePicture);
        EXPECT_LT(platform::ImageDecoding::pixelsDecodedOnMainThread() - onMain, onePicture / 10);
        // The fifth picture tried takes the little left over.
        EXPECT_EQ(screen->pictureBudget()->spent(), platform::WebView::kMaxPagePictureBytes);
        EXPECT_EQ(screen->bubbles()[0].message.content.left(3), QStringLiteral("第0条"));
        EXPECT_GT(screen->bubbles()[0].message.cell_height,
                  2 * screen->bubbles()[4].message.cell_height);
    }
}

TEST_F(AssistantTest, ABubbleRunsNoScriptAndFetchesNothing) {
    const QString server = service().baseUrl();
    service().answer(
        QStringLiteral("GET"), kShow,
        standin::Reply::json(
            QStringLiteral(
                R"({"error":0,"list":[{"chat_id":"p1","is_self":0,"content":)"
                R"("<img src=\"%1/probe.png\">看图<script>location='%1/run'</script>"}]})")
                .arg(server)
                .toUtf8()));
    ModeMessageUser partner;
    partner.uid = QStringLiteral("0");
    UsersManager::share().set_userChatter(partner);
    screen = std::make_shared<MessageUser>();
    show(screen);
    ASSERT_TRUE(settle(
        [&] { return screen->bubbles().size() == 1 && screen->bubbles()[0].message.isLoad; }));
    testing_support::spin(200);
    EXPECT_EQ(requestsTo(QStringLiteral("/probe.png")), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/run")), 0);
    EXPECT_FALSE(web(0)->html().contains(QStringLiteral("<script")));
}

}  // namespace

namespace {

TEST_F(AssistantTest, TheInputBarGrowsWithItsTextAndShrinksOnceItIsSent) {
    open(QStringLiteral("5"), true);
    const double barHeight = screen->inputToolBarView()->frame().height();
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.input")));
    ASSERT_TRUE(
        driver->type(QStringLiteral("a long line of text that wraps over several lines "
                                    "of the input bar before it is sent")));
    driver->advance(0.5);
    EXPECT_GT(screen->inputToolBarView()->frame().height(), barHeight);
    // It grows upwards: it still sits on the keyboard.
    EXPECT_DOUBLE_EQ(screen->inputToolBarView()->frame().bottom(),
                     platform::Keyboard::instance().frame().top());

    service().answer(QStringLiteral("POST"), kChat, standin::Reply::json(R"({"error":0})"));
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.send")));
    driver->advance(0.5);
    EXPECT_DOUBLE_EQ(screen->inputToolBarView()->frame().height(), barHeight);
}

}  // namespace

namespace {

// `count` one-letter messages numbered from `first`, newest first.
QString oneLetterMessages(int first, int count, int isSelf) {
    QStringList list;
    for (int m = first + count - 1; m >= first; --m) {
        list.append(
            QStringLiteral(R"({"chat_id":"m%1","is_self":%2,"content":"a"})").arg(m).arg(isSelf));
    }
    return list.join(QLatin1Char(','));
}

// An answer of 200 messages, to the load and to a send: only the page the
// screen asks for (60) gets rows, each a page view of its own.
TEST_F(AssistantTest, AnAnswerLongerThanThePageAskedForGetsRowsForOnePageOnly) {
    service().answer(
        QStringLiteral("GET"), kShow,
        standin::Reply::json(QStringLiteral(R"({"error":0,"can_message":true,"list":[%1]})")
                                 .arg(oneLetterMessages(1, 200, 0))
                                 .toUtf8()));
    service().answer(
        QStringLiteral("POST"), kChat,
        standin::Reply::json(QStringLiteral(R"({"error":0,"can_message":true,"list":[%1]})")
                                 .arg(oneLetterMessages(1001, 200, 1))
                                 .toUtf8()));
    ModeMessageUser partner;
    partner.uid = QStringLiteral("5");
    UsersManager::share().set_userChatter(partner);
    UsersManager::share().setCanMessage(true);
    screen = std::make_shared<MessageUser>();
    show(screen);
    const auto measured = [&](size_t rows) {
        return screen->bubbles().size() == rows &&
               std::all_of(screen->bubbles().begin(), screen->bubbles().end(),
                           [](const auto& bubble) { return bubble.message.isLoad; });
    };
    ASSERT_TRUE(settle([&] { return measured(60); }));
    EXPECT_EQ(screen->bubbles().front().message.chat_id, "m141");
    EXPECT_EQ(screen->bubbles().back().message.chat_id, "m200");

    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.input")));
    ASSERT_TRUE(driver->type(QStringLiteral("你好")));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(QStringLiteral("assistant.send")));
    ASSERT_TRUE(settle([&] { return screen->bubbles().back().message.hasChatId(); }));
    ASSERT_TRUE(settle([&] { return measured(120); }));
    EXPECT_EQ(screen->bubbles()[60].message.chat_id, "m1200");
    EXPECT_EQ(screen->bubbles().back().message.chat_id, "m1141");
}

// The bubble pictures are decoded once for the process: a load of new
// bubbles opens neither file again.
TEST_F(AssistantTest, TheBubblePicturesAreNotDecodedAgainForEachBubble) {
    open(QStringLiteral("0"), false);
    const QStringList names = {"bubble-flat-right", "bubble-flat-incoming"};
    testing_support::BundlePictureOpens pictures(names);
    ASSERT_TRUE(pictures.isReady());
    const std::shared_ptr<MessageUserCell> before = screen->bubbles()[0].cell;
    screen->getChatMessages();
    ASSERT_TRUE(settle([&] { return screen->bubbles()[0].cell != before && loaded(); }));
    for (const auto& bubble : screen->bubbles()) {
        EXPECT_FALSE(bubble.cell->_imageViewBackground()->image().isNull());
    }
    EXPECT_EQ(pictures.opened(), QStringList()) << "decoded again";
}

// The bubbles of one answer share one allowance of layout time, on the
// layout threads and on this thread apart: each of these would be laid out
// in time on its own, but once the answer has spent one thread's share the
// later bubbles show their plain text (still measured and given their
// rows). Each deadline is set from what a bubble's layout takes in the build
// the test runs in, on a thread that knows its fonts: eight bubbles' worth,
// so that a bubble is laid out well within it and a share holds far fewer
// than the answer's 60 bubbles; the other thread's share is ample.
TEST_F(AssistantTest, TheBubblesOfOneAnswerShareOneAllowanceOfLayoutTime) {
    showAnswerWithin(true, false);
    expectTheLastBubblesShowTheirPlainText();
}

TEST_F(AssistantTest, TheBubblesOfOneAnswerShareOneAllowanceOfThisThreadsLayoutTime) {
    showAnswerWithin(false, true);
    expectTheLastBubblesShowTheirPlainText();
}

}  // namespace

namespace {

// An answer of 60 bubbles of 5,000 letters is charged as one page would
// be: the bubbles made first keep their text, and once the answer's budget
// is spent the rest are cut, so the answer costs no more than one page.
TEST_F(AssistantTest, TheBubblesOfOneAnswerShareOneBudget) {
    showAnswer(QStringList(60, QString(5000, QLatin1Char('q'))));
    qsizetype letters = 0;
    for (int row = 0; row < 60; ++row) {
        letters += web(row)->plainText().count(QLatin1Char('q'));
    }
    EXPECT_EQ(web(0)->plainText().count(QLatin1Char('q')), 5000) << "the first bubble whole";
    EXPECT_TRUE(web(59)->plainText().contains(QStringLiteral("…")));
    EXPECT_LT(double(letters),
              platform::HtmlSanitizer::kMaxCost / platform::content::cost::kCharacter);
}

}  // namespace
