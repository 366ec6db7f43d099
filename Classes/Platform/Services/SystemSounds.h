#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {

// The platform's short system sounds and the vibration: a sound file is
// registered once and gets an id; playing an id plays it without waiting
// for it. The id kVibrate makes the device vibrate. Registering a file that
// does not exist answers 0, and playing 0 or an unknown id does nothing.
//
// One service for the process (shared()); Qt Multimedia's short-sound
// effects (the media module, loaded on the first call) unless a test or a
// tool put in its own (FakeSystemSounds). Main thread only.
class SystemSounds {
  public:
    using SoundId = quint32;
    static constexpr SoundId kVibrate = 4095;

    virtual ~SystemSounds() = default;

    // A WAV file's sound id, or 0 when the file is missing.
    virtual SoundId createSound(const QString& path) = 0;
    virtual void playSound(SoundId id) = 0;
    virtual void disposeSound(SoundId id) = 0;

    void vibrate() { playSound(kVibrate); }

    static SystemSounds& shared();
    static void setShared(std::shared_ptr<SystemSounds> sounds);
    static void resetShared() { setShared(nullptr); }
};

}  // namespace platform
