// The conversation screen against the stand-in service: the page requests,
// paging back, the row heights, and sending a text.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>
#include <QTime>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "AnswerGate.h"
#include "ConversationFixture.h"
#include "Models/ModeUser.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Bundle.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Input/GestureRecognizer.h"
#include "Platform/Screens/MenuController.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ProgressOverlay.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/Pasteboard.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TableView.h"
#include "Platform/Views/TableViewCell.h"
#include "PrivateResources.h"
#include "Session/UsersManager.h"
#include "TestSupport.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Messages/SendQuestionTableViewCell.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

namespace {

// Every check matches requests by both method and path. These two paths tell the page fetches
// apart from the sends in the recorded requests; texts, voices, pictures and given gifts all go to
// kSend.
const QString kShow = QStringLiteral("/api/messages/show");
const QString kSend = QStringLiteral("/api/messages");

// A page of `count` texts numbered from `first` (newest first, as the
// server sends them) in a conversation of `total` messages.
QByteArray page(int first, int count, int total) {
    QJsonArray list;
    // Counting down lists the newest first, as the server sends them. For example, page(21, 20,
    // 40) lists messages 40 down to 21. The checks expect message i to carry chat_id i and the
    // content 消息i.
    for (int i = first + count - 1; i >= first; --i) {
        list.append(conversation_test::textMessage(i));
    }
    // total_entries is whatever the caller passes, not the list's length. A page can therefore
    // claim a conversation larger or smaller than what it lists, and the paging tests lean on
    // that. error is always 0 and can_message always true.
    return QJsonDocument(
               QJsonObject{
                   {"error", 0}, {"total_entries", total}, {"can_message", true}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

// A conversation screen that notes the messages of the rows its table
// builds and measures.
class CountingMessager : public MessagerViewController {
  public:
    // Notes the content of each row the table asks a cell for, before the base class builds it.
    // value() gives an empty record for a row past the data, and that row is noted as an empty
    // string rather than read.
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& path) override {
        built.append(tableViewData().value(path.row) ? tableViewData().at(path.row)->content
                                                     : QString());
        return MessagerViewController::cellForRow(table, path);
    }
    // Does the same for measuring: every height request leaves the row's content in measured. A
    // test can then tell which rows were measured again after it clears the list.
    double heightForRow(platform::TableView& table, const platform::IndexPath& path) override {
        measured.append(tableViewData().value(path.row) ? tableViewData().at(path.row)->content
                                                        : QString());
        return MessagerViewController::heightForRow(table, path);
    }
    // Both lists keep order and repeats. A test that wants only the effect of one action clears
    // them first.
    QStringList built;
    QStringList measured;
};

// The fixture opens the conversation with partner 880101, named 晓晴, on a 320 by 568 screen. It
// reads the service's recorded requests to check what the screen asked.
class ConversationTest : public ServiceTest {
  protected:
    // The registry reset and registerScreens run before each test. That way a class registered for
    // the scene by an earlier test is not what open() builds. The screen size is saved here so
    // TearDown can put it back.
    void SetUp() override {
        ServiceTest::SetUp();
        savedScreen_ = platform::DeviceInfo::screenSize();
        UsersManager::share().resetState();
        Show::clearShown();
        platform::StoryboardRegistry::shared().reset();
        ConversationScreens::registerScreens();
        ModeMessageUser partner;
        partner.uid = QStringLiteral("880101");
        partner.nickname = QStringLiteral("晓晴");
        // The partner is set before any screen opens. The first page request, the sends and the
        // title therefore all read 880101 and 晓晴.
        UsersManager::share().set_userChatter(partner);
    }
    // The screen is released before the driver that shows it. Then the registry and the
    // application are reset, and the device's screen size is put back. The base class tears down
    // last.
    void TearDown() override {
        screen.reset();
        driver.reset();
        platform::StoryboardRegistry::shared().reset();
        platform::Application::shared().reset();
        platform::DeviceInfo::setScreenSize(savedScreen_);
        ServiceTest::TearDown();
    }
    // Each call builds a fresh driver and navigation stack, so a case loop must reset the screen,
    // the driver and the application before opening again. makeScreen builds whatever class is
    // registered for the scene name, which lets a test swap in CountingMessager.
    void open() {
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        auto nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        ASSERT_TRUE(driver->start(&delegate, nav));
        auto made = platform::StoryboardRegistry::shared().makeScreen(
            QLatin1String(MessagerViewController::kSceneName));
        ASSERT_TRUE(made.value);
        screen = std::dynamic_pointer_cast<MessagerViewController>(made.value);
        ASSERT_TRUE(screen);
        nav->pushViewController(screen, false);
        // A tenth of a second lets the push finish and the screen send its first page request.
        // Tests then settle until the rows arrive.
        driver->advance(0.1);
    }
    // Returns whether done became true while the driver ran. Tests wrap it in ASSERT_TRUE, so a
    // condition that never comes stops the test there.
    bool settle(const std::function<bool()>& done) {
        return testing_support::settle(*driver, done);
    }
    // Counts every recorded request whose method and path both match. clearRequests empties the
    // record, so tests either clear first or compare with a count taken before the action.
    int requestsTo(const QString& method, const QString& path) {
        int count = 0;
        for (const auto& request : service().requests()) {
            count += request.method == method && request.path == path ? 1 : 0;
        }
        return count;
    }
    // Walks the whole record so the latest match wins. With no match it returns a
    // default-constructed request.
    standin::RecordedRequest lastRequest(const QString& method, const QString& path) {
        standin::RecordedRequest last;
        for (const auto& request : service().requests()) {
            if (request.method == method && request.path == path) {
                last = request;
            }
        }
        return last;
    }
    // Gives the row contents in table order, which is oldest first. For example, page(1, 3, 3)
    // gives 消息1, 消息2, 消息3.
    QStringList contents() const {
        QStringList texts;
        for (const auto& row : screen->tableViewData()) {
            texts.append(row->content);
        }
        return texts;
    }

    // These members are reachable from the tests so they can advance time, tap and reach the key
    // window. The delegate outlives each driver started with it.
    std::unique_ptr<platform::ScreenDriver> driver;
    platform::ApplicationDelegate delegate;
    std::shared_ptr<MessagerViewController> screen;

  private:
    // Holds the device's screen size from before the test; open() sets 320 by 568, and TearDown
    // restores this one.
    QSize savedScreen_;
};

// The page arrives newest first (3, 2, 1), but the rows must read 1, 2, 3. The request asks page 1
// of 20 for the partner and names every content type the screen can show. The opened screen also
// becomes the shared conversation screen and the host of ZDMsgCellUtil.
TEST_F(ConversationTest, OpeningAsksForTheNewestPageAndShowsItOldestFirst) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const auto request = lastRequest("GET", kShow);
    EXPECT_EQ(request.param("page"), "1");
    EXPECT_EQ(request.param("per_page"), "20");
    EXPECT_EQ(request.param("uid"), "880101");
    EXPECT_EQ(request.param("content_types"),
              "text,yf_match,sound,image,text_burn,sound_burn,image_burn,text_bottle");
    EXPECT_EQ(contents(), QStringList({"消息1", "消息2", "消息3"}));
    EXPECT_EQ(screen->title(), "晓晴");
    EXPECT_EQ(MessagerViewController::sharedMessagerViewController(), screen);
    EXPECT_EQ(ZDMsgCellUtil::sharedInstance().host().get(),
              static_cast<MessageCellHost*>(screen.get()));
}

// Once the screen is popped and the test's own pointer is dropped, both the shared screen and the
// cell util's host must read null after the main queue runs. The raw pointer is streamed only to
// name the screen in a failure.
TEST_F(ConversationTest, TheSharedScreenIsGoneWithTheScreen) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    platform::ViewController* shown = screen.get();
    static_cast<platform::NavigationController*>(driver->keyWindow().rootViewController())
        ->popViewController(false);
    screen.reset();
    driver->advance(0.1);
    EXPECT_EQ(MessagerViewController::sharedMessagerViewController(), nullptr) << shown;
    EXPECT_EQ(ZDMsgCellUtil::sharedInstance().host(), nullptr);
}

// The answer serves page 1 as messages 21 up to 20 + min(total, 20), and any other page as 1 up to
// min(total, 20). With 19 rows shown, a pull asks page 1 again; its messages 21..39 are already
// rows, so 19 stay. With 20 rows, a pull asks page 2, and messages 1..20 go above 21..40, giving
// 40 rows.
TEST_F(ConversationTest, PullingDownPagesBackOnlyFromTwentyMessages) {
    struct Case {
        int total;
        QString pageAsked;
        int rowsAfter;
    };
    const Case cases[] = {{19, "1", 19}, {20, "2", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // total is captured by value for each case, because the service keeps the closure after
        // the loop pass. Each case replaces it.
        service().answerWith("GET", kShow, [total = c.total](const standin::RecordedRequest& r) {
            const int number = r.param("page").toInt();
            return standin::Reply::json(page(number == 1 ? 21 : 1, std::min(total, 20), total));
        });
        open();
        ASSERT_TRUE(
            settle([&] { return screen->tableViewData().size() == std::min(c.total, 20); }));
        const int before = requestsTo("GET", kShow);
        screen->loadMoreData();
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == before + 1; }));
        // Gives the answer time to arrive before the driver runs the main queue. The row count
        // checked next is then that of the answered page.
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.5);
        EXPECT_EQ(lastRequest("GET", kShow).param("page"), c.pageAsked);
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == c.rowsAfter; }));
        if (c.rowsAfter == 40) {
            EXPECT_EQ(screen->tableViewData().first()->content, "消息1");
            EXPECT_EQ(screen->tableViewData().last()->content, "消息40");
        }
        // Each case opens again, so the screen, driver and application from the last case are
        // dropped first.
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
    }
}

