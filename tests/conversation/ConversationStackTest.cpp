// The conversation screen under another one, and answers that arrive after a
// newer page replaced its rows: a conversation pushed above keeps to its own
// partner, and a delete answered late still takes its message off.
#include "AnswerGate.h"
#include "App/AppManager.h"
#include "ConversationFixture.h"
#include "Platform/Screens/MenuController.h"
#include "ViewControllers/Messages/MessageUser.h"

using namespace conversation_test;

namespace {

// The page of whichever partner the request names: three texts for the
// first partner, one for any other.
standin::Reply pageFor(const standin::RecordedRequest& request) {
    if (request.param(QStringLiteral("uid")) == QLatin1String("880101")) {
        return standin::Reply::json(textPage(3));
    }
    return standin::Reply::json(textPage(1));
}

// The dialogue's partners: the assistant (read-only) with three messages,
// member 550505 (who may be written to) with two; any other partner's
// conversation has one.
standin::Reply dialoguePageFor(const standin::RecordedRequest& request) {
    const QString uid = request.param(QStringLiteral("uid"));
    if (uid == QLatin1String("0")) {
        QJsonObject page = QJsonDocument::fromJson(textPage(3)).object();
        page.insert("can_message", false);
        return standin::Reply::json(QJsonDocument(page).toJson(QJsonDocument::Compact));
    }
    return standin::Reply::json(textPage(uid == QLatin1String("550505") ? 2 : 1));
}

}  // namespace

// The bubble dialogue under a conversation a tapped notice pushed: coming
// back, it asks for its own partner's page, keeps its title and layout, and
// what is typed goes to its own partner.
TEST_F(ConversationScreenTest, TheDialogueUnderAConversationKeepsItsPartnerWhenItComesBack) {
    MessageUser::registerNib();
    service().answerWith("GET", kShow, dialoguePageFor);
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
    struct Case {
        const char* uid;
        const char* nickname;
        size_t messages;
        bool writing;
    };
    const Case cases[] = {{"0", "Lumeno助手", 3, false}, {"550505", "阿宁", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        service().clearRequests();
        platform::DeviceInfo::setScreenSize(QSize(320, 568));
        driver = std::make_unique<platform::ScreenDriver>(QSizeF(320, 568));
        nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        ASSERT_TRUE(driver->start(&delegate, nav));
        ModeMessageUser partner;
        partner.uid = QLatin1String(c.uid);
        partner.nickname = QString::fromUtf8(c.nickname);
        UsersManager::share().set_userChatter(partner);
        UsersManager::share().setCanMessage(false);
        auto made = platform::StoryboardRegistry::shared().loadScreenNib(
            QLatin1String(MessageUser::kNibName));
        auto dialogue = std::dynamic_pointer_cast<MessageUser>(made.value);
        ASSERT_TRUE(dialogue);
        nav->pushViewController(dialogue, false);
        ASSERT_TRUE(settle([&] { return dialogue->bubbles().size() == c.messages; }));
        ASSERT_EQ(dialogue->isWritingLayout(), c.writing);

        // A tapped notice opens another member's conversation above it.
        ModeMessageUser other;
        other.uid = QStringLiteral("770202");
        other.nickname = QStringLiteral("小雨");
        ASSERT_FALSE(AppManager::share().transferMessageUser(nav.get(), other));
        ASSERT_TRUE(settle([&] { return lastRequest("GET", kShow).param("uid") == "770202"; }));
        // Its page says the member may write to that member.
        ASSERT_TRUE(settle([&] { return UsersManager::share().isCanMessage(); }));
        driver->advance(0.5);

        const int fetches = requestsTo("GET", kShow);
        nav->popViewController(false);
        ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 1; }));
        EXPECT_EQ(lastRequest("GET", kShow).param("uid"), QLatin1String(c.uid));
        ASSERT_TRUE(dialogue->partner());
        EXPECT_EQ(dialogue->partner()->uid, QLatin1String(c.uid));
        EXPECT_EQ(dialogue->title(), QString::fromUtf8(c.nickname));
        EXPECT_EQ(dialogue->isWritingLayout(), c.writing);
        ASSERT_TRUE(settle([&] { return dialogue->bubbles().size() == c.messages; }));
        if (c.writing) {
            dialogue->sendPressed(QStringLiteral("还在吗"));
            ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
            EXPECT_EQ(lastRequest("POST", kSend).param("uid"), QLatin1String(c.uid));
        }
        dialogue.reset();
        closeScreen();
    }
}

