#pragma once

#include <QString>

#include "Platform/Services/CredentialStore.h"

namespace platform {

// Secrets in the desktop's Secret Service (gnome-keyring, KWallet) through
// QtKeychain's jobs, which answer through the run loop; the code linking
// QtKeychain is the keyring module, loaded on the first call. The insecure
// fallback (a plain settings file) is off: where no Secret Service answers,
// or the keyring module cannot be loaded, every call fails with
// Kind::Unavailable. The Secret Service cuts keys at a NUL byte, so every key
// is stored in an encoded form that holds none.
class KeychainCredentialStore : public CredentialStore {
  public:
    // `service` defaults to the app's bundle identifier.
    explicit KeychainCredentialStore(QString service = QString());

    const QString& service() const { return service_; }

    // The key as the Secret Service gets it: printable ASCII kept, every
    // other byte of its UTF-8 form (and '%') percent-encoded.
    static QString encodedKey(const QString& key);

  protected:
    void startRead(const QString& key, ReadCompletion done) override;
    void startWrite(const QString& key, const QByteArray& secret, Completion done) override;
    void startRemove(const QString& key, Completion done) override;

  private:
    QString service_;
};

}  // namespace platform