// total starts at 40, and each send raises it by one. Page n lists the 20 messages ending at total
// - (n-1)*20. With 40, page 1 is 21..40 and page 2 is 1..20; after a send, page 1 is 22..41. Every
// case expects 20 rows, no chat_id twice, and the newest message last.
TEST_F(ConversationTest, OneLoadAtATimeTheNewestWinsAndEachMessageIsOneRow) {
    struct Case {
        const char* name;
        // 'S' sends a text (answered after 300 ms; the conversation then
        // holds one message more), 'P' pulls the top down, 'R' fetches the
        // newest page; an older page is answered after 600 ms, the first
        // 'R' of a case after 600 ms too.
        const char* steps;
        QStringList pagesAsked;  // after the opening's page 1, in any order
        int newest;              // the newest message shown
        int rows;
    };
    // "RP" expects only page 1, because a pull made while the newest page is out asks nothing.
    // "SP" expects page 2 from the pull and page 1 after the send's answer, with 41 newest. "RR"
    // expects two fetches of page 1.
    const Case cases[] = {
        {"a send, then a pull before its answer", "SP", {"2", "1"}, 41, 20},
        {"a refetch while paging back", "PR", {"2", "1"}, 40, 20},
        {"two refreshes", "RR", {"1", "1"}, 40, 20},
        {"a pull while the newest page is on its way", "RP", {"1"}, 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are shared pointers to atomics. The answer closures keep them past the loop pass,
        // and they read values that the steps set while requests are being answered.
        auto total = std::make_shared<std::atomic<int>>(40);
        auto slowRefresh = std::make_shared<std::atomic<bool>>(false);
        service().answerWith("GET", kShow, [total, slowRefresh](const standin::RecordedRequest& r) {
            const int number = r.param("page").toInt();
            // Page n's newest message is total - (n-1)*20. For example, total 41 and page 2 give
            // newest 21, so the page lists messages 2..21.
            const int newest = *total - (number - 1) * 20;
            standin::Reply reply = standin::Reply::json(page(newest - 19, 20, *total));
            // Older pages are always slow. For page 1, exchange reads and clears the flag in one
            // step, so only the first page-1 fetch after an 'R' set the flag waits 600 ms. The
            // opening fetch answers at once. Short-circuiting keeps an older page from clearing
            // the flag.
            if (number > 1 || slowRefresh->exchange(false)) {
                reply.delayMs = 600;
            }
            return reply;
        });
        // total is raised when the send is received, not when its delayed answer goes out. Any
        // page fetched after that already holds the sent message.
        service().answerWith("POST", kSend, [total](const standin::RecordedRequest&) {
            ++*total;
            return standin::Reply::delayed(300, R"({"error":0,"can_message":true})");
        });
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
        // Drops the opening's request from the record, so pagesAsked counts only what the steps
        // caused.
        service().clearRequests();
        // refreshed makes only a case's first 'R' slow. In "RR" the first refresh answers after
        // 600 ms and the second at once, so the earlier request's answer comes last.
        bool refreshed = false;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'S':
                    screen->didSendText(QStringLiteral("在吗"));
                    break;
                case 'P':
                    screen->loadMoreData();
                    break;
                case 'R':
                    *slowRefresh = !refreshed;
                    refreshed = true;
                    screen->getChatMessages();
                    break;
                default:
                    FAIL() << "unknown step " << *step;
            }
            // 50 ms between steps lets each step's request leave before the next step starts. It
            // is too short for any delayed answer (300 or 600 ms) to arrive.
            driver->advance(0.05);
        }
        // Waits until at least the expected page requests were made and none is in flight. The 700
        // ms that follow cover the longest delay before the rows are read.
        ASSERT_TRUE(settle([&] {
            return requestsTo("GET", kShow) >= c.pagesAsked.size() &&
                   ApiSessionClient::sharedClient().requestsInFlight() == 0;
        }));
        ASSERT_TRUE(testing_support::letAnswersArrive(700));
        driver->advance(0.5);
        QStringList asked;
        for (const auto& request : service().requests()) {
            if (request.path == kShow) {
                asked.append(request.param("page"));
            }
        }
        // Loads on their way together may reach the service in either order.
        asked.sort();
        QStringList expected = c.pagesAsked;
        expected.sort();
        EXPECT_EQ(asked, expected);
        QStringList ids;
        for (const auto& row : screen->tableViewData()) {
            ids.append(row->chat_id);
        }
        EXPECT_EQ(ids.size(), c.rows) << ids.join(',').toStdString();
        // A set of the ids as large as the list means no message got two rows.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "each message once";
        ASSERT_FALSE(ids.isEmpty());
        EXPECT_EQ(ids.last(), QString::number(c.newest));
        // The table's own row count must match the data. A model change the table was not told of
        // would show up here.
        EXPECT_EQ(screen->tableView()->numberOfRows(0), ids.size());
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
    }
}

// The conversation shown, the member leaves it and comes back twice: the
// first fetch back is slow and brings a new message, the second fails. The
// slow one's page is shown.
TEST_F(ConversationTest, ANewestPageThatCameIsShownWhenTheNewerFetchFails) {
    // The conversation is first shown with messages 1..20.
    service().answer("GET", kShow, standin::Reply::json(page(1, 20, 20)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    testing_support::AnswerGate gate;
    // holdingFirst keeps the first request's answer, page(2, 20, 21) with messages 2..21, until
    // the gate opens. Every later request is dropped.
    service().answerWith(
        "GET", kShow,
        gate.holdingFirst(standin::Reply::json(page(2, 20, 21)), standin::Reply::dropped()));
    service().clearRequests();
    auto* stack = screen->navigationController();
    ASSERT_NE(stack, nullptr);
    // Pushing a plain screen and popping back makes the conversation fetch its newest page each
    // time it returns. After both visits there are two requests: the first held, the second
    // dropped.
    for (int visit = 1; visit <= 2; ++visit) {
        stack->pushViewController(std::make_shared<platform::ViewController>(), false);
        driver->advance(0.5);
        stack->popViewController(false);
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == visit; }));
    }
    // The newer fetch failed and took its box; the slow one keeps its own.
    ASSERT_TRUE(settle([&] { return ProgressOverlay::visibleCount(screen->view().get()) == 1; }));
    // The held page has not come yet, so the rows still end with 消息20; the failed newer fetch must
    // not have changed them.
    driver->advance(0.3);
    EXPECT_EQ(contents().last(), "消息20");

    // The held page arrives after a newer fetch has already failed, and it is still taken. The
    // rows become 2..21, 20 in all.
    gate.open();
    EXPECT_TRUE(settle([&] { return !contents().isEmpty() && contents().last() == "消息21"; }));
    EXPECT_EQ(screen->tableViewData().size(), 20);
}

