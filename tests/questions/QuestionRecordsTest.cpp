// The question records as the service sends them and the answers text of a
// selection.
#include <gtest/gtest.h>

#include "Models/Questions/ModeMatch_Question.h"
#include "Models/Questions/ModeQuesAndQuesType.h"
#include "Models/Questions/ModeQuestionCategoryList.h"
#include "Models/Questions/QuestionSelection.h"
#include "Models/Record.h"

// need_question_num arrives as the JSON string "5" but must decode to the integer 5, so the
// decoder has to take numeric text for that field. Categories and answers keep their JSON array
// order, so index 0 is id 3 and answers[1] is "出门".
TEST(QuestionRecordsTest, TheSetDecodesCategoriesQuestionsAndTheirAnswersInOrder) {
    const auto set = record::decodeBytes<ModeQuesAndQuesType>(
        R"({"error":0,"invite_message":"来答题吧","need_question_num":"5","tip":"还没有问题",)"
        R"("categories":[{"id":3,"title":"爱情","icon_url":"http://h/3.png"},{"id":1,"title":"性格"}],)"
        R"("questions":[{"id":12,"content":"周末？","question_selected":45,)"
        R"("answers":[{"id":44,"content":"在家"},{"id":45,"content":"出门"}]}]})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->need_question_num, 5);
    EXPECT_EQ(set->invite_message, "来答题吧");
    ASSERT_EQ(set->categories.size(), 2);
    EXPECT_EQ(set->categories[0].id, 3);
    EXPECT_EQ(set->categories[0].icon_url, "http://h/3.png");
    EXPECT_EQ(set->categories[1].title, "性格");
    ASSERT_EQ(set->questions.size(), 1);
    // question_selected holds an answer id, not a position: 45 is the id of the second answer.
    EXPECT_EQ(set->questions[0].question_selected, 45);
    ASSERT_EQ(set->questions[0].answers.size(), 2);
    EXPECT_EQ(set->questions[0].answers[1].content, "出门");
}

// A missing key and an explicit null must both decode without failing and give an empty list,
// while scalar fields such as tip still come through.
TEST(QuestionRecordsTest, MissingOrNullListsLeaveTheRecordEmptyButDecoded) {
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        {"questions missing", R"({"error":0,"tip":"先挑几个问题吧"})"},
        {"questions null",
         R"({"error":0,"tip":"先挑几个问题吧","questions":null,"categories":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = record::decodeBytes<ModeQuesAndQuesType>(c.body);
        ASSERT_TRUE(set);
        EXPECT_TRUE(set->questions.isEmpty());
        EXPECT_EQ(set->tip, "先挑几个问题吧");
    }
    // ModeQuestionCategoryList is a separate record type. A question there with no answers key
    // still decodes, and its answers list is empty.
    const auto page = record::decodeBytes<ModeQuestionCategoryList>(
        R"({"error":0,"questions":[{"id":7,"content":"无选项"}]})");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->questions.size(), 1);
    EXPECT_TRUE(page->questions[0].answers.isEmpty());
}

// results is optional. It is null or absent in the two error -1 cases, and decoding still
// succeeds. A JSON object gives a value even when its categories are empty.
TEST(QuestionRecordsTest, AnInvitationAnswerHasResultsOnlyWhenTheyAreAnObject) {
    struct Case {
        const char* name;
        QByteArray body;
        bool hasResults;
    };
    const Case cases[] = {
        {"null", R"({"error":-1,"error_reason":"已邀请","results":null})", false},
        {"missing", R"({"error":-1,"error_reason":"已邀请"})", false},
        {"object", R"({"error":0,"results":{"need_question_num":5,"categories":[]}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = record::decodeBytes<ModeMatch_Question>(c.body);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->results.has_value(), c.hasResults);
    }
}

// answersText is "questionId_answerId" items joined by commas, with no comma on either end; an
// empty selection gives "". The order between questions is not pinned here, so the items are
// sorted before comparing.
TEST(QuestionSelectionTest, TheAnswersTextJoinsOneItemPerChosenQuestion) {
    QuestionSelection selection;
    EXPECT_EQ(selection.answersText(), "");
    selection.pick("12", 45);
    EXPECT_EQ(selection.answersText(), "12_45");
    selection.pick("13", 50);
    QStringList items = selection.answersText().split(',');
    items.sort();
    EXPECT_EQ(items, (QStringList{"12_45", "13_50"}));
    EXPECT_FALSE(selection.answersText().startsWith(','));
    EXPECT_FALSE(selection.answersText().endsWith(','));
}

// Picking question 12 again replaces its item, "12_45" becoming "12_46", and moves "12" behind
// "13": the order goes from 12,13 to 13,12 and count stays 2. drop returns true only while the id
// is present.
TEST(QuestionSelectionTest, AnsweringAgainReplacesTheItemAndMovesTheQuestionToTheEnd) {
    QuestionSelection selection;
    selection.pick("12", 45);
    selection.pick("13", 50);
    selection.pick("12", 46);
    EXPECT_EQ(selection.selectedTotalArray, (QStringList{"13", "12"}));
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(selection.selectedTotalQues.value("12"), "12_46");
    EXPECT_TRUE(selection.drop("13"));
    EXPECT_FALSE(selection.drop("13"));
    EXPECT_EQ(selection.answersText(), "12_46");
}
