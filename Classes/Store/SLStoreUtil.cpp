#include "Store/SLStoreUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Services/CredentialStore.h"
#include "Store/SqlScript.h"
#include "Util/DateClock.h"
#include "Util/DateUtil.h"

namespace {

const QString kConnection = QStringLiteral("velamor-store");

// SQLite's result codes for a file that is not a database or whose schema
// cannot be read.
const QString kNotADatabase = QStringLiteral("26");
const QString kCorrupt = QStringLiteral("11");

// The password and session id of a member, kept in the credential store.
struct Secrets {
    QString password;
    QString sid;
};

struct StoreState {
    QString path;  // the file the open connection is on; empty when none is
    // The documents folder the file name was last built for, and that name:
    // every statement asks for it.
    QString fileFolder;
    QString fileInFolder;
    SLStoreUtil::UidSource uidSource;
    // What the credential store gave or was given, per secret id, so the
    // session's fall-backs never wait for it. Dropped whenever the connection
    // opens and when the credential store is replaced.
    QHash<QString, Secrets> secrets;
    const platform::CredentialStore* secretsOwner = nullptr;
    // The newest save per table and uid: an older one that finishes later
    // must not point the rows back at its secrets.
    QHash<QString, quint64> newestSave;
    quint64 saves = 0;
};

StoreState& state() {
    static StoreState s;
    return s;
}

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

void closeConnection() {
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase db = connection();
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    state().path.clear();
    state().secrets.clear();
}

// Creates the empty file readable and writable by its owner only; SQLite
// then opens it as a new database (and gives its journals the same mode).
void createOwnerOnlyFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcStore) << "cannot create the database file" << path << ":"
                           << qt_error_string(errno);
        return;
    }
    ::close(fd);
}

bool openConnection(const QString& path) {
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(path);
    if (!db.open()) {
        qCWarning(lcStore) << "cannot open the database" << path << ":" << db.lastError().text();
        return false;
    }
    return true;
}

enum class Probe { Readable, NotADatabase, Failed };

// SQLite opens lazily: the first read of the schema tells whether the file
// is a database at all, and a quick check whether its other pages are sound
// (a file whose schema reads but whose tables are corrupt fails every later
// statement as "malformed").
Probe probe() {
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError error = query.lastError();
        qCWarning(lcStore) << "cannot read the database schema:" << error.text();
        const QString code = error.nativeErrorCode();
        return code == kNotADatabase || code == kCorrupt ? Probe::NotADatabase : Probe::Failed;
    }
    QSqlQuery check(connection());
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        const QSqlError error = check.lastError();
        qCWarning(lcStore) << "cannot check the database:" << error.text();
        const QString code = error.nativeErrorCode();
        return code == kNotADatabase || code == kCorrupt ? Probe::NotADatabase : Probe::Failed;
    }
    if (check.next() && check.value(0).toString() != QLatin1String("ok")) {
        qCWarning(lcStore) << "the database is damaged:" << check.value(0).toString();
        return Probe::NotADatabase;
    }
    return Probe::Readable;
}

bool moveAside(const QString& path) {
    const QString stamp = platform::MainQueue::instance().currentDateTime().toUTC().toString(
        QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target =
            path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(path, target)) {
        qCCritical(lcStore) << "the database file" << path
                            << "is not a database and cannot be moved aside";
        return false;
    }
    // Journals of the unreadable file must not be applied to the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal)) {
            QFile::rename(journal, target + QLatin1String(suffix));
        }
    }
    qCWarning(lcStore) << "the database file was not a sound database: moved aside to" << target
                       << "and a new store is created";
    return true;
}

// Write-ahead logging with normal syncing: a write costs no disk flush of its
// own (a greeting is recorded on every tap), and a crash or power loss keeps
// the file consistent, losing at most the last writes. Deleted or overwritten
// content is zeroed, so wiped values do not linger in free space.
void configureJournal() {
    QSqlDatabase db = connection();
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA secure_delete=ON"}) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(pragma))) {
            qCWarning(lcStore) << pragma << "failed:" << query.lastError().text();
        }
    }
}

void upgradeLoginTables();

