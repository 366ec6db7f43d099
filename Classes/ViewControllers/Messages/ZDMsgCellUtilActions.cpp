// The voice, avatar and gift actions of the message rows.
#include "App/AppManager.h"
#include "Models/Gifts/ModeGiftMsg.h"
#include "Models/Gifts/ModeUnpackGift.h"
#include "Models/ModeSearchItem.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Screens/AlertView.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ViewController.h"
#include "Session/MediaCache.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/Show.h"
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

namespace {

// The partner comes from UsersManager's current message user; without one the uid is empty, which
// headImageTapAction treats as no profile and sendGift sends as it is.
QString partnerUid() {
    const std::optional<ModeMessageUser> partner = UsersManager::share().getMessageUser();
    return partner ? partner->uid : QString();
}

// Codes -1 and -2 are the replies whose error_reason is shown to the user; 0 is success, and the
// gift callbacks ignore any other code.
bool isRefusal(int error) {
    return error == -1 || error == -2;
}

// Ends a gift request's own loading box.
void endOverlay(const std::shared_ptr<platform::ProgressHUD>& box) {
    // showOverlay returns null when no host is alive, so the box may be absent.
    if (box) {
        box->hide(true);
    }
}

}  // namespace

// --- Voice ----------------------------------------------------------------

void ZDMsgCellUtil::playAudio(const MessageRecord& message) {
    // A null record is ignored.
    if (!message) {
        return;
    }
    // Only one voice plays at a time: a different selected voice that is still playing is stopped
    // as heard, which for a SoundBurn voice starts its burn.
    if (selected_ && selected_ != message && selected_->audioIsPlay) {
        stopVoice(selected_, true);  // another voice takes over
    }
    // Remembered before startVoice replaces selected_, so the row of the voice that was taken over
    // can be redrawn.
    const MessageRecord before = selected_;
    // A second tap on the playing voice stops it, and that stop counts as heard.
    if (message->audioIsPlay) {
        stopVoice(message, true);
        reload({message});
        return;
    }
    startVoice(message);
    if (before && before != message) {
        reload({before});  // the voice it took over from shows stopped
    }
}

void ZDMsgCellUtil::stopVoice(MessageRecord message, bool heard) {
    message->audioIsPlay = false;
    // The end callback set by startVoice is dropped before the player stops, so here only `heard`
    // decides whether a SoundBurn voice is burned.
    media_.audioOverBlock = {};
    media_.stopPlayingAudio();
    // A heard SoundBurn voice is deselected and passed to the burn by its chat id.
    if (heard && message->type() == MessageContentType::SoundBurn) {
        if (selected_ == message) {
            selected_.reset();
        }
        checkAudioTapAction2(message->chat_id);
    }
}

void ZDMsgCellUtil::startVoice(const MessageRecord& message) {
    // selected_ is set even when there is nothing to play, so a later tap on another voice is
    // compared against this one.
    selected_ = message;
    if (message->localPath.isEmpty()) {
        message->audioIsPlay = false;  // not cached: nothing to play
        reload({message});
        return;
    }
    message->audioIsPlay = true;
    media_.playAudio(message->localPath);
    // The callback holds the message weakly and is guarded by lifetime_, so neither a released
    // record nor a destroyed util receives it.
    media_.audioOverBlock = platform::guarded(
        lifetime_.token(), [this, played = std::weak_ptr<ModeMessagesUserDialogue>(message)](
                               bool finished) { voiceEnded(played, finished); });
    reload({message});
}

void ZDMsgCellUtil::voiceEnded(const std::weak_ptr<ModeMessagesUserDialogue>& played,
                               bool finished) {
    // The record may have been released while it played.
    const MessageRecord message = played.lock();
    if (!message) {
        return;
    }
    message->audioIsPlay = false;
    if (message->type() == MessageContentType::SoundBurn) {
        if (selected_ == message) {
            selected_.reset();
        }
        // Only a voice heard to its end is burned; an interrupted one stays.
        if (finished) {
            checkAudioTapAction2(message->chat_id);  // heard to its end
        }
    }
    reload({message});
}

void ZDMsgCellUtil::checkAudioTapAction2(const QString& chatId) {
    // heardVoices_ keeps a chat id from being deleted twice, both while its request runs and after
    // it succeeded; an empty id has nothing to delete.
    if (chatId.isEmpty() || heardVoices_.contains(chatId)) {
        return;
    }
    // Heard is burned: the voice's private file goes whatever the server says.
    MediaCache::shared().discard(MediaCache::Slot::Burn, chatId);
    heardVoices_.insert(chatId);
    // The host's partner uid is preferred; without a host the one from UsersManager is used.
    auto host = host_.lock();
    deleteOnServer(chatId, host ? host->partnerUid() : partnerUid(), [this, chatId](bool accepted) {
        if (!accepted) {
            // Removing the id lets a later hearing send the delete again, although the local file
            // is already discarded.
            heardVoices_.remove(chatId);  // the next hearing tries again
            return;
        }
        // On success the host refetches and redraws the conversation, so the burned voice leaves
        // the list.
        if (auto host = host_.lock()) {
            host->getChatMessages();
            host->reloadTable();
        }
    });
}

