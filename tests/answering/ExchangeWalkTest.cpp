// The question exchange from a conversation against the stand-in service:
// the answer row opens the answering, the answers go out and the score
// opens; the score's way back finds the conversation; the score row opens
// the score at once.
#include <gtest/gtest.h>

#include "AnswerFixture.h"
#include "Platform/Views/Button.h"
#include "UIExtensions/UIView/AttributedLabel.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessageQuestionCells.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Questions/AnswerQuestions.h"
#include "ViewControllers/Questions/AnswerQuestionsCells.h"
#include "ViewControllers/Questions/FateIndex.h"
#include "ViewControllers/Questions/FateIndexTableViewCell.h"

using namespace answering;

namespace {

// The list puts the score row (qid 500) first, yet the tests find the answer invitation, the row
// with the smaller created_at, at table row 0 and the score row at row 1.
QByteArray conversationPage() {
    const QJsonArray list{
        QJsonObject{{"chat_id", "2"},
                    {"is_self", 1},
                    {"content_type", "yf_match"},
                    {"action", "show_match_score"},
                    {"qid", "500"},
                    {"content", "缘分指数"},
                    {"created_at", 1765502700}},
        QJsonObject{{"chat_id", "1"},
                    {"is_self", 0},
                    {"content_type", "yf_match"},
                    {"action", "answer_question"},
                    {"qid", "501"},
                    {"content", "来回答吧"},
                    {"created_at", 1765502100}},
    };
    return QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", 2}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

class ExchangeWalkTest : public AnswerFixture {
  protected:
    void SetUp() override {
        AnswerFixture::SetUp();
        // Registered on top of the answering screens that the fixture's SetUp registers.
        ConversationScreens::registerScreens();
        ModeMessageUser partner;
        partner.uid = kPartner;
        partner.nickname = QStringLiteral("晓晴");
        // The chatter is the partner, the member the conversation talks to.
        UsersManager::share().set_userChatter(partner);
        service().answer("GET", "/api/messages/show", standin::Reply::json(conversationPage()));
        // 501: the partner's two questions for the member, unanswered until
        // the answers arrive; 500: the member's questions, answered.
        service().answerWith("GET", kShowPath, [this](const standin::RecordedRequest& request) {
            // qid 500 always gets the answered exchange with score 86. Any other qid gets 501's
            // two unanswered three-choice questions until answered_ is set, and after that it also
            // gets the scored exchange.
            if (request.param("qid") == "500" || answered_) {
                return standin::Reply::json(reply({exchange("500", kPartner, kMember, {}, 86)}));
            }
            return standin::Reply::json(
                reply({exchange("501", kPartner, kMember, {question(1, 3), question(2, 3)})}));
        });
        // The answer POST replies with score 75, which the score card then shows.
        service().answer("POST", kAnswerPath,
                         standin::Reply::json(reply({exchange("501", kPartner, kMember, {}, 75)})));
    }
    void openConversation() {
        start(QSize(375, 667));
        auto made = platform::StoryboardRegistry::shared().makeScreen(
            QLatin1String(MessagerViewController::kSceneName));
        conversation = std::dynamic_pointer_cast<MessagerViewController>(made.value);
        ASSERT_TRUE(conversation);
        nav->pushViewController(conversation, false);
        // Waits until both page rows are loaded into tableViewData.
        ASSERT_TRUE(settle([&] { return conversation->tableViewData().size() == 2; }));
        driver->advance(0.5);
    }
    template <typename Cell>
    Cell* rowOf(platform::TableView* table, int row) {
        const auto path = platform::IndexPath::forRow(row, 0);
        table->scrollToRow(path, platform::TableView::ScrollPosition::Top, false);
        driver->advance(0.05);
        return dynamic_cast<Cell*>(table->cellForRow(path));
    }
    // Answers the question on screen with its row `pick` and leaves the panel.
    void answer(AnswerQuestions& screen, int pick) {
        auto* choice = rowOf<AnswerSelectCell>(screen.tableView(), pick);
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(driver->tap(choice->btn.get()));
        // With three choices the submit cell is row 3, after choice rows 0 to 2.
        auto* last = rowOf<SubmitButtonCell>(screen.tableView(), 3);
        ASSERT_NE(last, nullptr);
        ASSERT_TRUE(driver->tap(last->btnSubmit.get()));
        // Confirming a chosen answer must open the comparison panel before btnNext is tapped.
        ASSERT_FALSE(screen.viewCheck()->isHidden());
        ASSERT_TRUE(driver->tap(screen.btnNext()));
    }

    std::shared_ptr<MessagerViewController> conversation;
    bool answered_ = false;
};

TEST_F(ExchangeWalkTest, FromTheAnswerRowThroughTheQuestionsToTheScoreAndBack) {
    openConversation();
    auto* invitation = rowOf<MessageUserQuestionCell_I>(conversation->tableView(), 0);
    ASSERT_NE(invitation, nullptr);
    ASSERT_TRUE(driver->tap(invitation->button.get()));
    ASSERT_TRUE(settle([&] { return topName() == "AnswerQuestions"; }));
    driver->advance(1);  // the push ends
    // The answer row fetches show for its own qid 501, with the partner's uid.
    EXPECT_EQ(lastRequestTo(kShowPath).param("qid"), "501");
    EXPECT_EQ(lastRequestTo(kShowPath).param("uid"), kPartner);
    auto answering = std::dynamic_pointer_cast<AnswerQuestions>(nav->viewControllers().back());
    ASSERT_EQ(answering->arrayQuestions().size(), 2);

    // Picks 2 and 0 give 1_13 and 2_21: question 1's third choice is 1*10+3 = 13, and question 2's
    // first is 21.
    answer(*answering, 2);
    answer(*answering, 0);
    ASSERT_TRUE(settle([&] { return topName() == "FateIndex"; }));
    EXPECT_EQ(lastRequestTo(kAnswerPath).param("answers"), "1_13,2_21");
    EXPECT_EQ(lastRequestTo(kAnswerPath).param("qid"), "501");
    // From here a fetch for 501 finds the exchange scored, so the same row opens the score.
    answered_ = true;
    driver->advance(1);  // the push ends
    auto score = std::dynamic_pointer_cast<FateIndex>(nav->viewControllers().back());
    ASSERT_EQ(score->arrayData().size(), 1);
    auto* card = rowOf<FateIndexTableViewCell>(score->tableView(), 0);
    ASSERT_NE(card, nullptr);
    // The member answered, so the text is the 你和TA form with the POST reply's score of 75.
    EXPECT_EQ(card->fateLabel->attString()->string, "你和TA的般配度达:75％");

    // The card's send button returns to the conversation, passing over the answering screen below
    // the score.
    ASSERT_TRUE(driver->tap(card->sendButton.get()));
    driver->advance(1);
    EXPECT_EQ(nav->viewControllers().back(), conversation);

    // Answered now: the same row opens the score.
    // Once the conversation has fetched its page again.
    ASSERT_TRUE(settle([&] {
        // Each poll scrolls to row 0 and reads the cell again instead of keeping an earlier
        // pointer, and it counts only a tap that lands.
        auto* row = rowOf<MessageUserQuestionCell_I>(conversation->tableView(), 0);
        return row && driver->tap(row->button.get());
    }));
    ASSERT_TRUE(settle([&] { return topName() == "FateIndex"; }));
}

TEST_F(ExchangeWalkTest, TheScoreRowOpensTheScoreOfItsExchange) {
    openConversation();
    auto* scoreRow = rowOf<MessageUserQuestionCell>(conversation->tableView(), 1);
    ASSERT_NE(scoreRow, nullptr);
    // The score opens from the row's score picture.
    ASSERT_TRUE(driver->tap(scoreRow->_revuverScoreImg.get()));
    ASSERT_TRUE(settle([&] { return topName() == "FateIndex"; }));
    // The score row fetches show with its own qid 500.
    EXPECT_EQ(lastRequestTo(kShowPath).param("qid"), "500");
    auto score = std::dynamic_pointer_cast<FateIndex>(nav->viewControllers().back());
    ASSERT_EQ(score->arrayData().size(), 1);
    // back() is called directly here, not through a button.
    score->back();
    driver->advance(1);
    EXPECT_EQ(nav->viewControllers().back(), conversation);
}

TEST_F(ExchangeWalkTest, AShowLostInTransportLeavesTheRowTappable) {
    // hangUpOnce drops the first show GET for this path.
    service().hangUpOnce("GET", kShowPath,
                         standin::Reply::json(reply({exchange("500", kPartner, kMember, {}, 86)})));
    openConversation();
    auto* scoreRow = rowOf<MessageUserQuestionCell>(conversation->tableView(), 1);
    ASSERT_TRUE(driver->tap(scoreRow->_revuverScoreImg.get()));
    // Waits until the first, lost request has been made.
    ASSERT_TRUE(settle([&] { return requestsTo(kShowPath) == 1; }));
    // Taps while the lost request is still out are ignored; the first tap
    // after its failure asks again and opens the score.
    ASSERT_TRUE(settle([&] {
        if (topName() == "FateIndex") {
            return true;
        }
        // Until the score opens, the conversation must stay on top: the failed show pushes
        // nothing.
        EXPECT_EQ(nav->viewControllers().back(), conversation);
        driver->tap(scoreRow->_revuverScoreImg.get());
        return false;
    }));
    // Taps made while the first request was out add no requests, so only the lost request and the
    // retry are counted.
    EXPECT_EQ(requestsTo(kShowPath), 2);
}

}  // namespace
