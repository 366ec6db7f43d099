#pragma once

#include <QHash>

#include "Platform/Services/CredentialStore.h"

namespace platform {

// Secrets in process memory only, for tests. It can also play a credential
// store that refuses every call, one that answers through the main queue, and
// one that never answers at all.
class MemoryCredentialStore : public CredentialStore {
  public:
    enum class Answering {
        AtOnce,  // before the call returns
        Later,   // as a task of the main queue
        Never,   // the call hangs (its bounded wait ends it)
    };

    // While unavailable, every call fails with Kind::Unavailable.
    void setAvailable(bool available) { available_ = available; }
    void setAnswering(Answering answering) { answering_ = answering; }
    // Calls that reached the store (answered or not).
    int calls() const { return calls_; }
    bool contains(const QString& key) const { return secrets_.contains(key); }
    int size() const { return static_cast<int>(secrets_.size()); }

  protected:
    void startRead(const QString& key, ReadCompletion done) override;
    void startWrite(const QString& key, const QByteArray& secret, Completion done) override;
    void startRemove(const QString& key, Completion done) override;

  private:
    std::optional<CredentialError> unavailable() const;
    template <typename F>
    void answer(F&& f);

    QHash<QString, QByteArray> secrets_;
    bool available_ = true;
    Answering answering_ = Answering::AtOnce;
    int calls_ = 0;
};

}  // namespace platform
