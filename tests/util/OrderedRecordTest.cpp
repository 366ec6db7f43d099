// Every order object is made for a record of the list of held records and
// numbers only the operations that record lists: another operation is
// refused, logged, and its answer changes nothing.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

#include "Util/HeldRecords.h"
#include "Util/NewestAnswer.h"
#include "Util/NewestLoad.h"
#include "Util/OrderedRecord.h"
#include "Util/PageCursor.h"
#include "Util/RecordOrder.h"

namespace {

// A record unknown to the list, or one of another rule, does not build:
// `RecordOrder<int> order("no such record");` or `NewestLoad load("integrity");`
// stop the compiler in RecordOf. The lookup they run:
static_assert(HeldRecords::records()[HeldRecords::indexOf("own record")].rule ==
              HeldRecords::Rule::ReadsAndWrites);
// indexOf returns the size of the record list, one past the last index, for a name it does not
// find, so a missing record can be detected at compile time.
static_assert(HeldRecords::indexOf("no such record") == HeldRecords::records().size());
// held matches the whole operation name: "getUserSel", a prefix of a listed name, is not held.
static_assert(HeldRecords::held("getUserSelf") && !HeldRecords::held("getUserSel"));

// A function-local static gives the free message handler, which takes no user data, somewhere to
// keep lines; each case clears it before playing.
QStringList& logged() {
    static QStringList lines;
    return lines;
}

// Keeps only critical messages, the kind a refused operation is expected to log, so ordinary debug
// or warning output does not count toward the expected single line.
void keepLine(QtMsgType type, const QMessageLogContext&, const QString& line) {
    if (type == QtCriticalMsg) {
        logged() << line;
    }
}

// Numbers one request of an order and answers it as accepted; whether the
// answer was taken, and the number it got.
struct Played {
    // Starts at -1 so a case that never got a number is not taken for a real request number; each
    // case overwrites it with what the order returned.
    int number = -1;
    bool taken = false;
};

TEST(OrderedRecordTest, AnOrderNumbersOnlyTheOperationsItsRecordLists) {
    struct Case {
        const char* name;
        bool listed;
        std::function<Played()> play;
    };
    const Case cases[] = {
        {"a read of the record", true,
         [] {
             RecordOrder<int> order("own record");
             // Played is aggregate-initialised with the returned number; taken stays false unless
             // the answer's callback runs.
             Played played{order.read("getUserSelf")};
             order.readAccepted(played.number, 1, [&](int) { played.taken = true; });
             return played;
         }},
        {"a read of another record", false,
         [] {
             RecordOrder<int> order("own record");
             Played played{order.read("getPrivacy")};
             order.readAccepted(played.number, 1, [&](int) { played.taken = true; });
             return played;
         }},
        {"a write numbered as a read", false,
         [] {
             RecordOrder<int> order("own record");
             Played played{order.read("updateUser")};
             order.readAccepted(played.number, 1, [&](int) { played.taken = true; });
             return played;
         }},
        {"a read numbered as a write: its patch changes no read", false,
         [] {
             RecordOrder<int> order("own record");
             // The read is numbered first and the same read name is then numbered as a write; the
             // read's later answer has an empty callback, so only the refused write's patch could
             // set taken.
             const int read = order.read("getUserSelf");
             Played played{order.write("getUserSelf")};
             order.writeAccepted(played.number, [&](int&) { played.taken = true; });
             order.readAccepted(read, 1, {});
             return played;
         }},
        {"a read-only record's read", true,
         [] {
             NewestAnswer answers("integrity");
             Played played{answers.start("getHonest")};
             answers.accepted(played.number, [&] { played.taken = true; });
             return played;
         }},
        {"another record's read", false,
         [] {
             NewestAnswer answers("integrity");
             Played played{answers.start("getUser")};
             answers.accepted(played.number, [&] { played.taken = true; });
             return played;
         }},
        {"the writes of a record whose reads another order numbers", true,
         [] {
             NewestAnswer answers("privacy switches");
             Played played{answers.start("setPrivacy")};
             answers.accepted(played.number, [&] { played.taken = true; });
             return played;
         }},
        {"a read of a record whose reads another order numbers", false,
         [] {
             NewestAnswer answers("privacy switches");
             Played played{answers.start("getPrivacy")};
             answers.accepted(played.number, [&] { played.taken = true; });
             return played;
         }},
        {"a page of one of the lists", true,
         [] {
             // A cursor built over two lists numbers pages of either, and "getUserSendGifts" is
             // expected to belong to one of them.
             PageCursor cursor{"gifts received", "gifts given"};
             const PageCursor::Ticket ticket = cursor.reload("getUserSendGifts");
             Played played{ticket.request};
             cursor.arrived(ticket, 1, [&] { played.taken = true; });
             return played;
         }},
        {"a page of another list", false,
         [] {
             PageCursor cursor{"gift shop"};
             const PageCursor::Ticket ticket = cursor.reload("getUsersGifts");
             Played played{ticket.request};
             cursor.arrived(ticket, 1, [&] { played.taken = true; });
             return played;
         }},
        {"a next page of another list", false,
         [] {
             PageCursor cursor{"gift shop"};
             // The first reload is answered with three pages so that next() has a following page
             // to ask for; that next() names an operation of another list and must be refused.
             cursor.arrived(cursor.reload("getShopGifts"), 3, {});
             const PageCursor::Ticket ticket = cursor.next("getUsersGifts");
             Played played{ticket.request};
             cursor.arrived(ticket, 3, [&] { played.taken = true; });
             return played;
         }},
        {"a load of the list", true,
         [] {
             NewestLoad loads("destiny list");
             Played played{loads.start("getFate")};
             // For NewestLoad, end() itself reports whether the load was taken, so taken comes
             // from its return value instead of a callback.
             played.taken = loads.end(played.number);
             return played;
         }},
        {"a load of another list", false,
         [] {
             NewestLoad loads("destiny list");
             Played played{loads.start("getSearch")};
             played.taken = loads.end(played.number);
             return played;
         }},
    };
    // The previous handler is kept and restored after the loop, so critical messages from other
    // tests reach it again.
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged().clear();
        const Played played = c.play();
        EXPECT_EQ(played.taken, c.listed);
        // A refused operation must get kRefused as its number, and a listed one any other number.
        EXPECT_EQ(played.number == OrderedRecord::kRefused, !c.listed);
        // Exactly one critical line per refused request and none for a listed one; the join puts
        // the caught lines into the failure message.
        EXPECT_EQ(logged().size(), c.listed ? 0 : 1) << logged().join(u'\n').toStdString();
    }
    qInstallMessageHandler(previous);
}

// A refused request leaves the order of the listed ones as it was.
TEST(OrderedRecordTest, ARefusedRequestKeepsNoListedAnswerFromBeingTaken) {
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    RecordOrder<QString> order("own record");
    QStringList seen;
    const int read = order.read("getUserSelf");
    // "getHonest" is not an operation of "own record", so it is numbered kRefused; its answer
    // below must neither add "refused" nor leave the order loading.
    const int refused = order.read("getHonest");
    order.readAccepted(read, "listed", [&](const QString& record) { seen << record; });
    order.readAccepted(refused, "refused", [&](const QString& record) { seen << record; });
    qInstallMessageHandler(previous);
    EXPECT_EQ(seen, QStringList{"listed"});
    EXPECT_FALSE(order.isLoading());
}

}  // namespace
