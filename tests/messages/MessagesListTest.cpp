// The conversations tab: its two lists, paging, rows, taps, deletes and the
// notification overlay.
#include "AnswerGate.h"
#include "App/MainTabBarController.h"
#include "MessagesFixture.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/TabBarController.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/SegmentedControl.h"
#include "Platform/Views/TableView.h"
#include "ViewControllers/Messages/FollowerCell.h"
#include "ViewControllers/Messages/MessageCell.h"
#include "ViewControllers/Messages/MessageUser.h"
#include "ViewControllers/Messages/Messages.h"

using platform::IndexPath;

namespace {

const QString kMessages = QStringLiteral("/api/messages");
const QString kFollowers = QStringLiteral("/api/followers");

// Three conversations: the assistant with uid "0", member 20002 with two unread, and one with an
// empty uid. totalPages fills total_pages, so conversations(3) lets a bottom load ask for page 2.
QByteArray conversations(int totalPages = 1) {
    return QStringLiteral(
               R"({"error":0,"total_pages":%1,"list":[)"
               R"({"uid":"0","nickname":"助手","content_type":"text","last_content":"欢迎"},)"
               R"({"uid":"20002","nickname":"小雨","content_type":"text","last_content":"你好","unaccepted_num":2},)"
               R"({"uid":"","nickname":"无名","content_type":"text","last_content":"?"}]})")
        .arg(totalPages)
        .toUtf8();
}

// Two followed members and a followers_num of 12; the follow list shows them under a count row, so
// it has three rows like the conversation list.
const QByteArray kFollows =
    R"({"error":0,"total_pages":1,"followers_num":12,"list":[)"
    R"({"uid":"20007","nickname":"小鹿","age":24,"height":163,"province":"浙江"},)"
    R"({"uid":"20008","nickname":"若溪","age":27,"height":168,"province":"上海"}]})";

class MessagesListTest : public MessagesTest {
  protected:
    void SetUp() override {
        MessagesTest::SetUp();
        // Default answers; a test that needs other ones answers the same path again before the
        // screen asks.
        service().answer(QStringLiteral("GET"), kMessages, standin::Reply::json(conversations()));
        service().answer(QStringLiteral("GET"), kFollowers, standin::Reply::json(kFollows));
    }
    void open() {
        screen = std::make_shared<Messages>();
        show(screen);
        // A failure here returns only from open(); the test then fails on its next use of the
        // screen.
        ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    }
    void switchTo(int segment) {
        // The selection is set and then segmentAction runs, the handler the segment switch goes
        // through.
        screen->segmentedControl()->setSelectedSegmentIndex(segment);
        screen->segmentAction();
    }
    // The tab frame started in the driver; `tabs` is its tab bar controller.
    void startFrame(MainTabBarController*& tabs) {
        MainFrameScenes::registerScenes();
        MessagesScreens::registerScreens();
        auto loaded =
            platform::StoryboardRegistry::shared().instantiateInitial(QStringLiteral("YFMain"));
        ASSERT_TRUE(loaded);
        // frame keeps the tab controller alive after this helper returns; tabs only points into
        // it.
        frame = loaded.value;
        // A driver of its own rather than show(), since the root is the tab frame, not a
        // navigation stack made here.
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        ASSERT_TRUE(driver->start(&delegate, frame));
        driver->advance(0.5);
        tabs = dynamic_cast<MainTabBarController*>(frame.get());
        ASSERT_NE(tabs, nullptr);
    }
    template <typename Cell>
    Cell* cellAt(int row) {
        // Null when the row has no cell in the table or its cell is of another type; tests assert
        // before use.
        return dynamic_cast<Cell*>(screen->tableView()->cellForRow(IndexPath{0, row}));
    }

    std::shared_ptr<Messages> screen;
    std::shared_ptr<platform::ViewController> frame;
};

TEST_F(MessagesListTest, EachSegmentAsksForItsFirstPage) {
    open();
    auto conversationsAsked = lastRequestTo(kMessages);
    // The first conversation page is page 1 of 60, and the request carries a valid signature.
    EXPECT_EQ(conversationsAsked.param("page"), "1");
    EXPECT_EQ(conversationsAsked.param("per_page"), "60");
    EXPECT_TRUE(conversationsAsked.signatureOk);

    // The member taps the caption of the follow list.
    driver->advance(0.5);
    const QRectF follow = screen->labelFollow()->frame();
    // The label's center is turned into window coordinates (nullptr as target) and tapped, as a
    // member would tap it.
    driver->tapAt(screen->view()->convertPointTo(follow.center(), nullptr));
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3 && screen->index() == 1; }));
    auto followsAsked = lastRequestTo(kFollowers);
    // The address carries its own page and size; the signed ones follow.
    QStringList sizes;
    // The query is walked as a list of pairs, so a key repeated in it keeps both values, in order.
    for (const auto& [key, value] : followsAsked.query) {
        if (key == QLatin1String("per_page")) {
            sizes.append(value);
        }
    }
    EXPECT_EQ(sizes, (QStringList{"200", "20"}));
    EXPECT_EQ(screen->currentPage(), 1);
    auto* first = cellAt<FollowersMeCountCell>(0);
    ASSERT_NE(first, nullptr);
    // The count row shows followers_num, 12 here, from the follow answer.
    EXPECT_EQ(first->_lable_content()->text(), "关注过您的人（12）");
    auto* member = cellAt<FollowerCell>(1);
    ASSERT_NE(member, nullptr);
    // The detail line joins the age, height and province of the first member, 20007, with
    // separators; it and the title end with a space.
    EXPECT_EQ(member->_lable_content()->text(), "24岁 | 163cm | 浙江 ");
    EXPECT_EQ(member->_lable_title()->text(), "小鹿 ");
    // The underline sits under the second half of the 320-point width, starting at x 160.
    EXPECT_EQ(screen->underLine()->frame(), QRectF(160, 90, 161, 4));
}

