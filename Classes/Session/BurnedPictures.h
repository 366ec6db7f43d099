#pragma once

#include <QString>

#include <functional>

#include "Platform/Core/MainQueue.h"
#include "Util/HeldRecords.h"
#include "Util/RecordTickets.h"

// Burn-after-reading pictures a member has seen: each is deleted on the
// server at once, and until the server has taken the deletion it stays
// noted in the user defaults under "burn_seen/<seer uid>/<chat_id>" (with the
// partner's uid), so every later page of that member, in any conversation
// screen and after a restart, keeps it hidden and sends the deletion again.
// The note is the seer's own: another member on the same device (the
// partner, say) still sees the picture and never asks to delete it.
//
// A deletion is a write of the conversation: the screen that shows the
// conversation hands its ticket, so that a page of it asked before the
// deletion and answered after is taken without the picture, and hears
// through `written` whether the server took it.
//
// Process-wide (shared), main thread only. Answers are taken whether or not
// a screen still shows the conversation, and clear the note of the member
// who sent the deletion even when another member signed in meanwhile; a
// refused or lost deletion leaves the note for that member's next page.
class BurnedPictures {
  public:
    static BurnedPictures& shared();

    static QString seenKey(const QString& seerUid, const QString& chatId);
    // The one note per device that earlier versions kept (with the partner's
    // uid); still read, for the member who is not that partner.
    static QString deviceSeenKey(const QString& chatId);
    // Whether the server took a deletion.
    using Written = std::function<void(bool accepted)>;
    // Notes the picture as seen by the signed-in member and sends its
    // deletion.
    void seen(const QString& chatId, const QString& partnerUid, Write<held::Conversation> write,
              Written written);
    // Whether the signed-in member saw a listed picture (which so stays
    // hidden).
    bool isSeen(const QString& chatId) const;
    // Sends the deletion of a picture the signed-in member saw again.
    void retry(const QString& chatId, const QString& partnerUid, Write<held::Conversation> write,
               Written written);

  private:
    platform::Lifetime lifetime_;
};