// --- Avatar ---------------------------------------------------------------

void ZDMsgCellUtil::headImageTapAction() {
    const QString uid = partnerUid();
    auto host = host_.lock();
    // The profile shown is the partner's whatever row was tapped; a gone host also stops here,
    // since its navigation controller is needed.
    if (uid.isEmpty() || uid == QLatin1String("0") || !host) {
        return;  // the assistant has no profile
    }
    ModeSearchItem item;
    item.uid = uid;
    UsersManager::share().setSearchItem(item);
    AppManager::share().transferUserDetails(host->hostScreen()->navigationController());
}

// --- Gifts ----------------------------------------------------------------

std::shared_ptr<platform::ProgressHUD> ZDMsgCellUtil::showOverlay() {
    // Returns null when the host is gone; callers pass the result to endOverlay, which accepts
    // null.
    auto host = host_.lock();
    return host ? platform::ProgressHUD::showOnView(host->hostScreen()->view().get(), true)
                : nullptr;
}

void ZDMsgCellUtil::showGiftWithCell(const MessageRecord& gift) {
    // Without giftPopupHandler a tap does nothing.
    if (gift && giftPopupHandler) {
        giftPopupHandler(*this, gift);
    }
}

// ownMessage picks the recipient: the accept uid from UsersManager for one's own message, else the
// chat partner.
void ZDMsgCellUtil::sendGift(int quantity, qint64 giftId, bool ownMessage) {
    Parameters parameters{
        {QStringLiteral("content_type"), QStringLiteral("gift")},
        {QStringLiteral("gift_id"), giftId},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("uid"), ownMessage ? UsersManager::share().getAcceptUid() : partnerUid()}};
    std::shared_ptr<platform::ProgressHUD> box = showOverlay();
    HttpClientUtil::sendGifts(
        parameters,
        platform::guarded(lifetime_.token(), [this, box](std::optional<ModeGiftMsg> record,
                                                         const std::optional<ApiError>&) {
            // The box is hidden first, on every reply, even when the host has gone.
            endOverlay(box);
            auto host = host_.lock();
            if (!host) {
                return;
            }
            // No parsed record means the request failed, and a notification says so.
            if (!record) {
                Show::showNotification(host->hostScreen(),
                                       QStringLiteral("网络开小差了,请稍后再试"));
                return;
            }
            if (isRefusal(record->error)) {
                Show::showSuccessNotificationCenter(host->hostScreen(), record->error_reason);
            } else if (record->error == 0) {
                host->getChatMessages();
                platform::View::make<platform::AlertView>(QStringLiteral("温馨提示"),
                                                          QStringLiteral("送礼成功"), nullptr,
                                                          QStringLiteral("确定"))
                    ->show();
            }
        }));
}

void ZDMsgCellUtil::openGiftWithCell(const MessageRecord& gift) {
    if (!gift) {
        return;
    }
    Parameters parameters{{QStringLiteral("chat_id"), gift->chat_id}};
    std::shared_ptr<platform::ProgressHUD> box = showOverlay();
    HttpClientUtil::OpenGift(
        parameters,
        platform::guarded(lifetime_.token(), [this, gift, box](std::optional<ModeUnpackGift> record,
                                                               const std::optional<ApiError>&) {
            endOverlay(box);
            auto host = host_.lock();
            // A failed request or a gone host ends silently here, unlike in sendGift.
            if (!record || !host) {
                return;
            }
            if (isRefusal(record->error)) {
                Show::showSuccessNotificationCenter(host->hostScreen(), record->error_reason);
                return;
            }
            if (record->error != 0) {
                return;
            }
            // refetch is guarded by the same lifetime, so unpackHandler may call it late without
            // reaching a destroyed util.
            auto refetch = platform::guarded(lifetime_.token(), [this] {
                if (auto screen = host_.lock()) {
                    screen->getChatMessages();
                    screen->reloadTable();
                }
            });
            // unpackHandler receives refetch to run when it chooses; without a handler the
            // conversation refetches at once.
            if (unpackHandler) {
                unpackHandler(*this, gift, refetch);
            } else {
                refetch();
            }
        }));
}
