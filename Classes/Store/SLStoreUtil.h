#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <type_traits>

#include "Models/Account/ModeDeviceActive.h"
#include "Models/Account/ModeUserLogined.h"
#include "Models/Messages/RingUserData.h"
#include "Models/Messages/UserMessagesStatus.h"
#include "Models/ModeUser.h"
#include "Store/SLResultSet.h"

// The device's SQLite store: the file "data2.sqlite" in the documents folder
// with the saved accounts (t_Users), the saved logins (t_Logined), the device
// activation (t_DeviceActive), the greetings sent (t_Ring) and the show-once
// flags (t_MessagesStatus).
//
// Class operations only, run synchronously on the main thread. One connection
// is kept open and follows AppConfig::documentsPath(): when the folder
// changes, the next operation opens the file of the new folder. Every open
// runs the table statements ("create table if not exists"), so a file that
// lost its tables is repaired; a file that is not a database is moved aside
// and a new store is created in its place. A new file is readable by its
// owner only.
//
// Passwords and session ids never go into the file: they are kept in the
// platform's credential store under a random secret id, and the rows hold
// NULL in those columns. A login's row is written at once and points at its
// secrets (column secret_id) only once the credential store has kept them;
// until then, and for good when it could not, the member's rows point at
// nothing, so no older secrets come back, not even after a restart. Clear
// passwords or session ids that an older version left in a row are wiped on
// open. Credential-store calls never block: the synchronous reads give the
// secrets this process already holds, the reads with a completion fetch them.
//
// Values are always bound as statement parameters. A value the record lacks
// is written as the text "(null)". Failures are logged and read as an empty
// table, as the callers expect.
class SLStoreUtil {
  public:
    SLStoreUtil() = delete;

    static inline const QString kFileName = QStringLiteral("data2.sqlite");
    // The text written for an absent value.
    static inline const QString kAbsent = QStringLiteral("(null)");

    // The five table statements, in the order they run.
    static const QStringList& tableStatements();
    static QString databasePath();

    // Opening.
    static void initialize();
    static void loadDatabase();
    // Closes the connection and opens the file again.
    static void loadDatabaseQueue();
    // Closes the connection (tests, before touching the file).
    static void close();

    // Writing. `kept` (optional) is told once whether the login's password
    // and session id were kept for automatic sign-in; it may run before the
    // call returns.
    using KeptCompletion = std::function<void(bool kept)>;
    static void createUser(const ModeUser& user, KeptCompletion kept = {});
    static void createLoginedUser(const ModeUser& user, KeptCompletion kept = {});
    static void createLogined(const ModeUser& user, KeptCompletion kept = {});
    static void createActive(const ModeDeviceActive& active);
    static void createRing(const RingUserData& ring);
    // Fills in the record's day key, then writes it as createRing.
    static void getRing(RingUserData& ring);
    static void createMessagesStatus(const UserMessagesStatus& status);
    static void createMessages(const QString& name);
    static void deleteCurrentUser(const ModeUser& user);
    // After a password change: adds `user` as the newest saved login and as
    // the uid's only saved account, in one transaction, so that a failure
    // leaves the saved rows as they were (false, logged). The secrets are
    // then kept as by createLoginedUser; `kept` tells about the saved login.
    static bool replaceLogin(const ModeUser& user, KeptCompletion kept = {});
    // The same for the uid's saved account alone, for a change the member
    // asked for before another member signed in: the saved logins, the newest
    // above all, stay as they are.
    static bool replaceAccount(const ModeUser& user);

    // Reading. These forms never wait: passwords and session ids are filled in
    // where this process already holds them.
    static QList<ModeUser> getUsers();
    static ModeUserLogined getLastLogined();
    // The same, with the secrets read from the credential store (bounded by
    // its wait); the completion runs on the main thread, possibly before the
    // call returns when nothing has to be read.
    static void getUsers(std::function<void(QList<ModeUser>)> completion);
    static void getLastLogined(std::function<void(ModeUserLogined)> completion);
    static bool isActive();
    // The null QString when the device was never activated.
    static QString getActive();
    // Today's day keys of the greetings `uid` sent, in table order. Each read
    // also drops up to this many greetings of earlier days, the oldest first.
    static constexpr int kStaleGreetingsDroppedPerRead = 500;
    static QStringList getRings(const QString& uid);
    static bool isRing(const QString& targetUid);
    static bool getMessagesStatus(const QString& name);

    // General statements: "?" markers take the values in order.
    static bool executeUpdate(const QString& sql, const QVariantList& arguments);
    template <typename... Args>
    static bool executeUpdate(const QString& sql, const Args&... arguments) {
        return executeUpdate(sql, QVariantList{toVariant(arguments)...});
    }
    static bool executeStatements(const QString& script);
    template <typename... Args>
    static SLResultSet executeQuery22(const QString& sql, const Args&... arguments) {
        return executeQuery(sql, QVariantList{toVariant(arguments)...});
    }
    static SLResultSet executeQuery2(const QString& sql);
    static SLResultSet executeQuery(const QString& sql, const QVariantList& arguments);
    // Copies the remaining rows of an executed query.
    static SLResultSet convertResultSet(QSqlQuery& query);

    // The day key of a greeting: "<self>_<target>_<yyyyMMdd>" of today.
    static QString dayKey(const QString& uidSelf, const QString& uidTarget);
    // The flag key: "<current uid>_<name>".
    static QString flagKey(const QString& name);

    // The signed-in member's uid, as day and flag keys use it: the installed
    // source (the session installs its own); empty while none is installed.
    using UidSource = std::function<QString()>;
    static QString currentUid();
    static void setCurrentUidSource(UidSource source);

    static QString textOrAbsent(const QString& value) { return value.isNull() ? kAbsent : value; }

  private:
    template <typename T>
    static QVariant toVariant(const T& value) {
        if constexpr (std::is_convertible_v<const T&, QString>) {
            return QVariant(QString(value));
        } else {
            return QVariant::fromValue(value);
        }
    }
    static void saveLogin(const char* table, const ModeUser& user, KeptCompletion kept);
    static bool replaceRows(const ModeUser& user, bool asNewestLogin, KeptCompletion kept);
    static std::optional<QSqlQuery> insertLogin(const char* table, const ModeUser& user);
    static void keepSecrets(const char* table, const ModeUser& user, const QVariant& row,
                            KeptCompletion kept);
};
