// What the member waits for when sending a text in an open conversation,
// measured as the app runs: the stand-in answers each page as the app asks
// for it (20 messages), every page packed once, and only the work of the
// app's thread is timed (its processor time; waits for the stand-in sleep).
//  - the append: the row shown at once and the table laid out again, with
//    100, 200, 1,000 and 10,000 rows shown (paged back to that many);
//  - the frame after a send: the append, then the window's paint, at the
//    phone's scale, for sends the server accepts, ten in a series on one
//    screen (each answer and the newest page it brings taken in before the
//    next send), the first send of each screen and the later ones reported
//    apart. Its anchor, from the same run and interleaved with it, is a
//    still frame of the same screen just before each send: the window
//    painted again with nothing changed. The goal: every send's frame at
//    most twice the still frame just before it (max_x_own_still;
//    sends_over_2x counts those past it) and within one frame of 16.7 ms
//    (over_16.7ms). A single frame's time swings with the machine, so the
//    still frames give the floor of that swing too: still_pairs_over_2x
//    counts still frames of one screen, doing the same work, that are more
//    than twice apart. The same for sends the server refuses (the row goes
//    again), beside it;
//  - the send cycle in conversations of 100, 1,000 and 10,000 messages: the
//    append and its frame, the server's answer, the newest page fetched
//    again (one message more: the server's copy), its rows shown and the
//    frame painted; beside it the still frame of the same screen.
// A member is signed in throughout, as when sending. Figures are medians
// over the timed sends (the Time column is their mean).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "App/AppScreens.h"
#include "BenchService.h"
#include "Core/AppConfig.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "StandinService.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"

namespace {

standin::StandinService* service = nullptr;
constexpr double kFrameBudgetMs = 1000.0 / 60;

// Message i of the conversation: a text of one to four sentences.
QJsonObject messageNumber(int i) {
    return QJsonObject{{"chat_id", QString::number(i)},
                       {"content_type", "text"},
                       {"content", QStringLiteral("第%1条消息：今天天气很好，我们一起去公园散步吧")
                                       .repeated(1 + i % 4)
                                       .arg(i)},
                       {"is_self", i % 2},
                       {"created_at", 1456560000 + i}};
}

// A conversation of `total` messages that grows by one with each text sent,
// served a page at a time as the app asks ("page", "per_page"), newest
// first. The messages are encoded once and each page packed once.
class PagedConversation {
  public:
    PagedConversation(int total, int most) : total_(total) {
        for (int i = 1; i <= most; ++i) {
            encoded_.append(QJsonDocument(messageNumber(i)).toJson(QJsonDocument::Compact));
        }
    }
    QByteArray page(int number, int perPage) {
        const QMutexLocker lock(&mutex_);
        number = std::max(1, number);
        perPage = std::max(1, perPage);
        const QString key = QStringLiteral("%1/%2/%3").arg(total_).arg(number).arg(perPage);
        if (const auto packed = pages_.constFind(key); packed != pages_.cend()) {
            return *packed;
        }
        QByteArray page = QByteArrayLiteral(R"({"error":0,"can_message":true,"total_entries":)") +
                          QByteArray::number(total_) + QByteArrayLiteral(R"(,"list":[)");
        const int newest = total_ - (number - 1) * perPage;
        for (int i = newest; i > std::max(0, newest - perPage); --i) {
            page += encoded_.at(i - 1);
            page += i > std::max(1, newest - perPage + 1) ? "," : "";
        }
        page += "]}";
        pages_.insert(key, page);
        return page;
    }
    void sent() {
        const QMutexLocker lock(&mutex_);
        total_ = std::min<int>(total_ + 1, int(encoded_.size()));
    }
    QString newestId() {
        const QMutexLocker lock(&mutex_);
        return QString::number(total_);
    }

