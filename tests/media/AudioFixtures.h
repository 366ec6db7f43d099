#pragma once

#include <QVector>

#include <cmath>
#include <numbers>

namespace audio_fixtures {

// Interleaved stereo 16-bit samples of a sine wave on both channels.
inline QVector<qint16> stereoSine(double frequency, double seconds, int rate = 11025,
                                  double amplitude = 12000, qint64 firstFrame = 0) {
    const qint64 frames = qint64(std::llround(seconds * rate));
    QVector<qint16> samples(frames * 2);
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(firstFrame + i) / rate;
        const auto v =
            qint16(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * t)));
        samples[i * 2] = v;
        samples[i * 2 + 1] = v;
    }
    return samples;
}

// The power of one frequency in channel 0 (Goertzel).
inline double powerAt(const QVector<qint16>& samples, int channels, int rate, double frequency,
                      qint64 firstFrame, qint64 frames) {
    const double w = 2 * std::numbers::pi * frequency / rate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qint64 i = firstFrame; i < firstFrame + frames; ++i) {
        const double s0 = samples[i * channels] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The strongest whole frequency between `low` and `high` Hz in one second
// from the middle of channel 0.
inline double dominantFrequency(const QVector<qint16>& samples, int channels, int rate,
                                double low = 100, double high = 1000) {
    const qint64 frames = samples.size() / channels;
    const qint64 window = std::min<qint64>(rate, frames);
    const qint64 first = (frames - window) / 2;
    double best = low, bestPower = -1;
    for (double f = low; f <= high; f += 1) {
        const double p = powerAt(samples, channels, rate, f, first, window);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

}  // namespace audio_fixtures
