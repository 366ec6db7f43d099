/*
 * Holds the process-wide SystemSounds service and the fake's logic. shared() fills its slot on the
 * first call with a wrapper that asks the media module for the real service when first used.
 * setShared replaces that service, for instance with a FakeSystemSounds, which hands out ids for
 * existing files and records what was played.
 */
#include "Platform/Services/SystemSounds.h"

#include <QFileInfo>

#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/FakeSystemSounds.h"
#include "Platform/Services/MediaModule.h"

namespace platform {

namespace {

// The app's system sounds: the media module's, made on the first call.
// Without the module no file gets an id and nothing plays.
class ModuleSystemSounds : public SystemSounds {
  public:
    SoundId createSound(const QString& path) override {
        auto* real = inner();
        // A missing module answers 0, as a missing file does.
        return real ? real->createSound(path) : 0;
    }
    void playSound(SoundId id) override {
        if (auto* real = inner()) {
            real->playSound(id);
        }
    }
    void disposeSound(SoundId id) override {
        // inner_ is used directly rather than inner(), so disposing never loads the module.
        // Without the module no id was ever handed out.
        if (inner_) {
            inner_->disposeSound(id);
        }
    }

  private:
    SystemSounds* inner() {
        if (!inner_) {
            if (const auto* module = ModuleLoader::table<MediaModule>()) {
                inner_ = module->makeSystemSounds();
            }
        }
        return inner_.get();
    }

    std::shared_ptr<SystemSounds> inner_;
};

std::shared_ptr<SystemSounds>& sharedSlot() {
    static std::shared_ptr<SystemSounds> sounds;
    return sounds;
}

}  // namespace

SystemSounds& SystemSounds::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<ModuleSystemSounds>();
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
    // kVibrate is skipped, so a file never receives the vibration id: after 4094 the next file
    // gets 4096.
    if (next_ == kVibrate) {
        ++next_;
    }
    const SoundId id = next_++;
    paths_.insert(id, path);
    return id;
}

void FakeSystemSounds::playSound(SoundId id) {
    // The vibration is recorded among the played ids but has no file name, so playedNames_ lists
    // only files.
    if (id == kVibrate) {
        played_.append(id);
    } else if (paths_.contains(id)) {
        played_.append(id);
        playedNames_.append(QFileInfo(paths_.value(id)).fileName());
    }
}

}  // namespace platform
