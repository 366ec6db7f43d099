#pragma once

#include <QString>

#include "Platform/Core/MainQueue.h"

// Burn-after-reading pictures a member has seen: each is deleted on the
// server at once, and until the server has taken the deletion it stays
// noted in the user defaults under "burn_seen/<seer uid>/<chat_id>" (with the
// partner's uid), so every later page of that member, in any conversation
// screen and after a restart, keeps it hidden and sends the deletion again.
// The note is the seer's own: another member on the same device (the
// partner, say) still sees the picture and never asks to delete it.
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
    // Notes the picture as seen by the signed-in member and sends its
    // deletion.
    void seen(const QString& chatId, const QString& partnerUid);
    // Whether the signed-in member saw a listed picture (which so stays
    // hidden).
    bool isSeen(const QString& chatId) const;
    // Sends the deletion of a picture the signed-in member saw again.
    void retry(const QString& chatId, const QString& partnerUid);

  private:
    platform::Lifetime lifetime_;
};
