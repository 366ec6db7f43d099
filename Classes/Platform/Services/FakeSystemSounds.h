#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "Platform/Services/SystemSounds.h"

namespace platform {

// System sounds that only record what was asked: which files were
// registered and which ids were played, vibrations included, in order.
class FakeSystemSounds : public SystemSounds {
  public:
    SoundId createSound(const QString& path) override;
    void playSound(SoundId id) override;
    void disposeSound(SoundId id) override { paths_.remove(id); }

    // Every id played, in order (kVibrate for a vibration).
    const QList<SoundId>& played() const { return played_; }
    // The file names (without folder) of the sounds played, in order;
    // vibrations are left out.
    const QStringList& playedNames() const { return playedNames_; }
    int vibrations() const { return int(played_.count(kVibrate)); }
    void clear() {
        played_.clear();
        playedNames_.clear();
    }

  private:
    QHash<SoundId, QString> paths_;
    QList<SoundId> played_;
    QStringList playedNames_;
    SoundId next_ = 1;
};

}  // namespace platform
