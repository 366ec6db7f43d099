#pragma once

#include <QAudioDevice>
#include <QBuffer>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

#include "Platform/Core/MainQueue.h"
#include "Platform/Services/AudioPlayer.h"
#include "Platform/Services/Mp3Decoder.h"

class QAudioSink;

namespace platform {

// Plays an MP3 file through Qt Multimedia's default output: the file is
// decoded with libmpg123 on a thread of the pool, within the voice limits
// (Mp3Limits: its first 60 seconds), and pulled by an audio sink, converted
// to the device's preferred format when it does not take the file's own.
// prepare only checks the file and the output and starts the decoding; play
// starts the sound once the audio is there, and a file that turns out not
// to decode ends the playback unsuccessfully. Main thread only; a decoding
// still running when the player goes is stopped and its result dropped.
class QtAudioPlayer : public QObject, public AudioPlayer {
    Q_OBJECT
  public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;

    bool prepare(const QString& path) override;
    void play(double volume, FinishHandler onFinish) override;
    void pause() override;
    void stop() override;

  private:
    void decoded(std::optional<DecodedAudio> audio, const QString& problem);
    void start();
    void stateChanged();
    void end(bool successfully);

    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    FinishHandler onFinish_;
    QAudioDevice device_;
    bool decoding_ = false;
    bool failed_ = false;
    bool wantsPlay_ = false;
    double volume_ = 1;
    // Set when the player goes: the decoding stops at its next piece.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
    Lifetime lifetime_;
};

}  // namespace platform
