#pragma once

#include <QString>

#include "Network/Parameters.h"
#include "ViewControllers/Messages/MessageUserController.h"

class ProgressOverlay;

// The dialogue with the service's assistant (uid "0"), from the nib
// "MessageUser": the partner stored in the session when it opens (kept by
// the screen: a conversation pushed above it and left changes nothing
// here), its newest 60 messages as HTML bubbles. Read-only for the
// assistant and for partners the member may not write to; otherwise an
// input bar sends plain text, shown at once and replaced by the server's
// copy when the answer comes.
//
// Loads answer in the order asked: an older load's answer after a newer
// one is dropped. Main thread only.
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

    // Whether the kept partner may be written to: the session's flag when
    // the screen opened, then what the screen's own answers said.
    bool canMessage_ = false;
    std::shared_ptr<ProgressOverlay> hud_;
    quint64 loadGeneration_ = 0;
};