TEST_F(MessagesListTest, AConversationAnswerThatArrivesAfterTheSwitchIsDroppedWithoutAskingAgain) {
    // The conversation answer comes late, so the follow list answers first.
    service().answer(QStringLiteral("GET"), kMessages,
                     standin::Reply::delayed(400, conversations()));
    screen = std::make_shared<Messages>();
    show(screen);
    // Advancing by 0 lets the conversation request go out before the switch.
    driver->advance(0);
    switchTo(1);
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    // The late conversation answer is let in only after the follow rows are shown.
    ASSERT_TRUE(testing_support::letAnswersArrive(0));  // the late conversation answer arrives
    driver->advance(0.1);

    // All three rows are still follow rows, the count row included, and neither list was asked
    // twice: the late answer was dropped, not retried.
    ASSERT_EQ(screen->rows().size(), 3u);
    for (const auto& row : screen->rows()) {
        EXPECT_TRUE(std::holds_alternative<ModeFollower>(row));
    }
    EXPECT_EQ(requestsTo(kMessages), 1);
    EXPECT_EQ(requestsTo(kFollowers), 1);
}

TEST_F(MessagesListTest, ScrollingPastTheLastPageSaysSoAndAsksNothing) {
    open();
    // Requests are cleared so the count below covers only the bottom load.
    service().clearRequests();
    // conversations() says one page, so the list is at its end already.
    screen->insertRowAtBottom();
    driver->advance(0.1);
    EXPECT_EQ(toastTexts(), QStringList{"没有数据了"});
    EXPECT_EQ(service().requestCount(), 0);
}

TEST_F(MessagesListTest, TheNextPageIsAppendedAndAFailedPageLeavesTheCounter) {
    // Three pages in all, so two bottom loads can follow.
    service().answer(QStringLiteral("GET"), kMessages, standin::Reply::json(conversations(3)));
    open();
    service().answer(QStringLiteral("GET"), kMessages,
                     standin::Reply::json(R"({"error":0,"total_pages":3,"list":[)"
                                          R"({"uid":"20003","nickname":"甲"},)"
                                          R"({"uid":"20004","nickname":"乙"},)"
                                          R"({"uid":"20005","nickname":"丙"}]})"));
    screen->insertRowAtBottom();
    // Three rows of page 1 plus three of page 2.
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 6; }));
    EXPECT_EQ(lastRequestTo(kMessages).param("page"), "2");
    EXPECT_EQ(lastRequestTo(kMessages).param("per_page"), "60");

    // The next answer is dropped, so page 3 fails.
    service().answer(QStringLiteral("GET"), kMessages, standin::Reply::dropped());
    screen->insertRowAtBottom();
    ASSERT_TRUE(settle([&] { return lastRequestTo(kMessages).param("page") == "3"; }));
    // Time for the dropped answer's failure to be handled before the checks.
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.2);
    // The counter stays with the rows shown: page 3 is asked again.
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_EQ(screen->rows().size(), 6u);
}