void createTables() {
    QSqlDatabase db = connection();
    for (const QString& statement : SLStoreUtil::tableStatements()) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            qCWarning(lcStore) << "table statement failed:" << query.lastError().text();
        }
    }
    upgradeLoginTables();
}

// The open connection on the current documents folder's file, opened (and
// repaired) when needed; an invalid database when the file cannot be used.
// The file is looked at when the connection opens, not per statement: the
// app never removes it while the connection is open.
QSqlDatabase database() {
    const QString path = SLStoreUtil::databasePath();
    if (state().path == path) {
        QSqlDatabase db = connection();
        if (db.isOpen()) {
            return db;
        }
    }
    if (QFileInfo(path).isSymLink()) {
        // SQLite would follow it and create or use a file elsewhere.
        qCCritical(lcStore) << "the database file is a symbolic link: the store is not used";
        closeConnection();
        return QSqlDatabase();
    }
    if (!QFileInfo::exists(path)) {
        createOwnerOnlyFile(path);
    }
    if (!openConnection(path)) {
        return QSqlDatabase();
    }
    if (probe() == Probe::NotADatabase) {
        closeConnection();
        if (!moveAside(path)) {
            return QSqlDatabase();
        }
        createOwnerOnlyFile(path);
        if (!openConnection(path)) {
            return QSqlDatabase();
        }
    }
    configureJournal();
    createTables();
    state().path = path;
    return connection();
}

std::optional<QSqlQuery> run(const QString& sql, const QVariantList& arguments) {
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        return std::nullopt;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qCWarning(lcStore) << "cannot prepare" << sql << ":" << query.lastError().text();
        return std::nullopt;
    }
    for (const QVariant& argument : arguments) {
        query.addBindValue(argument);
    }
    if (!query.exec()) {
        qCWarning(lcStore) << "statement failed:" << sql << ":" << query.lastError().text();
        return std::nullopt;
    }
    return query;
}

QString textColumn(const QSqlQuery& query, const QString& column) {
    const QVariant value = query.value(column);
    return value.isNull() ? QString() : value.toString();
}

platform::CredentialStore& secretsStore() {
    auto& store = platform::CredentialStore::shared();
    if (state().secretsOwner != &store) {
        state().secrets.clear();
        state().secretsOwner = &store;
    }
    return store;
}