  private:
    QMutex mutex_;
    QList<QByteArray> encoded_;
    QHash<QString, QByteArray> pages_;
    int total_;
};

void serve(const std::shared_ptr<PagedConversation>& conversation, bool accept) {
    service->answerWith(QStringLiteral("GET"), QStringLiteral("/api/messages/show"),
                        [conversation](const standin::RecordedRequest& request) {
                            return standin::Reply::json(conversation->page(
                                request.param(QStringLiteral("page")).toInt(),
                                request.param(QStringLiteral("per_page")).toInt()));
                        });
    if (!accept) {
        // The server takes the text back at once (-5): the row goes again, so
        // every append finds the conversation at its size.
        service->answer(QStringLiteral("POST"), QStringLiteral("/api/messages"),
                        standin::Reply::json(R"({"error":-5})"));
        return;
    }
    service->answerWith(QStringLiteral("POST"), QStringLiteral("/api/messages"),
                        [conversation](const standin::RecordedRequest&) {
                            conversation->sent();
                            return standin::Reply::json(R"({"error":0,"can_message":true})");
                        });
}

// The processor time of the calling thread, in milliseconds.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the app's event loop until `done`, asleep while nothing comes (the
// stand-in works on threads of its own); false after 10 s.
bool runUntil(const std::function<bool()>& done) {
    QTimer wake;  // a turn now and then, should a condition change unannounced
    wake.start(5);
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform::MainQueue::instance().runDue();
    }
    return true;
}

// Lets the answers in flight arrive, their work run and the animations end.
void settle(platform::ScreenDriver& driver) {
    runUntil([] { return ApiSessionClient::sharedClient().requestsInFlight() == 0; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    platform::MainQueue::instance().runDue();
    driver.advance(1);
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value 9 samples of 10 stay within.
double ninetiethPercentile(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.9))];
}

// An open conversation screen showing `rows` messages (the newest page, then
// older ones pulled in as the member does by pulling the top down).
struct OpenConversation {
    explicit OpenConversation(int rows) {
        auto nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        driver.start(&delegate, nav);
        screen = std::dynamic_pointer_cast<MessagerViewController>(
            platform::StoryboardRegistry::shared()
                .makeScreen(QLatin1String(MessagerViewController::kSceneName))
                .value);
        nav->pushViewController(screen, false);
        driver.advance(0.1);
        const auto shown = [this] { return int(screen->tableViewData().size()); };
        runUntil([&] { return shown() > 0; });
        while (shown() < rows) {
            const int before = shown();
            screen->loadMoreData();
            if (!runUntil([&] { return shown() > before; })) {
                break;
            }
        }
        settle(driver);
        screen->scrollToBottomAnimated(false);
        settle(driver);
    }
    ~OpenConversation() {
        screen.reset();
        platform::Application::shared().reset();
    }
    void send() { screen->didSendText(QStringLiteral("刚发出的一条消息")); }
    // The window's own paint, now.
    void paint() { driver.keyWindow().window().widget()->repaint(); }
    int rows() const { return int(screen->tableViewData().size()); }

    platform::ApplicationDelegate delegate;
    platform::ScreenDriver driver{QSizeF(320, 568)};
    std::shared_ptr<MessagerViewController> screen;
};

// Times `work` on the app's thread, in milliseconds.
double timed(const std::function<void()>& work) {
    const double start = threadMs();
    work();
    return threadMs() - start;
}

void report(benchmark::State& state, const std::vector<double>& samples,
            const std::vector<double>& still, int rows) {
    state.counters["rows"] = rows;
    state.counters["median_ms"] = median(samples);
    state.counters["p90_ms"] = ninetiethPercentile(samples);
    if (!still.empty()) {
        state.counters["still_ms"] = median(still);
        state.counters["x_still"] = median(samples) / std::max(1e-9, median(still));
    }
}

