// Signing a request of 30 parameters and encoding it for the wire.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "Network/ApiSessionClient.h"
#include "Network/Util.h"

namespace {

// Ten each of three kinds in turn: integers, texts with a space and the characters + & = that form
// encoding must escape, and plain mixed-case values.
Parameters thirtyParameters() {
    Parameters parameters;
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) {
            parameters.insert(QStringLiteral("k%1").arg(i), i * 1000);
        } else if (i % 3 == 1) {
            parameters.insert(QStringLiteral("text%1").arg(i),
                              QStringLiteral("你好 a+b&c=%1").arg(i));
        } else {
            parameters.insert(QStringLiteral("Key_%1").arg(i), QStringLiteral("value-%1").arg(i));
        }
    }
    return parameters;
}

void BM_SignAndEncode30(benchmark::State& state) {
    const Parameters base = thirtyParameters();
    for (auto _ : state) {
        // A fresh copy each iteration, so nothing getParameters does to its argument carries into
        // the next iteration.
        Parameters parameters = base;
        Util::getParameters(parameters);
        QByteArray wire = ApiSessionClient::encodeForm(parameters);
        benchmark::DoNotOptimize(wire);
    }
}
BENCHMARK(BM_SignAndEncode30);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The signing log line is not what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.net.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
