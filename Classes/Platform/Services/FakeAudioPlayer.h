#pragma once

#include <QString>

#include "Platform/Services/AudioPlayer.h"

namespace platform {

// A player that tests drive by hand: it records what it was asked and ends
// its playback when the test says so.
class FakeAudioPlayer : public AudioPlayer {
  public:
    enum class State { Made, Prepared, Playing, Paused, Stopped, Ended };

    bool prepare(const QString& path) override;
    void play(double volume, FinishHandler onFinish) override;
    void pause() override;
    void stop() override;

    // Files whose name ends with this cannot be prepared (".bad" by default).
    void setUnplayableSuffix(const QString& suffix) { unplayableSuffix_ = suffix; }
    // The playback reaches its end, or fails while decoding.
    void finish();
    void failDecoding();

    State state() const { return state_; }
    QString path() const { return path_; }
    double volume() const { return volume_; }
    int ends() const { return ends_; }

  private:
    void end(bool successfully);

    State state_ = State::Made;
    QString path_;
    double volume_ = -1;
    int ends_ = 0;
    QString unplayableSuffix_ = QStringLiteral(".bad");
    FinishHandler onFinish_;
};

}  // namespace platform
