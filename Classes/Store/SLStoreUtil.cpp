#include "Store/SLStoreUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "Platform/Services/CredentialStore.h"
#include "Platform/Core/MainQueue.h"
#include "Store/SqlScript.h"
#include "Core/AppConfig.h"
#include "Util/DateClock.h"
#include "Util/DateUtil.h"
#include "Core/Log.h"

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
    SLStoreUtil::UidSource uidSource;
    // What the credential store gave or was given, per uid (none: nothing to
    // give back), so the session's fall-backs do not ask it on every request.
    // Dropped whenever the connection opens and when the store is replaced.
    QHash<QString, std::optional<Secrets>> secrets;
    const platform::CredentialStore* secretsOwner = nullptr;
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
// is a database at all.
Probe probe() {
    QSqlQuery query(connection());
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        return Probe::Readable;
    }
    const QSqlError error = query.lastError();
    qCWarning(lcStore) << "cannot read the database schema:" << error.text();
    const QString code = error.nativeErrorCode();
    return code == kNotADatabase || code == kCorrupt ? Probe::NotADatabase : Probe::Failed;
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
    qCWarning(lcStore) << "the database file was not a database: moved aside to" << target
                       << "and a new store is created";
    return true;
}

// Write-ahead logging with normal syncing: a write costs no disk flush of its
// own (a greeting is recorded on every tap), and a crash or power loss keeps
// the file consistent, losing at most the last writes.
void configureJournal() {
    QSqlDatabase db = connection();
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(pragma))) {
            qCWarning(lcStore) << pragma << "failed:" << query.lastError().text();
        }
    }
}

void createTables() {
    QSqlDatabase db = connection();
    for (const QString& statement : SLStoreUtil::tableStatements()) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            qCWarning(lcStore) << "table statement failed:" << query.lastError().text();
        }
    }
}

