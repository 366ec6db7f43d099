// Requests for one value answered in any order: which answer is shown, and
// which failure is told.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "Util/NewestAnswer.h"
#include "Util/RecordOrder.h"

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
        NewestAnswer answers("integrity");
        QStringList seen;
        const int first = answers.start("getHonest");
        const int second = answers.start("getHonest");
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
    NewestAnswer answers("integrity");
    QStringList seen;
    const int one = answers.start("getHonest");
    const int two = answers.start("getHonest");
    const int three = answers.start("getHonest");
    answers.accepted(one, [&] { seen.append("1"); });
    answers.accepted(two, [&] { seen.append("2"); });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(answers.isLoading());
    answers.failed(three, [&] { seen.append("failed 3"); });
    EXPECT_EQ(seen, QStringList{"2"});
    EXPECT_FALSE(answers.isLoading());
}

// A read and a write of one record answered in any order: which reads are
// taken, and with what. A read's record is its own name; a taken read shows
// it with each write's patch ("+w2") that went over it.
TEST(RecordOrderTest, AnAcceptedWriteIsNewerThanEveryReadAskedBeforeIt) {
    struct Case {
        const char* name;
        QStringList asked;  // "r" a read, "w" a write that patches, "W" one that replaces
        QStringList steps;  // "+n" accepted, "-n" failed, by position from 1
        QStringList seen;
    };
    const Case cases[] = {
        {"older read answered after the write was taken", {"r", "w"}, {"+2", "+1"}, {"r1+w2"}},
        {"older read waits for the write, taken", {"r", "w"}, {"+1", "+2"}, {"r1+w2"}},
        {"older read waits for the write, refused", {"r", "w"}, {"+1", "-2"}, {"r1"}},
        {"a write of the whole record drops the older read", {"r", "W"}, {"+1", "+2"}, {}},
        {"a read asked after the write comes as it is", {"w", "r"}, {"+1", "+2"}, {"r2"}},
        {"the newer read decides over the write before it",
         {"r", "w", "r"},
         {"+2", "+3", "+1"},
         {"r3"}},
        {"the newer read fails: the older one keeps the write",
         {"r", "w", "r"},
         {"+2", "-3", "+1"},
         {"r1+w2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordOrder<QString> order("own record");
        QStringList seen;
        QList<int> numbers;
        for (const QString& kind : c.asked) {
            numbers << (kind == "r" ? order.read("getUserSelf") : order.write("updateUser"));
        }
        for (const QString& step : c.steps) {
            const int at = step.mid(1).toInt() - 1;
            const QString kind = c.asked[at];
            const int request = numbers[at];
            const bool accepted = step.startsWith(QLatin1Char('+'));
            if (kind == "r" && accepted) {
                order.readAccepted(request, "r" + QString::number(at + 1),
                                   [&seen](const QString& record) { seen << record; });
            } else if (kind == "r") {
                order.readFailed(request, [&seen] { seen << "failed"; });
            } else if (accepted && kind == "w") {
                order.writeAccepted(
                    request, [at](QString& record) { record += "+w" + QString::number(at + 1); });
            } else if (accepted) {
                order.writeAccepted(request, {});
            } else {
                order.writeFailed(request);
            }
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_FALSE(order.isLoading());
    }
}

}  // namespace
