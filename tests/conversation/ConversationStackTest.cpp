// The conversation screen under another one, and answers that arrive after a
// newer page replaced its rows: a conversation pushed above keeps to its own
// partner, and a delete answered late still takes its message off.
#include "AnswerGate.h"
#include "App/AppManager.h"
#include "ConversationFixture.h"
#include "Platform/Screens/MenuController.h"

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

}  // namespace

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
