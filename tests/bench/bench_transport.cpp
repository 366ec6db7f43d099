// GET throughput against the stand-in service with 1, 10 and 100 requests
// in flight, every figure beside an anchor that does the same work in the
// same run:
//  - the transport over kept connections (the stand-in keeps them open, as a
//    real server does) beside the same transport and requests against a
//    second stand-in that closes each connection after its answer, so every
//    request opens a fresh one;
//  - the transport beside a minimal libcurl multi loop sending the same
//    requests (the same header lines, easy-handle and connection-cache
//    options as the transport sets, kept connections, a fresh easy handle
//    per request as the transport takes one) in a plain poll loop.
// Each iteration is one round of 400 requests, after one round of warm-up;
// the rate is items_per_second and client_us_per_req the processor time of
// the client's thread per request. The runs are interleaved (random order of
// repetitions) unless the command line says otherwise, and a table at the end
// gives the medians with their ratios. The whole road of a read (headers,
// signing, the time-out, decoding) is timed too, beside the bare transport.
// Last, the transport and the loop take turns round by round, and the
// median of the ratios of those back-to-back pairs is printed: the figure
// that a drift in the machine's load moves least.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/AppConfig.h"
#include "Core/Log.h"
#include "Models/ModeBase.h"
#include "Network/ApiSessionClient.h"
#include "Network/CurlTransport.h"
#include "StandinService.h"
#include "http/CurlEngine.h"

namespace {

constexpr int kPerRound = 400;
constexpr int kInFlight[] = {1, 10, 100};

// What one run measured.
struct Figures {
    double rate = 0;       // requests per second
    double cpuPerReq = 0;  // microseconds of the client's thread per request
};

// The figures of each run, by benchmark and requests in flight (one entry per
// repetition), for the table at the end.
std::map<std::pair<std::string, int>, std::vector<Figures>>& runs() {
    static std::map<std::pair<std::string, int>, std::vector<Figures>> all;
    return all;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the client's thread alone over the measured rounds
// of one run (the stand-in serves on threads of its own): the client's cost
// per request, which the load of the machine moves far less than the rate.
class CpuClock {
  public:
    void resume() { start_ = threadCpuSeconds(); }
    void pause() { seconds_ += threadCpuSeconds() - start_; }
    // Reports the figure with the run, under `name` for the table.
    void report(benchmark::State& state, const std::string& name) const {
        state.SetLabel(name);
        state.counters["client_us_per_req"] =
            seconds_ * 1e6 / (double(state.iterations()) * kPerRound);
    }

  private:
    double start_ = 0;
    double seconds_ = 0;
};

// Prints Google Benchmark's report and keeps the figures of the runs it
// reports, by label and requests in flight, for the table. Only those: a
// benchmark's first runs, which size its repetitions, are timed too but not
// reported.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only, as Google Benchmark's own report.
    TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        static const std::string kInFlight = "in_flight:";
        for (const Run& run : reports) {
            const auto cpu = run.counters.find("client_us_per_req");
            const auto rate = run.counters.find("items_per_second");
            const size_t at = run.run_name.args.find(kInFlight);
            if (run.run_type != Run::RT_Iteration || run.error_occurred ||
                cpu == run.counters.end() || rate == run.counters.end() ||
                at == std::string::npos) {
                continue;
            }
            const int inFlight = std::atoi(run.run_name.args.c_str() + at + kInFlight.size());
            runs()[{run.report_label, inFlight}].push_back({rate->second.value, cpu->second.value});
        }
    }
};

standin::StandinService* startService(bool keepAlive) {
    auto* s = new standin::StandinService(QStringLiteral("bench"));
    s->setKeepAlive(keepAlive);
    s->start();
    s->answer(QStringLiteral("GET"), QStringLiteral("/api/ping"),
              standin::Reply::json(R"({"error":0,"error_reason":"","total_entries":1})"));
    return s;
}

