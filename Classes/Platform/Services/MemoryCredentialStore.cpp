/*
 * Serves reads, writes and removals from a hash in memory. Each start call first settles the
 * outcome from the availability switch and the stored secrets. It then hands the completion to
 * answer(), which runs it now, posts it to the main queue or drops it.
 */
#include "Platform/Services/MemoryCredentialStore.h"

#include "Platform/Core/MainQueue.h"

namespace platform {

std::optional<CredentialError> MemoryCredentialStore::unavailable() const {
    if (available_) {
        return std::nullopt;
    }
    return CredentialError{CredentialError::Kind::Unavailable,
                           QStringLiteral("the credential store is switched off")};
}

template <typename F>
void MemoryCredentialStore::answer(F&& f) {
    // This is counted before the mode is looked at, so calls that never answer still show in
    // calls().
    ++calls_;
    switch (answering_) {
        case Answering::AtOnce:
            f();
            return;
        case Answering::Later:
            MainQueue::instance().post(std::forward<F>(f));
            return;
        case Answering::Never:
            return;
    }
}

void MemoryCredentialStore::startRead(const QString& key, ReadCompletion done) {
    CredentialRead result;
    if (auto error = unavailable()) {
        result.error = error;
    } else if (const auto it = secrets_.constFind(key); it == secrets_.constEnd()) {
        result.error = CredentialError{CredentialError::Kind::NotFound, key};
    } else {
        result.secret = *it;
    }
    // The result is fixed at call time; with Later, a write made before the task runs does not
    // change what this read reports.
    answer([done = std::move(done), result] { done(result); });
}

void MemoryCredentialStore::startWrite(const QString& key, const QByteArray& secret,
                                       Completion done) {
    auto error = unavailable();
    // A hung write leaves the secrets as they were, so nothing changes without an answer.
    if (!error && answering_ != Answering::Never) {
        secrets_.insert(key, secret);
    }
    answer([done = std::move(done), error] { done(error); });
}

void MemoryCredentialStore::startRemove(const QString& key, Completion done) {
    auto error = unavailable();
    if (!error && answering_ != Answering::Never) {
        secrets_.remove(key);
    }
    answer([done = std::move(done), error] { done(error); });
}

}  // namespace platform
