// GET throughput against the stand-in service (which keeps connections
// open, as a real server does) with 1, 10 and 100 requests in flight: through
// the client's transport on the run loop, and beside it the anchor, a minimal
// libcurl multi loop that reuses kept connections as the transport does (and,
// for comparison, one that opens a fresh connection per request). Each
// iteration is one round of 400 requests, after one round of warm-up; the
// rate is items_per_second.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

#include "Network/CurlTransport.h"
#include "StandinService.h"

namespace {

constexpr int kPerRound = 400;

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

void BM_TransportGet(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    CurlTransport transport;
    CurlTransport::Request request;
    request.url = pingUrl();
    int failures = 0;
    const auto round = [&] {
        int started = 0;
        int done = 0;
        std::function<void()> startOne = [&] {
            ++started;
            transport.start(request, [&](CurlTransport::Response response) {
                ++done;
                failures += response.status == 200 ? 0 : 1;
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
    };
    round();  // connections up, as in a running app
    for (auto _ : state) {
        round();
        state.PauseTiming();
        service().clearRequests();
        state.ResumeTiming();
    }
    if (failures > 0) {
        state.SkipWithError("requests failed");
    }
    state.SetItemsProcessed(state.iterations() * kPerRound);
}
BENCHMARK(BM_TransportGet)->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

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
                }
            }
            if (done < kPerRound) {
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
        }
    };
    round();
    for (auto _ : state) {
        round();
        state.PauseTiming();
        service().clearRequests();
        state.ResumeTiming();
    }
    curl_multi_cleanup(multi);
    if (failures > 0) {
        state.SkipWithError("requests failed");
    }
    state.SetItemsProcessed(state.iterations() * kPerRound);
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    service().stop();
    return 0;
}
