/*
 * Keeps per-member notes of seen burn pictures in the user defaults and sends their deletions
 * through HttpClientUtil. seen stores the note under seenKey for the signed-in uid and then hands
 * off to retry. isSeen reads that note and falls back to the older device-wide note. retry fixes
 * the note's key before the request leaves, and an accepted answer removes both the member's note
 * and the device note for that chat.
 */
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

void BurnedPictures::seen(const QString& chatId, const QString& partnerUid,
                          Write<held::Conversation> write, Written written) {
    // An empty chat id makes no note and sends no request, but the caller still hears false.
    if (chatId.isEmpty()) {
        if (written) {
            written(false);
        }
        return;
    }
    const QString key = seenKey(UsersManager::share().getUid(), chatId);
    // A failed store only logs and the deletion is still sent; if that deletion is then refused,
    // no note is left to hide the picture or to send it again.
    if (!platform::UserDefaults::standard().setString(key, partnerUid)) {
        qCWarning(lcApp) << "could not note a burn picture as seen";
    }
    retry(chatId, partnerUid, write, std::move(written));
}

QString BurnedPictures::deviceSeenKey(const QString& chatId) {
    return QStringLiteral("burn_seen/") + chatId;
}

bool BurnedPictures::isSeen(const QString& chatId) const {
    if (chatId.isEmpty()) {
        return false;
    }
    const auto& defaults = platform::UserDefaults::standard();
    const QString uid = UsersManager::share().getUid();
    if (defaults.contains(seenKey(uid, chatId))) {
        return true;
    }
    // A note from before notes were kept per member holds the partner's uid:
    // it was seen by whoever is not that partner.
    const QString partner = defaults.stringForKey(deviceSeenKey(chatId));
    // Example: a device note holding partner "42" hides the picture for member "7" but not for
    // member "42".
    return !partner.isNull() && partner != uid;
}

void BurnedPictures::retry(const QString& chatId, const QString& partnerUid,
                           Write<held::Conversation> write, Written written) {
    Parameters parameters;
    parameters.insert(QStringLiteral("uid"), partnerUid);
    parameters.insert(QStringLiteral("chat_id"), chatId);
    // The note is the asker's, whoever is signed in when the answer comes.
    const QString key = seenKey(UsersManager::share().getUid(), chatId);
    HttpClientUtil::deleteChatMessage(
        write, parameters,
        platform::guarded(
            lifetime_.token(), [key, chatId, written = std::move(written)](
                                   std::optional<ModeBase> answer, std::optional<ApiError> error) {
                // Accepted needs no transport error, an answer, and an error field of 0; anything
                // else keeps both notes, so the member's next page sends the deletion again.
                const bool accepted = !error && answer && answer->error == 0;
                if (accepted) {
                    platform::UserDefaults::standard().removeObjectForKey(key);
                    // The device-wide note goes too, so once the server has taken the deletion
                    // neither note hides the picture or triggers another retry.
                    platform::UserDefaults::standard().removeObjectForKey(deviceSeenKey(chatId));
                }
                if (written) {
                    written(accepted);
                }
            }));
}
