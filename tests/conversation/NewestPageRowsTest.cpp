// How the rows shown become the newest page: which rows stay, which take
// a new record, which are inserted and which go.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <vector>

#include "ViewControllers/Messages/NewestPageRows.h"

namespace {

// A row from a word: "7" is message 7 of the partner (even) or the member
// (odd), "7:晚安" the same with that text, ":晚安" a text the member has
// just sent (no chat_id yet).
MessageRecord message(const QString& word) {
    auto row = std::make_shared<ModeMessagesUserDialogue>();
    const QString id = word.section(QLatin1Char(':'), 0, 0);
    row->content_type = QStringLiteral("text");
    row->content = word.contains(QLatin1Char(':')) ? word.section(QLatin1Char(':'), 1)
                                                   : QStringLiteral("消息") + id;
    if (id.isEmpty()) {
        row->is_self = 1;
    } else {
        row->chat_id = id;
        row->is_self = id.toInt() % 2;
    }
    return row;
}

QList<MessageRecord> rowsOf(const QString& words) {
    QList<MessageRecord> rows;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        rows.append(message(word));
    }
    return rows;
}

TEST(NewestPageRowsTest, OnlyTheRowsThatChangedAreTouched) {
    struct Case {
        const char* name;
        const char* shown;
        const char* page;
        std::vector<int> deleted, reloaded, inserted;
    };
    const Case cases[] = {
        {"the sent text takes its copy, the oldest rows go",
         "1 2 3 4 :你好",
         "3 4 5:你好",
         {0, 1},
         {4},
         {}},
        {"a message of the partner came before the copy", "1 2 :你好", "2 4 5:你好", {0}, {2}, {1}},
        {"two sends, their copies in order", "1 :早 :晚", "1 3:早 5:晚", {}, {1, 2}, {}},
        {"a copy must say what was sent", "1 :你好", "1 3:再见", {1}, {}, {1}},
        {"a copy is the member's own", "1 :你好", "1 2:你好", {1}, {}, {1}},
        {"a message the server changed", "1 2 3", "1 2:撤回 3", {}, {1}, {}},
        {"the same page again", "1 2 3", "1 2 3", {}, {}, {}},
        {"the first page", "", "1 2", {}, {}, {0, 1}},
        {"a page without messages", "1 2", "", {0, 1}, {}, {}},
        {"a page in another order", "1 2 3", "3 1 2", {0, 1}, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MessageRecord> shown = rowsOf(QString::fromUtf8(c.shown));
        const QList<MessageRecord> page = rowsOf(QString::fromUtf8(c.page));
        const NewestPageRows change = NewestPageRows::between(shown, page);
        EXPECT_EQ(change.deleted, c.deleted);
        EXPECT_EQ(change.reloaded, c.reloaded);
        EXPECT_EQ(change.inserted, c.inserted);
        ASSERT_EQ(change.rows.size(), page.size());
        // The rows are the page's messages: the ones shown unchanged keep
        // their records, every other row is the page's record.
        const auto reloaded = [&](int row) {
            return std::count(c.reloaded.begin(), c.reloaded.end(), row) > 0;
        };
        for (int j = 0; j < page.size(); ++j) {
            EXPECT_TRUE(NewestPageRows::sameMessage(*change.rows.at(j), *page.at(j))) << j;
            const int was = int(shown.indexOf(change.rows.at(j)));
            if (was >= 0) {
                EXPECT_FALSE(reloaded(was)) << j;
            }
        }
        // As many rows as before, less the deleted, plus the inserted.
        EXPECT_EQ(shown.size() - qsizetype(c.deleted.size()) + qsizetype(c.inserted.size()),
                  page.size());
    }
}

TEST(NewestPageRowsTest, ARowKeptKeepsItsLocalState) {
    QList<MessageRecord> shown = rowsOf(QStringLiteral("1 2"));
    shown.at(1)->row_height = 88;
    shown.at(1)->localPath = QStringLiteral("/cache/2.mp3");
    const NewestPageRows change = NewestPageRows::between(shown, rowsOf(QStringLiteral("1 2 3")));
    ASSERT_EQ(change.rows.size(), 3);
    EXPECT_EQ(change.rows.at(1), shown.at(1));
    EXPECT_EQ(change.rows.at(1)->row_height, 88);
    EXPECT_EQ(change.inserted, std::vector<int>{2});
}

}  // namespace