TEST_F(MessagesListTest, AConversationRowShowsItsLastMessageOrItsBottleMark) {
    struct Case {
        const char* name;
        const char* contentType;
        int unread;
        const char* line;  // nullptr: the line is hidden
        bool unreadBottle;
        bool readBottle;
    };
    // A line is hidden only for text_bottle, which shows one of the two bottle marks by its unread
    // count; image_bottle keeps a text line and no mark; text, text_burn and an empty type show
    // the raw content, and other kinds show a label for their kind.
    const Case cases[] = {
        {"text", "text", 0, "原文", false, false},
        {"burn text", "text_burn", 0, "原文", false, false},
        {"no type", "", 3, "原文", false, false},
        {"picture", "image", 0, "[图片]", false, false},
        {"voice", "sound_burn", 0, "[语音]", false, false},
        {"question", "yf_match", 0, "[爱情真心话]", false, false},
        {"gift", "gift", 0, "[礼物]", false, false},
        {"picture bottle", "image_bottle", 1, "[漂流瓶消息]", false, false},
        {"unread bottle", "text_bottle", 2, nullptr, true, false},
        {"read bottle", "text_bottle", 0, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeMessageUser conversation;
        conversation.uid = QStringLiteral("20002");
        conversation.nickname = QStringLiteral("小雨");
        conversation.content_type = QLatin1String(c.contentType);
        conversation.last_content = QStringLiteral("原文");
        conversation.unaccepted_num = c.unread;
        MessageCell cell;
        // 4 is the row index the cell stores; the check at the end reads it back.
        cell.fill(conversation, 4);
        EXPECT_EQ(cell._lable_title()->text(), "小雨 ");
        EXPECT_EQ(cell.last_content()->isHidden(), c.line == nullptr);
        if (c.line) {
            EXPECT_EQ(cell.last_content()->text(), QString::fromUtf8(c.line));
        }
        // The two bottle-mark getters are spelled differently; each is called as declared.
        EXPECT_EQ(!cell.piaoliupingUnreadTypeView()->isHidden(), c.unreadBottle);
        EXPECT_EQ(!cell.piaopiupingreadTypeView()->isHidden(), c.readBottle);
        // The unread badge shows only for a count of one or more, with the count as its text.
        EXPECT_EQ(cell.unreadMsgLabel()->isHidden(), c.unread < 1);
        if (c.unread >= 1) {
            EXPECT_EQ(cell.unreadMsgLabel()->text(), QString::number(c.unread));
        }
        EXPECT_EQ(cell.row(), 4);
    }
}

TEST_F(MessagesListTest, TheConversationRowUsesLargerTextsOnlyOnWiderScreens) {
    for (const auto& [width, title] : {std::pair{320, 14.0}, std::pair{375, 15.0}}) {
        SCOPED_TRACE(width);
        // The size is set before the cell is made, as the font size is checked right after
        // construction: 14 at 320 points, 15 at 375.
        platform::DeviceInfo::setScreenSize(QSize(width, 667));
        MessageCell cell;
        EXPECT_EQ(cell._lable_title()->font().pointSize(), title);
    }
}

// A date of another day, with its time, is shown whole at every width, and
// the title ends where it begins.
TEST_F(MessagesListTest, TheRowsDateIsShownWholeBesideTheTitle) {
    ModeMessageUser conversation;
    conversation.uid = QStringLiteral("20002");
    conversation.nickname = QStringLiteral("一个很长很长很长很长很长的昵称");
    conversation.created_at = 1456509595;  // 2016-2-26, a day long past
    for (const int width : {320, 375, 414}) {
        SCOPED_TRACE(width);
        platform::DeviceInfo::setScreenSize(QSize(width, 667));
        MessageCell cell;
        // The cell gets its width before fill and layoutIfNeeded, so its labels are placed for
        // that width.
        cell.setFrame(QRectF(0, 0, width, 90));
        cell.fill(conversation, 0);
        cell.layoutIfNeeded();
        const platform::Label& date = *cell._lable_date();
        // Only a full date, year first, passes; the failure message prints the text it got.
        ASSERT_TRUE(date.text().startsWith(QStringLiteral("2016-"))) << date.text().toStdString();
        // The text's natural width at height 18 fits in the label, so the date is not cut.
        EXPECT_LE(date.sizeThatFits(QSizeF(width, 18)).width(), date.frame().width());
        // A right margin of at least 12 points.
        EXPECT_LE(date.frame().right(), width - 12);
        // The long nickname stops at the date's left edge instead of running under it.
        EXPECT_LE(cell._lable_title()->frame().right(), date.frame().left());
    }
}

TEST_F(MessagesListTest, ATapOpensTheAssistantTheConversationOrTheProfile) {
    open();
    struct Case {
        const char* name;
        int segment;
        int row;
        const char* opens;
    };
    // Segment 0 row 0 is the assistant and opens the real MessageUser screen; row 1 is member
    // 20002. On the follow list row 0 is the count row and row 1 is member 20007. The other three
    // cases open OtherScreens under the names registered in SetUp.
    const Case cases[] = {
        {"the assistant", 0, 0, "MessageUser"},
        {"a member", 0, 1, "MessagerViewController"},
        {"a followed member", 1, 1, "UserDetails2"},
        {"the followers of me", 1, 0, "FollowersMe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases run in order on one screen; the list is switched only when the segment changes,
        // and the test waits for its three rows.
        if (screen->index() != c.segment) {
            switchTo(c.segment);
            ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
        }
        // The table's selection handler is called straight, without a tap.
        screen->didSelectRow(*screen->tableView(), IndexPath{0, c.row});
        driver->advance(0.5);
        auto* top = nav()->topViewController();
        const QString opened =
            dynamic_cast<MessageUser*>(top) ? QStringLiteral("MessageUser") : otherOnTop();
        EXPECT_EQ(opened, QLatin1String(c.opens));
        // A conversation tap stores the row's conversation as the message user; the count row
        // routes followers_num 12 to the opened screen; a member row stores that member as the
        // search item.
        if (c.segment == 0) {
            EXPECT_EQ(UsersManager::share().getMessageUser()->uid,
                      std::get<ModeMessageUser>(screen->rows()[size_t(c.row)]).uid);
        } else if (c.row == 0) {
            EXPECT_EQ(dynamic_cast<OtherScreen*>(top)->followers, 12);
        } else {
            EXPECT_EQ(UsersManager::share().getSearchItem()->uid, "20007");
        }
        // Popped without animation and the clock moved, so the next case starts from the list.
        nav()->popToRootViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(MessagesListTest, TheGreetButtonGreysAtOnceAndGreetsOncePerDay) {
    open();
    switchTo(1);
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    driver->advance(0.5);
    // Row 2 is the second followed member, 20008, since row 0 is the count row.
    auto* cell = cellAt<FollowerCell>(2);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->_button_ring()->isEnabled());
    // The greeting is answered with an error, yet the button stays grey below.
    service().answer(QStringLiteral("POST"), QStringLiteral("/api/messages/ring"),
                     standin::Reply::json(R"({"error":-1,"error_reason":"失败了"})"));
    ASSERT_TRUE(driver->tap(cell->_button_ring()));
    // Grey at once, before any answer has come.
    EXPECT_FALSE(cell->_button_ring()->isEnabled());
    ASSERT_TRUE(settle([&] { return requestsTo(QStringLiteral("/api/messages/ring")) == 1; }));
    EXPECT_EQ(lastRequestTo(QStringLiteral("/api/messages/ring")).param("uid"), "20008");

    // The list made again shows the member as greeted today.
    screen->insertRowAtTop();
    // Page 1 was asked again and the same follow answer came back, so the grey button comes from
    // what the screen kept, not from the server.
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    driver->advance(0.5);
    ASSERT_NE(cellAt<FollowerCell>(2), nullptr);
    EXPECT_FALSE(cellAt<FollowerCell>(2)->_button_ring()->isEnabled());
}

TEST_F(MessagesListTest, ARowGoesOnlyWhenTheServerAcceptedItsDelete) {
    struct Case {
        const char* name;
        int row;
        standin::Reply reply;
        bool asks;
        int rowsAfter;
        QStringList toasts;
    };
    // Cases run in order on one list, so accepted comes last: it is the only one that takes row 1,
    // member 20002, away. Rows 0 and 2 are refused with a toast before any request.
    const Case cases[] = {
        {"the assistant", 0, standin::Reply::json("{}"), false, 3, {"亲,Lumeno助手不可删除哦"}},
        {"no uid", 2, standin::Reply::json("{}"), false, 3, {"亲,不要调皮哦"}},
        {"refused",
         1,
         standin::Reply::json(R"({"error":-1,"error_reason":"删除失败"})"),
         true,
         3,
         {"删除失败"}},
        {"lost", 1, standin::Reply::dropped(), true, 3, {}},
        {"accepted",
         1,
         standin::Reply::json(R"({"error":0,"error_reason":"已删除"})"),
         true,
         2,
         {"已删除"}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show::clearShown();
        service().clearRequests();
        // The same delete path for every case, since only row 1 reaches the server.
        service().answer(QStringLiteral("DELETE"), QStringLiteral("/api/messages/20002"), c.reply);
        screen->commitDeleteRow(*screen->tableView(), IndexPath{0, c.row});
        if (c.asks) {
            ASSERT_TRUE(settle([&] { return service().requestCount() == 1; }));
            EXPECT_EQ(service().lastRequest().method, "DELETE");
            // The uid goes as a parameter as well as in the path.
            EXPECT_EQ(service().lastRequest().param("uid"), "20002");
        }
        ASSERT_TRUE(testing_support::letAnswersArrive(50));
        driver->advance(0.6);
        // A refusal or an acceptance shows the server's error_reason; a lost answer shows nothing.
        EXPECT_EQ(toastTexts(), c.toasts);
        EXPECT_EQ(screen->rows().size(), size_t(c.rowsAfter));
        // Cases refused on the device never reach the service.
        if (!c.asks) {
            EXPECT_EQ(service().requestCount(), 0);
        }
    }
}

TEST_F(MessagesListTest, UnfollowingTakesTheMemberOffTheFollowList) {
    open();
    switchTo(1);
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    // The count row cannot be deleted.
    EXPECT_FALSE(screen->canEditRow(*screen->tableView(), IndexPath{0, 0}));
    service().answer(QStringLiteral("DELETE"), QStringLiteral("/api/followers/20007"),
                     standin::Reply::json(R"({"error":0,"error_reason":"已取消关注"})"));
    // Row 1 is 20007; after it goes, 20008 moves up to row 1 and the count row stays at row 0.
    screen->commitDeleteRow(*screen->tableView(), IndexPath{0, 1});
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 2; }));
    EXPECT_EQ(std::get<ModeFollower>(screen->rows()[1]).uid, "20008");
    EXPECT_TRUE(std::get<ModeFollower>(screen->rows()[0]).isFollowerMe);
}

// A page 1 asked before a delete that the server took is the last to
// answer, as the newer page 1 failed: it is taken without the deleted row,
// for a conversation and for a member unfollowed alike.
TEST_F(MessagesListTest, AFirstPageAskedBeforeAnAcceptedDeleteDoesNotBringTheRowBack) {
    struct Case {
        const char* name;
        int segment;
        QString path;
        QByteArray page;
        int row;  // the row deleted
        QString deletePath;
        QString gone;  // its uid
    };
    const Case cases[] = {
        {"a conversation deleted", 0, kMessages, conversations(), 1,
         QStringLiteral("/api/messages/20002"), QStringLiteral("20002")},
        {"a member unfollowed", 1, kFollowers, kFollows, 1, QStringLiteral("/api/followers/20007"),
         QStringLiteral("20007")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers are set again each case because the previous case left the gated handler on its
        // path.
        service().answer(QStringLiteral("GET"), kMessages, standin::Reply::json(conversations()));
        service().answer(QStringLiteral("GET"), kFollowers, standin::Reply::json(kFollows));
        open();
        if (c.segment != 0) {
            switchTo(c.segment);
            ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
        }
        testing_support::AnswerGate gate;
        // The first page-1 request is held until the gate opens; every later one is dropped.
        service().answerWith(
            QStringLiteral("GET"), c.path,
            gate.holdingFirst(standin::Reply::json(c.page), standin::Reply::dropped()));
        service().answer(QStringLiteral("DELETE"), c.deletePath,
                         standin::Reply::json(R"({"error":0,"error_reason":"好了"})"));
        // Cleared so requestsTo counts only the requests from here.
        service().clearRequests();
        screen->insertRowAtTop();  // page 1, held
        ASSERT_TRUE(settle([&] { return requestsTo(c.path) == 1; }));
        // The delete is made while page 1 is held, and the server accepts it.
        screen->commitDeleteRow(*screen->tableView(), IndexPath{0, c.row});
        ASSERT_TRUE(settle([&] { return screen->rows().size() == 2; }));
        screen->insertRowAtTop();  // a newer page 1, which fails
        // The newer page failed and took its box; the held one keeps its own.
        ASSERT_TRUE(settle([&] {
            return requestsTo(c.path) == 2 &&
                   ProgressOverlay::visibleCount(screen->view().get()) == 1;
        }));

        // The held page 1 comes now, still holding the deleted row, after the newer one has
        // failed.
        gate.open();
        ASSERT_TRUE(testing_support::letAnswersArrive(100));
        driver->advance(0.5);
        QStringList uids;
        for (const Messages::Row& row : screen->rows()) {
            uids << std::visit([](const auto& entry) { return entry.uid; }, row);
        }
        EXPECT_FALSE(uids.contains(c.gone)) << uids.join(u',').toStdString();
        EXPECT_EQ(screen->rows().size(), 2u);
        // Each case makes a new screen and driver in open(), so the old ones go first; TearDown
        // only clears the last.
        driver.reset();
        platform::Application::shared().reset();
    }
}

TEST_F(MessagesListTest, TheOverlayAsksOnceADayAndOnlyWhileNotificationsAreOff) {
    // The main queue runs on virtual time for this test.
    platform::MainQueue::instance().useVirtualTime();
    struct Case {
        const char* name;
        bool notificationsOn;
        int dayOffset;
        bool shown;
    };
    // The cases depend on order: the first showing stores its day, so the same day shows nothing;
    // with notifications on nothing is stored, so the next day still shows once they are off.
    const Case cases[] = {
        {"first visit, notifications off", false, 0, true},
        {"same day", false, 0, false},
        {"next day, notifications on", true, 1, false},
        {"next day, notifications off", false, 1, true},
    };
    const QDateTime start(QDate(2016, 3, 1), QTime(9, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock gives the start moved by the case's days.
        DateClock::setNowProvider([&] { return start.addDays(c.dayOffset); });
        platform::Application::shared().registerUserNotificationSettings(
            c.notificationsOn ? platform::NotificationTypes(platform::NotificationType::Alert)
                              : platform::NotificationTypes());
        // A new screen each case, since the overlay is decided when the screen is shown.
        screen = std::make_shared<Messages>();
        show(screen);
        driver->advance(0.1);
        ASSERT_NE(screen->detailBottomView(), nullptr);
        EXPECT_EQ(!static_cast<platform::View*>(screen->detailBottomView())->isHidden(), c.shown);
        driver.reset();
        platform::Application::shared().reset();
    }
    // The stored day is that of the last showing, one day after the start, in two-digit
    // year-month-day form.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(
                  QLatin1String(Messages::kNotificationDateKey)),
              "16-03-02");
}

}  // namespace

