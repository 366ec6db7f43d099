#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One playback of an audio file (MP3) on the platform's output. Made for one
// file: prepare opens it and starts its decoding, play starts it at the given
// volume (0 to 1), once decoded. The finish handler runs once on the main thread: true when the
// file played to its end, false when playback failed on the way. pause and
// stop never call it, and nothing is called once the player is destroyed.
class AudioPlayer {
  public:
    using FinishHandler = std::function<void(bool successfully)>;
    using Factory = std::function<std::shared_ptr<AudioPlayer>()>;

    virtual ~AudioPlayer() = default;

    // False when the file cannot be played (missing, unreadable, no output);
    // a file that turns out not to be audio ends the playback with false.
    virtual bool prepare(const QString& path) = 0;
    virtual void play(double volume, FinishHandler onFinish) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    // A new player: Qt Multimedia's default output unless a test put in its
    // own. The media module is loaded by prepare; without it prepare fails.
    static std::shared_ptr<AudioPlayer> make();
    static void setFactory(Factory factory);
    static void resetFactory() { setFactory(nullptr); }
};

}  // namespace platform
