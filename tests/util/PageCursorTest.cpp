// The requests of one paged list answered in any order: which pages are
// used, which failures are told, and where the page counter stands.
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

#include "Util/PageCursor.h"

namespace {

// Plays `steps` on a cursor: "r1" asks a reload named r1, "n1" the next
// page; "+x" answers x with a page of three pages, "-x" fails x; "clear"
// empties the rows. What is used ("r1", "n1@2": the page appended) and told
// ("failed r1"), in order.
struct Played {
    QStringList seen;
    int page = 0;
};

Played play(const QStringList& steps) {
    PageCursor cursor{"gift shop"};
    QMap<QString, PageCursor::Ticket> tickets;
    Played played;
    for (const QString& step : steps) {
        if (step == QLatin1String("clear")) {
            cursor.clear();
        } else if (step.startsWith(QLatin1Char('r'))) {
            tickets.insert(step, cursor.reload("getShopGifts"));
        } else if (step.startsWith(QLatin1Char('n'))) {
            tickets.insert(step, cursor.next("getShopGifts"));
        } else {
            const QString name = step.mid(1);
            const PageCursor::Ticket ticket = tickets.value(name);
            const QString used =
                ticket.reload ? name : QStringLiteral("%1@%2").arg(name).arg(ticket.page);
            if (step.startsWith(QLatin1Char('+'))) {
                cursor.arrived(ticket, 3, [&played, used] { played.seen.append(used); });
            } else {
                cursor.failed(ticket, [&played, name] { played.seen.append("failed " + name); });
            }
        }
    }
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

TEST(PageCursorTest, APageRepeatingShownRowsAddsOnlyTheNewOnes) {
    std::vector<QString> rows{"a", "b", "c"};
    const auto key = [](const QString& row) { return row; };
    PageCursor::appendNew(rows, std::vector<QString>{"c", "d", "", ""}, key);
    // "c" moved onto the next page on the server; rows without a key stay.
    EXPECT_EQ(rows, (std::vector<QString>{"a", "b", "c", "d", "", ""}));
}

}  // namespace
