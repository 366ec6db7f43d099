// Requests for one value answered in any order: which answer is shown, and
// which failure is told.
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>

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
        NewestAnswer<held::Integrity> answers;
        QStringList seen;
        const auto first = answers.start();
        const auto second = answers.start();
        ASSERT_EQ(first.number() + 1, second.number());
        for (const QString& step : c.steps) {
            const QString name = step.mid(1);
            const auto& request = name == "1" ? first : second;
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
    NewestAnswer<held::Integrity> answers;
    QStringList seen;
    const auto one = answers.start();
    const auto two = answers.start();
    const auto three = answers.start();
    answers.accepted(one, [&] { seen.append("1"); });
    answers.accepted(two, [&] { seen.append("2"); });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(answers.isLoading());
    answers.failed(three, [&] { seen.append("failed 3"); });
    EXPECT_EQ(seen, QStringList{"2"});
    EXPECT_FALSE(answers.isLoading());
}

// Reads and writes of one record answered in any order: which reads are
// taken, and with what. A read's record is its own name; a taken read shows
// it with each accepted write's patch ("+w2") that went over it.
struct Played {
    QStringList seen;
    bool loading = false;
};

Played playOrder(const QStringList& asked, const QStringList& steps) {
    // "r" a read, "w" a write that patches, "W" one that replaces the record;
    // steps "+n" accepted, "-n" failed, by position from 1.
    RecordOrder<held::OwnRecord, QString> order;
    Played played;
    std::map<int, Read<held::OwnRecord>> reads;
    std::map<int, Write<held::OwnRecord>> writes;
    for (int at = 0; at < asked.size(); ++at) {
        if (asked[at] == "r") {
            reads.emplace(at, order.read());
        } else {
            writes.emplace(at, order.write());
        }
    }
    for (const QString& step : steps) {
        const int at = step.mid(1).toInt() - 1;
        const bool accepted = step.startsWith(QLatin1Char('+'));
        if (asked[at] == "r" && accepted) {
            order.readAccepted(reads.at(at), "r" + QString::number(at + 1),
                               [&played](const QString& record) { played.seen << record; });
        } else if (asked[at] == "r") {
            order.readFailed(reads.at(at), [&played] { played.seen << "failed"; });
        } else if (accepted && asked[at] == "w") {
            order.writeAccepted(
                writes.at(at), [at](QString& record) { record += "+w" + QString::number(at + 1); });
        } else if (accepted) {
            order.writeAccepted(writes.at(at), {});
        } else {
            order.writeFailed(writes.at(at));
        }
    }
    played.loading = order.isLoading();
    return played;
}

TEST(RecordOrderTest, AnAcceptedWriteIsNewerThanEveryReadAskedBeforeIt) {
    struct Case {
        const char* name;
        QStringList asked;
        QStringList steps;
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
        const Played played = playOrder(c.asked, c.steps);
        EXPECT_EQ(played.seen, c.seen);
        EXPECT_FALSE(played.loading);
    }
}

// A read, an accepted write, then a refused write, and the read's late
// answer (the server kept the accepted change): the refused newest write
// leaves the accepted one, in whatever order the writes are answered.
TEST(RecordOrderTest, ARefusedNewestWriteLeavesTheLastAcceptedOne) {
    struct Case {
        const char* name;
        QStringList steps;
        QStringList seen;
    };
    const Case cases[] = {
        {"accepted, refused, then the read", {"+2", "-3", "+1"}, {"r1+w2"}},
        {"refused, accepted, then the read", {"-3", "+2", "+1"}, {"r1+w2"}},
        {"the read waits for both", {"+1", "+2", "-3"}, {"r1+w2"}},
        {"the read between them", {"+2", "+1", "-3"}, {"r1+w2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = playOrder({"r", "w", "w"}, c.steps);
        EXPECT_EQ(played.seen, c.seen);
        EXPECT_FALSE(played.loading);
    }
}

// Writes whose answers the keeper shows through the order (the privacy
// switches): each confirmed write is shown with every newer confirmed one
// put back over it, so an older write's late confirmation undoes no newer
// one, and where the newer write is refused the older one decides.
TEST(RecordOrderTest, AnOlderWritesLateAnswerUndoesNoNewerWrite) {
    struct Case {
        const char* name;
        QStringList fields;  // the field each write sets, to its own number
        QStringList steps;   // "+n" accepted, "-n" refused
        QMap<QString, int> shown;
    };
    const Case cases[] = {
        {"one field, the newer answered first", {"a", "a"}, {"+2", "+1"}, {{"a", 2}}},
        {"one field, the older answered first", {"a", "a"}, {"+1", "+2"}, {{"a", 2}}},
        {"one field, the newer refused", {"a", "a"}, {"-2", "+1"}, {{"a", 1}}},
        {"two fields, the newer answered first", {"a", "b"}, {"+2", "+1"}, {{"a", 1}, {"b", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordOrder<held::PrivacySwitches, QMap<QString, int>> order;
        QMap<QString, int> shown;
        std::map<int, Write<held::PrivacySwitches>> writes;
        for (int at = 0; at < c.fields.size(); ++at) {
            writes.emplace(at, order.write());
        }
        for (const QString& step : c.steps) {
            const int at = step.mid(1).toInt() - 1;
            if (step.startsWith(QLatin1Char('-'))) {
                order.writeFailed(writes.at(at));
                continue;
            }
            order.writeAccepted(
                writes.at(at),
                [field = c.fields[at], at](QMap<QString, int>& record) { record[field] = at + 1; },
                [&shown](const auto& patch) { patch(shown); });
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(order.isLoading());
    }
}

}  // namespace
