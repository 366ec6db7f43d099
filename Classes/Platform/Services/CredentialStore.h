#pragma once

#include <QByteArray>
#include <QString>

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
// the app's own files. Every call is synchronous and runs on the main thread.
class CredentialStore {
  public:
    virtual ~CredentialStore() = default;

    virtual CredentialRead read(const QString& key) = 0;
    virtual std::optional<CredentialError> write(const QString& key, const QByteArray& secret) = 0;
    // Removing a key that holds nothing is not an error.
    virtual std::optional<CredentialError> remove(const QString& key) = 0;

    // The store the app uses: the desktop's Secret Service unless a test put
    // another one in place.
    static CredentialStore& shared();
    static void setShared(std::shared_ptr<CredentialStore> store);
    // Back to the Secret Service store.
    static void resetShared();

    static QString kindName(CredentialError::Kind kind);
};

}  // namespace platform
