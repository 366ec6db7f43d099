#pragma once

#include <QHash>
#include <QSoundEffect>

#include <memory>

#include "Platform/Services/SystemSounds.h"

namespace platform {

// System sounds on the desktop: one Qt short-sound effect per registered
// file, played on the default output. A desktop cannot vibrate: the
// vibration only reaches the debug log.
class QtSystemSounds : public SystemSounds {
  public:
    SoundId createSound(const QString& path) override;
    void playSound(SoundId id) override;
    void disposeSound(SoundId id) override;

  private:
    QHash<SoundId, std::shared_ptr<QSoundEffect>> effects_;
    SoundId next_ = 1;
};

}  // namespace platform