// The append alone (`withFrame` false) or with the window's paint after it;
// either way the still frame of the same screen runs between the sends.
void appendASentText(benchmark::State& state, bool withFrame) {
    const int count = int(state.range(0));
    serve(std::make_shared<PagedConversation>(count, count), false);
    OpenConversation open(count);
    for (int warm = 0; warm < 5; ++warm) {  // fonts and caches, untimed
        open.send();
        open.paint();
        settle(open.driver);
        open.paint();
    }
    std::vector<double> samples, still;
    int over = 0;
    for (auto _ : state) {
        const double ms = timed([&] {
            open.send();
            if (withFrame) {
                open.paint();
            } else {
                open.screen->tableView()->layoutIfNeeded();
            }
        });
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
        over += ms > kFrameBudgetMs ? 1 : 0;
        settle(open.driver);  // the refusal takes the row away again
        open.paint();
        still.push_back(timed([&] { open.paint(); }));
    }
    report(state, samples, still, open.rows());
    if (withFrame) {
        state.counters["over_16.7ms"] = over;
    }
}

// Conversations of 100, 200, 1,000 and 10,000 messages, timed by hand.
void atTheFourSizes(benchmark::internal::Benchmark* sizes) {
    sizes->Arg(100)
        ->Arg(200)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

void BM_AppendASentText(benchmark::State& state) {
    appendASentText(state, false);
}
BENCHMARK(BM_AppendASentText)->Apply(atTheFourSizes)->Iterations(30);

void BM_FrameAfterARefusedSend(benchmark::State& state) {
    appendASentText(state, true);
}
BENCHMARK(BM_FrameAfterARefusedSend)->Apply(atTheFourSizes)->Iterations(50);

// The frames of accepted sends, apart: the first of a screen, the later ones.
struct SendFrames {
    std::vector<double> first, later, stillFirst, stillLater;
    double mostTimesItsStill = 0;  // the largest of each send over its own still frame
    int sendsOverTwice = 0;        // sends past twice their own still frame
    // The noise floor beside it: still frames past twice the still frame of
    // the same screen before them, which did the same work.
    int stillsOverTwice = 0;
    int stillPairs = 0;
    double previousStill = 0;
    int over = 0;

    void add(int send, double ms, double still) {
        (send == 0 ? first : later).push_back(ms);
        (send == 0 ? stillFirst : stillLater).push_back(still);
        const double times = ms / std::max(1e-9, still);
        mostTimesItsStill = std::max(mostTimesItsStill, times);
        sendsOverTwice += times > 2 ? 1 : 0;
        if (send > 0) {
            ++stillPairs;
            const double apart =
                std::max(still, previousStill) / std::max(1e-9, std::min(still, previousStill));
            stillsOverTwice += apart > 2 ? 1 : 0;
        }
        previousStill = still;
        over += ms > kFrameBudgetMs ? 1 : 0;
    }
    void report(benchmark::State& state, int rows) const {
        const auto most = [](const std::vector<double>& values) {
            return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
        };
        state.counters["rows"] = rows;
        state.counters["first_ms"] = median(first);
        state.counters["first_still_ms"] = median(stillFirst);
        state.counters["first_x_still"] = median(first) / std::max(1e-9, median(stillFirst));
        state.counters["later_ms"] = median(later);
        state.counters["later_still_ms"] = median(stillLater);
        state.counters["later_x_still"] = median(later) / std::max(1e-9, median(stillLater));
        state.counters["later_p90_ms"] = ninetiethPercentile(later);
        state.counters["max_ms"] = std::max(most(first), most(later));
        state.counters["max_x_own_still"] = mostTimesItsStill;
        state.counters["sends"] = double(first.size() + later.size());
        state.counters["sends_over_2x"] = sendsOverTwice;
        state.counters["still_pairs"] = stillPairs;
        state.counters["still_pairs_over_2x"] = stillsOverTwice;
        state.counters["over_16.7ms"] = over;
    }
};

// The three frames apart, each a function of its own, so that a profile
// (valgrind --tool=callgrind) counts each on its own: never inlined, and
// never folded into one though two have the same body.
#if defined(__clang__)
#define FRAME_APART [[gnu::noinline]]
#else
#define FRAME_APART [[gnu::noipa]]
#endif
FRAME_APART void stillFrame(OpenConversation& open) {
    open.paint();
}
FRAME_APART void firstSendsFrame(OpenConversation& open) {
    open.send();
    open.paint();
}
FRAME_APART void laterSendsFrame(OpenConversation& open) {
    open.send();
    open.paint();
}

// Accepted sends in a series, each screen opened afresh at `count` rows:
// before each send a still frame, then the send with its frame (timed), then
// the answer and the newest page with the server's copy taken in and the
// animations ended, untimed.
void BM_FrameAfterASend(benchmark::State& state) {
    constexpr int kSends = 10;  // on each screen
    const int count = int(state.range(0));
    const int most = count + kSends * int(state.max_iterations + 1);
    auto conversation = std::make_shared<PagedConversation>(count, most);
    serve(conversation, true);
    const auto acceptedSend = [&](OpenConversation& open, bool first) {
        open.paint();
        const double still = timed([&] { stillFrame(open); });
        const double ms = timed([&] { first ? firstSendsFrame(open) : laterSendsFrame(open); });
        runUntil([&] {
            return open.screen->tableViewData().last()->chat_id == conversation->newestId();
        });
        settle(open.driver);
        return std::pair{ms, still};
    };
    {
        OpenConversation warm(MessagerViewController::kPerPage);  // fonts and caches, untimed
        for (int send = 0; send < 3; ++send) {
            acceptedSend(warm, send == 0);
        }
    }
    SendFrames frames;
    int rows = 0;
    for (auto _ : state) {
        OpenConversation open(count);
        rows = open.rows();
        double total = 0;
        for (int send = 0; send < kSends; ++send) {
            const auto [ms, still] = acceptedSend(open, send == 0);
            frames.add(send, ms, still);
            total += ms;
        }
        state.SetIterationTime(total / kSends / 1e3);
    }
    frames.report(state, rows);
}
BENCHMARK(BM_FrameAfterASend)->Apply(atTheFourSizes)->Iterations(5);

// The whole send: the append and its frame, the answer, the newest page
// fetched again with the server's copy, its rows and the frame that shows
// them. wall_ms adds the waits for the stand-in.
void BM_SendCycle(benchmark::State& state) {
    constexpr int kSends = 40;
    const int count = int(state.range(0));
    auto conversation = std::make_shared<PagedConversation>(count, count + kSends);
    serve(conversation, true);
    OpenConversation open(MessagerViewController::kPerPage);
    const auto cycle = [&] {
        open.send();
        open.paint();
        runUntil([&] {
            return open.screen->tableViewData().last()->chat_id == conversation->newestId();
        });
        open.paint();
    };
    for (int warm = 0; warm < 5; ++warm) {  // fonts and caches, untimed
        cycle();
        settle(open.driver);
    }
    std::vector<double> samples, walls, still;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double ms = timed(cycle);
        walls.push_back(double(wall.nsecsElapsed()) / 1e6);
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
        settle(open.driver);
        open.paint();
        still.push_back(timed([&] { open.paint(); }));
    }
    report(state, samples, still, open.rows());
    state.counters.erase("x_still");  // a cycle is more than a frame: the still one is a scale
    state.counters["wall_ms"] = median(walls);
}
BENCHMARK(BM_SendCycle)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");  // the window paints the phone's pixels
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    QApplication app(argc, argv);
    QTemporaryDir folders;
    const std::unique_ptr<standin::StandinService> stand = startBenchService(folders);
    if (!stand) {
        return 1;
    }
    service = stand.get();
    AppScreens::wireSession();
    ConversationScreens::registerScreens();
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    // Signed in, as a member is when sending: the session comes from the
    // signed-in member, not from the store.
    ModeUser member;
    member.uid = QStringLiteral("1001");
    member.sid = QStringLiteral("sid-1001");
    UsersManager::share().setUserOwner(member);
    ModeMessageUser partner;
    partner.uid = QStringLiteral("880101");
    partner.nickname = QStringLiteral("晓晴");
    UsersManager::share().set_userChatter(partner);
    platform::MainQueue::instance().useVirtualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
