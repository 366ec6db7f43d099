#pragma once

#include <QString>

#include <optional>

#include "Util/VoiceError.h"

namespace media {

// LAME's encoding behind Mp3Encoder::encodeCaf (same contract).
std::optional<VoiceError> encodeCaf(const QString& cafPath, const QString& mp3Path, qint64* frames);

}  // namespace media
