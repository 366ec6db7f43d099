#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "Models/Messages/ModeMessagesUser.h"
#include "Models/ModeMessageUser.h"
#include "Platform/Core/MainQueue.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"
#include "ViewControllers/Messages/MessageCellHost.h"

class ZDChatManagerMedia;

namespace platform {
class ProgressHUD;
class TableView;
class TableViewCell;
class UserDefaults;
}  // namespace platform

// The factory of the conversation's message rows and the keeper of what
// outlives a single cell:
//
//   - row heights and cells by content_type ("text", "text_burn",
//     "text_bottle", "image", "sound", "sound_burn"; "gift" through the gift
//     cell maker the gift feature installs);
//   - burn-after-reading texts: one countdown of 11 seconds for the text
//     opened last. An opened text is kept in the user defaults under
//     "burn_opened/<chat_id>" (openedKey: apart from every other setting,
//     whatever ids the server sends), written when its state changes: the
//     wall-clock time its count ends (ms since 1970) when it is opened, 0 once
//     its time is up. A text opened before a restart so comes back with what
//     was left of its time. A text whose time is up is hidden at once and
//     deleted on the server with the uid of the conversation it belongs to,
//     whichever conversation shows then; a failed deletion is sent again the
//     next time a page lists it (notePage: row heights and cells have no side
//     effects). A deletion is a write of the conversation: it goes through the
//     screen that shows that conversation (MessageCellHost::deleteMessage), in
//     the order of its pages; where no screen shows it, no page of it is
//     read, and it goes in the util's own order of the rows no screen shows;
//   - one voice playing at a time: a tap plays, a second tap stops, another
//     voice takes over. A burn voice is deleted on the server once, when it
//     was heard to its end or stopped while playing. When the player cannot
//     play a file the row is simply reset;
//   - the avatar tap (the partner's profile) and the gift actions.
//
// The conversation screen hands itself over as the MessageCellHost; the util
// keeps it weakly and every action that needs a screen does nothing without
// one. Main thread only. The countdown and the player's end action run on the
// main queue; server answers come back on it and are dropped once the util is
// gone.
class ZDMsgCellUtil {
  public:
    static constexpr int kBurnSeconds = 11;
    static constexpr double kOtherRowHeight = 30;
    static constexpr double kClosedBurnTextHeight = 70;

    // Shows the give-back popup of a gift row (sending through sendGift).
    using GiftPopupHandler = std::function<void(ZDMsgCellUtil&, const MessageRecord& gift)>;
    // Plays the unpacking of a received gift; `finished` runs at its end.
    using UnpackHandler = std::function<void(ZDMsgCellUtil&, const MessageRecord& gift,
                                             std::function<void()> finished)>;
    // The gift row: its cell (with the two gift actions wired) for a table.
    using GiftCellMaker = std::function<std::shared_ptr<platform::TableViewCell>(
        platform::TableView&, const MessageRecord&, const ModeMessageUser& partner)>;

    static ZDMsgCellUtil& sharedInstance();

    // The voice engine it plays through (the app's in sharedInstance).
    explicit ZDMsgCellUtil(ZDChatManagerMedia& media);
    ~ZDMsgCellUtil();
    ZDMsgCellUtil(const ZDMsgCellUtil&) = delete;
    ZDMsgCellUtil& operator=(const ZDMsgCellUtil&) = delete;

    void setHost(std::weak_ptr<MessageCellHost> host) { host_ = std::move(host); }
    std::shared_ptr<MessageCellHost> host() const { return host_.lock(); }

    // --- Rows -----------------------------------------------------------
    // The row height of a message; the burn mode does not change it.
    double cellHeightForMsg(const ModeMessagesUserDialogue& message, bool isBurn = false);
    // The reuse identifier of the cell a message gets, none when this
    // factory makes no cell for it ("image_burn", questions, unknown types).
    static std::optional<QString> reuseIdentifierFor(const ModeMessagesUserDialogue& message);
    // A cell for the message, reused from the table when one is kept, filled
    // with the partner and the message; none for a type it does not make.
    std::shared_ptr<platform::TableViewCell> tableView(platform::TableView& table,
                                                       const MessageRecord& message,
                                                       const ModeMessageUser& partner, bool isBurn);

