/*
 * Resamples and remaps PCM chunks by carrying three pieces of state between calls: pending_ holds
 * the bytes of an incomplete frame, previous_ the last converted frame, and position_ the
 * fractional read position counted from that frame. Each call decodes the whole frames to floats,
 * interpolates an output frame every step_ source frames, and keeps the last frame so the next
 * chunk continues from it.
 */
#include "PcmConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

// step_ is source frames per output frame; for example, 48000 to 16000 gives 3.0.
PcmConverter::PcmConverter(const QAudioFormat& source, int targetRate, int targetChannels)
    : source_(source),
      targetRate_(targetRate),
      targetChannels_(targetChannels),
      step_(double(source.sampleRate()) / double(targetRate)),
      previous_(targetChannels, 0.f) {}

float PcmConverter::sample(const char* frame, int channel) const {
    // A channel past the source's last one reads that last channel, so a mono source fills every
    // target channel.
    const int index = std::min(channel, source_.channelCount() - 1);
    const char* at = frame + static_cast<std::ptrdiff_t>(index) * source_.bytesPerSample();
    switch (source_.sampleFormat()) {
        case QAudioFormat::UInt8:
            // Unsigned 8-bit samples centre on 128: 0 maps to -1 and 255 to about 0.99.
            return (float(quint8(*at)) - 128.f) / 128.f;
        case QAudioFormat::Int16: {
            qint16 v;
            // memcpy avoids unaligned reads from the byte buffer.
            std::memcpy(&v, at, sizeof v);
            return float(v) / 32768.f;
        }
        case QAudioFormat::Int32: {
            qint32 v;
            std::memcpy(&v, at, sizeof v);
            return float(double(v) / 2147483648.0);
        }
        case QAudioFormat::Float: {
            float v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        default:
            return 0.f;
    }
}

void PcmConverter::convert(const QByteArray& bytes, QVector<qint16>& out) {
    const int frameBytes = source_.bytesPerFrame();
    // An unusable format or target converts nothing, and the bytes are not kept either.
    if (frameBytes <= 0 || targetRate_ <= 0 || targetChannels_ <= 0) {
        return;
    }
    pending_.append(bytes);
    const qsizetype frames = pending_.size() / frameBytes;
    if (frames == 0) {
        return;
    }
    // The frames as floats in the target's channels, after the one carried
    // from the previous call.
    const int lead = hasPrevious_ ? 1 : 0;
    // Slot 0 holds the carried frame when there is one, so interpolation spans the boundary
    // between chunks.
    QVector<float> buffer((frames + lead) * targetChannels_);
    if (hasPrevious_) {
        std::copy(previous_.cbegin(), previous_.cend(), buffer.begin());
    }
    for (qsizetype f = 0; f < frames; ++f) {
        const char* frame = pending_.constData() + f * frameBytes;
        for (int c = 0; c < targetChannels_; ++c) {
            buffer[(f + lead) * targetChannels_ + c] = sample(frame, c);
        }
    }
    pending_.remove(0, frames * frameBytes);

    const qsizetype count = frames + lead;
    // Output frames at positions before the last frame, which is carried to
    // the next call to interpolate towards its first frame.
    while (position_ + 1 < double(count)) {
        const qsizetype i = qsizetype(std::floor(position_));
        const float frac = float(position_ - double(i));
        for (int c = 0; c < targetChannels_; ++c) {
            const float a = buffer[i * targetChannels_ + c];
            const float b = buffer[(i + 1) * targetChannels_ + c];
            // Scaled back to 16 bits and clamped, so a full-scale float does not wrap around.
            const float v = std::clamp((a + (b - a) * frac) * 32768.f, -32768.f, 32767.f);
            out.append(qint16(std::lround(v)));
        }
        position_ += step_;
    }
    position_ -= double(count - 1);
    std::copy(buffer.cend() - targetChannels_, buffer.cend(), previous_.begin());
    hasPrevious_ = true;
}

}  // namespace platform