// The open connection on the current documents folder's file, opened (and
// repaired) when needed; an invalid database when the file cannot be used.
QSqlDatabase database() {
    const QString path = SLStoreUtil::databasePath();
    if (state().path == path && QFileInfo::exists(path)) {
        QSqlDatabase db = connection();
        if (db.isOpen()) {
            return db;
        }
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

QByteArray encodeSecrets(const ModeUser& user) {
    QJsonObject object;
    object.insert(QStringLiteral("password"), SLStoreUtil::textOrAbsent(user.password));
    object.insert(QStringLiteral("sid"), SLStoreUtil::textOrAbsent(user.sid));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void saveSecrets(const ModeUser& user) {
    const QString uid = user.uid.trimmed();
    if (uid.isEmpty() || uid == SLStoreUtil::kAbsent) {
        qCInfo(lcStore) << "login without a uid: its password and session id are not kept";
        return;
    }
    auto& store = secretsStore();
    if (const auto error = store.write(user.uid, encodeSecrets(user))) {
        qCWarning(lcStore).noquote()
            << "credential store" << platform::CredentialStore::kindName(error->kind) << "("
            << error->description << "): the login is not kept for automatic sign-in";
        // No older secrets may stand in for the ones that were not kept.
        store.remove(user.uid);
        state().secrets.insert(user.uid, std::nullopt);
        return;
    }
    state().secrets.insert(user.uid, Secrets{SLStoreUtil::textOrAbsent(user.password),
                                             SLStoreUtil::textOrAbsent(user.sid)});
}

std::optional<Secrets> loadSecrets(const QString& uid) {
    if (uid.isNull() || uid == SLStoreUtil::kAbsent) {
        return std::nullopt;
    }
    auto& store = secretsStore();
    if (const auto it = state().secrets.constFind(uid); it != state().secrets.constEnd()) {
        return *it;
    }
    const platform::CredentialRead read = store.read(uid);
    std::optional<Secrets> found;
    if (read.ok()) {
        const QJsonObject object = QJsonDocument::fromJson(read.secret).object();
        const auto text = [&](const char* key) {
            const QJsonValue value = object.value(QLatin1String(key));
            return value.isString() ? value.toString() : QString();
        };
        found = Secrets{text("password"), text("sid")};
    } else if (read.error->kind != platform::CredentialError::Kind::NotFound) {
        qCWarning(lcStore).noquote()
            << "credential store" << platform::CredentialStore::kindName(read.error->kind) << "("
            << read.error->description << "): saved login read without password and session id";
    }
    state().secrets.insert(uid, found);
    return found;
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
    };
    return statements;
}

QString SLStoreUtil::databasePath() {
    return QDir(AppConfig::instance().documentsPath()).filePath(kFileName);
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

void SLStoreUtil::saveLogin(const char* table, const ModeUser& user) {
    saveSecrets(user);
    executeUpdate(
        QStringLiteral("insert into %1 (sex, uid, sid, login_name, password, nickname) "
                       "values (?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(table)),
        QVariantList{user.sex, textOrAbsent(user.uid), QVariant(), textOrAbsent(user.login_name),
                     QVariant(), textOrAbsent(user.nickname)});
}

void SLStoreUtil::createUser(const ModeUser& user) {
    saveLogin("t_Users", user);
}

void SLStoreUtil::createLoginedUser(const ModeUser& user) {
    saveLogin("t_Logined", user);
}

void SLStoreUtil::createLogined(const ModeUser& user) {
    createLoginedUser(user);
}

void SLStoreUtil::createActive(const ModeDeviceActive& active) {
    executeUpdate(QStringLiteral("insert into t_DeviceActive (device_no, fr, code, version_code, "
                                 "version_name) values (?, ?, ?, ?, ?)"),
                  QVariantList{textOrAbsent(active.device_no), textOrAbsent(active.fr),
                               textOrAbsent(active.code), textOrAbsent(active.version_code),
                               textOrAbsent(active.version_name)});
}

void SLStoreUtil::createRing(const RingUserData& ring) {
    executeUpdate(
        QStringLiteral("insert into t_Ring (uid_target, uid_self, messages) values (?, ?, ?)"),
        QVariantList{textOrAbsent(ring.uid_target), textOrAbsent(ring.uid_self),
                     textOrAbsent(ring.messages)});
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
    executeUpdate(QStringLiteral("delete from t_Users where uid = ?"),
                  QVariantList{textOrAbsent(user.uid)});
}

// --- reading ---

QList<ModeUser> SLStoreUtil::getUsers() {
    QList<ModeUser> users;
    auto query = run(QStringLiteral(" SELECT * FROM t_Users "), {});
    if (!query) {
        return users;
    }
    while (query->next()) {
        ModeUser user;
        user.uid = textColumn(*query, QStringLiteral("uid"));
        user.nickname = textColumn(*query, QStringLiteral("nickname"));
        users.append(std::move(user));
    }
    query->finish();
    // One credential lookup per member, after the statement is done.
    QHash<QString, std::optional<Secrets>> secrets;
    for (ModeUser& user : users) {
        if (!secrets.contains(user.uid)) {
            secrets.insert(user.uid, loadSecrets(user.uid));
        }
        if (const auto& found = secrets.value(user.uid)) {
            user.password = found->password;
            user.sid = found->sid;
        }
    }
    return users;
}

ModeUserLogined SLStoreUtil::getLastLogined() {
    ModeUserLogined logined;
    auto query = run(QStringLiteral(" SELECT  * FROM t_Logined order by [id] desc limit 0,1 "), {});
    if (!query || !query->next()) {
        return logined;
    }
    logined.id = query->value(QStringLiteral("id")).toInt();
    logined.sex = query->value(QStringLiteral("sex")).toInt();
    logined.uid = textColumn(*query, QStringLiteral("uid"));
    query->finish();
    if (const auto found = loadSecrets(logined.uid)) {
        logined.password = found->password;
        logined.sid = found->sid;
    }
    return logined;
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
    // A greeting counts for the day it was sent only: older ones are dropped.
    run(QStringLiteral("DELETE FROM t_Ring WHERE date < ?"), QVariantList{startOfDay});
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
