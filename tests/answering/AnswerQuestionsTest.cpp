// Answering a partner's questions: choosing, the comparison panel, the
// answers sent, and what a failed or refused send leaves.
#include <gtest/gtest.h>

#include "AnswerFixture.h"
#include "App/AppManager.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/Label.h"
#include "UIExtensions/ImageCache/WebImageView.h"
#include "ViewControllers/Questions/AnswerQuestions.h"
#include "ViewControllers/Questions/AnswerQuestionsCells.h"

using namespace answering;

namespace {

// Each test opens AnswerQuestions through AppManager the way a conversation does, then reaches
// rows through the table's real cells, so a row is scrolled into view before its cell is read.
class AnswerQuestionsTest : public AnswerFixture {
  protected:
    // Opens the answering of `questions` the way a conversation does.
    void open(const QJsonArray& questions, const QSize& size = QSize(320, 568)) {
        start(size);
        const ModeYFShow show =
            decoded(reply(QJsonArray{exchange("501", kPartner, kMember, questions)}));
        // The questions come from a decoded reply, so the screen receives the same records a
        // server reply would give; the call must return false.
        ASSERT_FALSE(AppManager::share().transferAnswerQuestions(
            nav.get(), show.yuanfens.first().questions, "501", kPartner, *show.user));
        driver->advance(1);
        screen = std::dynamic_pointer_cast<AnswerQuestions>(nav->viewControllers().back());
        ASSERT_TRUE(screen);
    }
    // The table's own cell of a row, scrolled into view.
    platform::TableViewCell* cellAt(int row) {
        platform::TableView* table = screen->tableView();
        const auto path = platform::IndexPath::forRow(row, 0);
        // Scrolling the row to the top and advancing 0.05s lets the table lay out that row, so
        // cellForRow has a cell to return.
        table->scrollToRow(path, platform::TableView::ScrollPosition::Top, false);
        driver->advance(0.05);
        return table->cellForRow(path);
    }
    platform::Button* choice(int row) {
        auto* cell = dynamic_cast<AnswerSelectCell*>(cellAt(row));
        return cell ? cell->btn.get() : nullptr;
    }
    platform::Button* nextButton() {
        // The submit cell is the table's last row: n choice rows come first, so with 3 choices it
        // is row 3.
        const int last = screen->numberOfRows(*screen->tableView(), 0) - 1;
        auto* cell = dynamic_cast<SubmitButtonCell*>(cellAt(last));
        return cell ? cell->btnSubmit.get() : nullptr;
    }
    void choose(int row) {
        platform::Button* button = choice(row);
        ASSERT_NE(button, nullptr);
        button->sendActions(platform::ControlEventTouchUpInside);
    }
    void confirm() {
        platform::Button* next = nextButton();
        ASSERT_NE(next, nullptr);
        next->sendActions(platform::ControlEventTouchUpInside);
    }
    // btnNext belongs to the comparison panel: it hides the panel and either moves to the next
    // question or, on the last one, sends.
    void leavePanel() { screen->btnNext()->sendActions(platform::ControlEventTouchUpInside); }

