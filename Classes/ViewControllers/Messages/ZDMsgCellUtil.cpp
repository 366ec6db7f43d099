/*
 * Makes the conversation's message rows and keeps state that outlives cells. tableView and
 * cellHeightForMsg pick a cell kind and height from the content type. The burn-text countdown
 * works like this: checkContentTapAction stores an end time in the user defaults and starts a
 * one-second timer. imageChange ticks count_ down and reloads the counting row, and at zero
 * deleteBurnText sends the deletion. The deletion goes through the weakly held host when it shows
 * that partner, or through the unshown cursor otherwise. Server answers and timer ticks are
 * guarded by lifetime_.
 */
#include "ViewControllers/Messages/ZDMsgCellUtil.h"

#include <algorithm>

#include "Core/Log.h"
#include "Network/HttpClientUtil.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Screens/ProgressHUD.h"
#include "Platform/Screens/ViewController.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "ViewControllers/Messages/ZDAudioMsgCell.h"
#include "ViewControllers/Messages/ZDPicMsgCell.h"
#include "ViewControllers/Messages/ZDTextMsgCell.h"

namespace {

template <typename Cell>
std::shared_ptr<Cell> reuse(platform::TableView& table, const QString& identifier) {
    return table.dequeueReusableCell<Cell>(identifier);  // made when none is kept
}

}  // namespace

// Built on first use with the app's voice engine and kept for the program's life.
ZDMsgCellUtil& ZDMsgCellUtil::sharedInstance() {
    static ZDMsgCellUtil util(ZDChatManagerMedia::sharedInstance());
    return util;
}

ZDMsgCellUtil::ZDMsgCellUtil(ZDChatManagerMedia& media) : media_(media) {}

// Invalidating stops further ticks. The tick is also guarded by lifetime_.
ZDMsgCellUtil::~ZDMsgCellUtil() {
    if (timer_) {
        timer_->invalidate();
    }
}

// --- Rows ---------------------------------------------------------------

double ZDMsgCellUtil::cellHeightForMsg(const ModeMessagesUserDialogue& message, bool /*isBurn*/) {
    switch (message.type()) {
        case MessageContentType::Text:
            return ZDTextMsgCell::heightForCellWithMsg(message);
        case MessageContentType::TextBurn:
        case MessageContentType::TextBottle:
            // An opened burn or bottle text whose time is not up is as tall as its text. An
            // unopened one with a chat id gets the closed placeholder's 70 points. An opened burn
            // text whose time is up gets 0, which hides it.
            if (showsBurnText(message)) {
                return ZDTextMsgCell::heightForCellWithMsg(message);
            }
            return message.hasChatId() && !isOpened(message.chat_id) ? kClosedBurnTextHeight : 0;
        case MessageContentType::Image:
        case MessageContentType::ImageBurn:
            return ZDPicMsgCell::heightForCellWithMsg(message);
        case MessageContentType::Sound:
        case MessageContentType::SoundBurn:
            return ZDAudioMsgCell::heightForCellWithMsg(message);
        case MessageContentType::Gift:
            // A gift row is 100 points once unpacked and 130 before.
            return message.unpack ? 100 : 130;
        default:
            return kOtherRowHeight;
    }
}

std::optional<QString> ZDMsgCellUtil::reuseIdentifierFor(const ModeMessagesUserDialogue& message) {
    switch (message.type()) {
        case MessageContentType::Text:
        case MessageContentType::TextBurn:
        case MessageContentType::TextBottle:
            return QStringLiteral("textcell");
        case MessageContentType::Image:
            return QStringLiteral("imagecell");
        case MessageContentType::Sound:
            return QStringLiteral("audiocell_sound");
        case MessageContentType::SoundBurn:
            return QStringLiteral("audiocell_sound_burn");
        case MessageContentType::Gift:
            return QStringLiteral("giftcell");
        default:
            return std::nullopt;
    }
}

std::shared_ptr<platform::TableViewCell> ZDMsgCellUtil::tableView(platform::TableView& table,
                                                                  const MessageRecord& message,
                                                                  const ModeMessageUser& partner,
                                                                  bool isBurn) {
    // A null message, or a type with no identifier, returns null before any cell is dequeued.
    const std::optional<QString> identifier = message ? reuseIdentifierFor(*message) : std::nullopt;
    if (!identifier) {
        return nullptr;
    }
    switch (message->type()) {
        case MessageContentType::Image: {
            auto cell = reuse<ZDPicMsgCell>(table, *identifier);
            cell->setUtil(this);
            cell->setMessageuser(partner);
            cell->setDialogue(message);
            return cell;
        }
        case MessageContentType::Sound:
        case MessageContentType::SoundBurn: {
            auto cell = reuse<ZDAudioMsgCell>(table, *identifier);
            cell->setUtil(this);
            // The tapped cell's current dialogue is read at tap time, so a reused cell plays its
            // new message.
            cell->setAudioPlay([this](ZDAudioMsgCell& tapped) { playAudio(tapped.dialogue()); });
            cell->setMessageuser(partner);
            cell->setDialogue(message);
            return cell;
        }
        case MessageContentType::Gift:
            return giftCellMaker ? giftCellMaker(table, message, partner) : nullptr;
        // Only the three text types reach here, because every other type left at the identifier
        // check.
        default: {
            auto cell = reuse<ZDTextMsgCell>(table, *identifier);
            cell->setUtil(this);
            cell->setIsBurn(isBurn);
            cell->setMessageuser(partner);
            cell->setDialogue(message);
            return cell;
        }
    }
}