// After a send the newest page is fetched without a box. The member deletes
// a message while that fetch is out and the server takes the delete: the
// page, asked before the delete, comes without it. No failure is needed,
// only a slow answer.
TEST_F(ConversationTest, AMessageDeletedWhileTheFetchAfterASendIsOutDoesNotComeBack) {
    // The conversation starts with three messages. Sends and deletes answer at once, so only the
    // held page is slow.
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    service().answer("POST", "/api/messages/delete_chat", standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    driver->advance(0.5);
    // The page the send fetches: the three messages and the sent one's copy.
    QJsonArray newest{QJsonObject{{"chat_id", "4"},
                                  {"content_type", "text"},
                                  {"content", "晚上见"},
                                  {"is_self", 1},
                                  {"created_at", 1456560004}}};
    // The sent message's copy, chat_id 4 with is_self, leads the list, and 3, 2, 1 follow, keeping
    // the page newest first with total 4.
    for (int i = 3; i >= 1; --i) {
        newest.append(conversation_test::textMessage(i));
    }
    testing_support::AnswerGate gate;
    // Every page fetch from here is held until the gate opens. The page asked after the send
    // therefore comes only after the delete.
    service().answerWith("GET", kShow,
                         gate.holding(standin::Reply::json(conversation_test::pageOf(newest, 4))));
    service().clearRequests();
    screen->didSendText(QStringLiteral("晚上见"));
    // The send's answer makes the screen fetch the newest page. With the record cleared, this is
    // that one request.
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 1; }));
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0) << "fetched without a box";

    // Row 1 holds 消息2. The long press selects it for the menu, and the delete's accepted answer
    // takes it off before the held page arrives.
    const QPointF second = screen->tableView()->rectForRow({0, 1}).center();
    screen->handleLongPress(second);
    screen->deleteMenuAction();
    ASSERT_TRUE(settle([&] { return !contents().contains("消息2"); }));

    // The page still lists 消息2, because it was asked before the delete, yet the rows must stay
    // without it. Meanwhile the sent row takes its server copy with chat_id 4.
    gate.open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().last()->hasChatId(); }));
    driver->advance(0.5);
    EXPECT_EQ(contents(), QStringList({"消息1", "消息3", "晚上见"}));
}

// The member sends while a fetch of the newest page asked before is out;
// the server takes the send, and the fetch the send asks fails. The older
// page is then taken with the sent message kept in it.
TEST_F(ConversationTest, ASendAcceptedWhileAnOlderFetchIsOutKeepsItsRowWhenThatPageIsTaken) {
    // The conversation starts with three messages, and sends are accepted.
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    testing_support::AnswerGate gate;
    // The first page fetch is held until the gate opens. Any later one is dropped, so the fetch
    // that the send asks fails.
    service().answerWith(
        "GET", kShow,
        gate.holdingFirst(standin::Reply::json(page(1, 3, 3)), standin::Reply::dropped()));
    service().clearRequests();
    auto* stack = screen->navigationController();
    ASSERT_NE(stack, nullptr);
    stack->pushViewController(std::make_shared<platform::ViewController>(), false);
    driver->advance(0.5);
    // Coming back makes the screen fetch its newest page, and that request is the held one.
    stack->popViewController(false);  // the fetch of the newest page, held
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 1; }));

    // The send is accepted at once, and the newest-page fetch it asks is dropped. The earlier
    // fetch is still held, leaving one request in flight.
    screen->didSendText(QStringLiteral("明天见"));
    ASSERT_TRUE(settle([&] {
        return requestsTo("GET", kShow) == 2 &&
               ApiSessionClient::sharedClient().requestsInFlight() == 1;  // the send's fetch failed
    }));
    driver->advance(0.3);
    // The held page, asked before the send, lists only 1..3. Taking it must keep the sent row at
    // the end, not marked failed.
    gate.open();
    ASSERT_TRUE(testing_support::letAnswersArrive(100));
    driver->advance(0.5);
    EXPECT_EQ(contents(), QStringList({"消息1", "消息2", "消息3", "明天见"}));
    EXPECT_FALSE(screen->isFailed(screen->tableViewData().last()));
}

// Page 1 lists 26..45. Page 2 lists 11..30, and five of those (26..30) are already rows. The first
// page-2 request is dropped; then the newest page is fetched; then a pull asks page 2 again and
// adds 11..25, giving 20 + 15 = 35 rows from 11 to 45.
TEST_F(ConversationTest, OlderPagesAddOnlyTheMessagesNotShownAndAFailedOneIsAskedAgainByAPull) {
    // New messages came in meanwhile: page 2 overlaps the rows by five.
    auto dropNext = std::make_shared<std::atomic<bool>>(false);
    service().answerWith("GET", kShow, [dropNext](const standin::RecordedRequest& r) {
        if (r.param("page") == "1") {
            return standin::Reply::json(page(26, 20, 45));
        }
        if (dropNext->exchange(false)) {
            return standin::Reply::dropped();
        }
        return standin::Reply::json(page(11, 20, 45));
    });
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    service().clearRequests();
    *dropNext = true;
    // dropNext is set only after the opening, so the opening's page 1 is unaffected and only this
    // page-2 request fails.
    screen->loadMoreData();
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    // The dropped page leaves the rows as they were.
    EXPECT_EQ(screen->tableViewData().size(), 20);
    screen->getChatMessages();  // the newest page, not the failed older one
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    // The failed page 2 is asked again, not page 3, even after the newest page was fetched in
    // between.
    screen->loadMoreData();
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == 3; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    QStringList asked;
    for (const auto& request : service().requests()) {
        asked.append(request.param("page"));
    }
    EXPECT_EQ(asked, (QStringList{"2", "1", "2"}));
    ASSERT_EQ(screen->tableViewData().size(), 35);
    EXPECT_EQ(screen->tableViewData().first()->chat_id, "11");
    EXPECT_EQ(screen->tableViewData().last()->chat_id, "45");
}

// Each case shows three rows, then fetches again. Only an answer that has a list replaces the
// rows, here an empty one. A failed answer, a missing list and a null list all keep the three
// rows.
TEST_F(ConversationTest, APageWithoutAListKeepsTheRowsShown) {
    struct Case {
        const char* name;
        const char* answer;
        qsizetype rowsAfter;
    };
    const Case cases[] = {
        {"failed", R"({"error":-1,"error_reason":"x"})", 3},
        {"no list", R"({"error":0,"total_entries":3})", 3},
        {"null list", R"({"error":0,"list":null})", 3},
        {"empty list", R"({"error":0,"total_entries":0,"list":[]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        service().answer("GET", kShow, standin::Reply::json(c.answer));
        const int before = requestsTo("GET", kShow);
        screen->getChatMessages();
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == before + 1; }));
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.1);
        EXPECT_EQ(screen->tableViewData().size(), c.rowsAfter);
        EXPECT_EQ(screen->tableView()->numberOfRows(0), c.rowsAfter);
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
    }
}

// With false, the height comes from the kind and the action alone. A text or a yf_match with
// answer_question gets 115, a yf_match with wait_answer gets 70, and image_burn gets 128. With
// true, a text's height is what ZDMsgCellUtil measures for it.
TEST_F(ConversationTest, RowHeightsFollowTheMessageKind) {
    struct Case {
        QString type;
        QString action;
        double height;
    };
    const Case cases[] = {
        {"text", "answer_question", 115},
        {"yf_match", "answer_question", 115},
        {"image_burn", "", 128},
        {"yf_match", "wait_answer", 70},
        {"yf_match", "show_match_score", 120},
        {"yf_match", "", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + " " + c.action).toStdString());
        ModeMessagesUserDialogue message;
        message.content_type = c.type;
        message.action = c.action;
        EXPECT_EQ(MessagerViewController::rowHeight(message, false), c.height);
    }
    ModeMessagesUserDialogue text;
    text.content_type = QStringLiteral("text");
    text.content = QStringLiteral("你好");
    EXPECT_EQ(MessagerViewController::rowHeight(text, true),
              ZDMsgCellUtil::sharedInstance().cellHeightForMsg(text, true));
}

