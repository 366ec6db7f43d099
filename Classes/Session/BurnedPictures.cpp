#include "Session/BurnedPictures.h"

#include "Core/Log.h"
#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/UserDefaults.h"
#include "Session/UsersManager.h"

BurnedPictures& BurnedPictures::shared() {
    static BurnedPictures pictures;
    return pictures;
}

QString BurnedPictures::seenKey(const QString& seerUid, const QString& chatId) {
    return QStringLiteral("burn_seen/%1/%2").arg(seerUid, chatId);
}

void BurnedPictures::seen(const QString& chatId, const QString& partnerUid) {
    if (chatId.isEmpty()) {
        return;
    }
    const QString key = seenKey(UsersManager::share().getUid(), chatId);
    if (!platform::UserDefaults::standard().setString(key, partnerUid)) {
        qCWarning(lcApp) << "could not note a burn picture as seen";
    }
    retry(chatId, partnerUid);
}

bool BurnedPictures::isSeen(const QString& chatId) const {
    return !chatId.isEmpty() && platform::UserDefaults::standard().contains(
                                    seenKey(UsersManager::share().getUid(), chatId));
}

void BurnedPictures::retry(const QString& chatId, const QString& partnerUid) {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partnerUid);
    parameters.insert(QStringLiteral("chat_id"), chatId);
    // The note is the asker's, whoever is signed in when the answer comes.
    const QString key = seenKey(UsersManager::share().getUid(), chatId);
    HttpClientUtil::deleteChatMessage(
        parameters, platform::guarded(lifetime_.token(), [key](std::optional<ModeBase> answer,
                                                               std::optional<ApiError> error) {
            if (!error && answer && answer->error == 0) {
                platform::UserDefaults::standard().removeObjectForKey(key);
            }
        }));
}