QByteArray encodeSecrets(const Secrets& secrets) {
    QJsonObject object;
    object.insert(QStringLiteral("password"), secrets.password);
    object.insert(QStringLiteral("sid"), secrets.sid);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Secrets decodeSecrets(const QByteArray& bytes) {
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const auto text = [&](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? value.toString() : QString();
    };
    return Secrets{text("password"), text("sid")};
}

// 128 random bits as hex: the key of one login's secrets.
QString newSecretId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

void warnAbout(const platform::CredentialError& error, const char* consequence) {
    qCWarning(lcStore).noquote() << "credential store"
                                 << platform::CredentialStore::kindName(error.kind) << "("
                                 << error.description << "):" << consequence;
}

// A member's secrets are pointed at from one row only: the row that was
// saved with them. Clears the pointer of `uid`'s rows in `table`, then points
// the row `row` (when a secret id is given) at `secretId`, and drops the
// entries pointed at before. Each step seeks by the uid index, so a save costs
// the same however many rows the member or the table holds. False when the
// row is gone.
bool repoint(const QString& table, const QString& uid, const QString& secretId,
             const QVariant& row = QVariant()) {
    QStringList previous;
    auto query = run(QStringLiteral("SELECT secret_id FROM %1 WHERE uid = ? AND "
                                    "secret_id IS NOT NULL")
                         .arg(table),
                     {uid});
    while (query && query->next()) {
        previous << textColumn(*query, QStringLiteral("secret_id"));
    }
    query.reset();
    if (!previous.isEmpty()) {
        SLStoreUtil::executeUpdate(
            QStringLiteral("UPDATE %1 SET secret_id = NULL WHERE uid = ? AND secret_id IS NOT NULL")
                .arg(table),
            QVariantList{uid});
    }
    bool pointed = false;
    if (!secretId.isNull()) {
        auto update =
            run(QStringLiteral("UPDATE %1 SET secret_id = ? WHERE id = ? AND uid = ?").arg(table),
                QVariantList{secretId, row, uid});
        pointed = update && update->numRowsAffected() == 1;
    }
    for (const QString& id : previous) {
        if (id != secretId) {
            state().secrets.remove(id);
            secretsStore().remove(id, nullptr);
        }
    }
    return pointed;
}

// Reads the secrets behind `secretId` into the cache, then calls `done`.
void loadSecrets(const QString& secretId, std::function<void()> done) {
    if (secretId.isEmpty() || state().secrets.contains(secretId)) {
        done();
        return;
    }
    const platform::CredentialStore* owner = &secretsStore();
    secretsStore().read(secretId, [secretId, owner,
                                   done = std::move(done)](platform::CredentialRead read) {
        if (read.ok() && owner == &secretsStore()) {
            state().secrets.insert(secretId, decodeSecrets(read.secret));
        } else if (!read.ok() && read.error->kind != platform::CredentialError::Kind::NotFound) {
            warnAbout(*read.error, "saved login read without password and session id");
        }
        done();
    });
}

template <typename Record>
void fillSecrets(Record& record, const QString& secretId) {
    if (const auto it = state().secrets.constFind(secretId); it != state().secrets.constEnd()) {
        record.password = it->password;
        record.sid = it->sid;
    }
}

struct UserRow {
    ModeUser user;
    QString secretId;
};

QList<UserRow> userRows() {
    QList<UserRow> rows;
    // Every row of a member reads the secrets its one pointing row names.
    auto query = run(QStringLiteral("SELECT u.uid, u.nickname, (SELECT s.secret_id FROM t_Users s "
                                    "WHERE s.uid = u.uid AND s.secret_id IS NOT NULL LIMIT 1) "
                                    "AS secret_id FROM t_Users u"),
                     {});
    while (query && query->next()) {
        UserRow row;
        row.user.uid = textColumn(*query, QStringLiteral("uid"));
        row.user.nickname = textColumn(*query, QStringLiteral("nickname"));
        row.secretId = textColumn(*query, QStringLiteral("secret_id"));
        rows.append(std::move(row));
    }
    return rows;
}

struct LoginedRow {
    ModeUserLogined logined;
    QString secretId;
};

LoginedRow lastLoginedRow() {
    LoginedRow row;
    auto query = run(QStringLiteral(" SELECT  * FROM t_Logined order by [id] desc limit 0,1 "), {});
    if (!query || !query->next()) {
        return row;
    }
    row.logined.id = query->value(QStringLiteral("id")).toInt();
    row.logined.sex = query->value(QStringLiteral("sex")).toInt();
    row.logined.uid = textColumn(*query, QStringLiteral("uid"));
    row.secretId = textColumn(*query, QStringLiteral("secret_id"));
    return row;
}

bool hasColumn(const QString& table, const QString& column) {
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        return false;
    }
    while (query.next()) {
        if (query.value(QStringLiteral("name")).toString() == column) {
            return true;
        }
    }
    return false;
}

// The login tables point at their secrets by a secret id. A store of an
// older version gets the column, and the entries that version kept under the
// member's uid are dropped (they are never read again); clear passwords or
// session ids that an older version left in a row are wiped.
void upgradeLoginTables() {
    QSqlDatabase db = connection();
    for (const char* name : {"t_Users", "t_Logined"}) {
        const QString table = QLatin1String(name);
        QSqlQuery query(db);
        if (!hasColumn(table, QStringLiteral("secret_id"))) {
            if (!query.exec(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN secret_id text").arg(table))) {
                qCWarning(lcStore)
                    << "cannot add the secret id to" << table << ":" << query.lastError().text();
            } else if (query.exec(QStringLiteral("SELECT DISTINCT uid FROM %1").arg(table))) {
                while (query.next()) {
                    secretsStore().remove(query.value(0).toString(), nullptr);
                }
            }
        }
        // Saves and reads look a member's rows and their one secret pointer up
        // by uid.
        if (!query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_uid ON %1 (uid, secret_id)")
                            .arg(table))) {
            qCWarning(lcStore) << "cannot index" << table << ":" << query.lastError().text();
        }
        // Older versions pointed every row of a member at the member's
        // secrets; the newest of those rows keeps the pointer.
        if (!query.exec(QStringLiteral("UPDATE %1 SET secret_id = NULL WHERE secret_id IS NOT NULL "
                                       "AND id < (SELECT max(s.id) FROM %1 s WHERE s.uid = "
                                       "%1.uid AND s.secret_id IS NOT NULL)")
                            .arg(table))) {
            qCWarning(lcStore) << "cannot reduce the secret pointers of" << table << ":"
                               << query.lastError().text();
        }
        if (!query.exec(QStringLiteral("UPDATE %1 SET password = NULL, sid = NULL WHERE password "
                                       "IS NOT NULL OR sid IS NOT NULL")
                            .arg(table))) {
            qCWarning(lcStore) << "cannot wipe old secrets of" << table << ":"
                               << query.lastError().text();
        } else if (query.numRowsAffected() > 0) {
            qCWarning(lcStore) << "wiped clear passwords and session ids from"
                               << query.numRowsAffected() << "rows of" << table;
        }
    }
}

}  // namespace

