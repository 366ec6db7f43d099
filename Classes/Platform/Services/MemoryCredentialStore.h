#pragma once

#include <QHash>

#include "Platform/Services/CredentialStore.h"

namespace platform {

// Secrets in process memory only, for tests. It can also play a credential
// store that does not answer.
class MemoryCredentialStore : public CredentialStore {
  public:
    CredentialRead read(const QString& key) override;
    std::optional<CredentialError> write(const QString& key, const QByteArray& secret) override;
    std::optional<CredentialError> remove(const QString& key) override;

    // While unavailable, every call fails with Kind::Unavailable.
    void setAvailable(bool available) { available_ = available; }

  private:
    std::optional<CredentialError> unavailable() const;

    QHash<QString, QByteArray> secrets_;
    bool available_ = true;
};

}  // namespace platform
