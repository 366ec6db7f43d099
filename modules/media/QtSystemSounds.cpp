/*
 * Gives out increasing ids for QSoundEffect objects kept in a hash: 0 for a missing file, while
 * kVibrate is reserved for a vibration that is only logged.
 */
#include "QtSystemSounds.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include "MediaHost.h"

namespace platform {

SystemSounds::SoundId QtSystemSounds::createSound(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qCWarning(lcMedia) << "sounds: no sound file at" << path;
        return 0;
    }
    // Skips the reserved vibrate id, so no file sound ever gets it.
    if (next_ == kVibrate) {
        ++next_;
    }
    const SoundId id = next_++;
    auto effect = std::make_shared<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));
    effects_.insert(id, effect);
    return id;
}

void QtSystemSounds::playSound(SoundId id) {
    if (id == kVibrate) {
        qCDebug(lcMedia) << "sounds: vibrate";
        return;
    }
    // value gives a null pointer for an unknown or disposed id, so such ids play nothing.
    if (auto effect = effects_.value(id)) {
        effect->play();
    }
}

void QtSystemSounds::disposeSound(SoundId id) {
    effects_.remove(id);
}

bool QtSystemSounds::isLoading() const {
    // True while any effect is still in the Loading state.
    return std::any_of(effects_.cbegin(), effects_.cend(), [](const auto& effect) {
        return effect->status() == QSoundEffect::Loading;
    });
}

}  // namespace platform
