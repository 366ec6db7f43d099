#include "Platform/Services/MemoryCredentialStore.h"

namespace platform {

std::optional<CredentialError> MemoryCredentialStore::unavailable() const {
    if (available_) {
        return std::nullopt;
    }
    return CredentialError{CredentialError::Kind::Unavailable,
                           QStringLiteral("the credential store is switched off")};
}

CredentialRead MemoryCredentialStore::read(const QString& key) {
    if (auto error = unavailable()) {
        return CredentialRead{error, {}};
    }
    const auto it = secrets_.constFind(key);
    if (it == secrets_.constEnd()) {
        return CredentialRead{CredentialError{CredentialError::Kind::NotFound, key}, {}};
    }
    return CredentialRead{std::nullopt, *it};
}

std::optional<CredentialError> MemoryCredentialStore::write(const QString& key,
                                                            const QByteArray& secret) {
    if (auto error = unavailable()) {
        return error;
    }
    secrets_.insert(key, secret);
    return std::nullopt;
}

std::optional<CredentialError> MemoryCredentialStore::remove(const QString& key) {
    if (auto error = unavailable()) {
        return error;
    }
    secrets_.remove(key);
    return std::nullopt;
}

}  // namespace platform
