/*
 * Keeps an in-memory set of "ring" keys between two uids, loaded from SLStoreUtil per user by
 * getRings and extended by createRing, so that a given key is stored once. The message-status
 * calls pass through to the store. share returns a heap instance that is never deleted.
 */
#include "Store/AppDataHelper.h"

#include "Store/SLStoreUtil.h"
#include "Core/Log.h"

AppDataHelper& AppDataHelper::share() {
    static AppDataHelper* instance = new AppDataHelper();
    return *instance;
}

AppDataHelper::AppDataHelper() {
    dictRingData.reserve(10);
}

void AppDataHelper::getRings(const QString& uid) {
    // The set is cleared before loading, so it holds only this uid's keys.
    dictRingData.clear();
    const QStringList keys = SLStoreUtil::getRings(uid);
    for (const QString& key : keys) {
        dictRingData.insert(key);
    }
    qCInfo(lcStore, " _array count = %lu", static_cast<unsigned long>(keys.size()));
}

bool AppDataHelper::isRing(const QString& targetUid) const {
    // The key is built from the current uid and the target, the same way createRing builds it.
    return dictRingData.contains(SLStoreUtil::dayKey(SLStoreUtil::currentUid(), targetUid));
}

void AppDataHelper::createRing(platform::ViewController*, RingUserData& ring) {
    ring.messages = SLStoreUtil::dayKey(ring.uid_self, ring.uid_target);
    // A duplicate key is neither added to the set again nor written to the store.
    if (dictRingData.contains(ring.messages)) {
        qCInfo(lcStore) << "already greeted today:" << ring.messages;
        return;
    }
    dictRingData.insert(ring.messages);
    SLStoreUtil::createRing(ring);
}

void AppDataHelper::createRings(platform::ViewController* screen, RingUserData& ring) {
    createRing(screen, ring);
}

void AppDataHelper::createMessagesStatus(const UserMessagesStatus& status) {
    SLStoreUtil::createMessagesStatus(status);
}

bool AppDataHelper::getMessagesStatus(const QString& name) {
    return SLStoreUtil::getMessagesStatus(name);
}

bool AppDataHelper::isMessagesStatus(const QString& name) {
    // A name with no status yet gets its messages record created, and the call returns false.
    if (SLStoreUtil::getMessagesStatus(name)) {
        qCInfo(lcStore) << "isMessagesStatus =  TRUE";
        return true;
    }
    SLStoreUtil::createMessages(name);
    return false;
}