void ZDMsgCellUtil::reload() {
    if (auto host = host_.lock()) {
        host->reloadTable();
    }
}

void ZDMsgCellUtil::reload(const QList<MessageRecord>& messages) {
    if (auto host = host_.lock()) {
        host->reloadMessages(messages);
    }
}

QList<MessageRecord> ZDMsgCellUtil::rowsOf(const QString& chatId) const {
    QList<MessageRecord> found;
    // Without a host, or with an empty id, the result is empty. Null rows are skipped.
    if (auto host = host_.lock(); host && !chatId.isEmpty()) {
        for (const MessageRecord& row : host->tableViewData()) {
            if (row && row->chat_id == chatId) {
                found.append(row);
            }
        }
    }
    return found;
}

// --- Burn-after-reading texts -------------------------------------------

bool ZDMsgCellUtil::isOpened(const QString& chatId) const {
    // The key's presence alone marks a text as opened. Storing 0 keeps it opened, with its time
    // up.
    return !chatId.isEmpty() && platform::UserDefaults::standard().contains(openedKey(chatId));
}

QString ZDMsgCellUtil::openedKey(const QString& chatId) {
    return QStringLiteral("burn_opened/") + chatId;
}

std::optional<qint64> ZDMsgCellUtil::storedEnd(const QString& chatId) const {
    if (!isOpened(chatId)) {
        return std::nullopt;
    }
    return platform::UserDefaults::standard().integerForKey(openedKey(chatId));
}

std::optional<int> ZDMsgCellUtil::remainingCount(const ModeMessagesUserDialogue& message) const {
    if (!message.hasChatId()) {
        return std::nullopt;
    }
    // The counting text shows the live count_ rather than a value from the wall clock.
    if (message.chat_id == countingChatId_) {
        return count_;
    }
    const std::optional<qint64> end = storedEnd(message.chat_id);
    if (!end) {
        return std::nullopt;
    }
    const qint64 now = platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch();
    const qint64 left = *end - now;
    // Seconds are rounded up and capped at 11. For example, 2500 ms left gives (2500 + 999) / 1000
    // = 3.
    return left <= 0 ? 0 : int(std::min<qint64>((left + 999) / 1000, kBurnSeconds));
}

bool ZDMsgCellUtil::isBurnedOut(const ModeMessagesUserDialogue& message) const {
    // Bottle texts never burn out, so once opened they keep showing.
    if (message.type() != MessageContentType::TextBurn) {
        return false;  // only burn texts count down
    }
    const std::optional<int> remaining = remainingCount(message);
    return remaining && *remaining <= 0;
}

bool ZDMsgCellUtil::showsBurnText(const ModeMessagesUserDialogue& message) const {
    return message.hasChatId() && isOpened(message.chat_id) && !isBurnedOut(message);
}

void ZDMsgCellUtil::storeEnd(const QString& chatId, qint64 endMs) {
    // Negative ends are stored as 0. A failed write is only logged.
    if (!platform::UserDefaults::standard().setInteger(openedKey(chatId),
                                                       std::max<qint64>(endMs, 0))) {
        qCWarning(lcUi) << "could not keep the state of a burn text";
    }
}

void ZDMsgCellUtil::notePage(const QList<MessageRecord>& rows, const QString& partnerUid) {
    for (const MessageRecord& row : rows) {
        if (row) {
            noteListed(*row, partnerUid);
        }
    }
}

void ZDMsgCellUtil::noteListed(const ModeMessagesUserDialogue& message, const QString& partnerUid) {
    // Only opened burn texts that are not already counting go on.
    if (message.type() != MessageContentType::TextBurn || !message.hasChatId() ||
        !isOpened(message.chat_id) || message.chat_id == countingChatId_) {
        return;
    }
    const int left = remainingCount(message).value_or(0);
    if (left <= 0) {
        deleteBurnText(message.chat_id, partnerUid);  // its time is up: the deletion is sent again
    } else if (countingChatId_.isEmpty()) {
        startCountdown(message.chat_id, partnerUid, left);  // opened before a restart
    }
}