namespace {

TEST_F(MessagesListTest, TheConversationsTabOfTheFrameShowsTheList) {
    MainTabBarController* tabs = nullptr;
    ASSERT_NO_FATAL_FAILURE(startFrame(tabs));
    tabs->tapTab(2);  // "消息"
    // Opening the tab asks for the conversation list once.
    ASSERT_TRUE(settle([&] { return requestsTo(kMessages) == 1; }));
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.5);
    auto* stack = dynamic_cast<platform::NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<Messages*>(stack->topViewController()), nullptr);
    // Waits until the row title, the nickname and a space, is drawn in the window.
    ASSERT_TRUE(settle([&] { return driver->find(QStringLiteral("小雨 ")) != nullptr; }));
    // A screenshot of the tab is written to the test output.
    EXPECT_TRUE(driver->savePng(testing_support::outputPath(QStringLiteral("messages-tab.png"))));
}

// The conversation list's page 1 is slow; the member leaves the tab and
// comes back, and the page 1 asked then fails: the page that came is shown,
// and no loading box is left over the list.
TEST_F(MessagesListTest, AFirstPageThatCameIsShownWhenTheNewerOneFails) {
    testing_support::AnswerGate gate;
    // The first conversation request is held until the gate opens; later ones are dropped.
    service().answerWith(
        QStringLiteral("GET"), kMessages,
        gate.holdingFirst(standin::Reply::json(conversations()), standin::Reply::dropped()));
    MainTabBarController* tabs = nullptr;
    ASSERT_NO_FATAL_FAILURE(startFrame(tabs));
    tabs->tapTab(2);
    ASSERT_TRUE(settle([&] { return requestsTo(kMessages) == 1; }));
    auto* stack = dynamic_cast<platform::NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    auto* list = dynamic_cast<Messages*>(stack->topViewController());
    ASSERT_NE(list, nullptr);

    // Leaving for tab 0 and coming back asks for page 1 again.
    tabs->tapTab(0);
    driver->advance(0.5);
    tabs->tapTab(2);
    // The newer page 1 failed and took its box; the slow one keeps its own.
    ASSERT_TRUE(settle([&] {
        return requestsTo(kMessages) == 2 && ProgressOverlay::visibleCount(list->view().get()) == 1;
    }));
    driver->advance(0.5);
    // The failed page adds nothing and the held one has not come, so the list is still empty.
    EXPECT_TRUE(list->rows().empty());

    gate.open();
    // Once the gate opens, the held page fills the list; the counter stays at page 1 and its
    // loading box is gone.
    ASSERT_TRUE(settle([&] { return list->rows().size() == 3; }));
    driver->advance(0.5);
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(ProgressOverlay::visibleCount(list->view().get()), 0);
    EXPECT_NE(driver->find(QStringLiteral("小雨 ")), nullptr);
}

}  // namespace

