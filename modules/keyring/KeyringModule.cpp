// The keyring module: secrets in the desktop's Secret Service (gnome-keyring,
// KWallet) through QtKeychain's jobs, which answer through the run loop. The
// insecure fallback (a plain settings file) is off.
#include "Platform/Services/KeyringModule.h"

#include <qt6keychain/keychain.h>

#include "Platform/Core/ModuleLoader.h"

namespace {

using platform::CredentialError;
using platform::CredentialRead;
using platform::CredentialStore;

// Reduces QtKeychain's errors to the kinds callers tell apart. Any other code, including ones not
// listed, becomes Failed. The job's own message is kept in every case.
CredentialError toError(const QKeychain::Job& job) {
    CredentialError::Kind kind = CredentialError::Kind::Failed;
    switch (job.error()) {
        case QKeychain::EntryNotFound:
            kind = CredentialError::Kind::NotFound;
            break;
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            kind = CredentialError::Kind::Denied;
            break;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            kind = CredentialError::Kind::Unavailable;
            break;
        default:
            break;
    }
    return CredentialError{kind, job.errorString()};
}

// Starts a job that deletes itself once it has finished and handed its
// result to `onFinished`.
template <typename JobType, typename OnFinished>
void startJob(JobType* job, OnFinished onFinished) {
    // The job deletes itself after finished is emitted. The captured pointer is only used inside
    // that signal, before deletion.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // The job is the connection's context, so the connection dies with it. The Job* argument is
    // ignored in favour of the captured typed pointer, so onFinished gets the derived job with its
    // result accessors.
    QObject::connect(
        job, &QKeychain::Job::finished, job,
        [job, onFinished = std::move(onFinished)](QKeychain::Job*) mutable { onFinished(*job); });
    job->start();
}

void read(const QString& service, const QString& key, CredentialStore::ReadCompletion done) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    startJob(job, [done = std::move(done)](QKeychain::ReadPasswordJob& finished) {
        CredentialRead result;
        // Exactly one of error and secret is filled.
        if (finished.error() != QKeychain::NoError) {
            result.error = toError(finished);
        } else {
            result.secret = finished.binaryData();
        }
        done(std::move(result));
    });
}

void write(const QString& service, const QString& key, const QByteArray& secret,
           CredentialStore::Completion done) {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setBinaryData(secret);
    startJob(job, [done = std::move(done)](QKeychain::WritePasswordJob& finished) {
        // An empty optional means the write succeeded.
        done(finished.error() == QKeychain::NoError
                 ? std::nullopt
                 : std::optional<CredentialError>(toError(finished)));
    });
}

void remove(const QString& service, const QString& key, CredentialStore::Completion done) {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    startJob(job, [done = std::move(done)](QKeychain::DeletePasswordJob& finished) {
        // Deleting a key that is not there counts as success, so removing twice reports no error.
        const bool ok =
            finished.error() == QKeychain::NoError || finished.error() == QKeychain::EntryNotFound;
        done(ok ? std::nullopt : std::optional<CredentialError>(toError(finished)));
    });
}

// A static table, so the address returned below stays valid for the life of the program.
const platform::KeyringModule kTable{platform::KeyringModule::kVersion, &read, &write, &remove};

}  // namespace

// The host argument is not used. Every call returns the same table.
extern "C" Q_DECL_EXPORT const void* velamorKeyringModule(const platform::ModuleHost*) {
    return &kTable;
}
