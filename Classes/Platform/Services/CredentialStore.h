#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Why the credential store could not do what was asked, carried as a value.
struct CredentialError {
    enum class Kind {
        NotFound,     // nothing is stored under the key
        Unavailable,  // no credential store answers (no Secret Service, no session bus)
        Denied,       // the store or the user refused access
        Failed,       // any other failure of the store
    };
    Kind kind = Kind::Failed;
    QString description;
};

// What a read gives back: the secret, or the error.
struct CredentialRead {
    std::optional<CredentialError> error;
    QByteArray secret;

    bool ok() const { return !error.has_value(); }
};

// The platform's store of secrets (passwords, session ids), kept apart from
// the app's own files.
//
// Every call is asynchronous and returns at once; nothing waits in a nested
// loop. Its completion runs once, on the main thread: with the store's answer,
// or with Kind::Unavailable when no answer came within waitSeconds() on the
// main queue's clock (an answer after that is dropped). A store that answers
// from memory may run the completion before the call returns.
class CredentialStore {
  public:
    using ReadCompletion = std::function<void(CredentialRead read)>;
    using Completion = std::function<void(std::optional<CredentialError> error)>;

    static constexpr double kDefaultWaitSeconds = 5;

    virtual ~CredentialStore() = default;

    void read(const QString& key, ReadCompletion completion);
    void write(const QString& key, const QByteArray& secret, Completion completion);
    // Removing a key that holds nothing is not an error.
    void remove(const QString& key, Completion completion);

    void setWaitSeconds(double seconds) { waitSeconds_ = seconds; }
    double waitSeconds() const { return waitSeconds_; }

    // The store the app uses: the desktop's Secret Service unless a test put
    // another one in place.
    static CredentialStore& shared();
    static void setShared(std::shared_ptr<CredentialStore> store);
    // Back to the Secret Service store.
    static void resetShared();

    static QString kindName(CredentialError::Kind kind);

  protected:
    // The store's own work: each calls `done` once, on the main thread.
    virtual void startRead(const QString& key, ReadCompletion done) = 0;
    virtual void startWrite(const QString& key, const QByteArray& secret, Completion done) = 0;
    virtual void startRemove(const QString& key, Completion done) = 0;

  private:
    double waitSeconds_ = kDefaultWaitSeconds;
};

}  // namespace platform