namespace {

// A first page of twelve rows of a list of three pages, for either list.
QByteArray longFirstPage() {
    // Uids run from 30000 to 30011; the follow list puts a count row above them, 13 rows in all.
    QStringList rows;
    for (int i = 0; i < 12; ++i) {
        rows.append(QStringLiteral(R"({"uid":"%1","nickname":"会员%1","content_type":"text",)"
                                   R"("last_content":"你好","age":25,"province":"上海"})")
                        .arg(30000 + i));
    }
    return QStringLiteral(R"({"error":0,"total_pages":3,"followers_num":4,"list":[%1]})")
        .arg(rows.join(QLatin1Char(',')))
        .toUtf8();
}

// The page a list request asks for: the follow list's address carries a
// page of its own, the one asked for comes last.
QString pageAsked(const standin::RecordedRequest& request) {
    // Empty when the query has no page key.
    QString page;
    for (const auto& [key, value] : request.query) {
        if (key == QLatin1String("page")) {
            page = value;
        }
    }
    return page;
}

}  // namespace

TEST_F(MessagesListTest, ANextPageThatFailsOrIsOvertakenEndsTheSpinnerAndTheListPagesOn) {
    struct Case {
        const char* name;
        int segment;
        bool overtaken;  // else the next page fails
    };
    const Case cases[] = {
        {"conversations, a failed page", Messages::kConversations, false},
        {"conversations, a page overtaken by a pull", Messages::kConversations, true},
        {"follows, a failed page", Messages::kFollows, false},
        {"follows, a page overtaken by a pull", Messages::kFollows, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists get the same answers; only the path and the count row differ.
        const bool follows = c.segment == Messages::kFollows;
        const QString path = follows ? kFollowers : kMessages;
        const QByteArray first = longFirstPage();
        // Every next page is held back; it fails, or is overtaken by a pull.
        testing_support::AnswerGate gate;
        // Each next page goes through the gate: with first-page data when a pull is to overtake
        // it, else as a dropped reply.
        const auto next =
            gate.holding(c.overtaken ? standin::Reply::json(first) : standin::Reply::dropped());
        service().answerWith(QStringLiteral("GET"), path,
                             [first, next](const standin::RecordedRequest& request) {
                                 // Page 1 is answered at once, the pull's newer page 1 included.
                                 if (pageAsked(request) == QLatin1String("1")) {
                                     return standin::Reply::json(first);
                                 }
                                 return next(request);
                             });
        screen = std::make_shared<Messages>();
        show(screen);
        if (follows) {
            switchTo(Messages::kFollows);
        }
        // Twelve rows, plus the count row on the follow list.
        const size_t firstRows = follows ? 13 : 12;
        ASSERT_TRUE(settle([&] { return screen->rows().size() == firstRows; }));
        driver->advance(0.5);
        // The table's load-more control, whose spinner the test watches.
        platform::LoadMoreControl* more = screen->tableView()->loadMoreControl();

        service().clearRequests();
        // A drag from y 480 to y 120 over 0.3 seconds scrolls to the end and starts the load-more
        // control.
        driver->drag(QPointF(160, 480), QPointF(160, 120), 0.3);
        driver->advance(0.2);
        ASSERT_TRUE(settle([&] { return requestsTo(path) == 1; }));
        EXPECT_EQ(pageAsked(lastRequestTo(path)), "2");
        driver->advance(3);  // the flick comes to rest while the page is held
        EXPECT_TRUE(more->isLoading());
        if (c.overtaken) {
            screen->insertRowAtTop();  // a newer first page while page 2 is held
            ASSERT_TRUE(settle([&] {
                // No loading box left means the pull's page 1 has come.
                return requestsTo(path) == 2 &&
                       ProgressOverlay::visibleCount(screen->view().get()) == 0;
            }));
            // Page 2 is released only after the newer page 1.
            gate.open();
        }
        EXPECT_TRUE(settle([&] { return !more->isLoading(); }));
        // The overtaken page 2 is not added, and the failed one adds nothing.
        EXPECT_EQ(screen->rows().size(), firstRows);

        // The member reaches the end again: the list asks for a page.
        const int asked = requestsTo(path);
        // The count was taken before this second drag, so the check below shows the control asks
        // again rather than staying stuck.
        driver->drag(QPointF(160, 480), QPointF(160, 120), 0.3);
        driver->advance(0.2);
        EXPECT_TRUE(settle([&] { return requestsTo(path) > asked; }));
        testing_support::letAnswersArrive(50);
        driver->advance(3);
        // The driver, screen and Application state go before the next case makes its own.
        driver.reset();
        screen.reset();
        platform::Application::shared().reset();
    }
}

namespace {

// Page `page` of three of either list, three rows each.
QByteArray pageOfThree(const QString& page) {
    // Uids are the page times 100 plus the row, so page "2" gives 200, 201 and 202 and the uids of
    // different pages never meet.
    QStringList rows;
    for (int i = 0; i < 3; ++i) {
        rows.append(QStringLiteral(R"({"uid":"%1","nickname":"会员%1","content_type":"text",)"
                                   R"("last_content":"你好","age":25,"province":"上海"})")
                        .arg(page.toInt() * 100 + i));
    }
    return QStringLiteral(R"({"error":0,"total_pages":3,"followers_num":4,"list":[%1]})")
        .arg(rows.join(QLatin1Char(',')))
        .toUtf8();
}

}  // namespace

// Three pages, the second failing once: the end of the list asks page 2
// again, and "没有数据了" comes only once all nine rows are in.
TEST_F(MessagesListTest, AFailedNextPageIsAskedAgainUntilTheListHoldsEveryRow) {
    for (const int segment : {Messages::kConversations, Messages::kFollows}) {
        SCOPED_TRACE(segment == Messages::kFollows ? "follows" : "conversations");
        const bool follows = segment == Messages::kFollows;
        const QString path = follows ? kFollowers : kMessages;
        // fetch_sub returns the value before the decrement: the first page-2 request reads 1 and
        // is dropped, later ones read 0 or less and are answered.
        auto failures = std::make_shared<std::atomic<int>>(1);
        service().answerWith(QStringLiteral("GET"), path,
                             [failures](const standin::RecordedRequest& request) {
                                 const QString page = pageAsked(request);
                                 if (page == QLatin1String("2") && failures->fetch_sub(1) > 0) {
                                     return standin::Reply::dropped();
                                 }
                                 return standin::Reply::json(pageOfThree(page));
                             });
        screen = std::make_shared<Messages>();
        show(screen);
        if (follows) {
            switchTo(segment);
        }
        const size_t header = follows ? 1 : 0;  // the follow list's count row
        ASSERT_TRUE(settle([&] { return screen->rows().size() == header + 3; }));
        QStringList asked;
        // Four loads at the end: page 2 fails, page 2 again comes, page 3 comes, and the fourth
        // asks nothing because page 3 is the last.
        for (int scroll = 0; scroll < 4; ++scroll) {
            service().clearRequests();
            // Cleared each round, so the toast check after the loop sees only the last round's
            // toasts.
            Show::clearShown();
            screen->insertRowAtBottom();
            ASSERT_TRUE(testing_support::letAnswersArrive(50));
            driver->advance(0.3);
            // An empty entry marks a round that asked nothing.
            asked.append(requestsTo(path) == 1 ? pageAsked(lastRequestTo(path)) : QString());
        }
        EXPECT_EQ(asked, (QStringList{"2", "2", "3", ""}));
        EXPECT_EQ(toastTexts(), QStringList{"没有数据了"});
        // Nine rows from three pages, plus the count row on the follow list.
        EXPECT_EQ(screen->rows().size(), header + 9);
        EXPECT_EQ(screen->currentPage(), 3);
        driver.reset();
        screen.reset();
        platform::Application::shared().reset();
    }
}

// Conversations read to page 2, then the follow list, whose first page
// fails: its end asks its own page 1, not page 3 of the follows.
TEST_F(MessagesListTest, ASegmentSwitchStartsThePageCounterAgainWithItsRows) {
    // The follow list fails until the flag is cleared.
    auto followsFail = std::make_shared<std::atomic<bool>>(true);
    service().answerWith(QStringLiteral("GET"), kMessages, [](const standin::RecordedRequest& r) {
        return standin::Reply::json(pageOfThree(pageAsked(r)));
    });
    service().answerWith(QStringLiteral("GET"), kFollowers,
                         [followsFail](const standin::RecordedRequest& r) {
                             if (followsFail->load()) {
                                 return standin::Reply::dropped();
                             }
                             return standin::Reply::json(pageOfThree(pageAsked(r)));
                         });
    screen = std::make_shared<Messages>();
    show(screen);
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 3; }));
    // Conversations reach page 2, six rows.
    screen->insertRowAtBottom();
    ASSERT_TRUE(settle([&] { return screen->rows().size() == 6; }));

    switchTo(Messages::kFollows);
    ASSERT_TRUE(settle([&] {
        // The failed page leaves no loading box.
        return requestsTo(kFollowers) == 1 &&
               ProgressOverlay::visibleCount(screen->view().get()) == 0;
    }));
    // Not even the count row is shown after the failed first page.
    ASSERT_TRUE(screen->rows().empty());
    *followsFail = false;
    // The counter started again with the switch, so the end asks for follow page 1, not page 3.
    screen->insertRowAtBottom();
    ASSERT_TRUE(testing_support::letAnswersArrive(50));
    driver->advance(0.3);
    ASSERT_EQ(requestsTo(kFollowers), 2);
    EXPECT_EQ(pageAsked(lastRequestTo(kFollowers)), "1");
    EXPECT_EQ(screen->rows().size(), 4u);  // the count row and page 1
    EXPECT_EQ(screen->currentPage(), 1);
}

