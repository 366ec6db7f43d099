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

    // Whether a sound file is still being read. Qt reads them on a thread of
    // its own, which must not be cut off by the end of the process.
    bool isLoading() const;

  private:
    QHash<SoundId, std::shared_ptr<QSoundEffect>> effects_;
    SoundId next_ = 1;
};

}  // namespace platform
