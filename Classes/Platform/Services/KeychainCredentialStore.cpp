#include "Platform/Services/KeychainCredentialStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace platform {

namespace {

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

// Starts `job` and waits for it. The job belongs to the caller when it
// finished in time; otherwise it deletes itself once it does finish.
bool runToCompletion(QKeychain::Job* job, int timeoutMs) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A guard of the platform layer itself, not an app timer: a Secret
    // Service that never answers must not hang the caller.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(timeoutMs);
    job->start();
    if (!finished) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return finished;
}

CredentialError timedOut(int timeoutMs) {
    return CredentialError{
        CredentialError::Kind::Unavailable,
        QStringLiteral("no answer from the Secret Service within %1 ms").arg(timeoutMs)};
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, int timeoutMs)
    : service_(service.isEmpty() ? AppConfig::instance().bundleIdentifier() : std::move(service)),
      timeoutMs_(timeoutMs) {}

CredentialRead KeychainCredentialStore::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    if (!runToCompletion(job, timeoutMs_)) {
        return CredentialRead{timedOut(timeoutMs_), {}};
    }
    CredentialRead result;
    if (job->error() != QKeychain::NoError) {
        result.error = toError(*job);
    } else {
        result.secret = job->binaryData();
    }
    delete job;
    return result;
}

std::optional<CredentialError> KeychainCredentialStore::write(const QString& key,
                                                              const QByteArray& secret) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setBinaryData(secret);
    if (!runToCompletion(job, timeoutMs_)) {
        return timedOut(timeoutMs_);
    }
    std::optional<CredentialError> error;
    if (job->error() != QKeychain::NoError) {
        error = toError(*job);
    }
    delete job;
    return error;
}

std::optional<CredentialError> KeychainCredentialStore::remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    if (!runToCompletion(job, timeoutMs_)) {
        return timedOut(timeoutMs_);
    }
    std::optional<CredentialError> error;
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        error = toError(*job);
    }
    delete job;
    return error;
}

}  // namespace platform