    // --- Burn-after-reading texts --------------------------------------
    // Opens the burn text of a tapped placeholder.
    void checkContentTapAction(const MessageRecord& message);
    // Whether a burn text was opened (its chat_id has a stored count).
    bool isOpened(const QString& chatId) const;
    // The user-defaults key of a burn text's stored count.
    static QString openedKey(const QString& chatId);
    // What a page's rows call for, with the uid of the conversation they
    // belong to: a burn text whose time is up is deleted (again), one opened
    // before a restart with time left counts on.
    void notePage(const QList<MessageRecord>& rows, const QString& partnerUid);
    // What an opened burn text shows: the running count for the text that is
    // counting, what is left of its time for any other; none when never
    // opened.
    std::optional<int> remainingCount(const ModeMessagesUserDialogue& message) const;
    // Whether an opened burn text's time is up (its row is hidden).
    bool isBurnedOut(const ModeMessagesUserDialogue& message) const;
    // Whether a burn or bottle text's row is as tall as its text: opened,
    // its time not up (otherwise it has a fixed height, closed or hidden).
    bool showsBurnText(const ModeMessagesUserDialogue& message) const;
    // The shared countdown and one tick of it.
    int count() const { return count_; }
    void setCount(int count) { count_ = count; }
    void imageChange();
    bool hasTimer() const { return timer_ != nullptr; }
    // Ends an opened burn text of the partner `partnerUid` now: hidden,
    // deleted on the server, and taken out of the rows once the server agreed.
    void deleteBurnText(const QString& chatId, const QString& partnerUid);

    // --- Voice ----------------------------------------------------------
    // A tap on a voice bubble.
    void playAudio(const MessageRecord& message);
    // Deletes a heard burn voice on the server; the rows are fetched again
    // when the server agrees.
    void checkAudioTapAction2(const QString& chatId);
    const MessageRecord& selectedDialogue() const { return selected_; }
    void setSelectedDialogue(MessageRecord message) { selected_ = std::move(message); }

    // --- Avatar and gifts ----------------------------------------------
    // Opens the partner's profile (nothing for the assistant, uid "0").
    void headImageTapAction();
    // The give-back popup of a gift row (through the installed handler).
    void showGiftWithCell(const MessageRecord& gift);
    // Gives a gift as a message: to the gift receiver (UsersManager's accept
    // uid) when the gift row was the member's own, else to the partner.
    void sendGift(int quantity, qint64 giftId, bool ownMessage);
    void openGiftWithCell(const MessageRecord& gift);

    // What the gift feature supplies, installed once by the app's wiring:
    // the gift row, the give-back popup and the unpacking show. Without a
    // maker gift rows get no cell; without the others the popup does not
    // open and an unpacked gift only fetches the rows again.
    static inline GiftPopupHandler giftPopupHandler;
    static inline UnpackHandler unpackHandler;
    static inline GiftCellMaker giftCellMaker;

  private:
    void noteListed(const ModeMessagesUserDialogue& message, const QString& partnerUid);
    void storeEnd(const QString& chatId, qint64 endMs);
    std::optional<qint64> storedEnd(const QString& chatId) const;
    void startCountdown(const QString& chatId, const QString& partnerUid, int from);
    void deleteOnServer(const QString& chatId, const QString& partnerUid,
                        std::function<void(bool accepted)> done);
    void removeRow(const QString& chatId);
    void stopVoice(MessageRecord message, bool heard);  // a copy: it may clear the selection
    void startVoice(const MessageRecord& message);
    void voiceEnded(const std::weak_ptr<ModeMessagesUserDialogue>& played, bool finished);
    void reload();
    // Reloads the rows of these messages only.
    void reload(const QList<MessageRecord>& messages);
    // The rows of the open conversation that show a message.
    QList<MessageRecord> rowsOf(const QString& chatId) const;
    // A new loading box over the host screen (none without one), the gift
    // request's own: its answer hides it, and no other request's does.
    [[nodiscard]] std::shared_ptr<platform::ProgressHUD> showOverlay();

    ZDChatManagerMedia& media_;
    std::weak_ptr<MessageCellHost> host_;
    int count_ = 0;
    QString countingChatId_;   // the burn text the countdown belongs to
    QString countingPartner_;  // ... and the uid of its conversation
    QString countedChatId_;    // the burn text counted last (kept when its count ends)
    std::shared_ptr<platform::Timer> timer_;
    QSet<QString> deleting_;     // burn texts whose deletion is on the way
    QSet<QString> heardVoices_;  // burn voices deleted or being deleted
    MessageRecord selected_;
    // The writes of a conversation no screen shows (no page of it is read).
    PageCursor<ModeMessagesUser, held::Conversation> unshown_;
    platform::Lifetime lifetime_;
};