void ZDMsgCellUtil::startCountdown(const QString& chatId, const QString& partnerUid, int from) {
    countingChatId_ = chatId;
    // countedChatId_ outlives the clearing of countingChatId_, so the final tick can still reload
    // the row.
    countedChatId_ = chatId;
    countingPartner_ = partnerUid;
    count_ = from;
    // A new countdown keeps its own rhythm: one tick a second from now.
    if (timer_) {
        timer_->invalidate();
    }
    // The timer repeats every second until invalidated. The guard drops ticks once the util is
    // gone.
    timer_ = platform::Timer::scheduled(
        1.0, true,
        platform::guarded(lifetime_.token(), [this](platform::Timer&) { imageChange(); }));
}

void ZDMsgCellUtil::checkContentTapAction(const MessageRecord& message) {
    if (!message || message->type() != MessageContentType::TextBurn || !message->hasChatId()) {
        return;
    }
    auto host = host_.lock();
    const QString partner = host ? host->partnerUid() : QString();
    // The texts opened before end now; each row goes once the server agrees.
    if (host) {
        const QList<MessageRecord> rows = host->tableViewData();
        for (const MessageRecord& row : rows) {
            if (row && row->hasChatId() && row->chat_id != message->chat_id &&
                isOpened(row->chat_id) && !isBurnedOut(*row)) {
                deleteBurnText(row->chat_id, partner);
            }
        }
    }
    countingChatId_.clear();
    // The count shows 11, ticks to 10 at once and reaches 0 ten seconds later.
    const qint64 now = platform::MainQueue::instance().currentDateTime().toMSecsSinceEpoch();
    // A restart reads this end rounded up, so the text comes back with at most 10 seconds.
    storeEnd(message->chat_id, now + qint64(kBurnSeconds - 1) * 1000);
    startCountdown(message->chat_id, partner, kBurnSeconds);
    reload();
    // The first tick comes at once (on the next turn), then one a second.
    platform::MainQueue::instance().post(
        platform::guarded(lifetime_.token(), [this, chatId = message->chat_id] {
            // A later tap may have replaced the countdown before this posted tick runs. In that
            // case the tick is dropped.
            if (countingChatId_ == chatId) {
                imageChange();
            }
        }));
}

void ZDMsgCellUtil::imageChange() {
    // From 11, the posted tick gives 10, and ten timer ticks later count_ reaches 0 and the
    // deletion goes out. The timer keeps running, but later ticks only push count_ below zero,
    // which reloads nothing.
    --count_;
    if (!countingChatId_.isEmpty() && count_ <= 0) {
        const QString ended = countingChatId_;
        const QString partner = countingPartner_;
        countingChatId_.clear();
        deleteBurnText(ended, partner);
    }
    if (count_ >= 0) {
        reload(rowsOf(countedChatId_));  // the counting row shows the new number
    }
}

void ZDMsgCellUtil::deleteBurnText(const QString& chatId, const QString& partnerUid) {
    // A deletion already in flight for the same text is not sent twice.
    if (chatId.isEmpty() || deleting_.contains(chatId)) {
        return;
    }
    if (chatId == countingChatId_) {
        countingChatId_.clear();
    }
    // Storing 0 puts the end in the past, so the row hides at once while the key stays. On failure
    // it stays that way, and notePage sends the deletion again.
    storeEnd(chatId, 0);
    deleting_.insert(chatId);
    deleteOnServer(chatId, partnerUid, [this, chatId](bool accepted) {
        deleting_.remove(chatId);
        if (accepted) {
            removeRow(chatId);
        }
    });
}

void ZDMsgCellUtil::removeRow(const QString& chatId) {
    const QList<MessageRecord> rows = rowsOf(chatId);
    if (auto host = host_.lock(); host && !rows.isEmpty()) {
        host->removeMessages(rows);
    }
}

void ZDMsgCellUtil::deleteOnServer(const QString& chatId, const QString& partnerUid,
                                   std::function<void(bool)> done) {
    // Guarding drops the answer if the util is destroyed before it arrives.
    done = platform::guarded(lifetime_.token(), std::move(done));
    // The host's own deletion is used only when it shows this same partner.
    if (auto host = host_.lock(); host && host->partnerUid() == partnerUid) {
        host->deleteMessage(chatId, std::move(done));  // in the order of the pages shown
        return;
    }
    // No screen shows the conversation: none of its pages is read, and the
    // deletion goes in the order of the rows no screen shows.
    Parameters parameters{{QStringLiteral("uid"), partnerUid}, {QStringLiteral("chat_id"), chatId}};
    // Each deletion takes a write from the cursor of unshown conversations and reports it as
    // accepted or failed, so that cursor's order holds.
    const auto write = unshown_.write();
    HttpClientUtil::deleteChatMessage(
        write, parameters,
        platform::guarded(lifetime_.token(),
                          [this, write, done = std::move(done)](std::optional<ModeBase> record,
                                                                const std::optional<ApiError>&) {
                              // A missing record, or a nonzero error, counts as refused.
                              const bool accepted = record && record->error == 0;
                              if (accepted) {
                                  unshown_.writeAccepted(write, {});
                              } else {
                                  unshown_.writeFailed(write);
                              }
                              done(accepted);
                          }));
}
