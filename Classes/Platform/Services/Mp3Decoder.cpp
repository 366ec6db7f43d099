/*
 * Routes MP3 decoding to the media module's function table. It also runs the decoding off the main
 * thread for callers who want the result back as a main-queue task.
 */
#include "Platform/Services/Mp3Decoder.h"

#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Core/ModuleLoader.h"
#include "Platform/Services/MediaModule.h"

namespace platform {

std::optional<DecodedAudio> decodeMp3File(const QString& path, QString* error,
                                          const Mp3Limits& limits) {
    std::optional<ModuleError> problem;
    const auto* module = ModuleLoader::table<MediaModule>(&problem);
    if (!module) {
        if (error) {
            *error = problem->description;
        }
        return std::nullopt;
    }
    return module->decodeMp3File(path, error, limits);
}

void decodeMp3FileInBackground(const QString& path, Mp3Decoded done, Mp3Limits limits) {
    // The decoding runs on the global queue, where limits.proceed is asked; only the posted answer
    // returns to the main thread, and a null done just drops it.
    DispatchQueue::global()->async(
        [path, done = std::move(done), limits = std::move(limits)]() mutable {
            QString problem;
            std::optional<DecodedAudio> audio = decodeMp3File(path, &problem, limits);
            MainQueue::instance().post(
                [audio = std::move(audio), problem, done = std::move(done)]() mutable {
                    if (done) {
                        done(std::move(audio), problem);
                    }
                });
        });
}

}  // namespace platform
