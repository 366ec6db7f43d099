#pragma once

#include <QBuffer>
#include <QObject>

#include <memory>

#include "Platform/Services/AudioPlayer.h"

class QAudioSink;

namespace platform {

// Plays an MP3 file through Qt Multimedia's default output: the file is
// decoded whole with libmpg123 (voice messages are short) and pulled by an
// audio sink, converted to the device's preferred format when it does not
// take the file's own.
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
    void stateChanged();
    void end(bool successfully);

    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    FinishHandler onFinish_;
};

}  // namespace platform
