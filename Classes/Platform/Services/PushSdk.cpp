/*
 * Simulates the push SDK inside the process: every answer to the delegate is posted to the main
 * queue and carries the generation current when it was posted. start, stop and reset bump the
 * generation, so tasks from an earlier run find it changed and do nothing. Received payloads wait
 * in a hash until retrieved, and message and payload ids come from one counter.
 */
#include "Platform/Services/PushSdk.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Platform/Core/MainQueue.h"

namespace platform {

namespace {

// One random identity per installation, kept in the data folder.
QByteArray installationSeed() {
    const QString path =
        AppConfig::instance().dataPath() + QStringLiteral("/push-sdk-installation");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // A file holding only whitespace is treated as missing and replaced.
        QByteArray seed = file.readAll().trimmed();
        if (!seed.isEmpty()) {
            return seed;
        }
    }
    QByteArray seed = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    // QSaveFile replaces the old file only on commit. If keeping fails, the seed still serves this
    // run, but the next run makes a new one and the client id changes.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(seed) < 0 || !out.commit()) {
        qCWarning(lcPlatform) << "push sdk: could not keep the installation identity";
    }
    return seed;
}

}  // namespace

PushSdk& PushSdk::shared() {
    // This is never deleted, so posted tasks that capture this stay valid until the process ends.
    static PushSdk* sdk = new PushSdk();  // lives for the whole process
    return *sdk;
}

QString PushSdk::configuredAppId() {
    return AppConfig::instance().value(QStringLiteral("push/app_id"));
}
QString PushSdk::configuredAppKey() {
    return AppConfig::instance().value(QStringLiteral("push/app_key"));
}
QString PushSdk::configuredAppSecret() {
    return AppConfig::instance().value(QStringLiteral("push/app_secret"));
}

void PushSdk::setState(State state) {
    state_ = state;
    if (delegate_) {
        delegate_->pushSdkDidNotifySdkState(state);
    }
}

void PushSdk::start(const QString& appId, const QString& appKey, const QString& appSecret,
                    PushSdkDelegate* delegate) {
    delegate_ = delegate;
    appId_ = appId;
    const quint64 generation = ++generation_;
    if (appId.isEmpty() || appKey.isEmpty() || appSecret.isEmpty()) {
        // This is set directly, not through setState, so the delegate hears no state change, only
        // the error.
        state_ = Stopped;
        MainQueue::instance().post([this, generation] {
            if (generation == generation_ && delegate_) {
                delegate_->pushSdkDidOccurError(PlatformError::make(
                    PlatformError::Kind::InvalidArgument,
                    QStringLiteral("push sdk: application id, key and secret are required")));
            }
        });
        return;
    }
    setState(Starting);
    MainQueue::instance().post([this, generation] {
        if (generation != generation_ || state_ != Starting) {
            return;
        }
        // The client id is the MD5 of seed, '/' and application id, as 32 lowercase hex
        // characters; the same seed and id always give the same client id.
        const QByteArray digest = QCryptographicHash::hash(
            installationSeed() + '/' + appId_.toUtf8(), QCryptographicHash::Md5);
        clientId_ = QString::fromLatin1(digest.toHex());
        setState(Started);
        if (delegate_) {
            delegate_->pushSdkDidRegisterClient(clientId_);
        }
    });
}

void PushSdk::stop() {
    ++generation_;  // a registration still under way is dropped
    // Stopping twice notifies the delegate only once.
    if (state_ != Stopped) {
        setState(Stopped);
    }
}

void PushSdk::setPushModeOff(bool off) {
    // The generation is read without being bumped, so only a later start, stop or reset drops this
    // answer; the reported mode is on when off is false.
    const quint64 generation = generation_;
    MainQueue::instance().post([this, generation, off] {
        if (generation != generation_ || !delegate_) {
            return;
        }
        if (state_ != Started) {
            delegate_->pushSdkDidSetPushMode(
                !off, PlatformError::make(PlatformError::Kind::Unavailable,
                                          QStringLiteral("push sdk: not started")));
            return;
        }
        delegate_->pushSdkDidSetPushMode(!off, std::nullopt);
    });
}

QByteArray PushSdk::retrievePayload(const QString& payloadId) {
    // take removes the entry, so a second retrieval of the same id returns empty.
    return payloads_.take(payloadId);
}

QString PushSdk::sendMessage(const QByteArray& body) {
    Q_UNUSED(body);
    // This shares the counter with payloads: after payload-1, the next message is msg-2.
    QString messageId = QStringLiteral("msg-%1").arg(nextId_++);
    const quint64 generation = generation_;
    MainQueue::instance().post([this, generation, messageId] {
        if (generation == generation_ && delegate_) {
            delegate_->pushSdkDidSendMessage(messageId, 0);
        }
    });
    return messageId;
}

void PushSdk::receivePayload(const QByteArray& body, bool offline) {
    if (state_ != Started) {
        return;  // a stopped SDK receives nothing
    }
    const int n = nextId_++;
    const QString payloadId = QStringLiteral("payload-%1").arg(n);
    // The payload is stored before the callback is posted, so the delegate can retrieve it inside
    // that callback; the task and message ids reuse n.
    payloads_.insert(payloadId, body);
    const quint64 generation = generation_;
    MainQueue::instance().post([this, generation, payloadId, n, offline] {
        if (generation == generation_ && delegate_) {
            delegate_->pushSdkDidReceivePayload(payloadId, QStringLiteral("task-%1").arg(n),
                                                QStringLiteral("message-%1").arg(n), offline,
                                                appId_);
        }
    });
}

void PushSdk::reset() {
    ++generation_;
    // The delegate is dropped without a state notice, and nextId_ keeps counting.
    delegate_ = nullptr;
    state_ = Stopped;
    appId_.clear();
    clientId_.clear();
    deviceToken_.clear();
    payloads_.clear();
}

}  // namespace platform
