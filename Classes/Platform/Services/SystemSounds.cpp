#include "Platform/Services/SystemSounds.h"

#include <QFileInfo>

#include "Platform/Services/FakeSystemSounds.h"
#include "Platform/Services/QtSystemSounds.h"

namespace platform {

namespace {

std::shared_ptr<SystemSounds>& sharedSlot() {
    static std::shared_ptr<SystemSounds> sounds;
    return sounds;
}

}  // namespace

SystemSounds& SystemSounds::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<QtSystemSounds>();
    }
    return *slot;
}

void SystemSounds::setShared(std::shared_ptr<SystemSounds> sounds) {
    sharedSlot() = std::move(sounds);
}

SystemSounds::SoundId FakeSystemSounds::createSound(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return 0;
    }
    if (next_ == kVibrate) {
        ++next_;
    }
    const SoundId id = next_++;
    paths_.insert(id, path);
    return id;
}

void FakeSystemSounds::playSound(SoundId id) {
    if (id == kVibrate) {
        played_.append(id);
    } else if (paths_.contains(id)) {
        played_.append(id);
        playedNames_.append(QFileInfo(paths_.value(id)).fileName());
    }
}

}  // namespace platform
