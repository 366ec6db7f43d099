#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QVector>

namespace platform {

// Converts a stream of PCM bytes in a device's format (unsigned 8-bit,
// signed 16- or 32-bit or float samples, any channel count and rate) into
// 16-bit signed interleaved frames at a target rate and channel count. A
// mono source is copied to every target channel; extra source channels
// beyond the target's are dropped. The rate changes by linear interpolation,
// carried across calls, so chunks of any size join without a seam.
class PcmConverter {
  public:
    PcmConverter(const QAudioFormat& source, int targetRate, int targetChannels);

    // Appends the converted frames of `bytes` to `out` (a partial frame at
    // the end is kept for the next call).
    void convert(const QByteArray& bytes, QVector<qint16>& out);

  private:
    float sample(const char* frame, int channel) const;

    QAudioFormat source_;
    int targetRate_;
    int targetChannels_;
    double step_;
    double position_ = 0;
    bool hasPrevious_ = false;
    QVector<float> previous_;
    QByteArray pending_;
};

}  // namespace platform