// Keeps its connections open between requests, as a real server does.
standin::StandinService& keptService() {
    static standin::StandinService* instance = startService(true);
    return *instance;
}

// The same, for the anchor's connections while the transport keeps its own
// open (a stand-in serves 128 connections at a time).
standin::StandinService& keptServiceForAnchor() {
    static standin::StandinService* instance = startService(true);
    return *instance;
}

// Closes every connection after its answer: each request opens a fresh one.
standin::StandinService& closingService() {
    static standin::StandinService* instance = startService(false);
    return *instance;
}

QByteArray pingUrl(const standin::StandinService& service) {
    return (service.baseUrl() + QStringLiteral("/api/ping?page=1&per_page=20")).toUtf8();
}

// The header lines of an ordinary request, as ApiSessionClient sends them.
const QList<QPair<QByteArray, QByteArray>>& clientHeaders() {
    static const QList<QPair<QByteArray, QByteArray>> headers = {
        {"x-code", "velamor"},          {"x-platform", "jailbreak"},
        {"x-platform-version", "12.0"}, {"x-ua", "Desktop"},
        {"x-soft-version", "1.0.0"},    {"x-api-version", "1.5"},
        {"x-sid", "0123456789abcdef"},  {"x-fr", "market_appstore_01"},
    };
    return headers;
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
// ones; the figures are kept under `name` unless a request failed.
void timeRounds(benchmark::State& state, const std::string& name, const int& failures,
                const std::function<void()>& round) {
    round();
    CpuClock clock;
    for (auto _ : state) {
        clock.resume();
        round();
        clock.pause();
        state.PauseTiming();
        keptService().clearRequests();
        closingService().clearRequests();
        state.ResumeTiming();
    }
    if (failures > 0) {
        state.SkipWithError("requests failed");
    } else {
        clock.report(state, name);
    }
    state.SetItemsProcessed(state.iterations() * kPerRound);
}

// The transport's side: the transport under test sending the ping request.
class TransportRounds {
  public:
    explicit TransportRounds(const standin::StandinService& service) {
        request_.url = pingUrl(service);
        request_.headers = clientHeaders();
    }

    void round(int inFlight) {
        chainRound(inFlight, [&](const std::function<void()>& finished) {
            transport_.start(request_, [&, finished](CurlTransport::Response response) {
                failures_ += response.status == 200 ? 0 : 1;
                finished();
            });
        });
    }

    const int& failures() const { return failures_; }

  private:
    CurlTransport transport_;
    CurlTransport::Request request_;
    int failures_ = 0;
};

// range(1) 1: against the stand-in that closes every connection.
void BM_TransportGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    const bool fresh = state.range(1) != 0;
    TransportRounds rounds(fresh ? closingService() : keptService());
    timeRounds(state, fresh ? "transport fresh" : "transport", rounds.failures(),
               [&] { rounds.round(inFlight); });
}
BENCHMARK(BM_TransportGet)
    ->ArgNames({"in_flight", "fresh"})
    ->ArgsProduct({{std::begin(kInFlight), std::end(kInFlight)}, {0, 1}})
    ->UseRealTime();

// The whole road of a read as a screen takes it: client headers, signing,
// form encoding, the transport, the time-out task and the completion on the
// main queue, and decoding into a record.
//
// The app's shared client keeps its connections for the app's life, and
// the stand-in holds a thread per kept connection that wakes every ten
// milliseconds or so to look at it: a hundred of them left behind would
// load the machine under every later run. So the pipeline talks to a
// stand-in of its own, stopped after the run, which closes them.
void BM_PipelineGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    const std::unique_ptr<standin::StandinService> service(startService(true));
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service->baseUrl());
    const QString url = service->baseUrl() + QStringLiteral("/api/ping");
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
    service->stop();
}
BENCHMARK(BM_PipelineGet)->ArgNames({"in_flight"})->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

size_t keep(char* data, size_t size, size_t count, void* body) {
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    return size * count;
}

