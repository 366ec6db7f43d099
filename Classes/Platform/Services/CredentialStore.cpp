/*
 * Puts a time limit on every credential call and keeps the store the app shares. read, write and
 * remove each wrap the caller's completion with bounded() before handing it to the subclass's
 * start call. The completion then runs once: either with the store's answer or, after waitSeconds_
 * on the main queue, with an Unavailable error, and whichever comes second is dropped. shared()
 * makes the keychain store on first use; setShared and resetShared replace it.
 */
#include "Platform/Services/CredentialStore.h"

#include "Platform/Core/MainQueue.h"
#include "Platform/Services/KeychainCredentialStore.h"

namespace platform {

namespace {

std::shared_ptr<CredentialStore>& sharedSlot() {
    static std::shared_ptr<CredentialStore> store;
    return store;
}

// With 5 seconds the description reads "no answer from the credential store within 5 s".
CredentialError noAnswer(double seconds) {
    return CredentialError{
        CredentialError::Kind::Unavailable,
        QStringLiteral("no answer from the credential store within %1 s").arg(seconds)};
}

// Wraps noAnswer in a plain function returning the optional type, so it fits the Result
// (*)(double) parameter bounded expects for write and remove.
std::optional<CredentialError> lateAnswer(double seconds) {
    return noAnswer(seconds);
}

// `completion` once: with the first of the store's answer or, after
// `seconds`, what `late` makes (made only then).
template <typename Result>
std::function<void(Result)> bounded(std::function<void(Result)> completion, double seconds,
                                    Result (*late)(double)) {
    struct State {
        bool done = false;
        MainQueue::TaskId timer = 0;
        std::function<void(Result)> completion;
    };
    // The state is shared by every copy of finish and by the timer task; done turns every call
    // after the first into a no-op.
    auto state = std::make_shared<State>();
    state->completion = std::move(completion);
    auto finish = [state](Result result) {
        if (state->done) {
            return;
        }
        state->done = true;
        MainQueue::instance().cancel(state->timer);
        // Moving the completion out releases what it captured after its single run; an empty
        // completion is simply skipped.
        if (auto completion = std::move(state->completion)) {
            completion(std::move(result));
        }
    };
    // The timer is armed before bounded returns, so a store answering synchronously inside its
    // start call still finds state->timer set and cancels it. With 5 seconds, an answer at 2 s
    // runs the completion and cancels the timer; an answer at 7 s is ignored because Unavailable
    // was delivered at 5 s.
    state->timer = MainQueue::instance().postAfter(
        seconds, [finish, late, seconds] { finish(late(seconds)); });
    return finish;
}

}  // namespace

void CredentialStore::read(const QString& key, ReadCompletion completion) {
    // The captureless lambda converts to the function pointer bounded takes; a late read carries
    // an empty secret.
    startRead(key, bounded<CredentialRead>(std::move(completion), waitSeconds_, [](double seconds) {
                  return CredentialRead{noAnswer(seconds), {}};
              }));
}

void CredentialStore::write(const QString& key, const QByteArray& secret, Completion completion) {
    startWrite(
        key, secret,
        bounded<std::optional<CredentialError>>(std::move(completion), waitSeconds_, lateAnswer));
}

void CredentialStore::remove(const QString& key, Completion completion) {
    startRemove(key, bounded<std::optional<CredentialError>>(std::move(completion), waitSeconds_,
                                                             lateAnswer));
}

CredentialStore& CredentialStore::shared() {
    auto& slot = sharedSlot();
    // After resetShared the next call makes a fresh keychain store.
    if (!slot) {
        slot = std::make_shared<KeychainCredentialStore>();
    }
    return *slot;
}

void CredentialStore::setShared(std::shared_ptr<CredentialStore> store) {
    sharedSlot() = std::move(store);
}

void CredentialStore::resetShared() {
    sharedSlot().reset();
}

QString CredentialStore::kindName(CredentialError::Kind kind) {
    switch (kind) {
        case CredentialError::Kind::NotFound:
            return QStringLiteral("not found");
        case CredentialError::Kind::Unavailable:
            return QStringLiteral("unavailable");
        case CredentialError::Kind::Denied:
            return QStringLiteral("access denied");
        case CredentialError::Kind::Failed:
            // Failed, and any value outside the listed kinds, gets "failed".
            break;
    }
    return QStringLiteral("failed");
}

}  // namespace platform