// textToSend returns nothing for empty or blank input. Otherwise the text goes out as typed while
// its trimmed length is at most 100, so 99 b's plus two spaces (101 characters) go unchanged.
// longText, 153 characters, trims to 150 and is cut to its first 100.
TEST_F(ConversationTest, TextsAreTrimmedOnlyWhenBlankOrTooLong) {
    // Three spaces and 37 letters make 40 characters; leading spaces are kept in a short text.
    const QString spaced = QStringLiteral("   ") + QString(37, QChar('a'));
    const QString longText =
        QStringLiteral("  ") + QString(150, QChar(0x597D)) + QStringLiteral(" ");
    struct Case {
        QString typed;
        std::optional<QString> sent;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {" \n \t", std::nullopt},
        {spaced, spaced},
        {longText, QString(100, QChar(0x597D))},
        {QString(99, QChar('b')) + "  ", QString(99, QChar('b')) + "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(MessagerViewController::textToSend(c.typed), c.sent);
    }
}

// A blank text asks nothing of the server and adds no row. It shows a toast instead.
TEST_F(ConversationTest, ABlankTextIsNotSent) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    screen->didSendText(QStringLiteral("  \n "));
    driver->advance(0.5);
    EXPECT_EQ(requestsTo("POST", kSend), 0);
    ASSERT_FALSE(Show::shown().isEmpty());
    EXPECT_EQ(Show::shown().last().text, "消息不能为空");
    EXPECT_EQ(screen->tableViewData().size(), 3);
}

// The sent row shows before any answer, without a chat_id, and cancelPhotoType reads 2. Once the
// send is accepted, the newest page of four messages replaces that row with the server's copy. The
// request carries the content, the partner's uid and content type text.
TEST_F(ConversationTest, ASentTextShowsAtOnceAndTheServersCopyReplacesIt) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    service().answer("GET", kShow, standin::Reply::json(page(1, 4, 4)));
    screen->didSendText(QStringLiteral("周末一起喝咖啡吧"));
    ASSERT_EQ(screen->tableViewData().size(), 4);
    EXPECT_FALSE(screen->tableViewData().last()->hasChatId());
    EXPECT_EQ(screen->tableViewData().last()->content, "周末一起喝咖啡吧");
    EXPECT_EQ(screen->cancelPhotoType(), 2);
    ASSERT_TRUE(settle([&] { return screen->tableViewData().last()->hasChatId(); }));
    const auto sent = lastRequest("POST", kSend);
    EXPECT_EQ(sent.param("content"), "周末一起喝咖啡吧");
    EXPECT_EQ(sent.param("uid"), "880101");
    EXPECT_EQ(sent.param("content_type"), "text");
}

// The send is refused, so the sent row stays, marked failed. Row 0's content is made 300
// characters long without telling the table. If row 0 were measured again, on the insert or on the
// answer, its height would change.
TEST_F(ConversationTest, ASendAndItsAnswerChangeOnlyTheSentRow) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend,
                     standin::Reply::json(R"({"error":-1,"error_reason":"对方已拒收"})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    driver->advance(0.5);
    // The height is taken after the rows settle and before the content changes.
    const double before = screen->tableView()->rectForRow({0, 0}).height();
    // The first message grows behind the table's back: only a row measured
    // again would show it.
    screen->tableViewData().first()->content = QString(300, QChar(u'长'));
    screen->didSendText(QStringLiteral("你好"));
    // The row is inserted at once, before the send leaves.
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 4);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    ASSERT_TRUE(screen->isFailed(screen->tableViewData().last()));
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRow({0, 0}).height(), before)
        << "each message is measured once";
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 4);
}

// A conversation of `total` texts, served a page of `per_page` at a time as
// the app asks, newest first.
standin::Reply pageAsAsked(const standin::RecordedRequest& request, int total) {
    // A missing or zero per_page or page is treated as 1; toInt gives 0 for an absent parameter.
    const int perPage = std::max(1, request.param("per_page").toInt());
    // Worked example: total 1000, per_page 20, page 3 give newest 1000 - 40 = 960.
    const int newest = total - (std::max(1, request.param("page").toInt()) - 1) * perPage;
    // In that example oldest is 941, so the page lists 20 messages. Past the last page, newest
    // drops to 0 or below; oldest clamps to 1 and the count to 0, so page 51 of 1000 lists
    // nothing.
    const int oldest = std::max(1, newest - perPage + 1);
    return standin::Reply::json(page(oldest, std::max(0, newest - oldest + 1), total));
}

// Forty-nine pulls bring the rows to 1000, twenty at a time. A send then raises total to 1001, and
// the newest page, 982..1001, replaces all rows. The hook must see message 1001, fewer than 100
// texts, and none of 1..950.
TEST_F(ConversationTest, ASendAtAThousandRowsMeasuresOnlyTheNewMessages) {
    // A thousand rows, pulled in twenty at a time as the member pages back.
    auto total = std::make_shared<std::atomic<int>>(1000);
    // total is read at each request, so the page fetched after the send already holds 1001.
    service().answerWith("GET", kShow, [total](const standin::RecordedRequest& request) {
        return pageAsAsked(request, total->load());
    });
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    for (int rows = 40; rows <= 1000; rows += 20) {
        screen->loadMoreData();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == rows; })) << rows;
    }
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    screen->scrollToBottomAnimated(false);  // the member reads the newest again
    driver->advance(0.5);
    QStringList measured;
    ZDTextMsgCell::setMeasuringHook([&](const QString& text) { measured.append(text); });
    // An empty shared_ptr with a deleter clears the hook when the scope ends, including when an
    // ASSERT returns early. The hook's lambda refers to measured, a local of this test.
    const std::shared_ptr<void> unhook(nullptr,
                                       [](void*) { ZDTextMsgCell::setMeasuringHook(nullptr); });
    // The server's copy comes back with the newest page, which takes the
    // place of the rows.
    total->store(1001);
    // total was raised just before the send, so the fetch that the send's answer causes brings
    // message 1001.
    screen->didSendText(QStringLiteral("在吗"));
    ASSERT_TRUE(settle([&] {
        return screen->tableViewData().size() == 20 &&
               screen->tableViewData().last()->chat_id == QLatin1String("1001");
    }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(1);
    EXPECT_TRUE(measured.contains("消息1001")) << "the new message is measured";
    // Besides it, only the rows on screen are laid out (a dozen or so).
    EXPECT_LT(measured.size(), 100);
    for (int i = 1; i <= 950; ++i) {
        ASSERT_FALSE(measured.contains(QStringLiteral("消息%1").arg(i))) << i << " measured again";
    }
}

// A server that sends more than the 20 messages asked for: the newest page
// and an older one each get rows for their 20 newest messages, and no other
// message is measured.
TEST_F(ConversationTest, APageLongerThanAskedForGetsRowsOnlyForItsNewestMessages) {
    // Page 1 answers with all 300 messages and page 2 with 1..280, each far more than the 20
    // asked. The rows take the 20 newest of each: first 281..300, then 261..280 above them, 40
    // rows.
    service().answerWith("GET", kShow, [](const standin::RecordedRequest& request) {
        return standin::Reply::json(request.param("page") == "1" ? page(1, 300, 300)
                                                                 : page(1, 280, 300));
    });
    QStringList measured;
    ZDTextMsgCell::setMeasuringHook([&](const QString& text) { measured.append(text); });
    const std::shared_ptr<void> unhook(nullptr,
                                       [](void*) { ZDTextMsgCell::setMeasuringHook(nullptr); });
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() >= 20; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(screen->tableViewData().size(), 20);
    EXPECT_EQ(screen->tableViewData().first()->content, "消息281");
    EXPECT_EQ(screen->tableViewData().last()->content, "消息300");

    screen->loadMoreData();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() >= 40; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(lastRequest("GET", kShow).param("page"), "2");
    EXPECT_EQ(screen->tableViewData().size(), 40);
    EXPECT_EQ(screen->tableViewData().first()->content, "消息261");
    // Nothing beyond each page's newest 20 may be measured, even while the page is read.
    for (int i = 1; i <= 260; ++i) {
        ASSERT_FALSE(measured.contains(QStringLiteral("消息%1").arg(i))) << i << " measured";
    }
}

// Two burn texts opened with time left, at the top of the rows, off screen:
// a rebuild of the table reads whether each still shows, but measures
// neither text again; one whose time is up is hidden at once.
TEST_F(ConversationTest, OpenedBurnTextsAreNotMeasuredAgainWhenTheTableIsRebuilt) {
    // A minute ahead of the app's clock, stored under each burn text's openedKey. A value ahead of
    // the clock keeps the text showing; 0 later hides it.
    const qint64 later =
        platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch() + 60000;
    QJsonArray list;
    // Texts 20 down to 3 come first, then rb2 and rb1 at the end of the newest-first list. In the
    // rows, rb1 is row 0 and rb2 row 1, twenty in all.
    for (int i = 20; i >= 3; --i) {
        list.append(conversation_test::textMessage(i));
    }
    for (const char* id : {"rb2", "rb1"}) {
        platform::UserDefaults::standard().setInteger(ZDMsgCellUtil::openedKey(id), later);
        // The content is repeated twenty times so an opened burn text is taller than a closed one.
        list.append(QJsonObject{
            {"chat_id", QLatin1String(id)},
            {"content_type", "text_burn"},
            {"content", QStringLiteral("阅后即焚%1").arg(QLatin1String(id)).repeated(20)},
            {"is_self", 0},
            {"created_at", 1456560000}});
    }
    service().answer("GET", kShow, standin::Reply::json(conversation_test::pageOf(list, 20)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    ASSERT_EQ(screen->tableViewData().at(1)->chat_id, "rb2");
    // The height is taken with the text opened and measured once.
    const double opened = screen->tableView()->rectForRow({0, 1}).height();
    EXPECT_GT(opened, ZDMsgCellUtil::kClosedBurnTextHeight);
    // A null cell means the row is off screen. The streamed message prints only when a cell
    // exists.
    ASSERT_EQ(screen->tableView()->cellForRow({0, 1}), nullptr) << "the row is on screen";

    QStringList measured;
    ZDTextMsgCell::setMeasuringHook([&](const QString& text) { measured.append(text); });
    const std::shared_ptr<void> unhook(nullptr,
                                       [](void*) { ZDTextMsgCell::setMeasuringHook(nullptr); });
    // Three rebuilds read each burn text's opened time again, and none may measure its text.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        screen->reloadTable();
    }
    for (const QString& text : measured) {
        EXPECT_FALSE(text.startsWith(QStringLiteral("阅后即焚"))) << "measured again";
    }
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRow({0, 1}).height(), opened);

    // 0 puts the opened time behind the clock, so the next rebuild gives the row a height of 0.
    platform::UserDefaults::standard().setInteger(ZDMsgCellUtil::openedKey("rb2"), 0);
    screen->reloadTable();
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRow({0, 1}).height(), 0) << "its time is up";
}

