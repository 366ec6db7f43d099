// Per-call cost of the store's hot operations on realistic table sizes:
// getRings over 1,000 to 100,000 greetings, createRing over 10,000,
// getLastLogined over 1,000 saved logins, saving a login beside 1,000 and
// 10,000 saved logins (anchored by the sqlite3 command line's way of doing the
// same inserts), and one read of the Secret Service (scripts/bench.sh runs it
// under a private bus with a keyring of its own).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "Core/AppConfig.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/KeychainCredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Store/SLStoreUtil.h"

namespace {

// A fresh documents folder with `rings` greetings and `logins` saved logins.
class Fixture {
  public:
    Fixture(int rings, int logins) {
        AppConfig::instance().setValue(QStringLiteral("paths/documents"), dir_.path());
        SLStoreUtil::close();
        platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
        SLStoreUtil::setCurrentUidSource([] { return QStringLiteral("1001"); });
        SLStoreUtil::executeStatements(QStringLiteral("BEGIN"));
        for (int i = 0; i < rings; ++i) {
            RingUserData ring;
            ring.uid_self = QString::number(1000 + i % 50);
            ring.uid_target = QString::number(50000 + i);
            SLStoreUtil::getRing(ring);
        }
        SLStoreUtil::executeStatements(QStringLiteral("COMMIT"));
        for (int i = 0; i < logins; ++i) {
            ModeUser user;
            user.uid = QString::number(1000 + i % 20);
            user.password = QStringLiteral("pw%1").arg(i);
            user.sid = QStringLiteral("sid%1").arg(i);
            SLStoreUtil::createLoginedUser(user);
        }
    }
    ~Fixture() {
        SLStoreUtil::close();
        SLStoreUtil::setCurrentUidSource(nullptr);
        platform::CredentialStore::resetShared();
    }

  private:
    QTemporaryDir dir_;
};

// Sign-in reads the member's greetings of today. The greetings span 100
// days, the last of them today; the first read drops the older ones, as on a
// device that has been in use for months.
void BM_GetRings(benchmark::State& state) {
    Fixture fixture(int(state.range(0)), 0);
    SLStoreUtil::executeUpdate(QStringLiteral(
        "UPDATE t_Ring SET date = datetime('now', 'localtime', '-' || (id % 100) || ' days') "
        "WHERE id % 100 != 0"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SLStoreUtil::getRings(QStringLiteral("1001")));
    }
}
BENCHMARK(BM_GetRings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_CreateRing_10000(benchmark::State& state) {
    Fixture fixture(10000, 0);
    int n = 0;
    for (auto _ : state) {
        RingUserData ring;
        ring.uid_self = QStringLiteral("1001");
        ring.uid_target = QString::number(70000 + n++);
        SLStoreUtil::getRing(ring);
    }
}
BENCHMARK(BM_CreateRing_10000)->Unit(benchmark::kMicrosecond);

void BM_GetLastLogined_1000(benchmark::State& state) {
    Fixture fixture(0, 1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SLStoreUtil::getLastLogined());
    }
}
BENCHMARK(BM_GetLastLogined_1000)->Unit(benchmark::kMicrosecond);

// Saved logins written straight into t_Logined: `rows` of them, spread over
// 20 members.
void fillLogins(int rows) {
    SLStoreUtil::executeUpdate(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 "
                       "< ?) INSERT INTO t_Logined (sex, uid, login_name, nickname) SELECT 1, "
                       "1000 + i % 20, 'name' || i, 'nick' || i FROM n"),
        QVariantList{rows});
}

// One sign-in's save of the login (row and secrets) beside `range(0)` saved
// logins; the member saving has a twentieth of them and more with every
// iteration.
void BM_SaveLogin(benchmark::State& state) {
    Fixture fixture(0, 0);
    fillLogins(int(state.range(0)));
    ModeUser user;
    user.uid = QStringLiteral("1001");
    user.login_name = QStringLiteral("name");
    user.nickname = QStringLiteral("nick");
    for (auto _ : state) {
        user.password = QStringLiteral("pw");
        user.sid = QStringLiteral("sid");
        SLStoreUtil::createLoginedUser(user);
    }
}
BENCHMARK(BM_SaveLogin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The anchor: the same insert into the same table as the sqlite3 command line
// runs it (its default journal and syncing, one statement text per line).
void BM_Sqlite3CommandLineInsert(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("anchor.sqlite"))).constData(),
                     &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the anchor database");
        return;
    }
    const QString fill =
        SLStoreUtil::tableStatements().at(1) +
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 "
            "< %1) INSERT INTO t_Logined (sex, uid, login_name, nickname) SELECT 1, "
            "1000 + i % 20, 'name' || i, 'nick' || i FROM n;")
            .arg(state.range(0));
    sqlite3_exec(db, fill.toUtf8().constData(), nullptr, nullptr, nullptr);
    const char* insert =
        "insert into t_Logined (sex, uid, sid, login_name, password, nickname) values (1, '1001', "
        "NULL, 'name', NULL, 'nick');";
    for (auto _ : state) {
        if (sqlite3_exec(db, insert, nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_Sqlite3CommandLineInsert)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