const QStringList& SLStoreUtil::tableStatements() {
    static const QStringList statements = {
        QStringLiteral(
            "create table if not exists t_Users (id integer primary key autoincrement, sex "
            "integer, uid text, sid text, login_name text,password text,nickname text ,'date'  "
            "DATETIME DEFAULT (datetime(CURRENT_TIMESTAMP,'localtime')) ) ;"),
        QStringLiteral(
            "create table if not exists t_Logined (id integer primary key autoincrement, sex "
            "integer, uid text, sid text, login_name text,password text,nickname text,'date'  "
            "DATETIME DEFAULT (datetime(CURRENT_TIMESTAMP,'localtime')) ) ;"),
        QStringLiteral(
            "create table if not exists t_DeviceActive (id integer primary key autoincrement, "
            "device_no VARCHAR,resolution VARCHAR,imei VARCHAR,imsi VARCHAR,ua VARCHAR,wifi "
            "VARCHAR,gps VARCHAR,fr VARCHAR,platform VARCHAR,platform_version VARCHAR, code "
            "VARCHAR,version_code VARCHAR,version_name VARCHAR,'date'  DATETIME DEFAULT "
            "(datetime(CURRENT_TIMESTAMP,'localtime')) ) ;"),
        QStringLiteral(
            "create table if not exists t_Ring (id integer primary key autoincrement,uid_target "
            "VARCHAR, uid_self VARCHAR , messages VARCHAR , 'date'  DATETIME DEFAULT "
            "(datetime(CURRENT_TIMESTAMP,'localtime')) ) ;"),
        QStringLiteral("create table if not exists t_MessagesStatus (id integer primary key "
                       "autoincrement,status VARCHAR, uid VARCHAR, 'date'  DATETIME DEFAULT "
                       "(datetime(CURRENT_TIMESTAMP,'localtime')) ) ;"),
        // Sign-in drops the greetings of earlier days and reads those of today.
        QStringLiteral("create index if not exists t_Ring_date on t_Ring (date)"),
        // Show-once flags are looked up by their key.
        QStringLiteral(
            "create index if not exists t_MessagesStatus_status on t_MessagesStatus (status)"),
    };
    return statements;
}

QString SLStoreUtil::databasePath() {
    StoreState& s = state();
    const QString folder = AppConfig::instance().documentsPath();
    if (folder != s.fileFolder || s.fileInFolder.isEmpty()) {
        s.fileInFolder = QDir(folder).filePath(kFileName);
        s.fileFolder = folder;
    }
    return s.fileInFolder;
}

void SLStoreUtil::initialize() {
    loadDatabase();
}

void SLStoreUtil::loadDatabase() {
    database();
}

void SLStoreUtil::loadDatabaseQueue() {
    closeConnection();
    database();
}

void SLStoreUtil::close() {
    closeConnection();
}

// --- writing ---

