#include "Session/BurnedPictures.h"

#include "Core/Log.h"
#include "Models/ModeBase.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/UserDefaults.h"

BurnedPictures& BurnedPictures::shared() {
    static BurnedPictures pictures;
    return pictures;
}

QString BurnedPictures::seenKey(const QString& chatId) {
    return QStringLiteral("burn_seen/") + chatId;
}

void BurnedPictures::seen(const QString& chatId, const QString& partnerUid) {
    if (chatId.isEmpty()) {
        return;
    }
    if (!platform::UserDefaults::standard().setString(seenKey(chatId), partnerUid)) {
        qCWarning(lcApp) << "could not note a burn picture as seen";
    }
    retry(chatId, partnerUid);
}

bool BurnedPictures::isSeen(const QString& chatId) const {
    return !chatId.isEmpty() && platform::UserDefaults::standard().contains(seenKey(chatId));
}

void BurnedPictures::retry(const QString& chatId, const QString& partnerUid) {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partnerUid);
    parameters.insert(QStringLiteral("chat_id"), chatId);
    HttpClientUtil::deleteChatMessage(
        parameters, platform::guarded(lifetime_.token(), [chatId](std::optional<ModeBase> answer,
                                                                  std::optional<ApiError> error) {
            if (!error && answer && answer->error == 0) {
                platform::UserDefaults::standard().removeObjectForKey(seenKey(chatId));
            }
        }));
}