TEST_F(ConversationScreenTest, AConversationUnderAnotherKeepsItsPartnerWhenItComesBack) {
    service().answerWith("GET", kShow, pageFor);
    service().answer("POST", kSend, standin::Reply::json(R"({"error":0,"can_message":1})"));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));

    // A tapped notice opens another member's conversation on the same stack.
    ModeMessageUser other;
    other.uid = QStringLiteral("770202");
    other.nickname = QStringLiteral("小雨");
    ASSERT_FALSE(AppManager::share().transferMessageUser(nav.get(), other));
    driver->advance(0.5);
    ASSERT_NE(nav->topViewController(), screen.get());
    ASSERT_TRUE(settle([&] { return lastRequest("GET", kShow).param("uid") == "770202"; }));
    EXPECT_EQ(UsersManager::share().getAcceptUid(), "770202");

    const int fetches = requestsTo("GET", kShow);
    nav->popViewController(false);
    ASSERT_TRUE(settle([&] { return requestsTo("GET", kShow) == fetches + 1; }));
    EXPECT_EQ(lastRequest("GET", kShow).param("uid"), "880101");
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    EXPECT_EQ(screen->partner().uid, "880101");
    EXPECT_EQ(screen->title(), "晓晴");
    ASSERT_TRUE(UsersManager::share().getMessageUser());
    EXPECT_EQ(UsersManager::share().getMessageUser()->uid, "880101");
    EXPECT_EQ(UsersManager::share().getAcceptUid(), "880101");

    screen->didSendText(QStringLiteral("还在吗"));
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kSend) == 1; }));
    EXPECT_EQ(lastRequest("POST", kSend).param("uid"), "880101");
}

TEST_F(ConversationScreenTest, ADeleteAnsweredAfterANewPageTakesItsMessageOff) {
    service().answer("GET", kShow, standin::Reply::json(textPage(3)));
    testing_support::AnswerGate gate;
    service().answerWith("POST", kDelete, gate.holding(standin::Reply::json(R"({"error":0})")));
    open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 3; }));
    driver->advance(0.5);
    screen->handleLongPress(screen->tableView()->rectForRow({0, 1}).center());
    ASSERT_TRUE(platform::MenuController::shared().isMenuVisible());
    screen->deleteMenuAction();
    ASSERT_TRUE(settle([&] { return requestsTo("POST", kDelete) == 1; }));
    EXPECT_EQ(lastRequest("POST", kDelete).param("chat_id"), "2");

    // The newest page arrives while the delete is on its way, with the
    // message's record changed on the server: the row takes a new record.
    const MessageRecord shown = screen->tableViewData().at(1);
    QJsonObject changed = textMessage(2);
    changed.insert("ts", "2016-02-27");
    service().answer("GET", kShow,
                     standin::Reply::json(pageOf({textMessage(3), changed, textMessage(1)}, 3)));
    screen->getChatMessages();
    ASSERT_TRUE(settle([&] {
        return screen->tableViewData().size() == 3 && screen->tableViewData().at(1) != shown;
    }));

    gate.open();
    ASSERT_TRUE(settle([&] { return screen->tableViewData().size() == 2; }));
    QStringList ids;
    for (const MessageRecord& row : screen->tableViewData()) {
        ids.append(row->chat_id);
    }
    EXPECT_EQ(ids, QStringList({"1", "3"}));
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 2);
}
