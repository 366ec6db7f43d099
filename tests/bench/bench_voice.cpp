// Encoding a full 60-second voice recording (11025 Hz stereo) into MP3. The
// counter x_realtime says how many times faster than real time it runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <vector>

#include "Util/CafFile.h"
#include "Util/Mp3Encoder.h"

namespace {

// Samples per second for each channel; a frame is one left and one right sample.
constexpr int kRate = 11025;
constexpr int kSeconds = 60;

// A voice-like recording: a gliding tone with a slow tremolo and some noise.
bool writeMinute(const QString& path) {
    CafWriter writer;
    if (!writer.open(path, kRate, 2)) {
        return false;
    }
    // Holds one second of interleaved stereo: 11025 frames × 2 = 22050 samples, refilled and
    // appended once per second of audio.
    std::vector<qint16> samples(size_t(kRate) * 2);
    // State of a linear congruential generator; a fixed seed makes every run write the same file.
    quint32 noise = 1;
    for (int second = 0; second < kSeconds; ++second) {
        for (int i = 0; i < kRate; ++i) {
            const double t = second + double(i) / kRate;
            // The pitch glides between 120 and 240 Hz and back every 1/0.3 ≈ 3.33 s.
            const double pitch = 180 + 60 * std::sin(2 * std::numbers::pi * 0.3 * t);
            // The tremolo runs from 0 to 1 three times a second.
            const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 3 * t);
            // Unsigned arithmetic wraps modulo 2^32, which is the generator's intended modulus.
            noise = noise * 1664525u + 1013904223u;
            // At most 9000 from the tone plus about 512 from the noise, since the top 16 bits as a
            // signed value divided by 64 lie in [−512, 512). The peak of about 9512 stays inside
            // the qint16 range.
            const double v = 9000 * envelope * std::sin(2 * std::numbers::pi * pitch * t) +
                             double(qint16(noise >> 16)) / 64;
            // Both channels get the same value, so the stereo file carries a mono signal.
            samples[size_t(i) * 2] = samples[size_t(i) * 2 + 1] = qint16(std::lround(v));
        }
        if (!writer.append(samples.data(), kRate)) {
            return false;
        }
    }
    return writer.finish();
}

void BM_EncodeSixtySeconds(benchmark::State& state) {
    // The directory and both files are removed when it goes out of scope at the end of the
    // benchmark.
    QTemporaryDir dir;
    const QString caf = dir.filePath(QStringLiteral("selfRecord.caf"));
    const QString mp3 = dir.filePath(QStringLiteral("myselfRecord_00.mp3"));
    if (!writeMinute(caf)) {
        state.SkipWithError("cannot write the recording");
        return;
    }
    for (auto _ : state) {
        if (Mp3Encoder::encodeCaf(caf, mp3)) {
            state.SkipWithError("encoding failed");
            return;
        }
    }
    // kIsRate divides by the measured time. For example, 10 iterations taking 6 s in all give 600
    // audio seconds / 6 s = 100× real time.
    state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeSixtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