// The counting class is registered before open() builds the scene, and TearDown's registry reset
// drops it. The rows start as 21..40. After the send the newest page is 22..41, so 21 leaves, 41
// is new, and only 消息41 may be built or measured.
TEST_F(ConversationTest, AnAcceptedSendChangesOnlyTheSentRowAndTheRowsThePageBrings) {
    platform::StoryboardRegistry::shared().registerScreenClass(
        QLatin1String(MessagerViewController::kSceneName),
        [] { return std::make_shared<CountingMessager>(); });
    service().answer("GET", kShow, standin::Reply::json(page(21, 20, 40)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    // The registration made the screen a CountingMessager, so this cast holds.
    auto& counting = static_cast<CountingMessager&>(*screen);
    counting.built.clear();
    counting.measured.clear();
    // Keeps the old records so their identity can be compared after the page arrives.
    const QList<MessageRecord> before = screen->tableViewData();
    // The server's copy (message 41, the member's own) comes with the
    // newest page; message 21 falls out of it.
    service().answer("GET", kShow, standin::Reply::json(page(22, 20, 41)));
    screen->didSendText(QStringLiteral("消息41"));
    ASSERT_TRUE(settle([&] { return screen->tableViewData().last()->hasChatId(); }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(1);

    ASSERT_EQ(screen->tableViewData().size(), 20);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 20);
    EXPECT_EQ(screen->tableViewData().first()->chat_id, "22");
    EXPECT_EQ(screen->tableViewData().last()->chat_id, "41");
    // Each list must be non-empty and hold only 消息41. The sent row was built and measured, and no
    // other row was.
    for (const auto* rows : {&counting.built, &counting.measured}) {
        SCOPED_TRACE(rows == &counting.built ? "built" : "measured");
        EXPECT_FALSE(rows->isEmpty());
        EXPECT_EQ(rows->count(QStringLiteral("消息41")), rows->size())
            << "another row than the sent one: " << rows->join(',').toStdString();
    }
    // The messages the page brings again keep their rows' records.
    for (int row = 0; row < 19; ++row) {
        // Rows 0..18 now show 22..40, which were rows 1..19, and the same record objects must be
        // kept.
        EXPECT_EQ(screen->tableViewData().at(row).get(), before.at(row + 1).get()) << row;
    }
    const QRectF last = screen->tableView()->rectForRow({0, 19});
    const QRectF shown = screen->tableView()->bounds();
    // The last row's bottom lies within a point of the view's bottom, so the sent row was scrolled
    // into view.
    EXPECT_NEAR(last.bottom(), shown.bottom(), 1) << "the sent row shows at the bottom";
}

// Rows 1..20 are painted first. The sent row then scrolls in over thirty frames of 1/60 s and
// takes its server copy, message 21. None of the three row pictures may be opened again meanwhile.
TEST_F(ConversationTest, ASentTextsRowIsLaidOutWithoutDecodingTheRowPicturesAgain) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 20, 20)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":true})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 20; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    // grab paints the window, so the pictures the rows use are loaded before counting starts.
    driver->keyWindow().window().grab();  // the rows shown, laid out and painted
    // Copies of the row pictures of this process's own: the other test
    // processes that read the bundle meanwhile are not counted.
    const QStringList names = {"bubble-flat-right", "JF_text", "JF_text_left"};
    testing_support::BundlePictureOpens pictures(names);
    ASSERT_TRUE(pictures.isReady());
    // The sent row scrolls in, then takes its server copy (message 21).
    service().answer("GET", kShow, standin::Reply::json(page(2, 20, 21)));
    screen->didSendText(QStringLiteral("消息21"));
    for (int frame = 0; frame < 30; ++frame) {
        driver->advance(1.0 / 60);
        driver->keyWindow().window().grab();
    }
    ASSERT_TRUE(settle([&] { return screen->tableViewData().last()->hasChatId(); }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    driver->keyWindow().window().grab();

    // Row 19, the sent message, must be a text cell showing the last record, the server copy.
    auto* sent = dynamic_cast<ZDTextMsgCell*>(screen->tableView()->cellForRow({0, 19}));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->dialogue(), screen->tableViewData().last());
    EXPECT_EQ(pictures.opened(), QStringList()) << "decoded again";
}

// Refused with a reason, the toast shows that reason; lost with an empty 500, the toast is the
// network message. Either way the sent row stays as a fourth row, marked failed.
TEST_F(ConversationTest, ARefusedOrLostTextStaysMarkedAsFailed) {
    struct Case {
        const char* name;
        standin::Reply reply;
        QString toast;
    };
    const Case cases[] = {
        {"refused", standin::Reply::json(R"({"error":-1,"error_reason":"对方已拒收"})"),
         "对方已拒收"},
        {"lost", standin::Reply::json("", 500), "发送失败，请检查网络"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
        service().answer("POST", kSend, c.reply);
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        Show::clearShown();
        screen->didSendText(QStringLiteral("你好"));
        // The record is taken right after the send, so isFailed checks that same record.
        const MessageRecord row = screen->tableViewData().last();
        ASSERT_TRUE(settle([&] { return screen->isFailed(row); }));
        EXPECT_EQ(screen->tableViewData().size(), 4);
        ASSERT_FALSE(Show::shown().isEmpty());
        EXPECT_EQ(Show::shown().last().text, c.toast);
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
    }
}

// Copy is offered for texts only, and delete for texts, pictures and voices. Burn texts, burn
// pictures, gifts and match rows offer nothing.
TEST_F(ConversationTest, OnlyTextsPicturesAndVoicesOfferTheMenu) {
    struct Case {
        QString type;
        QStringList titles;
    };
    const Case cases[] = {
        {"text", {"拷贝", "删除"}}, {"image", {"删除"}}, {"sound", {"删除"}},
        {"image_burn", {}},         {"gift", {}},        {"yf_match", {}},
        {"text_burn", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        ModeMessagesUserDialogue message;
        message.content_type = c.type;
        EXPECT_EQ(MessagerViewController::menuTitles(message), c.titles);
    }
}

// Copy puts the row's text on the general pasteboard. A refused delete keeps the row; only an
// accepted one takes it off, leaving 消息1 and 消息3.
TEST_F(ConversationTest, CopyPutsTheTextOnThePasteboardAndDeleteWaitsForTheServer) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", "/api/messages/delete_chat",
                     standin::Reply::json(R"({"error":-1,"error_reason":"删除失败了"})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    driver->advance(0.5);
    // This point is the centre of row 1, 消息2. The long press is repeated before each menu action.
    const QPointF middle = screen->tableView()->rectForRow({0, 1}).center();
    screen->handleLongPress(middle);
    ASSERT_TRUE(platform::MenuController::shared().isMenuVisible());
    screen->copyMenuAction();
    EXPECT_EQ(platform::Pasteboard::general().string(), "消息2");

    screen->handleLongPress(middle);
    screen->deleteMenuAction();
    ASSERT_TRUE(settle([&] { return requestsTo("POST", "/api/messages/delete_chat") == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_EQ(lastRequest("POST", "/api/messages/delete_chat").param("chat_id"), "2");
    EXPECT_EQ(screen->tableViewData().size(), 3);

    service().answer("POST", "/api/messages/delete_chat", standin::Reply::json(R"({"error":0})"));
    screen->handleLongPress(middle);
    screen->deleteMenuAction();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    EXPECT_EQ(contents(), QStringList({"消息1", "消息3"}));
}

// A row without a chat_id has not been sent. Deleting it only shows a notice for its kind and
// keeps the row, and no delete request goes out for any of the three kinds.
TEST_F(ConversationTest, DeletingARowNotYetSentOnlyExplains) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 1, 1)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 1; }));
    struct Case {
        QString type;
        QString notice;
    };
    const Case cases[] = {
        {"text", "请等消息发送成功后，再进行删除"},
        {"image", "请等图片发送成功后，再进行删除"},
        {"sound", "请等语音发送成功后，再进行删除"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const MessageRecord row = screen->tableViewData().first();
        // Emptying chat_id makes the row read as not yet sent. The table is rebuilt so the cell
        // shows the new kind.
        row->chat_id = QString();
        row->content_type = c.type;
        screen->reloadTable();
        driver->advance(0.2);
        screen->handleLongPress(screen->tableView()->rectForRow({0, 0}).center());
        screen->deleteMenuAction();
        ASSERT_FALSE(Show::shown().isEmpty());
        EXPECT_EQ(Show::shown().last().text, c.notice);
        EXPECT_EQ(screen->tableViewData().size(), 1);
    }
    EXPECT_EQ(requestsTo("POST", "/api/messages/delete_chat"), 0);
}

TEST_F(ConversationTest, VoiceDurationsAreTheRecordingsOwnLength) {
    const std::pair<double, std::optional<int>> cases[] = {
        {0, std::nullopt},
        {0.9, std::nullopt},
        {0.9999, std::nullopt},
        {1.0, 1},
        {1.4, 1},
        {1.6, 2},
        {57.6, 58},
        {59.5, 60},
        {60, 60},
        {61, 60},
    };
    for (const auto& [seconds, sent] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(MessagerViewController::voiceDuration(qint64(std::llround(seconds * 11025))),
                  sent);
    }
}

// A 200 by 150 picture keeps its size. A 3000 by 3000 picture of random pixels, which compresses
// poorly, must come out no larger than kLargestPicture and narrower than it went in.
TEST_F(ConversationTest, LargePicturesAreMadeSmallerBeforeSending) {
    QImage small(200, 150, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QByteArray smallBytes = MessagerViewController::pictureBytes(small);
    EXPECT_FALSE(smallBytes.isEmpty());
    EXPECT_EQ(QImage::fromData(smallBytes).size(), small.size());

    QImage noisy(3000, 3000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < noisy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x) {
            line[x] = random->generate();
        }
    }
    const QByteArray noisyBytes = MessagerViewController::pictureBytes(noisy);
    EXPECT_LE(noisyBytes.size(), MessagerViewController::kLargestPicture);
    EXPECT_LT(QImage::fromData(noisyBytes).width(), noisy.width());
}

// Which answer code removes the row depends on the kind. A text goes on -5 and stays marked failed
// on -1; a voice and a picture behave the other way round.
TEST_F(ConversationTest, RefusedSendsRemoveOrMarkTheRowByKind) {
    QTemporaryDir dir;
    // The voice file is written inside dir, and QTemporaryDir removes it with the directory at the
    // end of the test.
    const QString voice = conversation_test::voiceFileIn(dir);
    struct Case {
        const char* kind;
        int code;
        bool removed;
    };
    const Case cases[] = {
        {"text", -5, true},   {"text", -1, false},   {"voice", -1, true},
        {"voice", -5, false}, {"picture", -1, true}, {"picture", -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.code));
        service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
        service().answer(
            "POST", kSend,
            standin::Reply::json(
                QStringLiteral(R"({"error":%1,"error_reason":"不行"})").arg(c.code).toUtf8()));
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        const QString kind = QLatin1String(c.kind);
        if (kind == "text") {
            screen->didSendText(QStringLiteral("你好"));
        } else if (kind == "voice") {
            screen->sendAudio(voice, 5);
        } else {
            QImage picture(40, 40, QImage::Format_RGB32);
            picture.fill(Qt::red);
            screen->sendPicture(picture);
        }
        // The row is taken before the answer, so isFailed checks the sent row.
        const MessageRecord row = screen->tableViewData().last();
        ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
        if (c.removed) {
            ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        } else {
            ASSERT_TRUE(settle([&] { return screen->isFailed(row); }));
            EXPECT_EQ(screen->tableViewData().size(), 4);
        }
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
        // Clearing makes the next case's requestsTo count from zero.
        service().clearRequests();
    }
}

// Each accepted send, voice or picture, makes the screen fetch its page again. The voice goes out
// as sound with its duration. With burn set, the picture goes as image_burn.
TEST_F(ConversationTest, AVoiceAndAPictureGoOutAsFilesAndTheRowsAreFetchedAgain) {
    QTemporaryDir dir;
    const QString voice = conversation_test::voiceFileIn(dir);
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const int fetches = requestsTo("GET", kShow);
    screen->sendAudio(voice, 7);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 1; }));
    auto sent = lastRequest("POST", kSend);
    EXPECT_EQ(sent.param("content_type"), "sound");
    EXPECT_EQ(sent.param("duration"), "7");
    EXPECT_EQ(sent.param("uid"), "880101");

    screen->setIsBurn(true);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    screen->sendPicture(picture);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 2; }));
    sent = lastRequest("POST", kSend);
    EXPECT_EQ(sent.param("content_type"), "image_burn");
}

