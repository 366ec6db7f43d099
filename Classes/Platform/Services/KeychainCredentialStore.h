#pragma once

#include <QString>

#include "Platform/Services/CredentialStore.h"

namespace platform {

// Secrets in the desktop's Secret Service (gnome-keyring, KWallet) through
// QtKeychain. The insecure fallback (a plain settings file) is off: where no
// Secret Service answers, every call fails with Kind::Unavailable.
//
// QtKeychain is asynchronous; each call runs a local event loop until its job
// finishes or `timeoutMs` passes.
class KeychainCredentialStore : public CredentialStore {
  public:
    // `service` defaults to the app's bundle identifier.
    explicit KeychainCredentialStore(QString service = QString(), int timeoutMs = 15000);

    CredentialRead read(const QString& key) override;
    std::optional<CredentialError> write(const QString& key, const QByteArray& secret) override;
    std::optional<CredentialError> remove(const QString& key) override;

    const QString& service() const { return service_; }

  private:
    QString service_;
    int timeoutMs_;
};

}  // namespace platform
