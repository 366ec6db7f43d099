// The requests and writes of one paged list answered in any order: which
// pages are used and with what, which failures are told, and where the page
// counter stands.
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

#include "Util/AppendNew.h"
#include "Util/PageCursor.h"

namespace {

// Plays `steps` on a cursor: "r1" asks a reload named r1, "n1" the next
// page; "+x" answers x with a page of three pages, "-x" fails x; "clear"
// empties the rows. What is used ("r1", "n1@2": the page appended) and told
// ("failed r1"), in order.
struct Played {
    // Names of the answers the cursor passed on, and "failed x" for each failure it told, in the
    // order the callbacks ran.
    QStringList seen;
    // The page counter after all steps: as the cases show, 0 before any reload is taken or after
    // clear, 1 after a taken reload, and one more for each taken next page.
    int page = 0;
};

Played play(const QStringList& steps) {
    // A cursor over the single list held::GiftShop, holding its rows as a QStringList.
    PageCursor<QStringList, held::GiftShop> cursor;
    // Tickets are kept under the step that asked them ("r1", "n2"), so an answer step such as
    // "+r1" finds its ticket by dropping the sign.
    QMap<QString, PageTicket> tickets;
    Played played;
    for (const QString& step : steps) {
        if (step == QLatin1String("clear")) {
            cursor.clear();
        } else if (step.startsWith(QLatin1Char('r'))) {
            tickets.insert(step, cursor.reload());
        } else if (step.startsWith(QLatin1Char('n'))) {
            tickets.insert(step, cursor.next());
        } else {
            const QString name = step.mid(1);
            const PageTicket ticket = tickets.value(name);
            const QString used =
                ticket.reload ? name : QStringLiteral("%1@%2").arg(name).arg(ticket.page);
            if (step.startsWith(QLatin1Char('+'))) {
                // Every answer says the list has three pages, so next() can go up to page 3; the
                // rows are empty, since only whether and when the callback runs is checked.
                cursor.arrived(ticket, 3, {},
                               [&played, used](const QStringList&) { played.seen.append(used); });
            } else {
                // A failure is recorded by name without a page, so failed reloads and failed next
                // pages read the same way.
                cursor.failed(ticket, [&played, name] { played.seen.append("failed " + name); });
            }
        }
    }
    // Read after all steps, so the counter reflects the answers that were taken, not the requests
    // that were asked.
    played.page = cursor.page();
    return played;
}

TEST(PageCursorTest, AReloadThatCameIsHeldUntilEveryNewerReloadEnded) {
    struct Case {
        const char* name;
        QStringList steps;
        QStringList seen;
        int page;
    };
    // E.g. "newest of the held taken": r1 and r2 both come while r3 is out; when r3 fails, the
    // newer held reload r2 is used and r1 is dropped, so seen is {"r2"} and the page is 1.
    const Case cases[] = {
        {"older came, newer fails", {"r1", "r2", "+r1", "-r2"}, {"r1"}, 1},
        {"newer fails, older comes last", {"r1", "r2", "-r2", "+r1"}, {"r1"}, 1},
        {"older came, newer came", {"r1", "r2", "+r1", "+r2"}, {"r2"}, 1},
        {"newer came, older comes last", {"r1", "r2", "+r2", "+r1"}, {"r2"}, 1},
        {"older fails, newer came", {"r1", "r2", "-r1", "+r2"}, {"r2"}, 1},
        {"both fail, newer last", {"r1", "r2", "-r1", "-r2"}, {"failed r2"}, 0},
        {"both fail, older last", {"r1", "r2", "-r2", "-r1"}, {"failed r2"}, 0},
        {"newest of the held taken", {"r1", "r2", "r3", "+r1", "+r2", "-r3"}, {"r2"}, 1},
        {"a failed reload keeps the rows and their counter",
         {"r1", "+r1", "n1", "+n1", "r2", "-r2"},
         {"r1", "n1@2", "failed r2"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(c.steps);
        EXPECT_EQ(played.seen, c.seen);
        EXPECT_EQ(played.page, c.page);
    }
}

TEST(PageCursorTest, ANextPageIsUsedOnlyWhenItFollowsTheRowsShown) {
    struct Case {
        const char* name;
        QStringList steps;
        QStringList seen;
        int page;
    };
    // E.g. "the same page asked twice": n1 and n2 are both asked after page 1 is shown, so both
    // ask for page 2; n1 is appended as "n1@2", and n2 is dropped, leaving the counter at 2.
    const Case cases[] = {
        {"pages in order", {"r1", "+r1", "n1", "+n1", "n2", "+n2"}, {"r1", "n1@2", "n2@3"}, 3},
        {"a failed page is asked again",
         {"r1", "+r1", "n1", "-n1", "n2", "+n2"},
         {"r1", "failed n1", "n2@2"},
         2},
        {"the same page asked twice is appended once",
         {"r1", "+r1", "n1", "n2", "+n1", "+n2"},
         {"r1", "n1@2"},
         2},
        {"a page overtaken by a reload's rows is dropped, and asked again",
         {"r1", "+r1", "n1", "r2", "+r2", "+n1", "n2", "+n2"},
         {"r1", "r2", "n2@2"},
         2},
        {"a page asked while a reload is out follows the rows shown",
         {"r1", "+r1", "r2", "n1", "+n1", "+r2"},
         {"r1", "n1@2", "r2"},
         1},
        {"a page overtaken by a reload that fails is dropped, and asked again",
         {"r1", "+r1", "n1", "r2", "+n1", "-r2", "n2", "+n2"},
         {"r1", "failed r2", "n2@2"},
         2},
        {"a page asked before a held reload is taken is dropped",
         {"r1", "+r1", "r2", "r3", "+r2", "n1", "-r3", "+n1"},
         {"r1", "r2"},
         1},
        {"a page of rows left for another list is dropped",
         {"r1", "+r1", "n1", "clear", "+n1", "-n1"},
         {"r1"},
         0},
        {"a reload of rows left for another list is dropped",
         {"r1", "r2", "+r1", "clear", "-r2", "r3", "+r3"},
         {"r3"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(c.steps);
        EXPECT_EQ(played.seen, c.seen);
        EXPECT_EQ(played.page, c.page);
    }
}

// The pages of the conversation list and the follow list, each "a,b,c", and
// their deletes: "r1" asks a reload, "n1" the next page, of the conversation
// list ("R1", "N1": of the follow list); "w1" deletes "b" of the
// conversation list ("W1": of the follow list); "+x" answers x (a write:
// accepted), "-x" fails it (refused). What each page taken holds, in order
// ("r1:a,c").
QStringList playWrites(const QStringList& steps) {
    // One cursor serves two lists; the template argument given to reload, next and write picks the
    // list a request belongs to.
    PageCursor<QStringList, held::ConversationList, held::FollowList> cursor;
    QMap<QString, PageTicket> pages;
    // Writes are kept in one map per list, so an answer step finds its write by name and knows
    // which list's type to pass back.
    std::map<QString, Write<held::ConversationList>> conversations;
    std::map<QString, Write<held::FollowList>> follows;
    QStringList seen;
    // Each accepted delete removes "b", so a page taken with the write over it reads "a,c" and one
    // without it reads "a,b,c".
    const auto dropB = [](QStringList& page) { page.removeAll(QStringLiteral("b")); };
    for (const QString& step : steps) {
        const QChar kind = step.at(0);
        if (kind == 'r') {
            pages.insert(step, cursor.reload<held::ConversationList>());
        } else if (kind == 'R') {
            pages.insert(step, cursor.reload<held::FollowList>());
        } else if (kind == 'n') {
            pages.insert(step, cursor.next<held::ConversationList>());
        } else if (kind == 'N') {
            pages.insert(step, cursor.next<held::FollowList>());
        } else if (kind == 'w') {
            conversations.emplace(step, cursor.write<held::ConversationList>());
        } else if (kind == 'W') {
            follows.emplace(step, cursor.write<held::FollowList>());
        } else {
            const QString name = step.mid(1);
            const bool accepted = kind == '+';
            // An answer's name is looked up among the conversation writes, then among the follow
            // writes; any other name is a page ticket.
            if (const auto write = conversations.find(name); write != conversations.end()) {
                accepted ? cursor.writeAccepted(write->second, dropB)
                         : cursor.writeFailed(write->second);
            } else if (const auto other = follows.find(name); other != follows.end()) {
                accepted ? cursor.writeAccepted(other->second, dropB)
                         : cursor.writeFailed(other->second);
            } else if (accepted) {
                // Every page comes as "a,b,c" with three pages; the callback records the name with
                // the rows as taken, after any accepted write asked later than that page has been
                // applied.
                cursor.arrived(pages.value(name), 3, {"a", "b", "c"},
                               [&seen, name](const QStringList& page) {
                                   seen.append(name + ":" + page.join(u','));
                               });
            } else {
                // A failed page tells nothing here (an empty callback), so only taken pages appear
                // in the result.
                cursor.failed(pages.value(name), {});
            }
        }
    }
    return seen;
}

TEST(PageCursorTest, APageAskedBeforeAnAcceptedWriteIsTakenWithTheWriteOverIt) {
    struct Case {
        const char* name;
        QStringList steps;
        QStringList seen;
    };
    // E.g. "a reload answered before the delete's answer": r1's rows are taken before w1 is
    // accepted, so they stay "a,b,c"; what is shown after the delete is not checked here.
    const Case cases[] = {
        {"a reload answered after the delete", {"r1", "w1", "+w1", "+r1"}, {"r1:a,c"}},
        {"a reload answered before the delete's answer", {"r1", "w1", "+r1", "+w1"}, {"r1:a,b,c"}},
        {"a refused delete changes no page", {"r1", "w1", "-w1", "+r1"}, {"r1:a,b,c"}},
        {"a reload asked after the delete comes as it is",
         {"w1", "r1", "+w1", "+r1"},
         {"r1:a,b,c"}},
        {"an accepted write, a refused one, then the page",
         {"r1", "w1", "w2", "+w1", "-w2", "+r1"},
         {"r1:a,c"}},
        {"the newest reload fails: the older one is taken with the delete",
         {"r1", "w1", "r2", "+w1", "-r2", "+r1"},
         {"r1:a,c"}},
        {"the newest reload comes: it is taken as it is",
         {"r1", "w1", "r2", "+w1", "+r2", "+r1"},
         {"r2:a,b,c"}},
        {"a next page asked before the delete",
         {"r1", "+r1", "n1", "w1", "+w1", "+n1"},
         {"r1:a,b,c", "n1:a,c"}},
        {"a delete of the other list leaves this one's page",
         {"R1", "w1", "+w1", "+R1"},
         {"R1:a,b,c"}},
        {"the other list's page keeps its own delete", {"R1", "W1", "+W1", "+R1"}, {"R1:a,c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playWrites(c.steps), c.seen);
    }
}

TEST(PageCursorTest, APageRepeatingShownRowsAddsOnlyTheNewOnes) {
    // appendNew adds each row of a page whose key is not yet among the rows.
    std::vector<QString> rows{"a", "b", "c"};
    const auto key = [](const QString& row) { return row; };
    // "c" is already present, so only "d" and the two empty-key rows are appended; as the
    // expectation shows, both empty rows are kept.
    appendNew(rows, std::vector<QString>{"c", "d", "", ""}, key);
    // "c" moved onto the next page on the server; rows without a key stay.
    EXPECT_EQ(rows, (std::vector<QString>{"a", "b", "c", "d", "", ""}));
}

}  // namespace
