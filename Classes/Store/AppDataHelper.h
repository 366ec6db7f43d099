#pragma once

#include <QSet>
#include <QString>

#include "Models/Messages/RingUserData.h"
#include "Models/Messages/UserMessagesStatus.h"

namespace platform {
class ViewController;
}  // namespace platform

// Today's greetings of the signed-in member, kept in memory over the store's
// t_Ring so that every list cell can ask cheaply whether its member was
// already greeted today, and the show-once flags of t_MessagesStatus.
//
// One instance for the process (share()), used on the main thread only.
class AppDataHelper {
  public:
    static AppDataHelper& share();

    // The day keys ("<self>_<target>_<yyyyMMdd>") of today's greetings; keys
    // of earlier days may stay but never match a key built today.
    QSet<QString> dictRingData;

    // Reloads today's greetings of `uid` from the store (after each sign-in).
    void getRings(const QString& uid);
    // Whether the signed-in member greeted `targetUid` today; memory only.
    bool isRing(const QString& targetUid) const;
    // Records a greeting once a day per pair: fills in the record's day key
    // and writes the row unless the key is already known. `screen` is unused.
    void createRing(platform::ViewController* screen, RingUserData& ring);
    void createRings(platform::ViewController* screen, RingUserData& ring);

    // Show-once flags of the signed-in member.
    static void createMessagesStatus(const UserMessagesStatus& status);
    static bool getMessagesStatus(const QString& name);
    // False the first time for a name (and sets the flag), true afterwards.
    static bool isMessagesStatus(const QString& name);

    AppDataHelper(const AppDataHelper&) = delete;
    AppDataHelper& operator=(const AppDataHelper&) = delete;

  private:
    AppDataHelper();
};