// The app's clock is set after the screen opens. Each sent row's created_at must equal it in
// seconds, whether the send is a text, a voice or a picture.
TEST_F(ConversationTest, ASentMessageIsStampedByTheAppsClock) {
    QTemporaryDir dir;
    const QString voice = conversation_test::voiceFileIn(dir);
    // A fixed UTC time, so a stamp taken from the system clock instead of the app's would not
    // match.
    const QDateTime dayOn(QDate(2016, 2, 29), QTime(12, 0), Qt::UTC);
    const std::function<void()> sends[] = {
        [&] { screen->didSendText(QStringLiteral("你好")); },
        [&] { screen->sendAudio(voice, 5); },
        [&] {
            QImage picture(40, 40, QImage::Format_RGB32);
            picture.fill(Qt::red);
            screen->sendPicture(picture);
        },
    };
    const char* const kinds[] = {"text", "voice", "picture"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i]);
        service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
        service().answer("POST", kSend, standin::Reply::json(R"({"error":-1})"));
        open();
        ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
        // The clock is set after the screen opens, so only the send reads it.
        platform::MainQueue::instance().setCurrentDateTime(dayOn);
        sends[i]();
        ASSERT_EQ(screen->tableViewData().size(), 4);
        EXPECT_EQ(screen->tableViewData().last()->created_at, dayOn.toSecsSinceEpoch());
        ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        screen.reset();
        driver.reset();
        platform::Application::shared().reset();
        service().clearRequests();
    }
}