    std::shared_ptr<AnswerQuestions> screen;
};

TEST_F(AnswerQuestionsTest, EachAnswerIsComparedAndTheLastSendsAllAndOpensTheScore) {
    struct Case {
        const char* name;
        QList<int> choiceCounts;  // per question
        QList<int> picks;         // the row chosen per question
        QString answers;
    };
    // answers is the text sent: question id and chosen answer id joined by an underscore, items
    // joined by commas. With 12 choices, pick 11 on question 1 is 1*10+12 = 22 and pick 0 on
    // question 2 is 21, giving 1_22,2_21.
    const Case cases[] = {
        {"one question", {3}, {1}, "1_12"},
        {"two questions", {2, 3}, {0, 2}, "1_11,2_23"},
        {"more than ten choices", {12, 12}, {11, 0}, "1_22,2_21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer reply carries score 80, so a send that succeeds opens the score screen.
        service().answer("POST", kAnswerPath,
                         standin::Reply::json(reply({exchange("501", kPartner, kMember, {}, 80)})));
        QJsonArray questions;
        for (int i = 0; i < c.choiceCounts.size(); ++i) {
            questions.append(question(i + 1, c.choiceCounts.at(i)));
        }
        open(questions);
        for (int i = 0; i < c.picks.size(); ++i) {
            SCOPED_TRACE(i);
            // The label starts with (current/total), for example (1/2) for the first of two
            // questions.
            EXPECT_TRUE(screen->labelQuestion()->text().startsWith(
                QStringLiteral("(%1/%2) ").arg(i + 1).arg(c.picks.size())));
            choose(c.picks.at(i));
            for (int row = 0; row < c.choiceCounts.at(i); ++row) {
                // Only the picked row shows selected; choosing a row leaves every other row
                // unselected.
                EXPECT_EQ(choice(row)->isSelected(), row == c.picks.at(i)) << row;
            }
            confirm();
            ASSERT_FALSE(screen->viewCheck()->isHidden());
            // While the panel is showing, the submit button stays disabled.
            EXPECT_FALSE(nextButton()->isEnabled());
            EXPECT_EQ(screen->labelMe()->text(), QStringLiteral("选项%1").arg(c.picks.at(i) + 1));
            EXPECT_EQ(screen->labelIt()->text(), "选项1");
            // labelIt always shows choice 1, the owner's question_selected; it is grey when the
            // member picked the same choice and orange otherwise.
            EXPECT_EQ(screen->labelIt()->textColor(), c.picks.at(i) == 0
                                                          ? QColor::fromRgbF(0.6, 0.6, 0.6)
                                                          : QColor::fromRgbF(1.0, 0.6, 0.2));
            const bool last = i == c.picks.size() - 1;
            // Only the last question's panel button carries the submit title.
            EXPECT_EQ(screen->btnNext()->titleForState(platform::ControlStateNormal) == "提交答案",
                      last);
            leavePanel();
            EXPECT_TRUE(screen->viewCheck()->isHidden());
            if (!last) {
                EXPECT_TRUE(nextButton()->isEnabled());
            }
        }
        // After the last panel closes, the answers go out and the score screen is pushed.
        ASSERT_TRUE(settle([&] { return topName() == "FateIndex"; }));
        const auto sent = lastRequestTo(kAnswerPath);
        EXPECT_EQ(sent.param("answers"), c.answers);
        EXPECT_EQ(sent.param("uid"), kPartner);
        EXPECT_EQ(sent.param("qid"), "501");
        driver->advance(1);
        // No progress HUD may remain on the answering view once the send has finished.
        EXPECT_EQ(platform::ProgressHUD::forView(screen->view().get()), nullptr);
        screen.reset();
        nav.reset();
        driver.reset();
    }
}

// An empty confirm only shows kChooseFirst and stays on question 0. Question 2 comes with
// answer_selected 22, its second choice, so row 1 shows chosen and a confirm with no tap opens the
// panel with that choice.
TEST_F(AnswerQuestionsTest, NothingChosenAsksForAChoiceAndAPreselectedAnswerConfirmsAtOnce) {
    open(QJsonArray{question(1, 3), question(2, 3, 22)});
    confirm();
    ASSERT_FALSE(Show::shown().isEmpty());
    EXPECT_EQ(Show::shown().last().text, QString::fromUtf8(AnswerQuestions::kChooseFirst));
    EXPECT_TRUE(screen->viewCheck()->isHidden());
    EXPECT_EQ(screen->questionIndex(), 0);
    choose(0);
    confirm();
    leavePanel();
    EXPECT_TRUE(choice(1)->isSelected());  // the server's choice shows chosen
    confirm();
    EXPECT_FALSE(screen->viewCheck()->isHidden());
    EXPECT_EQ(screen->labelMe()->text(), "选项2");
}

TEST_F(AnswerQuestionsTest, ASendLostInTransportBringsThePanelBackToSendAgain) {
    // hangUpOnce drops the first POST. The screen shows kSendFailed and the panel again, and
    // leaving the panel a second time resends the same answers, so two requests are counted.
    service().hangUpOnce("POST", kAnswerPath,
                         standin::Reply::json(reply({exchange("501", kPartner, kMember, {}, 80)})));
    open(QJsonArray{question(1, 2)});
    choose(1);
    confirm();
    leavePanel();
    ASSERT_TRUE(settle([&] { return !screen->viewCheck()->isHidden(); }));
    EXPECT_EQ(topName(), "AnswerQuestions");
    EXPECT_EQ(Show::shown().last().text, QString::fromUtf8(AnswerQuestions::kSendFailed));
    driver->advance(1);
    EXPECT_EQ(platform::ProgressHUD::forView(screen->view().get()), nullptr);
    leavePanel();
    ASSERT_TRUE(settle([&] { return topName() == "FateIndex"; }));
    EXPECT_EQ(requestsTo(kAnswerPath), 2);
    EXPECT_EQ(lastRequestTo(kAnswerPath).param("answers"), "1_12");
}

TEST_F(AnswerQuestionsTest, ARefusalShowsItsReasonAndOpensNoScore) {
    // Error -1 makes the screen show the reply's error_reason; the answering screen stays on top
    // and no score opens.
    service().answer("POST", kAnswerPath, standin::Reply::json(reply({}, -1)));
    open(QJsonArray{question(1, 2)});
    choose(0);
    confirm();
    leavePanel();
    ASSERT_TRUE(settle([&] { return !screen->viewCheck()->isHidden(); }));
    driver->advance(1);
    EXPECT_EQ(topName(), "AnswerQuestions");
    EXPECT_EQ(Show::shown().last().text, "已经回答过了");
}

TEST_F(AnswerQuestionsTest, WithoutQuestionsAMessageShowsAndNothingCanBeAnswered) {
    // With no questions, the empty label shows and the table has no rows; calling getNextQuestion
    // and checkAnser directly still sends nothing.
    open(QJsonArray{});
    EXPECT_FALSE(screen->emptyLabel()->isHidden());
    EXPECT_EQ(screen->emptyLabel()->text(), QString::fromUtf8(AnswerQuestions::kNoQuestions));
    EXPECT_EQ(screen->numberOfRows(*screen->tableView(), 0), 0);
    screen->getNextQuestion();
    screen->checkAnser();
    driver->advance(1);
    EXPECT_EQ(requestsTo(kAnswerPath), 0);
}

TEST_F(AnswerQuestionsTest, TextsFollowTheMembersSexAndButtonsTheScreenWidth) {
    struct Case {
        int sex;
        QSize size;
        QString title;
        QString tips;
        double height;
        double width;
    };
    // Sex 1 gives the 她 texts and sex 0 the 他 texts. Buttons are 220×30 at width 320 and 250×35 at
    // width 375, on both the submit cell and the panel's button.
    const Case cases[] = {
        {1, QSize(320, 480), "回答她关心的问题", "回答她关心的问题即可有机会与她进行免费聊天", 30,
         220},
        {0, QSize(375, 667), "回答他关心的问题", "回答他关心的问题即可有机会与他进行免费聊天", 35,
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        // The owner is copied and only its sex changed, so the uid and avatar from SetUp stay.
        ModeUser owner = *UsersManager::share().getUserOwner();
        owner.sex = c.sex;
        UsersManager::share().setUserOwner(owner);
        open(QJsonArray{question(1, 2)}, c.size);
        EXPECT_EQ(screen->title(), c.title);
        auto* last = dynamic_cast<SubmitButtonCell*>(cellAt(2));
        ASSERT_NE(last, nullptr);
        last->layoutIfNeeded();
        EXPECT_EQ(last->labelTips->text(), c.tips);
        EXPECT_EQ(last->btnSubmit->frame().size(), QSizeF(c.width, c.height));
        EXPECT_EQ(screen->btnNext()->frame().size(), QSizeF(c.width, c.height));
        // imageIt shows the partner's avatar from the reply's user; imageMe shows the owner's.
        EXPECT_EQ(screen->imageIt()->imageURL(), "/avatars/2.png");
        EXPECT_EQ(screen->imageMe()->imageURL(), "/avatars/1.png");
        screen.reset();
        nav.reset();
        driver.reset();
    }
}

}  // namespace