// One request of the anchor: its easy handle, header lines and body.
struct LoopTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    QByteArray body;
    char error[CURL_ERROR_SIZE] = {};
};

// The anchor: libcurl's multi interface in a plain poll loop, sending what
// the transport sends with the options it sets (see CurlEngine::start).
class CurlLoopRounds {
  public:
    explicit CurlLoopRounds(const standin::StandinService& service)
        : url_(pingUrl(service)), multi_(curl_multi_init()) {
        curl_multi_setopt(multi_, CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, CurlEngine::kKeptConnections);
    }
    ~CurlLoopRounds() { curl_multi_cleanup(multi_); }
    CurlLoopRounds(const CurlLoopRounds&) = delete;
    CurlLoopRounds& operator=(const CurlLoopRounds&) = delete;

    void round(int inFlight) {
        int started = 0;
        int done = 0;
        for (; started < inFlight; ++started) {
            add();
        }
        while (done < kPerRound) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            bool added = false;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                finish(message->easy_handle);
                ++done;
                if (started < kPerRound) {
                    ++started;
                    add();
                    added = true;
                }
            }
            // New transfers start at once, without a wait in between.
            if (done < kPerRound && !added) {
                curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            }
        }
    }

    const int& failures() const { return failures_; }

  private:
    void add() {
        auto* transfer = new LoopTransfer;
        for (const auto& [name, value] : clientHeaders()) {
            transfer->headers =
                curl_slist_append(transfer->headers, QByteArray(name + ": " + value).constData());
        }
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, url_.constData());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_multi_add_handle(multi_, easy);
    }

    void finish(CURL* easy) {
        LoopTransfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        failures_ += status == 200 && !transfer->body.isEmpty() ? 0 : 1;
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        delete transfer;
    }

    QByteArray url_;
    CURLM* multi_;
    int failures_ = 0;
};