// The picture row and the overlay show at once, while nothing is in flight. The upload starts only
// after encoding, and by then the overlay is gone. The upload's last part stays within
// kLargestPicture.
TEST_F(ConversationTest, APictureIsEncodedAwayFromTheMainQueueUnderTheProgressOverlay) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    QImage picture(1200, 900, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the encoded size, the same on each run.
    QRandomGenerator noise(7);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = noise.generate() | 0xFF000000U;
        }
    }
    screen->sendPicture(picture);
    EXPECT_EQ(screen->tableViewData().size(), 4) << "the row shows at once";
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 1);
    EXPECT_EQ(ApiSessionClient::sharedClient().requestsInFlight(), 0)
        << "nothing goes out before the encoding is done";
    // The encoding's hand-over hides the overlay and starts the upload in
    // one turn: wait for the upload, not for time (its answer's refetch
    // shows an overlay again).
    ASSERT_TRUE(testing_support::waitUntil([&] {
        // advance(0) runs what the main queue holds without moving the clock, so the wait ends
        // when the upload starts, not when time passes.
        driver->advance(0);
        return ApiSessionClient::sharedClient().requestsInFlight() > 0;
    }));
    EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
    const auto sent = lastRequest("POST", kSend);
    ASSERT_FALSE(sent.parts.isEmpty());
    EXPECT_LE(sent.parts.back().data.size(), MessagerViewController::kLargestPicture);
}

// A gift unpacked or given while a page fetch is out, each held until the
// test lets it answer: every request's box stays until its own answer, so
// both show while both are out, the one still out keeps its box when the
// other answers, and none is left when both did.
TEST_F(ConversationTest, AGiftActionAndAPageFetchEachEndOnlyTheirOwnBox) {
    const QString unpack = QStringLiteral("/api/gifts/unpack");
    struct Case {
        const char* name;
        bool give;         // give a gift, else unpack one
        bool giftFirst;    // the gift request is asked before the page fetch
        bool giftAnswers;  // the gift request answers first, else the page
    } cases[] = {
        {"unpack asked during the fetch, answered first", false, false, true},
        {"give asked during the fetch, answered first", true, false, true},
        {"unpack asked before the fetch, answered first", false, true, true},
        {"give asked before the fetch, answered first", true, true, true},
        {"unpack asked during the fetch, answered last", false, false, false},
        {"give asked before the fetch, answered last", true, true, false},
    };
    // The conversation opens once for all cases. Each case then fetches again and asks one gift
    // action.
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    // Counts the ProgressHUD views that are showing among the screen view's direct subviews.
    const auto boxesShown = [&] {
        int shown = 0;
        for (const auto& view : screen->view()->subviews()) {
            const auto* box = dynamic_cast<const platform::ProgressHUD*>(view.get());
            shown += box && box->isShowing() ? 1 : 0;
        }
        return shown;
    };
    // A gift record for the unpack action to act on; it is not among the rows.
    auto gift = std::make_shared<ModeMessagesUserDialogue>();
    gift->chat_id = QStringLiteral("g1");
    gift->content_type = QStringLiteral("gift");
    // Each case's page holds one message more than the last. A case knows its page arrived when
    // the row count reaches rows.
    int rows = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(boxesShown(), 0);
        Show::clearShown();
        ++rows;  // each fetch brings one message more
        testing_support::AnswerGate pageGate;
        testing_support::AnswerGate giftGate;
        service().answerWith("GET", kShow,
                             pageGate.holding(standin::Reply::json(page(1, rows, rows))));
        // The gift action is refused with a reason, so its answer shows a toast. That toast is how
        // the case knows the gift request answered.
        service().answerWith(
            "POST", c.give ? kSend : unpack,
            giftGate.holding(standin::Reply::json(R"({"error":-1,"error_reason":"余额不足"})")));
        // Cleared before asking, so each case's counts start at zero.
        service().clearRequests();
        const auto askGift = [&] {
            if (c.give) {
                // Giving goes out to kSend and unpacking to the unpack path, matching the answer
                // registered for the case.
                ZDMsgCellUtil::sharedInstance().sendGift(1, 12, false);
            } else {
                ZDMsgCellUtil::sharedInstance().openGiftWithCell(gift);
            }
        };
        if (c.giftFirst) {
            askGift();
            screen->getChatMessages();
        } else {
            screen->getChatMessages();
            askGift();
        }
        // Both requests reached the service and both are held, so both boxes must show.
        ASSERT_TRUE(settle([&] {
            return requestsTo("GET", kShow) == 1 &&
                   requestsTo("POST", c.give ? kSend : unpack) == 1;
        }));
        EXPECT_EQ(boxesShown(), 2) << "each request shows its own box";

        // The case opens whichever gate answers first and waits for that answer's sign, while the
        // other request stays held.
        const std::function<bool()> giftAnswered = [&] { return !Show::shown().isEmpty(); };
        const std::function<bool()> pageAnswered = [&] {
            return screen->tableViewData().size() == rows;
        };
        (c.giftAnswers ? giftGate : pageGate).open();
        ASSERT_TRUE(settle(c.giftAnswers ? giftAnswered : pageAnswered));
        EXPECT_EQ(boxesShown(), 1) << "the request still out keeps its box";

        (c.giftAnswers ? pageGate : giftGate).open();
        ASSERT_TRUE(settle([&] { return giftAnswered() && pageAnswered(); }));
        // Lets the main queue run before both box counts are read.
        driver->advance(0.5);
        EXPECT_EQ(boxesShown(), 0) << "no box is left over the rows and the input bar";
        EXPECT_EQ(ProgressOverlay::visibleCount(screen->view().get()), 0);
    }
}

// The gift button's frame is 50 by 50 at x 260 and y 568 - 75 - 64 - 40 = 389. Touching it sets
// cancelPhotoType to 3, and the next viewWillAppear fetches the page again. After a text sets it
// to 2, viewWillAppear fetches nothing.
TEST_F(ConversationTest, TheGiftButtonOpensTheShopAndTheReturnRebuildsTheRows) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    EXPECT_EQ(screen->sendGiftBtn()->frame(), QRectF(320 - 60, 568 - 75 - 64 - 40, 50, 50));
    // The accept uid is the partner's while the screen shows.
    EXPECT_EQ(UsersManager::share().getAcceptUid(), "880101");
    screen->sendGiftBtn()->sendActions(platform::ControlEventTouchUpInside);
    EXPECT_EQ(screen->cancelPhotoType(), 3);
    const int fetches = requestsTo("GET", kShow);
    screen->viewWillAppear(false);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 1; }));

    screen->didSendText(QStringLiteral("你好"));  // cancelPhotoType 2
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    screen->viewWillAppear(false);
    driver->advance(0.5);
    EXPECT_EQ(requestsTo("GET", kShow), fetches + 2);
}

// A refused invite shows its reason as a toast and still fetches the page again. The invite names
// the partner.
TEST_F(ConversationTest, AnInviteWithoutQuestionsShowsTheReasonAndFetchesAgain) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", "/api/revuver_questions/invite",
                     standin::Reply::json(R"({"error":-1,"error_reason":"已邀请过了"})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const int fetches = requestsTo("GET", kShow);
    screen->userAction(ChatInputToolbarDelegate::QuestionInvite);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 1; }));
    EXPECT_EQ(lastRequest("POST", "/api/revuver_questions/invite").param("uid"), "880101");
    ASSERT_FALSE(Show::shown().isEmpty());
    EXPECT_EQ(Show::shown().last().text, "已邀请过了");
}

