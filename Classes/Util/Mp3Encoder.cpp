/*
 * Looks up the encoder table of the media module through ModuleLoader and forwards the call to it;
 * a failed lookup becomes an EncoderFailed error.
 */
#include "Util/Mp3Encoder.h"

#include "Platform/Core/ModuleLoader.h"
#include "Util/Mp3EncoderModule.h"

std::optional<VoiceError> Mp3Encoder::encodeCaf(const QString& cafPath, const QString& mp3Path,
                                                qint64* frames) {
    // Zeroed first, so a caller sees 0 frames when the module cannot be loaded.
    if (frames) {
        *frames = 0;
    }
    std::optional<platform::ModuleError> problem;
    const auto* module = platform::ModuleLoader::table<Mp3EncoderModule>(&problem);
    if (!module) {
        return VoiceError{VoiceError::Kind::EncoderFailed, problem->description};
    }
    return module->encodeCaf(cafPath, mp3Path, frames);
}