void BM_CurlLoopGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    CurlLoopRounds rounds(keptService());
    timeRounds(state, "curl loop", rounds.failures(), [&] { rounds.round(inFlight); });
}
BENCHMARK(BM_CurlLoopGet)->ArgNames({"in_flight"})->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// The value below which a share `q` of `values` lies (the nearest rank).
double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (q == 0.5 && n % 2 == 0) {
        return (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    return values[std::min(n - 1, size_t(q * double(n)))];
}

Figures median(const std::vector<Figures>& figures) {
    std::vector<double> rates;
    std::vector<double> cpu;
    for (const Figures& f : figures) {
        rates.push_back(f.rate);
        cpu.push_back(f.cpuPerReq);
    }
    return {quantile(rates, 0.5), quantile(cpu, 0.5)};
}

std::optional<Figures> medianOf(const std::string& name, int inFlight) {
    const auto it = runs().find({name, inFlight});
    if (it == runs().end() || it->second.empty()) {
        return std::nullopt;
    }
    return median(it->second);
}

// Each figure's median beside its anchor's from the same run.
void printAnchors() {
    std::printf(
        "\nGET, medians of each run  req/s     anchor req/s  ratio   client us/req  anchor us/req"
        "  ratio\n");
    const auto row = [](const char* what, int inFlight, const std::optional<Figures>& figure,
                        const std::optional<Figures>& anchor) {
        if (!figure || !anchor) {
            return;
        }
        std::printf("%-20s %3d  %9.0f  %12.0f  %5.2f  %13.1f  %13.1f  %5.2f\n", what, inFlight,
                    figure->rate, anchor->rate, figure->rate / anchor->rate, figure->cpuPerReq,
                    anchor->cpuPerReq, figure->cpuPerReq / anchor->cpuPerReq);
    };
    // Separate runs, seconds apart: on a shared machine their load differs
    // more than the two sides do. The back-to-back pairs below do not.
    std::printf("transport (kept) / curl loop (kept), separate runs (see the pairs below)\n");
    for (const int inFlight : kInFlight) {
        row("  in flight", inFlight, medianOf("transport", inFlight),
            medianOf("curl loop", inFlight));
    }
    std::printf("transport (kept) / transport (fresh connections)\n");
    for (const int inFlight : kInFlight) {
        row("  in flight", inFlight, medianOf("transport", inFlight),
            medianOf("transport fresh", inFlight));
    }
    std::printf("pipeline (headers, signing, decoding) / transport (kept)\n");
    for (const int inFlight : kInFlight) {
        row("  in flight", inFlight, medianOf("pipeline", inFlight),
            medianOf("transport", inFlight));
    }
}

// The client's processor time per request over one round.
template <typename Rounds>
double cpuPerRequest(Rounds& rounds, int inFlight) {
    const double start = threadCpuSeconds();
    rounds.round(inFlight);
    return (threadCpuSeconds() - start) * 1e6 / kPerRound;
}

constexpr int kPairs = 41;

// The transport and the minimal loop in back-to-back rounds, the order
// alternating, so that a change in the machine's load touches both halves of
// a pair alike (on a shared or virtual machine the processor time of a thread
// moves with its neighbours, and a repetition of a few seconds drifts): the
// median of the per-pair ratios, and the middle half of them.
void printPairedRounds() {
    std::printf("\ntransport (kept) / curl loop (kept), %d back-to-back pairs of rounds\n", kPairs);
    std::printf("  in flight  client us/req  anchor us/req  median ratio  middle half of ratios\n");
    for (const int inFlight : kInFlight) {
        TransportRounds transport(keptService());
        CurlLoopRounds loop(keptServiceForAnchor());
        transport.round(inFlight);  // connections up on both sides
        loop.round(inFlight);
        std::vector<double> client;
        std::vector<double> anchor;
        std::vector<double> ratios;
        for (int pair = 0; pair < kPairs; ++pair) {
            const bool transportFirst = pair % 2 == 0;
            const double first =
                transportFirst ? cpuPerRequest(transport, inFlight) : cpuPerRequest(loop, inFlight);
            const double second =
                transportFirst ? cpuPerRequest(loop, inFlight) : cpuPerRequest(transport, inFlight);
            client.push_back(transportFirst ? first : second);
            anchor.push_back(transportFirst ? second : first);
            ratios.push_back(client.back() / anchor.back());
            keptService().clearRequests();
            keptServiceForAnchor().clearRequests();
        }
        if (transport.failures() + loop.failures() > 0) {
            std::printf("  %9d  requests failed\n", inFlight);
            continue;
        }
        std::printf("  %9d  %13.1f  %13.1f  %12.2f  %9.2f to %.2f\n", inFlight,
                    quantile(client, 0.5), quantile(anchor, 0.5), quantile(ratios, 0.5),
                    quantile(ratios, 0.25), quantile(ratios, 0.75));
    }
}

// Interleaved runs unless the command line chooses: each benchmark and its
// anchors run in turn, several times, so a change in the machine's load
// touches both.
std::vector<char*> withDefaults(int argc, char** argv) {
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* flag) {
        return std::any_of(args.begin() + 1, args.end(),
                           [&](const char* arg) { return std::strstr(arg, flag) != nullptr; });
    };
    if (!given("--benchmark_repetitions")) {
        args.push_back(repetitions.data());
    }
    if (!given("--benchmark_enable_random_interleaving")) {
        args.push_back(interleave.data());
    }
    args.push_back(nullptr);
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The app's own folders, as on a device (the vendor identifier lives there).
    QTemporaryDir folders;
    AppConfig::instance().setValue(QStringLiteral("paths/data"), folders.path());
    Log::applyDebugSetting();  // debug lines off, as the app starts
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<char*> args = withDefaults(argc, argv);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printAnchors();
    printPairedRounds();
    keptService().stop();
    keptServiceForAnchor().stop();
    closingService().stop();
    return 0;
}