// An invite answered with results pushes the screen registered under ZDResetQuestionController on
// top of the stack, and no toast shows.
TEST_F(ConversationTest, AnInviteAnsweredWithResultsOpensTheQuestionSetIntro) {
    auto intro = std::make_shared<platform::ViewController>();
    // Returns the same controller each time, so the top of the stack can be compared with it.
    platform::StoryboardRegistry::shared().registerScreenNib(
        QStringLiteral("ZDResetQuestionController"), [intro] { return intro; });
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", "/api/revuver_questions/invite",
                     standin::Reply::json(R"({"error":0,"results":{"need_question_num":5,)"
                                          R"("categories":[{"id":1,"title":"性格"}]}})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    screen->userAction(ChatInputToolbarDelegate::QuestionInvite);
    ASSERT_TRUE(
        settle([&] { return screen->navigationController()->topViewController() == intro.get(); }));
    EXPECT_TRUE(Show::shown().isEmpty());
}

// The tip row's text follows the member's own sex, and 0 and 1 give different texts. Its picture
// takes touches and has one recognizer, and tapping it sends the invite for the partner.
TEST_F(ConversationTest, TheInviteTipRowSendsTheInviteFromItsPicture) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("POST", "/api/revuver_questions/invite",
                     standin::Reply::json(R"({"error":-1,"error_reason":"已邀请过了"})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    struct Case {
        int sex;
        const char* text;
    } cases[] = {{0, "邀请他回答我关心的问题"}, {1, "邀请她回答我关心的问题"}};
    std::shared_ptr<SendQuestionTableViewCell> tip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        ModeUser member;
        member.uid = QStringLiteral("880001");
        member.sex = c.sex;
        // The owner, not the partner, decides the wording, and the cell is made anew for each
        // case.
        UsersManager::share().setUserOwner(member);
        tip = std::dynamic_pointer_cast<SendQuestionTableViewCell>(
            screen->getSendTipsCell(*screen->tableView(), {0, 0}));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->reuseIdentifier(), "SendQuestionTableViewCell");
        EXPECT_EQ(tip->_textLabel->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(tip->_imageSendQuestion->isUserInteractionEnabled());
        EXPECT_EQ(tip->_imageSendQuestion->gestureRecognizers().size(), 1u);
    }
    // The cell is placed in the screen's view with a frame so the driver can tap its picture.
    tip->setFrame(QRectF(0, 100, 320, SendQuestionTableViewCell::kRowHeight));
    screen->view()->addSubview(tip);
    tip->layoutIfNeeded();
    driver->advance(0.1);
    ASSERT_TRUE(driver->tap(tip->_imageSendQuestion.get()));
    ASSERT_TRUE(settle([&] { return requestsTo("POST", "/api/revuver_questions/invite") == 1; }));
    EXPECT_EQ(lastRequest("POST", "/api/revuver_questions/invite").param("uid"), "880101");
}

// The score picture's tag is 0. Tapping the row's button asks nothing. Tapping the score picture
// asks the questions show path with the row's qid 601 and the partner's uid.
TEST_F(ConversationTest, TheMatchScoreOpensFromTheRowsScorePicture) {
    QJsonArray list;
    list.append(QJsonObject{{"chat_id", "9"},
                            {"content_type", "yf_match"},
                            {"action", "show_match_score"},
                            {"qid", "601"},
                            {"content", "你们的匹配度出来了"},
                            {"is_self", 0},
                            {"created_at", 1456560000}});
    service().answer(
        "GET", kShow,
        standin::Reply::json(
            QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", 1}, {"list", list}})
                .toJson(QJsonDocument::Compact)));
    service().answer("GET", "/api/revuver_questions/show", standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 1; }));
    driver->advance(0.5);
    auto* row = dynamic_cast<MessageUserQuestionCell*>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_revuverScoreImg->tag(), 0);
    // The row's button carries no action of the screen's.
    ASSERT_TRUE(driver->tap(row->button.get()));
    EXPECT_TRUE(testing_support::letAnswersArrive(50));
    EXPECT_EQ(requestsTo("GET", "/api/revuver_questions/show"), 0);
    ASSERT_TRUE(driver->tap(row->_revuverScoreImg.get()));
    ASSERT_TRUE(settle([&] { return requestsTo("GET", "/api/revuver_questions/show") == 1; }));
    EXPECT_EQ(lastRequest("GET", "/api/revuver_questions/show").param("qid"), "601");
    EXPECT_EQ(lastRequest("GET", "/api/revuver_questions/show").param("uid"), "880101");
}

// Three taps 0.2 s apart on an answer invitation: right after them no request is recorded, and
// once settled exactly one is, with qid 501. A score tap while that request is out adds none.
TEST_F(ConversationTest, QuickTapsOnAnAnswerInvitationSendOneRequest) {
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    service().answer("GET", "/api/revuver_questions/show", standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    const MessageRecord row = screen->tableViewData().first();
    // The row gets a qid so the tap has a question to ask.
    row->qid = QStringLiteral("501");
    for (int tap = 0; tap < 3; ++tap) {
        screen->onTapTransferAnswerUserQuestion(row);
        driver->advance(0.2);
    }
    EXPECT_EQ(requestsTo("GET", "/api/revuver_questions/show"), 0);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", "/api/revuver_questions/show") == 1; }));
    EXPECT_EQ(lastRequest("GET", "/api/revuver_questions/show").param("qid"), "501");
    screen->onTapTransferShowUserScore(row);  // the first request holds the taps
    driver->advance(1);
    EXPECT_EQ(requestsTo("GET", "/api/revuver_questions/show"), 1);
}

// With the guide key removed, the first conversation shows the guide picture at 133, 448, 140 by
// 70. Opened again, the conversation shows no guide.
TEST_F(ConversationTest, TheGuideShowsInTheFirstConversationOnly) {
    platform::UserDefaults::standard().removeObjectForKey(
        QLatin1String(MessagerViewController::kGuideKey));
    service().answer("GET", kShow, standin::Reply::json(page(1, 3, 3)));
    open();
    ASSERT_NE(screen->guideImage(), nullptr);
    EXPECT_EQ(screen->guideImage()->frame(), QRectF(320 - 187, 568 - 120, 140, 70));
    screen.reset();
    driver.reset();
    platform::Application::shared().reset();
    open();
    EXPECT_EQ(screen->guideImage(), nullptr);
}

// Opening a burn picture shows its view. Holding starts a countdown from 10 that drops by one each
// second, so it reads 7 after 3 s. Releasing stops it, hides the view and asks to delete chat 77,
// and the row goes at once. The delete is refused, so the next fetch asks it again, and the
// picture stays out of the rows.
TEST_F(ConversationTest, ABurnPictureCountsDownWhileHeldAndIsDeletedWhenReleased) {
    QJsonArray list;
    list.append(QJsonObject{{"chat_id", "77"},
                            {"content_type", "image_burn"},
                            {"content", "/avatars/3.png"},
                            {"is_self", 0}});
    service().answer(
        "GET", kShow,
        standin::Reply::json(
            QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", 1}, {"list", list}})
                .toJson(QJsonDocument::Compact)));
    service().answer("POST", "/api/messages/delete_chat", standin::Reply::json(R"({"error":-1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 1; }));
    screen->ontapImage_burn(screen->tableViewData().first());
    EXPECT_FALSE(screen->imageBurnView()->isHidden());
    screen->longPressToDo(platform::GestureRecognizer::State::Began);
    EXPECT_EQ(screen->longGestureTime(), 10);
    driver->advance(3.0);
    EXPECT_EQ(screen->longGestureTime(), 7);
    screen->longPressToDo(platform::GestureRecognizer::State::Ended);
    driver->advance(1.0);
    EXPECT_EQ(screen->longGestureTime(), 7);  // the countdown stopped
    EXPECT_TRUE(screen->imageBurnView()->isHidden());
    ASSERT_TRUE(settle([&] { return requestsTo("POST", "/api/messages/delete_chat") == 1; }));
    EXPECT_EQ(lastRequest("POST", "/api/messages/delete_chat").param("chat_id"), "77");
    EXPECT_TRUE(screen->tableViewData().isEmpty());

    // The server refused: the picture stays hidden and its deletion is sent again.
    screen->getChatMessages();
    ASSERT_TRUE(settle([&] { return requestsTo("POST", "/api/messages/delete_chat") == 2; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    EXPECT_TRUE(screen->tableViewData().isEmpty());
}

TEST_F(ConversationTest, HoldingABurnPictureToTheEndDeletesItAtZero) {
    QJsonArray list;
    list.append(QJsonObject{{"chat_id", "78"},
                            {"content_type", "image_burn"},
                            {"content", "/avatars/3.png"},
                            {"is_self", 0}});
    service().answer(
        "GET", kShow,
        standin::Reply::json(
            QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", 1}, {"list", list}})
                .toJson(QJsonDocument::Compact)));
    service().answer("POST", "/api/messages/delete_chat", standin::Reply::json(R"({"error":0})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 1; }));
    screen->ontapImage_burn(screen->tableViewData().first());
    screen->longPressToDo(platform::GestureRecognizer::State::Began);
    screen->longPressToDo(platform::GestureRecognizer::State::Began);  // one live countdown
    EXPECT_EQ(screen->longGestureTime(), 9);
    driver->advance(8.5);
    EXPECT_EQ(screen->longGestureTime(), 1);
    driver->advance(1.0);
    EXPECT_EQ(screen->longGestureTime(), 0);
    ASSERT_TRUE(settle([&] { return requestsTo("POST", "/api/messages/delete_chat") == 1; }));
    EXPECT_TRUE(screen->imageBurnView()->isHidden());
}

}  // namespace
