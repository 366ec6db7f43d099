// The chooser list: opening questions, picking answers, the set's limit,
// removing questions from the own set, end-of-list loading and the picks
// kept per member.
#include <QJsonArray>

#include "Models/Record.h"
#include "Platform/Views/Button.h"
#include "Platform/Views/LoadMoreControl.h"
#include "Platform/Views/TableView.h"
#include "QuestionFixture.h"
#include "ViewControllers/Questions/ZDQuesTitleView.h"
#include "ViewControllers/Questions/ZDQuestionItemCell.h"
#include "ViewControllers/Questions/ZDQuestionResetController.h"

using questions_test::question;

namespace {

// Builds consecutive question ids. When selected is nonzero, question id is pre-picked with answer
// id × 10 + selected, matching the answer ids the taps below produce (answer index 1 of question 1
// is 12).
QList<ModeMyQuestion> questionsOf(int count, int firstId = 1, int selected = 0) {
    QList<ModeMyQuestion> out;
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        auto decoded =
            record::decode<ModeMyQuestion>(question(id, 3, selected ? id * 10 + selected : 0));
        out.append(*decoded);
    }
    return out;
}

class ChooserListTest : public QuestionTest {
  protected:
    // Picks are kept in a store that outlives each test, so every id these tests use is removed
    // here.
    void TearDown() override {
        for (int id = 1; id <= 30; ++id) {
            QuestionPickStore::remove(QString::number(id));
        }
        QuestionTest::TearDown();
    }
    // Limit is the number of questions the set may hold. Each pick report is recorded as
    // "text|count".
    void open(int mode, QList<ModeMyQuestion> questions, int limit = 5) {
        list = std::make_shared<ZDQuestionResetController>();
        list->setQuestionType(mode);
        list->setNeed_question_num(limit);
        list->setMyQuestionArr(std::move(questions));
        list->selectQuestionAnswerBlock = [this](const QString& text, int count) {
            reports.append(QStringLiteral("%1|%2").arg(text).arg(count));
        };
        push(list);
    }
    // Headers are found by question id, which is one more than the section index.
    ZDQuesTitleView* header(int id) { return list->headerFor(id); }
    void tapTitle(int id) {
        ASSERT_NE(header(id), nullptr);
        ASSERT_TRUE(driver->tap(header(id)->quesTitleBtn()));
        // Lets the open or close animation finish before the table is read.
        driver->advance(0.4);
    }
    ZDQuestionItemCell* row(int section, int answer) {
        return dynamic_cast<ZDQuestionItemCell*>(list->tableView()->cellForRow({section, answer}));
    }
    void tapAnswer(int section, int answer) {
        ZDQuestionItemCell* cell = row(section, answer);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver->tap(cell->radioBtn()));
        driver->advance(0.4);
    }
    // Opens question `section` (id section + 1) and picks answer `answer`.
    void answer(int section, int answer) {
        if (!header(section + 1)->isOpen()) {
            tapTitle(section + 1);
        }
        tapAnswer(section, answer);
        tapTitle(section + 1);  // closed again, so the next question is in view
    }

    std::shared_ptr<ZDQuestionResetController> list;
    QStringList reports;
};

TEST_F(ChooserListTest, OpeningAQuestionShowsItsLetteredAnswersAndAPickIsReported) {
    open(ZDQuestionResetController::kCategoryBrowse, questionsOf(3));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
    tapTitle(1);
    ASSERT_EQ(list->tableView()->numberOfRows(0), 3);
    EXPECT_TRUE(header(1)->isOpen());
    ASSERT_NE(row(0, 1), nullptr);
    EXPECT_EQ(row(0, 1)->title(), "B  答案2");
    EXPECT_FALSE(row(0, 1)->isChecked());
    tapAnswer(0, 1);
    EXPECT_TRUE(row(0, 1)->isChecked());
    EXPECT_TRUE(header(1)->isChecked());
    // The report joins question and answer ids as "1_12" and gives the count of chosen questions.
    EXPECT_EQ(reports, QStringList{"1_12|1"});
    EXPECT_TRUE(list->isChangeQuestion());
    EXPECT_EQ(QuestionPickStore::answerFor("1"), 12);
    // Picks are saved under the signed-in member's id, which is what keeps members apart.
    EXPECT_TRUE(platform::UserDefaults::standard().contains("q/880001/1"));
}

// Question 1 is first given answer 11 and question 2 answer 23. Then question 1 is changed to 12,
// which moves it behind 2 while the count stays 2.
TEST_F(ChooserListTest, PickingAnotherAnswerUnchecksTheFirstAndMovesTheQuestionLast) {
    open(ZDQuestionResetController::kCategoryBrowse, questionsOf(3));
    answer(0, 0);
    answer(1, 2);
    tapTitle(1);
    tapAnswer(0, 1);
    EXPECT_FALSE(row(0, 0)->isChecked());
    EXPECT_TRUE(row(0, 1)->isChecked());
    EXPECT_EQ(list->selection().selectedTotalArray, (QStringList{"2", "1"}));
    EXPECT_EQ(list->selection().count(), 2);
    EXPECT_TRUE(reports.last().endsWith("|2"));
    EXPECT_TRUE(reports.last().split('|').first().split(',').contains("1_12"));
}

