#pragma once

#include <QByteArray>
#include <QList>

// Small synthesiser for the bundle's sounds: samples at 22050 Hz, mono,
// written as 16-bit PCM WAV.
namespace soundsynth {

constexpr int kSampleRate = 22050;

using Samples = QList<float>;  // -1 to 1

// A tone of `frequency` Hz for `seconds`, with a quick attack and an
// exponential decay.
Samples chime(double frequency, double seconds, double volume);
// A rattle: bursts of filtered noise, `bursts` of them in `seconds`.
Samples rattle(double seconds, int bursts, unsigned seed);
// `b` appended to `a` after `gapSeconds` of silence.
Samples join(const Samples& a, const Samples& b, double gapSeconds = 0);
// The WAV file's bytes.
QByteArray wav(const Samples& samples);

}  // namespace soundsynth
