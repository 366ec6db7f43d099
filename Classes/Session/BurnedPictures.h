#pragma once

#include <QString>

#include "Platform/Core/MainQueue.h"

// Burn-after-reading pictures the member has seen: each is deleted on the
// server at once, and until the server has taken the deletion it stays
// noted in the user defaults under "burn_seen/<chat_id>" (with the partner's
// uid), so every later page, in any conversation screen and after a restart,
// keeps it hidden and sends the deletion again.
//
// Process-wide (shared), main thread only. Answers are taken whether or not
// a screen still shows the conversation; a refused or lost deletion leaves
// the note for the next page.
class BurnedPictures {
  public:
    static BurnedPictures& shared();

    static QString seenKey(const QString& chatId);
    // Notes the picture as seen and sends its deletion.
    void seen(const QString& chatId, const QString& partnerUid);
    // Whether a listed picture was seen (and so stays hidden).
    bool isSeen(const QString& chatId) const;
    // Sends the deletion of a seen picture again.
    void retry(const QString& chatId, const QString& partnerUid);

  private:
    platform::Lifetime lifetime_;
};