// The list moved on the server between two pages: the next page repeats a
// member already listed. Each member keeps one row.
TEST_F(MessagesListTest, ANextPageAddsOnlyTheMembersNotListedYet) {
    struct Case {
        const char* name;
        int segment;
        QString path;
        QByteArray first;
        size_t firstRows;
        QStringList uids;  // of the rows after page 2
    };
    // Page 1 of two: 30001 and 30002.
    const QByteArray twoPages =
        R"({"error":0,"total_pages":2,"followers_num":4,"list":[)"
        R"({"uid":"30001","nickname":"甲"},{"uid":"30002","nickname":"乙"}]})";
    // The follow case expects its count row first, with an empty uid, so it has three first rows.
    const Case cases[] = {
        {"conversations",
         Messages::kConversations,
         kMessages,
         twoPages,
         2,
         {"30001", "30002", "30003"}},
        {"follows", Messages::kFollows, kFollowers, twoPages, 3, {"", "30001", "30002", "30003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page 2 repeats 30002 and adds 30003.
        const QByteArray second =
            R"({"error":0,"total_pages":2,"followers_num":4,"list":[)"
            R"({"uid":"30002","nickname":"乙"},{"uid":"30003","nickname":"丙"}]})";
        service().answerWith(QStringLiteral("GET"), c.path,
                             [first = c.first, second](const standin::RecordedRequest& request) {
                                 return standin::Reply::json(
                                     pageAsked(request) == QLatin1String("2") ? second : first);
                             });
        screen = std::make_shared<Messages>();
        show(screen);
        if (c.segment == Messages::kFollows) {
            switchTo(Messages::kFollows);
        }
        ASSERT_TRUE(settle([&] { return screen->rows().size() == c.firstRows; }));
        screen->insertRowAtBottom();
        // Waits for the counter to reach 2, the page count, so page 2 has been handled.
        ASSERT_TRUE(settle([&] { return screen->currentPage() == 2; }));
        driver->advance(0.3);
        QStringList uids;
        for (const auto& row : screen->rows()) {
            uids.append(std::visit([](const auto& entry) { return entry.uid; }, row));
        }
        EXPECT_EQ(uids, c.uids);
        // The table shows as many rows as the list holds, so the repeated member was not added to
        // the table either.
        EXPECT_EQ(screen->tableView()->numberOfRows(0), int(c.uids.size()));
        driver.reset();
        screen.reset();
        platform::Application::shared().reset();
    }
}