// With five chosen, opening or checking a sixth shows the limit alert and leaves it closed,
// unchecked and empty. Changing question 3's answer is still allowed and moves it last with
// "3_33".
TEST_F(ChooserListTest, TheLimitRefusesASixthQuestionButNotAnotherAnswerToAChosenOne) {
    open(ZDQuestionResetController::kCategoryBrowse, questionsOf(6));
    for (int section = 0; section < 5; ++section) {
        answer(section, 0);
    }
    ASSERT_EQ(list->selection().count(), 5);
    struct Case {
        const char* name;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"title", [&] { tapTitle(6); }},
        {"check box",
         [&] {
             ASSERT_TRUE(driver->tap(header(6)->checkbox()));
             driver->advance(0.4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tap();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title(), "温馨提示");
        EXPECT_EQ(alert()->message(), "您已经选了5个问题，不能再选了");
        dismissAlert();
        EXPECT_FALSE(header(6)->isOpen());
        EXPECT_FALSE(header(6)->isChecked());
        EXPECT_EQ(list->tableView()->numberOfRows(5), 0);
    }
    tapTitle(3);
    tapAnswer(2, 2);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(list->selection().count(), 5);
    EXPECT_EQ(list->selection().selectedTotalArray.last(), "3");
    EXPECT_EQ(list->selection().selectedTotalQues.value("3"), "3_33");
}

TEST_F(ChooserListTest, ExactlyTwentyQuestionsTurnEndOfListLoadingOnInTheOwnSet) {
    struct Case {
        int count;
        bool loads;
    };
    // Only a set of exactly 20 questions turns end-of-list loading on; 19 and 21 do not.
    const Case cases[] = {{19, false}, {20, true}, {21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int asked = 0;
        open(ZDQuestionResetController::kMySet, questionsOf(c.count, 1, 1), 0);
        list->loadMoreDataBlock = [&asked](int) { ++asked; };
        EXPECT_EQ(list->isLoadMoreEnabled(), c.loads);
        platform::TableView* table = list->tableView();
        // Scrolls to the very end, then the drag pulls further so the load can fire.
        table->setContentOffset(
            QPointF(0, table->contentSize().height() - table->bounds().height()));
        driver->drag(QPointF(160, 500), QPointF(160, 300), 0.3);
        driver->advance(0.5);
        EXPECT_EQ(asked > 0, c.loads);
        // Pops the list so the next case pushes a fresh one.
        nav()->popViewController(false);
        driver->advance(0.5);
    }
}

TEST_F(ChooserListTest, RemovingTheLastQuestionOfTheOwnSetAsksAndThenReportsAnEmptySelection) {
    open(ZDQuestionResetController::kMySet, questionsOf(1, 1, 2), 0);
    auto selection = std::make_shared<QuestionSelection>();
    selection->pick("1", 12);
    list->setSelectedTotalArray(selection);
    QuestionPickStore::setAnswer("1", 12);
    QList<int> removed;
    list->deleteQuestionBlock = [&](int id, QuestionSelection& s) {
        removed.append(id);
        EXPECT_EQ(&s, selection.get());
    };
    ASSERT_TRUE(header(1)->isChecked());

    ASSERT_TRUE(driver->tap(header(1)->checkbox()));
    driver->advance(0.6);
    ASSERT_NE(twoButtonAlert(), nullptr);
    // The left button cancels: the question stays checked and nothing is removed.
    ASSERT_TRUE(driver->tap(twoButtonAlert()->leftBtn()));
    driver->advance(0.8);
    EXPECT_TRUE(header(1)->isChecked());
    EXPECT_TRUE(removed.isEmpty());

    ASSERT_TRUE(driver->tap(header(1)->checkbox()));
    driver->advance(0.6);
    ASSERT_NE(twoButtonAlert(), nullptr);
    // The right button confirms. The callback gets the very selection the list was given, the
    // stored pick is cleared and an empty report with count 0 follows.
    ASSERT_TRUE(driver->tap(twoButtonAlert()->rightBtn()));
    driver->advance(0.8);
    EXPECT_EQ(removed, QList<int>{1});
    EXPECT_TRUE(selection->isEmpty());
    EXPECT_FALSE(QuestionPickStore::hasAnswer("1"));
    EXPECT_EQ(reports, QStringList{"|0"});
}

TEST_F(ChooserListTest, OneMembersPicksNeverReachTheNextMember) {
    // The pick is stored for the member already signed in, so it is hidden for 880002 and back
    // once 880001 signs in again.
    QuestionPickStore::setAnswer("2", 23);
    signIn(QStringLiteral("880002"));
    EXPECT_FALSE(QuestionPickStore::hasAnswer("2"));
    open(ZDQuestionResetController::kCategoryBrowse, questionsOf(3));
    EXPECT_FALSE(header(2)->isOpen());
    EXPECT_FALSE(header(2)->isChecked());
    signIn(QStringLiteral("880001"));
    EXPECT_EQ(QuestionPickStore::answerFor("2"), 23);
    QuestionPickStore::remove("2");
}

TEST_F(ChooserListTest, AStoredPickOpensItsQuestionAndReopeningItDropsThePick) {
    // A stored pick of 22 opens question 2 with its second answer checked.
    QuestionPickStore::setAnswer("2", 22);
    open(ZDQuestionResetController::kCategoryBrowse, questionsOf(3));
    ASSERT_TRUE(header(2)->isOpen());
    EXPECT_TRUE(header(2)->isChecked());
    ASSERT_NE(row(1, 1), nullptr);
    EXPECT_TRUE(row(1, 1)->isChecked());
    // Unchecking the open question closes it and forgets the pick; checking
    // it again opens it with nothing chosen.
    ASSERT_TRUE(driver->tap(header(2)->checkbox()));
    driver->advance(0.4);
    EXPECT_FALSE(header(2)->isOpen());
    EXPECT_FALSE(QuestionPickStore::hasAnswer("2"));
    ASSERT_TRUE(driver->tap(header(2)->checkbox()));
    driver->advance(0.4);
    EXPECT_TRUE(header(2)->isOpen());
    ASSERT_NE(row(1, 1), nullptr);
    EXPECT_FALSE(row(1, 1)->isChecked());
}

}  // namespace
