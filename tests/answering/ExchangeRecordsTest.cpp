// The exchange records as decoded, the answers text and the rules by which
// the client reads an exchange.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "Models/Questions/ModeYFShow.h"

namespace {

// Fails the test, naming the JSON, when decodeInto reports failure, but still returns the model so
// the later checks can run.
ModeYFShow decode(const char* json) {
    ModeYFShow show;
    EXPECT_TRUE(record::decodeInto(show, QJsonDocument::fromJson(json).object())) << json;
    return show;
}

}  // namespace

TEST(ExchangeRecordsTest, AnExchangeWithAScoreCardDecodesWhole) {
    // The user uid is a JSON number and must decode as the text 88; the nested questions, answers,
    // result and actions all fill.
    const ModeYFShow show = decode(R"({"error":0,"user":{"uid":88,"avatar_url":"/a.png"},
        "yuanfens":[{"qid":"5","question_uid":"88","answer_uid":"700",
          "questions":[{"id":12,"content":"问","question_selected":45,"answer_selected":46,
                        "answers":[{"id":45,"content":"甲"},{"id":46,"content":"乙"}]}],
          "result":{"score":86,"title":"t","desc":"很般配",
                    "actions":{"send_quesetion":true,"answer_question":false,"mail":1}}}]})");
    ASSERT_EQ(show.yuanfens.size(), 1);
    const ModeYFRevuver& exchange = show.yuanfens.first();
    EXPECT_EQ(show.user->uid, "88");  // a number read as text
    EXPECT_EQ(exchange.questions.first().answers.at(1).content, "乙");
    EXPECT_EQ(exchange.questions.first().answer_selected, 46);
    ASSERT_TRUE(exchange.result);
    EXPECT_EQ(exchange.result->score, 86);
    EXPECT_EQ(exchange.result->desc, "很般配");
    EXPECT_TRUE(exchange.result->actions->send_quesetion);
    // mail is the number 1 in the JSON and reads as true.
    EXPECT_TRUE(exchange.result->actions->mail);
}

TEST(ExchangeRecordsTest, ANullOrMissingResultIsAnUnansweredExchange) {
    // A null result and a missing result key decode alike: the exchange is not answered, its
    // answer row opens Answering for member 700, and answeredExchanges leaves it out.
    const char* cases[] = {
        R"({"yuanfens":[{"qid":"5","answer_uid":"700","result":null}]})",
        R"({"yuanfens":[{"qid":"5","answer_uid":"700"}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const ModeYFShow show = decode(json);
        ASSERT_EQ(show.yuanfens.size(), 1);
        EXPECT_FALSE(yf::isAnswered(show.yuanfens.first()));
        EXPECT_EQ(yf::openingForAnswerRow(show.yuanfens.first(), "700"), yf::Opening::Answering);
        EXPECT_TRUE(yf::answeredExchanges(show).isEmpty());
    }
}

TEST(ExchangeRecordsTest, MissingListsDecodeEmpty) {
    // A reply carrying only error fields decodes with error -1, no exchanges and no user; a
    // question without an answers key gets an empty list.
    const ModeYFShow show = decode(R"({"error":-1,"error_reason":"没有"})");
    EXPECT_EQ(show.error, -1);
    EXPECT_TRUE(show.yuanfens.isEmpty());
    EXPECT_FALSE(show.user);
    const ModeYFShow bare = decode(R"({"yuanfens":[{"questions":[{"id":3}]}]})");
    EXPECT_TRUE(bare.yuanfens.first().questions.first().answers.isEmpty());
}

TEST(ExchangeRecordsTest, TheAnswersTextJoinsItemsInAnsweringOrder) {
    struct Case {
        QList<QPair<int, int>> answered;  // question id, chosen answer id
        QString text;
    };
    // answerItem writes question id and chosen answer id joined by an underscore; answersText
    // joins the items with commas in the order given, not sorted, and an empty list gives an empty
    // text.
    const Case cases[] = {
        {{{12, 45}}, "12_45"},
        {{{12, 45}, {13, 50}}, "12_45,13_50"},
        {{{13, 50}, {12, 45}, {7, 1}}, "13_50,12_45,7_1"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList items;
        for (const auto& [id, chosen] : c.answered) {
            ModeYFQuestion question;
            question.id = id;
            question.answer_selected = chosen;
            items.append(yf::answerItem(question));
        }
        EXPECT_EQ(yf::answersText(items), c.text);
    }
}

TEST(ExchangeRecordsTest, TheRulesCompareUidsAsText) {
    struct Case {
        const char* name;
        QString questionUid;
        QString answerUid;
        bool answered;
        bool mine;
        yf::Opening opening;
        bool partnerAnswered;
        bool partnersQuestions;
        bool notMine;
    };
    // uids compare as text, so 088 and 0700 match neither member 700 nor partner 88. Only the
    // partner's questions for 700 open anything: Answering while there is no result, Score once
    // there is one.
    const Case cases[] = {
        {"partner's questions for me", "88", "700", false, true, yf::Opening::Answering, false,
         true, true},
        {"answered by me", "88", "700", true, true, yf::Opening::Score, false, true, true},
        {"my questions, partner answered", "700", "88", true, false, yf::Opening::Nothing, true,
         false, false},
        {"uid with a leading zero is another member", "088", "0700", false, false,
         yf::Opening::Nothing, false, false, true},
    };
    // Partner uid 88 is the other side that partnerAnswered and questionsArePartners compare
    // against.
    ModeYFUser partner;
    partner.uid = "88";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeYFRevuver exchange;
        exchange.question_uid = c.questionUid;
        exchange.answer_uid = c.answerUid;
        if (c.answered) {
            // An empty ModeYFResult is set, so here only the presence of a result decides whether
            // the exchange counts as answered.
            exchange.result = ModeYFResult{};
        }
        EXPECT_EQ(yf::isMineToAnswer(exchange, "700"), c.mine);
        EXPECT_EQ(yf::openingForAnswerRow(exchange, "700"), c.opening);
        EXPECT_EQ(yf::partnerAnswered(exchange, partner), c.partnerAnswered);
        EXPECT_EQ(yf::questionsArePartners(exchange, partner), c.partnersQuestions);
        EXPECT_EQ(yf::questionsAreNotMine(exchange, "700"), c.notMine);
    }
}