std::optional<QSqlQuery> SLStoreUtil::insertLogin(const char* table, const ModeUser& user) {
    return run(
        QStringLiteral("insert into %1 (sex, uid, sid, login_name, password, nickname) "
                       "values (?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(table)),
        QVariantList{user.sex, textOrAbsent(user.uid), QVariant(), textOrAbsent(user.login_name),
                     QVariant(), textOrAbsent(user.nickname)});
}

void SLStoreUtil::saveLogin(const char* table, const ModeUser& user, KeptCompletion kept) {
    const std::optional<QSqlQuery> inserted = insertLogin(table, user);
    if (!inserted) {
        if (kept) {
            kept(false);
        }
        return;
    }
    keepSecrets(table, user, inserted->lastInsertId(), std::move(kept));
}

void SLStoreUtil::keepSecrets(const char* table, const ModeUser& user, const QVariant& row,
                              KeptCompletion kept) {
    const QString tableName = QLatin1String(table);
    const QString uid = textOrAbsent(user.uid);
    const auto done = [kept = std::move(kept)](bool ok) {
        if (kept) {
            kept(ok);
        }
    };
    if (uid.trimmed().isEmpty() || uid == kAbsent) {
        qCInfo(lcStore) << "login without a uid: its password and session id are not kept";
        done(false);
        return;
    }
    // Until the credential store has kept the new secrets, the uid's rows
    // point at nothing: no older secrets stand in for the ones not yet kept.
    repoint(tableName, uid, QString());
    const QString secretId = newSecretId();
    const Secrets secrets{textOrAbsent(user.password), textOrAbsent(user.sid)};
    const QString path = databasePath();
    const platform::CredentialStore* owner = &secretsStore();
    const QString saveKey = tableName + QLatin1Char('/') + uid;
    const quint64 save = ++state().saves;
    state().newestSave.insert(saveKey, save);
    secretsStore().write(secretId, encodeSecrets(secrets),
                         [=](std::optional<platform::CredentialError> error) {
                             if (error) {
                                 warnAbout(*error, "the login is not kept for automatic sign-in");
                                 done(false);
                                 return;
                             }
                             if (owner != &secretsStore() || path != databasePath() ||
                                 state().newestSave.value(saveKey) != save) {
                                 // The store or a newer login moved on meanwhile: nothing
                                 // points at this entry.
                                 secretsStore().remove(secretId, nullptr);
                                 done(false);
                                 return;
                             }
                             if (!repoint(tableName, uid, secretId, row)) {
                                 // The saved row is gone (the account was deleted).
                                 secretsStore().remove(secretId, nullptr);
                                 done(false);
                                 return;
                             }
                             state().secrets.insert(secretId, secrets);
                             done(true);
                         });
}

bool SLStoreUtil::replaceLogin(const ModeUser& user, KeptCompletion kept) {
    return replaceRows(user, true, std::move(kept));
}

bool SLStoreUtil::replaceAccount(const ModeUser& user) {
    return replaceRows(user, false, {});
}

bool SLStoreUtil::replaceRows(const ModeUser& user, bool asNewestLogin, KeptCompletion kept) {
    const auto failed = [&kept] {
        if (kept) {
            kept(false);
        }
        return false;
    };
    QSqlDatabase db = database();
    if (!db.isOpen() || !db.transaction()) {
        qCWarning(lcStore) << "the changed login is not saved: no transaction";
        return failed();
    }
    QVariant loginedRow;
    if (asNewestLogin) {
        std::optional<QSqlQuery> logined = insertLogin("t_Logined", user);
        loginedRow = logined ? logined->lastInsertId() : QVariant();
    }
    std::optional<QSqlQuery> account =
        !asNewestLogin || loginedRow.isValid() ? insertLogin("t_Users", user) : std::nullopt;
    const QVariant newRow = account ? account->lastInsertId() : QVariant();
    account.reset();
    bool written = newRow.isValid();
    if (written) {
        written = run(QStringLiteral("delete from t_Users where uid = ? and rowid <> ?"),
                      QVariantList{textOrAbsent(user.uid), newRow})
                      .has_value();
    }
    if (!written || !db.commit()) {
        db.rollback();
        qCWarning(lcStore) << "the changed login is not saved: the saved account stays as it was";
        return failed();
    }
    if (asNewestLogin) {
        keepSecrets("t_Logined", user, loginedRow, std::move(kept));
    }
    keepSecrets("t_Users", user, newRow, {});
    return true;
}

void SLStoreUtil::createUser(const ModeUser& user, KeptCompletion kept) {
    saveLogin("t_Users", user, std::move(kept));
}

void SLStoreUtil::createLoginedUser(const ModeUser& user, KeptCompletion kept) {
    saveLogin("t_Logined", user, std::move(kept));
}

void SLStoreUtil::createLogined(const ModeUser& user, KeptCompletion kept) {
    createLoginedUser(user, std::move(kept));
}

void SLStoreUtil::createActive(const ModeDeviceActive& active) {
    executeUpdate(QStringLiteral("insert into t_DeviceActive (device_no, fr, code, version_code, "
                                 "version_name) values (?, ?, ?, ?, ?)"),
                  QVariantList{textOrAbsent(active.device_no), textOrAbsent(active.fr),
                               textOrAbsent(active.code), textOrAbsent(active.version_code),
                               textOrAbsent(active.version_name)});
}

void SLStoreUtil::createRing(const RingUserData& ring) {
    // Dated by the same clock and zone as the day keys and getRings(), not by
    // SQLite's own clock.
    const QString sent =
        DateClock::local(DateClock::now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    executeUpdate(QStringLiteral("insert into t_Ring (uid_target, uid_self, messages, date) "
                                 "values (?, ?, ?, ?)"),
                  QVariantList{textOrAbsent(ring.uid_target), textOrAbsent(ring.uid_self),
                               textOrAbsent(ring.messages), sent});
}

void SLStoreUtil::getRing(RingUserData& ring) {
    ring.messages = dayKey(ring.uid_self, ring.uid_target);
    createRing(ring);
}

void SLStoreUtil::createMessagesStatus(const UserMessagesStatus& status) {
    executeUpdate(QStringLiteral("insert into t_MessagesStatus (status, uid) values (?, ?)"),
                  QVariantList{flagKey(textOrAbsent(status.status)), textOrAbsent(status.uid)});
}

void SLStoreUtil::createMessages(const QString& name) {
    executeUpdate(QStringLiteral("insert into t_MessagesStatus (status, uid) values (?, ?)"),
                  QVariantList{flagKey(textOrAbsent(name)), QString(QLatin1String(""))});
}

void SLStoreUtil::deleteCurrentUser(const ModeUser& user) {
    repoint(QStringLiteral("t_Users"), textOrAbsent(user.uid), QString());
    executeUpdate(QStringLiteral("delete from t_Users where uid = ?"),
                  QVariantList{textOrAbsent(user.uid)});
}

// --- reading ---

QList<ModeUser> SLStoreUtil::getUsers() {
    secretsStore();
    QList<ModeUser> users;
    for (UserRow& row : userRows()) {
        fillSecrets(row.user, row.secretId);
        users.append(std::move(row.user));
    }
    return users;
}

void SLStoreUtil::getUsers(std::function<void(QList<ModeUser>)> completion) {
    secretsStore();
    QStringList ids;
    for (const UserRow& row : userRows()) {
        if (!row.secretId.isEmpty() && !ids.contains(row.secretId)) {
            ids << row.secretId;
        }
    }
    // One credential lookup per entry; the list once the last has answered.
    auto pending = std::make_shared<int>(static_cast<int>(ids.size()) + 1);
    auto step = [pending, completion = std::move(completion)] {
        if (--*pending == 0 && completion) {
            completion(getUsers());
        }
    };
    for (const QString& id : ids) {
        loadSecrets(id, step);
    }
    step();
}

ModeUserLogined SLStoreUtil::getLastLogined() {
    secretsStore();
    LoginedRow row = lastLoginedRow();
    fillSecrets(row.logined, row.secretId);
    return row.logined;
}

void SLStoreUtil::getLastLogined(std::function<void(ModeUserLogined)> completion) {
    secretsStore();
    LoginedRow row = lastLoginedRow();
    loadSecrets(row.secretId, [row, completion = std::move(completion)]() mutable {
        fillSecrets(row.logined, row.secretId);
        if (completion) {
            completion(std::move(row.logined));
        }
    });
}

bool SLStoreUtil::isActive() {
    auto query = run(QStringLiteral(" SELECT * FROM t_DeviceActive "), {});
    return query && query->next();
}

QString SLStoreUtil::getActive() {
    QString deviceNo;
    auto query = run(QStringLiteral(" SELECT * FROM t_DeviceActive "), {});
    while (query && query->next()) {
        deviceNo = textColumn(*query, QStringLiteral("device_no"));
    }
    return deviceNo;
}

QStringList SLStoreUtil::getRings(const QString& uid) {
    // Today starts at local midnight on the clock that the day keys use; the
    // date column holds local wall-clock text, which compares as text.
    const QString startOfDay =
        DateClock::local(DateClock::now()).date().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral(" 00:00:00");
    // A greeting counts for the day it was sent only: older ones are dropped,
    // the oldest first and a bounded number per read, so that a store with
    // months of greetings does not hold up the sign-in.
    run(QStringLiteral("DELETE FROM t_Ring WHERE id IN (SELECT id FROM t_Ring WHERE date < ? "
                       "ORDER BY date LIMIT ?)"),
        QVariantList{startOfDay, kStaleGreetingsDroppedPerRead});
    QStringList keys;
    auto query = run(QStringLiteral("SELECT messages FROM t_Ring WHERE uid_self = ? AND date >= ? "
                                    "ORDER BY id"),
                     QVariantList{textOrAbsent(uid), startOfDay});
    while (query && query->next()) {
        keys.append(textColumn(*query, QStringLiteral("messages")));
    }
    return keys;
}

bool SLStoreUtil::isRing(const QString& targetUid) {
    auto query = run(QStringLiteral("SELECT 1 FROM t_Ring WHERE messages = ? LIMIT 1"),
                     QVariantList{dayKey(currentUid(), targetUid)});
    return query && query->next();
}

bool SLStoreUtil::getMessagesStatus(const QString& name) {
    auto query = run(QStringLiteral("SELECT 1 FROM t_MessagesStatus WHERE status = ? LIMIT 1"),
                     QVariantList{flagKey(textOrAbsent(name))});
    return query && query->next();
}

// --- general statements ---

bool SLStoreUtil::executeUpdate(const QString& sql, const QVariantList& arguments) {
    return run(sql, arguments).has_value();
}

bool SLStoreUtil::executeStatements(const QString& script) {
    bool ok = true;
    for (const QString& statement : SqlScript::split(script)) {
        ok = run(statement, {}).has_value() && ok;
    }
    return ok;
}

SLResultSet SLStoreUtil::executeQuery2(const QString& sql) {
    return executeQuery(sql, {});
}

SLResultSet SLStoreUtil::executeQuery(const QString& sql, const QVariantList& arguments) {
    auto query = run(sql, arguments);
    if (!query) {
        return SLResultSet();
    }
    return convertResultSet(*query);
}

SLResultSet SLStoreUtil::convertResultSet(QSqlQuery& query) {
    SLResultSet set;
    const QSqlRecord columns = query.record();
    QHash<QString, int> nameToIndex;
    for (int i = 0; i < columns.count(); ++i) {
        nameToIndex.insert(columns.fieldName(i).toLower(), i);
    }
    set.setColumnNameToIndexMap(nameToIndex);
    QList<QVariantMap> rows;
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < columns.count(); ++i) {
            row.insert(columns.fieldName(i).toLower(),
                       query.isNull(i) ? QVariant() : query.value(i));
        }
        rows.append(std::move(row));
    }
    set.resultSetArray = std::move(rows);
    return set;
}

// --- keys ---

QString SLStoreUtil::dayKey(const QString& uidSelf, const QString& uidTarget) {
    return textOrAbsent(uidSelf) + QLatin1Char('_') + textOrAbsent(uidTarget) + QLatin1Char('_') +
           DateUtil::getShortDate();
}

QString SLStoreUtil::flagKey(const QString& name) {
    return textOrAbsent(currentUid()) + QLatin1Char('_') + textOrAbsent(name);
}

QString SLStoreUtil::currentUid() {
    const auto& source = state().uidSource;
    return source ? source() : QString();
}

void SLStoreUtil::setCurrentUidSource(UidSource source) {
    state().uidSource = std::move(source);
}
