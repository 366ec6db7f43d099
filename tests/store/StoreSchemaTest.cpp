/*
 * Checks the store's database file across launches and damage. The tests cover the schema and file
 * mode a first launch makes, an unchanged reopen, and repair of a file missing tables. They cover
 * moving aside an unreadable or corrupt file, wiping clear secrets left by an older version, and
 * migrating an older store to one secret pointer per member with lookup indexes. Symlinked paths
 * are refused, and the store moves with the documents folder. columnsOf and schema read SQLite's
 * catalog through the store's own connection. writeRawDatabase sets up a file through a separate
 * Qt SQL connection named "raw" before the store opens it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

#include "Core/AppConfig.h"
#include "StoreFixture.h"

namespace {

// "name type pk default" of every column, as SQLite reports the table.
QStringList columnsOf(const QString& table) {
    SLResultSet set =
        SLStoreUtil::executeQuery2(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList columns;
    while (set.next()) {
        columns << QStringLiteral("%1 %2 %3 %4")
                       .arg(set.stringForColumn("name"), set.stringForColumn("type"))
                       .arg(set.intForColumn("pk"))
                       .arg(set.stringForColumn("dflt_value"));
    }
    return columns;
}

// Sorted by name, so two snapshots compare as plain text.
QString schema() {
    SLResultSet set = SLStoreUtil::executeQuery2(
        QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    QString text;
    while (set.next()) {
        text += set.stringForColumn("type") + QLatin1Char(' ') + set.stringForColumn("name") +
                QLatin1Char(' ') + set.stringForColumn("sql") + QLatin1Char('\n');
    }
    return text;
}

// Another connection on the same file, as a crash or an older build left it.
void writeRawDatabase(const QStringList& statements) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(SLStoreUtil::databasePath());
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// The date column's declared type, pk flag 0 and default expression as SQLite reports them.
const QString kDate = QStringLiteral("DATETIME 0 datetime(CURRENT_TIMESTAMP,'localtime')");

}  // namespace

TEST_F(StoreTest, FirstLaunchCreatesTheFiveTablesOwnerOnly) {
    // The test starts from no file, so everything here comes from initialize.
    ASSERT_FALSE(QFileInfo::exists(SLStoreUtil::databasePath()));
    SLStoreUtil::initialize();

    struct Table {
        const char* name;
        QStringList columns;
    } tables[] = {
        {"t_Users",
         {"id integer 1 ", "sex integer 0 ", "uid text 0 ", "sid text 0 ", "login_name text 0 ",
          "password text 0 ", "nickname text 0 ", "date " + kDate, "secret_id text 0 "}},
        {"t_Logined",
         {"id integer 1 ", "sex integer 0 ", "uid text 0 ", "sid text 0 ", "login_name text 0 ",
          "password text 0 ", "nickname text 0 ", "date " + kDate, "secret_id text 0 "}},
        {"t_DeviceActive",
         {"id integer 1 ", "device_no VARCHAR 0 ", "resolution VARCHAR 0 ", "imei VARCHAR 0 ",
          "imsi VARCHAR 0 ", "ua VARCHAR 0 ", "wifi VARCHAR 0 ", "gps VARCHAR 0 ", "fr VARCHAR 0 ",
          "platform VARCHAR 0 ", "platform_version VARCHAR 0 ", "code VARCHAR 0 ",
          "version_code VARCHAR 0 ", "version_name VARCHAR 0 ", "date " + kDate}},
        {"t_Ring",
         {"id integer 1 ", "uid_target VARCHAR 0 ", "uid_self VARCHAR 0 ", "messages VARCHAR 0 ",
          "date " + kDate}},
        {"t_MessagesStatus",
         {"id integer 1 ", "status VARCHAR 0 ", "uid VARCHAR 0 ", "date " + kDate}},
    };
    // SQLite reports types as declared, so both sides are lowercased before comparing.
    for (const auto& table : tables) {
        // SQLite reports declared types in its own letter case.
        EXPECT_EQ(columnsOf(QLatin1String(table.name)).join(" | ").toLower(),
                  table.columns.join(" | ").toLower())
            << table.name;
    }
    SLResultSet names = SLStoreUtil::executeQuery2(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList all;
    while (names.next()) {
        all << names.stringForColumn(0);
    }
    EXPECT_EQ(all, QStringList({"t_DeviceActive", "t_Logined", "t_Logined_uid", "t_MessagesStatus",
                                "t_MessagesStatus_status", "t_Ring", "t_Ring_date", "t_Users",
                                "t_Users_uid"}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(SLStoreUtil::databasePath()).constData(), &info), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StoreTest, SecondLaunchCreatesNothingAndKeepsRows) {
    SLStoreUtil::initialize();
    SLStoreUtil::createMessages(QStringLiteral("_achance_used"));
    // A snapshot of the full schema, compared after reopening to show the second launch changed
    // nothing.
    const QString before = schema();
    SLStoreUtil::close();

    SLStoreUtil::initialize();
    EXPECT_EQ(schema(), before);
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("_achance_used")));
}

TEST_F(StoreTest, FileWithoutItsTablesIsRepaired) {
    // A first launch that died after creating the file and one table.
    writeRawDatabase({SLStoreUtil::tableStatements().first()});
    SLStoreUtil::initialize();

    RingUserData ring;
    ring.uid_self = QStringLiteral("1001");
    ring.uid_target = QStringLiteral("2002");
    // Writing and reading a greeting and a flag proves t_Ring and t_MessagesStatus work after the
    // repair.
    SLStoreUtil::getRing(ring);
    EXPECT_EQ(SLStoreUtil::getRings(QStringLiteral("1001")), QStringList{ring.messages});
    SLStoreUtil::createMessages(QStringLiteral("n"));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("n")));
}

TEST_F(StoreTest, GarbageFileIsMovedAsideAndReplaced) {
    // 22 bytes repeated 200 times gives 4400 bytes that are not a SQLite file.
    const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
    {
        QFile file(SLStoreUtil::databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // No initialize call: the first store call itself must find the file unreadable, move it aside
    // and start a new one.
    SLStoreUtil::createLoginedUser(
        member(QStringLiteral("1001"), QStringLiteral("pw"), QStringLiteral("sid")));
    EXPECT_EQ(SLStoreUtil::getLastLogined().uid, QStringLiteral("1001"));

    const QStringList aside = QDir(QFileInfo(SLStoreUtil::databasePath()).path())
                                  .entryList({QStringLiteral("data2.sqlite.unreadable-*")});
    // The old file is kept once, under "data2.sqlite.unreadable-" plus a suffix, with its bytes
    // intact.
    ASSERT_EQ(aside.size(), 1);
    QFile moved(QFileInfo(SLStoreUtil::databasePath()).dir().filePath(aside.first()));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), garbage);
}

TEST_F(StoreTest, AFileWhoseTablesAreCorruptIsMovedAsideAndReplaced) {
    // The schema page reads, the pages of the tables behind it do not.
    QStringList statements = SLStoreUtil::tableStatements();
    // 200 rows of about 100 characters each spread the table over many pages, so the file exceeds
    // four 4096-byte pages.
    for (int i = 0; i < 200; ++i) {
        statements << QStringLiteral(
                          "insert into t_Ring (uid_target, uid_self, messages) values "
                          "('%1', '1001', '%2')")
                          .arg(i)
                          .arg(QString(100, QLatin1Char('m')));
    }
    writeRawDatabase(statements);
    {
        QFile file(SLStoreUtil::databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 4 * 4096);
        ASSERT_TRUE(file.seek(4096));
        // Everything after the first 4096 bytes becomes 0x5a, leaving the schema page readable and
        // the table pages not.
        file.write(QByteArray(int(file.size()) - 4096, '\x5a'));
    }
    SLStoreUtil::initialize();
    const QStringList aside = QDir(QFileInfo(SLStoreUtil::databasePath()).path())
                                  .entryList({QStringLiteral("data2.sqlite.unreadable-*")});
    // Initialize must find the damage beyond the schema and move the file aside once.
    EXPECT_EQ(aside.size(), 1);
    SLStoreUtil::createMessages(QStringLiteral("after"));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("after")));
}

TEST_F(StoreTest, ClearSecretsAnOlderVersionLeftInTheRowsAreWipedOnOpen) {
    QStringList statements = SLStoreUtil::tableStatements();
    for (const char* table : {"t_Users", "t_Logined"}) {
        statements << QStringLiteral(
                          "insert into %1 (sex, uid, sid, login_name, password, "
                          "nickname) values (1, '1001', 'sid-CLEAR', 'a', 'pw-CLEAR', "
                          "'b')")
                          .arg(QLatin1String(table));
    }
    // What that version kept in the keyring under the uid goes too.
    ASSERT_FALSE(writeNow(*memory_, QStringLiteral("1001"), "{\"password\":\"pw-OLD\"}"));
    writeRawDatabase(statements);
    SLStoreUtil::initialize();
    // Closed before reading, so every change has reached the files.
    SLStoreUtil::close();
    EXPECT_FALSE(memory_->contains(QStringLiteral("1001")));
    QByteArray bytes;
    const QFileInfo info(SLStoreUtil::databasePath());
    // Also reads every file whose name starts with the database file's name, such as a journal, so
    // the secrets must be gone from disk, not just hidden.
    for (const QString& name : QDir(info.path()).entryList({info.fileName() + "*"}, QDir::Files)) {
        QFile file(info.dir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes += file.readAll();
    }
    EXPECT_FALSE(bytes.contains("pw-CLEAR"));
    EXPECT_FALSE(bytes.contains("sid-CLEAR"));
    const ModeUserLogined last = SLStoreUtil::getLastLogined();
    EXPECT_EQ(last.uid, QStringLiteral("1001"));
    // The rows survive with uid kept and password and sid emptied to null.
    EXPECT_TRUE(last.password.isNull());
    EXPECT_TRUE(last.sid.isNull());
}

TEST_F(StoreTest, AnOlderStoreGetsItsLookupIndexesAndOneSecretPointerPerMemberOnOpen) {
    // A store of the previous version: no lookup indexes, and every row of a
    // member pointing at the member's secrets.
    QStringList statements = SLStoreUtil::tableStatements().mid(0, 5);
    for (const char* table : {"t_Users", "t_Logined"}) {
        statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN secret_id text").arg(table);
        for (const char* uid : {"1001", "1001", "2002", "1001"}) {
            // Each table gets rows for 1001, 1001, 2002, 1001, with ids 1 to 4, all pointing at
            // their member's secret.
            statements << QStringLiteral(
                              "insert into %1 (uid, nickname, secret_id) values ('%2', "
                              "'n', 'secret-%2')")
                              .arg(QLatin1String(table), QLatin1String(uid));
        }
    }
    // A flag stored with an empty uid, which must still be found after migration.
    statements << "insert into t_MessagesStatus (status, uid) values ('1001_flag', '')";
    ASSERT_FALSE(writeNow(*memory_, "secret-1001", R"({"password":"pw1","sid":"s1"})"));
    ASSERT_FALSE(writeNow(*memory_, "secret-2002", R"({"password":"pw2","sid":"s2"})"));
    writeRawDatabase(statements);
    SLStoreUtil::initialize();

    for (const char* table : {"t_Users", "t_Logined"}) {
        SLResultSet pointers = SLStoreUtil::executeQuery2(
            QStringLiteral("SELECT id, uid FROM %1 WHERE secret_id IS NOT NULL ORDER BY id")
                .arg(QLatin1String(table)));
        QStringList rows;
        while (pointers.next()) {
            rows << pointers.stringForColumn("id") + ":" + pointers.stringForColumn("uid");
        }
        // Only the newest row of each member keeps its pointer: id 3 for 2002, id 4 for 1001.
        EXPECT_EQ(rows, QStringList({"3:2002", "4:1001"})) << table;
    }
    QStringList passwords;
    for (const ModeUser& user : usersNow()) {
        passwords << user.uid + "=" + user.password;
    }
    // Rows without a pointer still get their member's password, so secrets are resolved per
    // member, not per row.
    EXPECT_EQ(passwords, QStringList({"1001=pw1", "1001=pw1", "2002=pw2", "1001=pw1"}));
    EXPECT_EQ(lastLoginedNow().password, QStringLiteral("pw1"));
    EXPECT_TRUE(SLStoreUtil::getMessagesStatus(QStringLiteral("flag")));

    // The lookups of a save and of a flag seek by the new indexes.
    struct Lookup {
        const char* statement;
        const char* index;
    } lookups[] = {
        {"SELECT secret_id FROM t_Logined WHERE uid = '1001' AND secret_id IS NOT NULL",
         "t_Logined_uid"},
        {"UPDATE t_Users SET secret_id = NULL WHERE uid = '1001' AND secret_id IS NOT NULL",
         "t_Users_uid"},
        {"SELECT 1 FROM t_MessagesStatus WHERE status = '1001_flag' LIMIT 1",
         "t_MessagesStatus_status"},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.statement);
        SLResultSet plan = SLStoreUtil::executeQuery2(QStringLiteral("EXPLAIN QUERY PLAN ") +
                                                      QLatin1String(lookup.statement));
        QString steps;
        while (plan.next()) {
            // Column 3 is the plan step's detail text, which names the index a step searches.
            steps += plan.stringForColumn(3) + QLatin1Char('\n');
        }
        EXPECT_TRUE(steps.contains(QLatin1String(lookup.index))) << steps.toStdString();
    }
}

TEST_F(StoreTest, AStoreNamedByASymbolicLinkIsRefused) {
    const QString target = QFileInfo(SLStoreUtil::databasePath()).path() + "/../elsewhere.sqlite";
    // The link points at a file that does not exist yet.
    ASSERT_TRUE(QFile::link(target, SLStoreUtil::databasePath()));  // dangling
    SLStoreUtil::initialize();
    SLStoreUtil::createMessages(QStringLiteral("n"));
    // The store refuses the path, so the flag is never written.
    EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("n")));
    // The link is not followed: no file appears at its target, and the link stays.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(SLStoreUtil::databasePath()).isSymLink());
}

TEST_F(StoreTest, FollowsTheDocumentsFolder) {
    SLStoreUtil::createMessages(QStringLiteral("first"));
    const QString firstPath = SLStoreUtil::databasePath();
    // Changing the configured documents folder changes databasePath on the next call.
    AppConfig::instance().setValue(QStringLiteral("paths/documents"),
                                   QFileInfo(firstPath).path() + QStringLiteral("/other"));
    EXPECT_NE(SLStoreUtil::databasePath(), firstPath);
    // The next call opens a new file in the new folder, where the first flag does not exist.
    EXPECT_FALSE(SLStoreUtil::getMessagesStatus(QStringLiteral("first")));
    EXPECT_TRUE(QFileInfo::exists(SLStoreUtil::databasePath()));
}
