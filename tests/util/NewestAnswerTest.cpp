// Requests for one value answered in any order: which answer is shown, and
// which failure is told.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "Util/NewestAnswer.h"

namespace {

TEST(NewestAnswerTest, TheNewestAcceptedAnswerDecidesWhateverTheOrder) {
    // Requests 1 and 2 go out; each step answers one: "+n" accepted, "-n"
    // failed. What is shown ("n") and told ("failed n"), in order.
    struct Case {
        const char* name;
        QStringList steps;
        QStringList seen;
    };
    const Case cases[] = {
        {"older first, held for the newer", {"+1", "+2"}, {"2"}},
        {"older last", {"+2", "+1"}, {"2"}},
        {"newer fails, older came first", {"+1", "-2"}, {"1"}},
        {"newer fails, older comes last", {"-2", "+1"}, {"1"}},
        {"both fail, older last", {"-2", "-1"}, {"failed 2"}},
        {"both fail, newer last", {"-1", "-2"}, {"failed 2"}},
        {"older fails, newer taken", {"-1", "+2"}, {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewestAnswer answers;
        QStringList seen;
        const int first = answers.start();
        const int second = answers.start();
        ASSERT_EQ(first + 1, second);
        for (const QString& step : c.steps) {
            const QString name = step.mid(1);
            const int request = name == "1" ? first : second;
            if (step.startsWith(QLatin1Char('+'))) {
                answers.accepted(request, [&seen, name] { seen.append(name); });
            } else {
                answers.failed(request, [&seen, name] { seen.append("failed " + name); });
            }
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_FALSE(answers.isLoading());
    }
}

// Three requests: an older accepted answer waits while a newer request is
// out, and the newest of those held is the one shown once every newer one
// failed.
TEST(NewestAnswerTest, AHeldAnswerWaitsForEveryNewerRequest) {
    NewestAnswer answers;
    QStringList seen;
    const int one = answers.start();
    const int two = answers.start();
    const int three = answers.start();
    answers.accepted(one, [&] { seen.append("1"); });
    answers.accepted(two, [&] { seen.append("2"); });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(answers.isLoading());
    answers.failed(three, [&] { seen.append("failed 3"); });
    EXPECT_EQ(seen, QStringList{"2"});
    EXPECT_FALSE(answers.isLoading());
}

}  // namespace
