/*
 * Stores secrets through the keyring module's Secret Service jobs under one service name. Each
 * start call fetches the module's function table, encodes the key and hands the completion to the
 * module, which answers later from the run loop. When the table cannot be had, the completion runs
 * before the call returns, with Kind::Unavailable.
 */
#include "Platform/Services/KeychainCredentialStore.h"

#include "Core/AppConfig.h"
#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/KeyringModule.h"

namespace platform {

namespace {

// The keyring module's functions, loaded on the first call; none, with the
// reason, when the module cannot be used.
const KeyringModule* keyring(CredentialError& error) {
    std::optional<ModuleError> problem;
    const auto* table = ModuleLoader::table<KeyringModule>(&problem);
    if (!table) {
        // The reason is the loader's description when it gave one, otherwise empty.
        error = CredentialError{CredentialError::Kind::Unavailable,
                                problem ? problem->description : QString()};
    }
    return table;
}

}  // namespace

// An empty name, the default, becomes the app's bundle identifier.
KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(service.isEmpty() ? AppConfig::instance().bundleIdentifier() : std::move(service)) {}

QString KeychainCredentialStore::encodedKey(const QString& key) {
    // Letters, digits, the unreserved marks and the listed characters stay as they are. '%' is not
    // listed, so it is encoded too and the form stays unambiguous. A NUL byte becomes "%00", and
    // "é" becomes "%C3%A9".
    return QString::fromLatin1(
        key.toUtf8().toPercentEncoding(QByteArrayLiteral(" !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~")));
}

void KeychainCredentialStore::startRead(const QString& key, ReadCompletion done) {
    CredentialError error;
    if (const auto* table = keyring(error)) {
        table->read(service_, encodedKey(key), std::move(done));
    } else {
        done(CredentialRead{error, {}});
    }
}

void KeychainCredentialStore::startWrite(const QString& key, const QByteArray& secret,
                                         Completion done) {
    CredentialError error;
    if (const auto* table = keyring(error)) {
        table->write(service_, encodedKey(key), secret, std::move(done));
    } else {
        done(error);
    }
}

void KeychainCredentialStore::startRemove(const QString& key, Completion done) {
    CredentialError error;
    if (const auto* table = keyring(error)) {
        table->remove(service_, encodedKey(key), std::move(done));
    } else {
        done(error);
    }
}

}  // namespace platform
