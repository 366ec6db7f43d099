#include "Platform/Services/CredentialStore.h"

#include "Platform/Services/KeychainCredentialStore.h"

namespace platform {

namespace {

std::shared_ptr<CredentialStore>& sharedSlot() {
    static std::shared_ptr<CredentialStore> store;
    return store;
}

}  // namespace

CredentialStore& CredentialStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<KeychainCredentialStore>();
    }
    return *slot;
}

void CredentialStore::setShared(std::shared_ptr<CredentialStore> store) {
    sharedSlot() = std::move(store);
}

void CredentialStore::resetShared() {
    sharedSlot().reset();
}

QString CredentialStore::kindName(CredentialError::Kind kind) {
    switch (kind) {
        case CredentialError::Kind::NotFound:
            return QStringLiteral("not found");
        case CredentialError::Kind::Unavailable:
            return QStringLiteral("unavailable");
        case CredentialError::Kind::Denied:
            return QStringLiteral("access denied");
        case CredentialError::Kind::Failed:
            break;
    }
    return QStringLiteral("failed");
}

}  // namespace platform
