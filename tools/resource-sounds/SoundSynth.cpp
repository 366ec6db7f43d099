/*
 * Makes mono sample lists and encodes them as 16-bit PCM WAV. chime and rattle make sounds, join
 * puts two of them in a row, and wav is the last step, clamping and packing the samples.
 * sampleCount turns seconds into whole samples by truncation.
 */
#include "SoundSynth.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace soundsynth {

namespace {

// Truncates: 0.18 s gives 3969 samples at 22050 Hz.
qsizetype sampleCount(double seconds) {
    return static_cast<qsizetype>(seconds * kSampleRate);
}

}  // namespace

Samples chime(double frequency, double seconds, double volume) {
    Samples out;
    const qsizetype count = sampleCount(seconds);
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A linear fade-in over the first 10 ms and a decay of e^(-6t). The tone has a second
        // harmonic at 0.3 strength, and dividing by 1.3 keeps the sum within ±volume.
        const double attack = std::min(1.0, t / 0.01);
        const double decay = std::exp(-t * 6.0);
        const double tone = std::sin(2 * std::numbers::pi * frequency * t) +
                            0.3 * std::sin(4 * std::numbers::pi * frequency * t);
        out.append(static_cast<float>(volume * attack * decay * tone / 1.3));
    }
    return out;
}

Samples rattle(double seconds, int bursts, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0F, 1.0F);
    Samples out;
    const qsizetype count = sampleCount(seconds);
    // The envelope restarts at each burst: 0.6 s with 4 bursts gives 13230 samples, or 3307 per
    // burst.
    const qsizetype burst = count / std::max(1, bursts);
    out.reserve(count);
    float low = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double local = static_cast<double>(i % burst) / kSampleRate;
        const double envelope = std::exp(-local * 28.0);
        // A one-pole low-pass filter. low keeps its value from one sample to the next across
        // bursts.
        low = 0.7F * low + 0.3F * noise(random);  // soften the hiss
        out.append(static_cast<float>(0.8 * envelope) * low);
    }
    return out;
}

Samples join(const Samples& a, const Samples& b, double gapSeconds) {
    Samples out = a;
    // resize fills the gap with zeros, which is silence.
    out.resize(a.size() + sampleCount(gapSeconds), 0.0F);
    out.append(b);
    return out;
}

QByteArray wav(const Samples& samples) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Two bytes per sample. The RIFF size on the next line is 36 header bytes plus this data size.
    const auto dataSize = static_cast<quint32>(samples.size() * 2);
    stream.writeRawData("RIFF", 4);
    stream << quint32(36 + dataSize);
    stream.writeRawData("WAVEfmt ", 8);
    // The fmt chunk: chunk size 16, format 1 (PCM), 1 channel, the sample rate, a byte rate of
    // rate×2, a block align of 2, and 16 bits per sample.
    stream << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate)
           << quint32(kSampleRate * 2) << quint16(2) << quint16(16);
    stream.writeRawData("data", 4);
    stream << dataSize;
    for (float sample : samples) {
        // Values outside ±1 are clamped, then scaled to ±32767 and rounded.
        const float clipped = std::clamp(sample, -1.0F, 1.0F);
        stream << static_cast<qint16>(std::lround(clipped * 32767.0F));
    }
    return bytes;
}

}  // namespace soundsynth
