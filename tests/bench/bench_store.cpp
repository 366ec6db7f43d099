// Per-call cost of the store's hot operations on realistic table sizes, each
// beside its anchor: the same statements with the same bound values, run
// through SQLite's C API on a copy of the same file with the connection
// settings copied from the app's (journal, syncing, secure delete, cache), in
// the same iteration right after the app's call. Before timing, one call of
// each is traced on both connections and the benchmark stops when their
// statement texts differ. Each line gives the app's time, the anchor's
// ("sqlite3_us") and their ratio ("x_sqlite3").
//
// The operations: the sign-in read of today's greetings over 1,000 to 100,000
// greetings, most of them of earlier days (each read drops some); a greeting
// written beside 10,000; the newest saved login read beside 1,000; a login
// saved (row and secret pointer) beside 1,000 to 100,000 saved logins. Last,
// one read of the Secret Service (scripts/bench.sh runs it under a private
// bus with a keyring of its own), which has no SQLite anchor.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Core/AppConfig.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/KeychainCredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Store/SLStoreUtil.h"
#include "Util/DateClock.h"

namespace {

// The store's own connection: the one the app opened.
sqlite3* appHandle() {
    const QStringList names = QSqlDatabase::connectionNames();
    if (names.size() != 1) {
        return nullptr;
    }
    const QVariant handle = QSqlDatabase::database(names.first(), false).driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

// One SQLite value to bind.
struct Value {
    enum class Kind { Null, Int, Text } kind = Kind::Null;
    sqlite3_int64 number = 0;
    std::string text;
    static Value null() { return {}; }
    static Value of(sqlite3_int64 n) { return {Kind::Int, n, {}}; }
    static Value of(std::string t) { return {Kind::Text, 0, std::move(t)}; }
    static Value of(const QString& t) { return of(t.toStdString()); }
};

// A copy of the app's file on a connection of its own, set up as the app's.
class Anchor {
  public:
    Anchor() {
        const QString path = dir_.filePath(QStringLiteral("anchor.sqlite"));
        SLStoreUtil::executeUpdate(QStringLiteral("VACUUM INTO ?"), QVariantList{path});
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        copySettings();
    }
    ~Anchor() { sqlite3_close(db_); }
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;

    bool ok() const { return db_ != nullptr && appHandle() != nullptr; }
    sqlite3* handle() const { return db_; }

    // Prepares, binds, steps through every row reading each column and
    // finalizes, as the app's statements do; the rows' first columns.
    std::vector<std::string> run(const char* sql, const std::vector<Value>& values = {}) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            failed_ = true;
            return rows;
        }
        for (int i = 0; i < int(values.size()); ++i) {
            const Value& v = values[size_t(i)];
            switch (v.kind) {
                case Value::Kind::Null:
                    sqlite3_bind_null(statement, i + 1);
                    break;
                case Value::Kind::Int:
                    sqlite3_bind_int64(statement, i + 1, v.number);
                    break;
                case Value::Kind::Text:
                    sqlite3_bind_text(statement, i + 1, v.text.c_str(), int(v.text.size()),
                                      SQLITE_TRANSIENT);
                    break;
            }
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string first;
            for (int column = sqlite3_column_count(statement) - 1; column >= 0; --column) {
                const auto* text = sqlite3_column_text(statement, column);
                first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
            rows.push_back(std::move(first));
        }
        failed_ = failed_ || step != SQLITE_DONE;
        sqlite3_finalize(statement);
        return rows;
    }
    bool failed() const { return failed_; }

  private:
    // Every setting the app may give its connection, read from it.
    void copySettings() {
        for (const char* name : {"journal_mode", "synchronous", "secure_delete", "cache_size",
                                 "temp_store", "locking_mode", "mmap_size", "foreign_keys",
                                 "cache_spill", "automatic_index", "recursive_triggers"}) {
            sqlite3_stmt* read = nullptr;
            const std::string pragma = std::string("PRAGMA ") + name;
            if (sqlite3_prepare_v2(appHandle(), pragma.c_str(), -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW) {
                const std::string value =
                    reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
                sqlite3_exec(db_, (pragma + "=" + value).c_str(), nullptr, nullptr, nullptr);
            }
            sqlite3_finalize(read);
        }
    }

    QTemporaryDir dir_;
    sqlite3* db_ = nullptr;
    bool failed_ = false;
};

// The texts of the statements a connection starts while `work` runs, with
// Qt's numbered parameters (":0", ":1", …) written as the "?" it was given.
std::vector<std::string> statementsOf(sqlite3* db, const std::function<void()>& work) {
    std::vector<std::string> texts;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &texts);
    work();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    static const std::regex numbered(":[0-9]+");
    for (std::string& text : texts) {
        text = std::regex_replace(text, numbered, "?");
    }
    return texts;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `app` and `anchor` in turn in every iteration (the app's time is the
// iteration's); `between`, untimed, runs after both. Stops with an error when
// one traced call of each does not run the same statements.
void sideBySide(benchmark::State& state, Anchor& anchor, const std::function<void()>& app,
                const std::function<void()>& same, const std::function<void()>& between = {}) {
    if (!anchor.ok()) {
        state.SkipWithError("cannot open the anchor's copy of the store");
        return;
    }
    const auto appStatements = statementsOf(appHandle(), app);
    const auto anchorStatements = statementsOf(anchor.handle(), same);
    if (appStatements != anchorStatements || anchor.failed()) {
        std::string said = "the anchor does not run the app's statements; the app ran:";
        for (const std::string& text : appStatements) {
            said += " [" + text + "]";
        }
        state.SkipWithError(said.c_str());
        return;
    }
    if (between) {
        between();
    }
    double appSeconds = 0;
    double anchorSeconds = 0;
    for (auto _ : state) {
        const double a = secondsOf(app);
        anchorSeconds += secondsOf(same);
        appSeconds += a;
        state.SetIterationTime(a);
        if (between) {
            between();
        }
    }
    const auto iterations = double(state.iterations());
    state.counters["sqlite3_us"] = anchorSeconds * 1e6 / iterations;
    state.counters["x_sqlite3"] = anchorSeconds > 0 ? appSeconds / anchorSeconds : 0;
}

// A fresh documents folder with the store opened in it.
class Fixture {
  public:
    Fixture() {
        AppConfig::instance().setValue(QStringLiteral("paths/documents"), dir_.path());
        SLStoreUtil::close();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::setCurrentUidSource([] { return QStringLiteral("1001"); });
        SLStoreUtil::initialize();
    }
    ~Fixture() {
        SLStoreUtil::close();
        SLStoreUtil::setCurrentUidSource(nullptr);
        platform::CredentialStore::resetShared();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

  private:
    QTemporaryDir dir_;
};

// `count` (at least one) greetings of 50 members, dated `daysAgo(i)` days
// before now.
QString greetings(int count, const QString& daysAgo) {
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
               "INSERT INTO t_Ring (uid_target, uid_self, messages, date) SELECT 50000 + i, "
               "1000 + i % 50, (1000 + i % 50) || '_' || (50000 + i), datetime('now', "
               "'localtime', '-' || (%2) || ' days') FROM n")
        .arg(count)
        .arg(daysAgo);
}

std::string startOfToday() {
    return (DateClock::local(DateClock::now()).date().toString(QStringLiteral("yyyy-MM-dd")) +
            QStringLiteral(" 00:00:00"))
        .toStdString();
}

// Sign-in reads the member's greetings of today: 100 of today after
// `range(0)` - 100 of the 99 days before, written in the order they were
// sent, as on a device in use for months. Each read drops its share of the
// old ones; as many older still are written back between iterations, so every
// read finds the store at its size and drops as many.
void BM_GetRings(benchmark::State& state) {
    Fixture fixture;
    const int rows = int(state.range(0));
    SLStoreUtil::executeUpdate(
        greetings(rows - 100, QStringLiteral("99 - i * 99 / %1").arg(rows - 100)));
    SLStoreUtil::executeUpdate(greetings(100, QStringLiteral("0")));
    Anchor anchor;
    const std::string today = startOfToday();
    const auto app = [] {
        benchmark::DoNotOptimize(SLStoreUtil::getRings(QStringLiteral("1001")));
    };
    const auto same = [&] {
        anchor.run(
            "DELETE FROM t_Ring WHERE id IN (SELECT id FROM t_Ring WHERE date < ? ORDER BY "
            "date LIMIT ?)",
            {Value::of(today), Value::of(SLStoreUtil::kStaleGreetingsDroppedPerRead)});
        benchmark::DoNotOptimize(
            anchor.run("SELECT messages FROM t_Ring WHERE uid_self = ? AND date >= ? ORDER BY id",
                       {Value::of(QStringLiteral("1001")), Value::of(today)}));
    };
    const auto refill = [&] {
        if (const int dropped = sqlite3_changes(appHandle()); dropped > 0) {
            SLStoreUtil::executeUpdate(greetings(dropped, QStringLiteral("100")));
        }
        if (const int dropped = sqlite3_changes(anchor.handle()); dropped > 0) {
            sqlite3_exec(anchor.handle(),
                         greetings(dropped, QStringLiteral("100")).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
        }
    };
    sideBySide(state, anchor, app, same, refill);
}
BENCHMARK(BM_GetRings)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CreateRing_10000(benchmark::State& state) {
    Fixture fixture;
    SLStoreUtil::executeUpdate(greetings(10000, QStringLiteral("i % 100")));
    Anchor anchor;
    int n = 0;
    RingUserData ring;
    const auto app = [&] {
        ring = RingUserData();
        ring.uid_self = QStringLiteral("1001");
        ring.uid_target = QString::number(70000 + n);
        SLStoreUtil::getRing(ring);
    };
    const auto same = [&] {
        // The row the app wrote, with the same values.
        const QString sent =
            DateClock::local(DateClock::now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        anchor.run("insert into t_Ring (uid_target, uid_self, messages, date) values (?, ?, ?, ?)",
                   {Value::of(ring.uid_target), Value::of(ring.uid_self), Value::of(ring.messages),
                    Value::of(sent)});
        ++n;
    };
    sideBySide(state, anchor, app, same);
}
BENCHMARK(BM_CreateRing_10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Saved logins written straight into t_Logined: `rows` of them, spread over
// 20 members.
void fillLogins(int rows) {
    SLStoreUtil::executeUpdate(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 "
                       "< ?) INSERT INTO t_Logined (sex, uid, login_name, nickname) SELECT 1, "
                       "1000 + i % 20, 'name' || i, 'nick' || i FROM n"),
        QVariantList{rows});
}

void BM_GetLastLogined_1000(benchmark::State& state) {
    Fixture fixture;
    fillLogins(1000);
    Anchor anchor;
    const auto app = [] { benchmark::DoNotOptimize(SLStoreUtil::getLastLogined()); };
    const auto same = [&] {
        benchmark::DoNotOptimize(
            anchor.run(" SELECT  * FROM t_Logined order by [id] desc limit 0,1 "));
    };
    sideBySide(state, anchor, app, same);
}
BENCHMARK(BM_GetLastLogined_1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One sign-in's save of the login beside `range(0)` saved logins: the row,
// then the member's secret pointer moved to it once the (in-memory)
// credential store has kept the secrets. The member saving has a twentieth of
// the rows and more with every iteration.
void BM_SaveLogin(benchmark::State& state) {
    Fixture fixture;
    fillLogins(int(state.range(0)));
    ModeUser user;
    user.sex = 1;
    user.uid = QStringLiteral("1001");
    user.login_name = QStringLiteral("name");
    user.nickname = QStringLiteral("nick");
    user.password = QStringLiteral("pw");
    user.sid = QStringLiteral("sid");
    SLStoreUtil::createLoginedUser(user);  // the member has a secret pointer from here on
    Anchor anchor;
    const auto app = [&] { SLStoreUtil::createLoginedUser(user); };
    const Value uid = Value::of(user.uid);
    int saves = 0;
    const auto same = [&] {
        anchor.run(
            "insert into t_Logined (sex, uid, sid, login_name, password, nickname) values "
            "(?, ?, ?, ?, ?, ?)",
            {Value::of(user.sex), uid, Value::null(), Value::of(user.login_name), Value::null(),
             Value::of(user.nickname)});
        const sqlite3_int64 row = sqlite3_last_insert_rowid(anchor.handle());
        const char* pointers =
            "SELECT secret_id FROM t_Logined WHERE uid = ? AND secret_id IS NOT NULL";
        if (!anchor.run(pointers, {uid}).empty()) {
            anchor.run(
                "UPDATE t_Logined SET secret_id = NULL WHERE uid = ? AND secret_id IS NOT "
                "NULL",
                {uid});
        }
        // Kept: the new secret id (128 random bits in hex) goes on the row.
        anchor.run(pointers, {uid});
        anchor.run("UPDATE t_Logined SET secret_id = ? WHERE id = ? AND uid = ?",
                   {Value::of(QStringLiteral("%1").arg(++saves, 32, 16, QLatin1Char('0'))),
                    Value::of(row), uid});
    };
    sideBySide(state, anchor, app, same);
}
BENCHMARK(BM_SaveLogin)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Runs the event loop until `done` holds (a credential-store answer).
void runUntil(const bool& done) {
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// What a saved login costs when its secrets are not yet in memory.
void BM_SecretServiceRead(benchmark::State& state) {
    platform::KeychainCredentialStore store(QStringLiteral("velamor-bench-") +
                                            QUuid::createUuid().toString(QUuid::WithoutBraces));
    bool written = false;
    std::optional<platform::CredentialError> error;
    store.write(QStringLiteral("1001"), "{\"password\":\"pw\",\"sid\":\"sid\"}",
                [&](std::optional<platform::CredentialError> e) {
                    error = e;
                    written = true;
                });
    runUntil(written);
    if (error) {
        state.SkipWithError("no Secret Service on this session bus");
        return;
    }
    for (auto _ : state) {
        bool read = false;
        store.read(QStringLiteral("1001"), [&](platform::CredentialRead result) {
            benchmark::DoNotOptimize(result);
            read = true;
        });
        runUntil(read);
    }
    bool removed = false;
    store.remove(QStringLiteral("1001"), [&](auto) { removed = true; });
    runUntil(removed);
}
BENCHMARK(BM_SecretServiceRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
