// GET throughput against the stand-in service (which keeps connections
// open, as a real server does) with 1, 10 and 100 requests in flight: through
// the client's transport on the run loop, and beside it the anchor, a minimal
// libcurl multi loop that reuses kept connections as the transport does (and,
// for comparison, one that opens a fresh connection per request). Each
// iteration is one round of 400 requests, after one round of warm-up; the
// rate is items_per_second. Both face the same stand-in, which packs each
// answer body once, as a server that caches its packed answers does. At the
// end a table puts the transport's medians beside their anchors: the libcurl
// loop (goal: at least 0.8 of it) and the transport of old, which opened a
// fresh connection per request (goal: twice its rate at 10 in flight).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/ModeBase.h"
#include "Network/ApiSessionClient.h"
#include "Network/CurlTransport.h"
#include "StandinService.h"

namespace {

constexpr int kPerRound = 400;

// Requests per second of the transport when every request opened a fresh
// connection, measured the same way (Release, medians) on the team's machine.
const std::map<int, double> kFreshTransportRate = {{1, 1480}, {10, 2330}, {100, 3820}};

// The rates of each run, by benchmark and requests in flight (one entry per
// repetition), for the table at the end.
std::map<std::pair<std::string, int>, std::vector<double>>& rates() {
    static std::map<std::pair<std::string, int>, std::vector<double>> all;
    return all;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Times the measured rounds of one run, as Google Benchmark's real time does,
// and the processor time of the client's thread alone (the stand-in serves on
// threads of its own): the client's cost per request, which the load of the
// machine moves far less than the rate.
class RateClock {
  public:
    void resume() {
        start_ = std::chrono::steady_clock::now();
        cpuStart_ = threadCpuSeconds();
    }
    void pause() {
        seconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        cpuSeconds_ += threadCpuSeconds() - cpuStart_;
    }
    void record(benchmark::State& state, const std::string& name, int inFlight) const {
        const double requests = double(state.iterations()) * kPerRound;
        if (seconds_ > 0) {
            rates()[{name, inFlight}].push_back(requests / seconds_);
            state.counters["client_us_per_req"] = cpuSeconds_ * 1e6 / requests;
        }
    }

  private:
    std::chrono::steady_clock::time_point start_;
    double seconds_ = 0;
    double cpuStart_ = 0;
    double cpuSeconds_ = 0;
};

standin::StandinService& service() {
    static standin::StandinService* instance = [] {
        auto* s = new standin::StandinService(QStringLiteral("bench"));
        s->setKeepAlive(true);
        s->start();
        s->answer(QStringLiteral("GET"), QStringLiteral("/api/ping"),
                  standin::Reply::json(R"({"error":0,"error_reason":"","total_entries":1})"));
        return s;
    }();
    return *instance;
}

QByteArray pingUrl() {
    return (service().baseUrl() + QStringLiteral("/api/ping?page=1&per_page=20")).toUtf8();
}

// Keeps `inFlight` requests going until kPerRound have finished: `start`
// starts one and calls its argument once that one has finished.
void chainRound(int inFlight, const std::function<void(const std::function<void()>&)>& start) {
    int started = 0;
    int done = 0;
    std::function<void()> startOne = [&] {
        ++started;
        start([&] {
            ++done;
            if (started < kPerRound) {
                startOne();
            }
        });
    };
    for (int i = 0; i < inFlight; ++i) {
        startOne();
    }
    while (done < kPerRound) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// One untimed round (connections up, as in a running app), then the timed
// ones; the rate is kept under `name` unless a request failed.
void timeRounds(benchmark::State& state, const std::string& name, const int& failures,
                const std::function<void()>& round) {
    const int inFlight = int(state.range(0));
    round();
    RateClock clock;
    for (auto _ : state) {
        clock.resume();
        round();
        clock.pause();
        state.PauseTiming();
        service().clearRequests();
        state.ResumeTiming();
    }
    if (failures > 0) {
        state.SkipWithError("requests failed");
    } else {
        clock.record(state, name, inFlight);
    }
    state.SetItemsProcessed(state.iterations() * kPerRound);
}

void BM_TransportGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    CurlTransport transport;
    CurlTransport::Request request;
    request.url = pingUrl();
    int failures = 0;
    timeRounds(state, "transport", failures, [&] {
        chainRound(inFlight, [&](const std::function<void()>& finished) {
            transport.start(request, [&, finished](CurlTransport::Response response) {
                failures += response.status == 200 ? 0 : 1;
                finished();
            });
        });
    });
}
BENCHMARK(BM_TransportGet)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// The whole road of a read as a screen takes it: client headers, signing,
// form encoding, the transport, the time-out task and the completion on the
// main queue, and decoding into a record.
void BM_PipelineGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service().baseUrl());
    const QString url = service().baseUrl() + QStringLiteral("/api/ping");
    int failures = 0;
    timeRounds(state, "pipeline", failures, [&] {
        chainRound(inFlight, [&](const std::function<void()>& finished) {
            Parameters parameters{{QStringLiteral("page"), 1}, {QStringLiteral("per_page"), 20}};
            ApiSessionClient::send<ModeBase>(
                ApiSessionClient::Method::Get, url, parameters,
                [&, finished](std::optional<ModeBase> record, std::optional<ApiError>) {
                    failures += record ? 0 : 1;
                    finished();
                });
        });
    });
}
BENCHMARK(BM_PipelineGet)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The anchor: libcurl's multi interface in a plain poll loop. range(1) 1
// opens a fresh connection per request (the send-once rule of writes).
void BM_CurlLoopGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    const bool fresh = state.range(1) != 0;
    const QByteArray url = pingUrl();
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    int failures = 0;
    const auto add = [&] {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // What the transport asks for too: compressed answers, HTTP/2 over TLS.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        if (fresh) {
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        }
        curl_multi_add_handle(multi, easy);
    };
    const auto round = [&] {
        int started = 0;
        int done = 0;
        for (; started < inFlight; ++started) {
            add();
        }
        while (done < kPerRound) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            bool added = false;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                long status = 0;
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
                failures += status == 200 ? 0 : 1;
                curl_multi_remove_handle(multi, message->easy_handle);
                curl_easy_cleanup(message->easy_handle);
                ++done;
                if (started < kPerRound) {
                    ++started;
                    add();
                    added = true;
                }
            }
            // New transfers start at once, without a wait in between.
            if (done < kPerRound && !added) {
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
        }
    };
    timeRounds(state, fresh ? "curl fresh" : "curl kept", failures, round);
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_CurlLoopGet)
    ->ArgNames({"in_flight", "fresh"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({100, 1})
    ->UseRealTime();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The transport's median rate beside its anchors, per requests in flight.
void printAnchors() {
    std::printf(
        "\nGET req/s (medians)  transport  curl loop  ratio (goal >= 0.80)"
        "  fresh-connection transport  ratio (goal >= 2 at 10)\n");
    for (const auto& [inFlight, freshRate] : kFreshTransportRate) {
        const auto transport = rates().find({"transport", inFlight});
        if (transport == rates().end()) {
            continue;
        }
        const double rate = median(transport->second);
        const auto loop = rates().find({"curl kept", inFlight});
        const double loopRate = loop == rates().end() ? 0 : median(loop->second);
        std::printf("%3d in flight         %9.0f  %9.0f  %20.2f  %26.0f  %23.2f\n", inFlight, rate,
                    loopRate, loopRate > 0 ? rate / loopRate : 0.0, freshRate, rate / freshRate);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The app's own folders, as on a device (the vendor identifier lives there).
    QTemporaryDir folders;
    AppConfig::instance().setValue(QStringLiteral("paths/data"), folders.path());
    Log::applyDebugSetting();  // debug lines off, as the app starts
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printAnchors();
    service().stop();
    return 0;
}
