#pragma once

#include <QString>

#include "Models/Messages/ModeMessagesUser.h"
#include "Network/Parameters.h"
#include "Util/HeldRecords.h"
#include "Util/PageCursor.h"
#include "ViewControllers/Messages/MessageUserController.h"

// The dialogue with the service's assistant (uid "0"), from the nib
// "MessageUser": the partner stored in the session when it opens (kept by
// the screen: a conversation pushed above it and left changes nothing
// here), its newest 60 messages as HTML bubbles. Read-only for the
// assistant and for partners the member may not write to; otherwise an
// input bar sends plain text, shown at once and replaced by the server's
// copy when the answer comes.
//
// Loads are ordered by a PageCursor, with the sends: a load's page that came
// is held while a newer load is on its way, dropped if that one brings its
// page, and shown if every newer one fails; a page asked before an accepted
// send keeps the sent message. Each load hides the loading box it showed.
// Main thread only.
class MessageUser : public MessageUserController {
  public:
    static constexpr const char* kNibName = "MessageUser";

    MessageUser();
    [[gnu::cold]] static void registerNib();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getChatMessages();
    void sendChatMessage(Parameters parameters, quint64 localId);
    void sendPressed(const QString& text) override;

  private:
    bool mayWrite(bool canMessage) const;
    // Shows a page the cursor took: its messages, oldest first.
    void showPage(const ModeMessagesUser& answer);
    // Puts into a page (newest first) the sent `messages` it does not list.
    static void keepSent(ModeMessagesUser& page, const QList<ModeMessagesUserDialogue>& messages);

    // Whether the kept partner may be written to: the session's flag when
    // the screen opened, then what the screen's own answers said.
    bool canMessage_ = false;
    // The newest page's loads and the sends.
    PageCursor<ModeMessagesUser, held::Conversation> pages_;
};
