#pragma once

#include <QByteArray>
#include <QString>

#include "Platform/Services/CredentialStore.h"

namespace platform {

// The functions of the keyring module (libvelamor-keyring.so), which holds
// the code linking QtKeychain. Each starts one Secret Service job under
// `service` and calls `done` once, on the main thread, from the run loop;
// keys arrive already encoded (KeychainCredentialStore::encodedKey).
struct KeyringModule {
    static constexpr const char* kModule = "keyring";
    static constexpr const char* kEntry = "velamorKeyringModule";
    static constexpr int kVersion = 1;

    int version;
    void (*read)(const QString& service, const QString& key, CredentialStore::ReadCompletion done);
    void (*write)(const QString& service, const QString& key, const QByteArray& secret,
                  CredentialStore::Completion done);
    // Removing a key that holds nothing is not an error.
    void (*remove)(const QString& service, const QString& key, CredentialStore::Completion done);
};

}  // namespace platform
