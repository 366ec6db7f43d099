#include "Platform/Services/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include "Core/AppConfig.h"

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

// Starts a job that deletes itself once it has finished and handed its
// result to `onFinished`.
template <typename JobType, typename OnFinished>
void startJob(JobType* job, OnFinished onFinished) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(
        job, &QKeychain::Job::finished, job,
        [job, onFinished = std::move(onFinished)](QKeychain::Job*) mutable { onFinished(*job); });
    job->start();
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(service.isEmpty() ? AppConfig::instance().bundleIdentifier() : std::move(service)) {}

QString KeychainCredentialStore::encodedKey(const QString& key) {
    return QString::fromLatin1(
        key.toUtf8().toPercentEncoding(QByteArrayLiteral(" !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~")));
}

void KeychainCredentialStore::startRead(const QString& key, ReadCompletion done) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(encodedKey(key));
    startJob(job, [done = std::move(done)](QKeychain::ReadPasswordJob& finished) {
        CredentialRead result;
        if (finished.error() != QKeychain::NoError) {
            result.error = toError(finished);
        } else {
            result.secret = finished.binaryData();
        }
        done(std::move(result));
    });
}

void KeychainCredentialStore::startWrite(const QString& key, const QByteArray& secret,
                                         Completion done) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(encodedKey(key));
    job->setBinaryData(secret);
    startJob(job, [done = std::move(done)](QKeychain::WritePasswordJob& finished) {
        done(finished.error() == QKeychain::NoError
                 ? std::nullopt
                 : std::optional<CredentialError>(toError(finished)));
    });
}

void KeychainCredentialStore::startRemove(const QString& key, Completion done) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(encodedKey(key));
    startJob(job, [done = std::move(done)](QKeychain::DeletePasswordJob& finished) {
        const bool ok =
            finished.error() == QKeychain::NoError || finished.error() == QKeychain::EntryNotFound;
        done(ok ? std::nullopt : std::optional<CredentialError>(toError(finished)));
    });
}

}  // namespace platform
