// Memory over long use, with the stand-in service in a process of its own
// (its record of requests and its pictures must not count).
//
// BM_ConversationOpenAndClose: a conversation opened, its pages answered,
// and closed again, 200 times after 10 cycles of warm-up. The counters give
// the growth per cycle of the resident set (/proc/self/statm) and of the
// heap bytes in use (mallinfo2), in KiB, beside the target of 4 KiB.
//
// BM_ScrollAvatarRows: the visitors list paged to 10,000 rows, each with an
// avatar address of its own, scrolled through screen by screen to the end
// while every avatar shown is fetched, decoded and cached. The resident set
// grows by the image cache's memory and the rows' data; the counter
// rss_growth_mib stands beside anchor_mib, the growth measured in the same
// run over the same screen pushed, scrolled and popped with an empty list
// (after one such run of warm-up), and beside image_cache_cap_mib.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>

#include <memory>

#include "../support/ResidentMemory.h"
#include "Core/AppConfig.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Screens/StoryboardRegistry.h"
#include "Platform/Services/FakeAudioInput.h"
#include "Platform/Services/FakeAudioPlayer.h"
#include "Platform/Views/Image.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "UIExtensions/ImageCache/RingImageCache.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"
#include "ViewControllers/Tab5/UserCenterVisit.h"

namespace {

double residentKiB() {
    return testing_support::residentBytes() / 1024;
}

double heapInUseKiB() {
    return double(mallinfo2().uordblks) / 1024;
}

// The stand-in service program with its demo answers (or those of `demo`),
// on a free port.
class OutOfProcessService {
  public:
    bool start(const QString& demo = QString()) {
        const QString program = qEnvironmentVariable(
            "VELAMOR_STANDIN", QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/../../tools/standin-service"));
        const QString portFile = dir_.filePath(QStringLiteral("port"));
        QStringList arguments{QStringLiteral("--port-file"), portFile};
        if (!demo.isEmpty()) {
            arguments << QStringLiteral("--demo") << demo;
        }
        process_.start(program, arguments);
        if (!process_.waitForStarted(10000)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            QFile file(portFile);
            if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
                baseUrl_ =
                    QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(file.readAll());
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }
    ~OutOfProcessService() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QString baseUrl() const { return baseUrl_; }

  private:
    QTemporaryDir dir_;
    QProcess process_;
    QString baseUrl_;
};

// Runs the run loop until no request or picture decoding is out, then lets
// due tasks run.
void letAnswersArrive(platform::ScreenDriver& driver) {
    const auto busy = [] {
        return ApiSessionClient::sharedClient().requestsInFlight() > 0 ||
               platform::Image::decodesInFlight() > 0;
    };
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        driver.advance(0.05);
    } while (busy() && waited.elapsed() < 10000);
    driver.advance(0.5);
}

// A 320×568 window holding an empty navigation stack, as a tab holds one.
struct ScreenHost {
    platform::ApplicationDelegate delegate;
    platform::ScreenDriver driver{QSizeF(320, 568)};
    std::shared_ptr<platform::NavigationController> nav =
        std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());

    // False, with the benchmark marked as skipped, when the window did not start.
    bool start(benchmark::State& state) {
        if (driver.start(&delegate, nav)) {
            return true;
        }
        state.SkipWithError("the screen driver did not start");
        return false;
    }
};

void BM_ConversationOpenAndClose(benchmark::State& state) {
    OutOfProcessService service;
    if (!service.start()) {
        state.SkipWithError("the stand-in service program did not start");
        return;
    }
    QTemporaryDir documents;
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service.baseUrl());
    AppConfig::instance().setValue(QStringLiteral("paths/documents"), documents.path());
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    ConversationScreens::registerScreens();
    ModeMessageUser partner;
    partner.uid = QStringLiteral("880101");
    partner.nickname = QStringLiteral("晓晴");
    UsersManager::share().set_userChatter(partner);
    auto input = std::make_shared<platform::FakeAudioInput>();
    ZDChatManagerMedia media(documents.path(), input,
                             [] { return std::make_shared<platform::FakeAudioPlayer>(); });
    ScreenHost host;
    if (!host.start(state)) {
        return;
    }
    platform::ScreenDriver& driver = host.driver;
    std::shared_ptr<platform::NavigationController>& nav = host.nav;
    const auto cycle = [&] {
        auto made = platform::StoryboardRegistry::shared().makeScreen(
            QLatin1String(MessagerViewController::kSceneName));
        auto screen = std::dynamic_pointer_cast<MessagerViewController>(made.value);
        screen->setMedia(&media);
        nav->pushViewController(screen, true);
        letAnswersArrive(driver);
        nav->popViewController(true);
        screen.reset();
        letAnswersArrive(driver);
    };
    const int cycles = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            cycle();
        }
        const double rss = residentKiB();
        const double heap = heapInUseKiB();
        for (int i = 0; i < cycles; ++i) {
            cycle();
        }
        state.counters["rss_kib_per_cycle"] = (residentKiB() - rss) / cycles;
        state.counters["heap_kib_per_cycle"] = (heapInUseKiB() - heap) / cycles;
        state.counters["target_kib_per_cycle"] = 4;
    }
    nav.reset();
    platform::Application::shared().reset();
}
BENCHMARK(BM_ConversationOpenAndClose)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kAvatarRows = 10000;
constexpr int kRowsPerPage = UserCenterVisit::kPerPage;

// A demo folder whose visitors list has kAvatarRows rows over pages of 60,
// row n with the avatar "/avatars/n.png".
bool writeAvatarRowsDemo(const QString& folder) {
    const int pages = (kAvatarRows + kRowsPerPage - 1) / kRowsPerPage;
    QByteArray cases = "[";
    for (int page = 1; page <= pages; ++page) {
        QByteArray list;
        for (int n = (page - 1) * kRowsPerPage; n < std::min(page * kRowsPerPage, kAvatarRows);
             ++n) {
            list += QStringLiteral(R"(%1{"uid":"%2","nickname":"访客%2","age":"2%3",)"
                                   R"("height":"16%3","province":"浙江",)"
                                   R"("small_avatar":"/avatars/%2.png"})")
                        .arg(list.isEmpty() ? QString() : QStringLiteral(","))
                        .arg(n)
                        .arg(n % 10)
                        .toUtf8();
        }
        cases += QStringLiteral(R"(%1{"when":{"page":"%2"},"answer":{"total_pages":%3,)"
                                R"("current_page":%2,"per_page":%4,"list":[)")
                     .arg(page == 1 ? QString() : QStringLiteral(","))
                     .arg(page)
                     .arg(pages)
                     .arg(kRowsPerPage)
                     .toUtf8() +
                 list + "]}}";
    }
    cases += "]";
    QFile routes(QDir(folder).filePath(QStringLiteral("routes.json")));
    return routes.open(QIODevice::WriteOnly) &&
           routes.write("{\"GET /api/visit_histories\":" + cases + "}") > 0;
}

// A demo folder whose visitors list is empty.
bool writeNoRowsDemo(const QString& folder) {
    QFile routes(QDir(folder).filePath(QStringLiteral("routes.json")));
    return routes.open(QIODevice::WriteOnly) &&
           routes.write(QStringLiteral(R"({"GET /api/visit_histories":{"total_pages":1,)"
                                       R"("current_page":1,"per_page":%1,"list":[]}})")
                            .arg(kRowsPerPage)
                            .toUtf8()) > 0;
}

// The visitors list pushed, scrolled screen by screen to its end (a drag at
// the end asks for the next page while there are rows to come) and popped.
// The growth of the resident set from before the push to the end of the
// list, in KiB, and the rows it reached.
struct ScrollRun {
    double grownKiB = 0;
    double heapGrownKiB = 0;
    double kibPerRowAfter1000 = 0;
    int rows = 0;
};

ScrollRun scrollToTheEnd(platform::ScreenDriver& driver, platform::NavigationController& nav,
                         int expectedRows) {
    ScrollRun run;
    const double rss = residentKiB();
    const double heap = heapInUseKiB();
    auto visits = std::make_shared<UserCenterVisit>();
    nav.pushViewController(visits, false);
    letAnswersArrive(driver);
    platform::TableView* table = visits->tableView();
    double rssAtFirstThousand = 0;
    int steps = 0;
    while (table != nullptr && steps++ < 4 * kAvatarRows) {
        const int rows = int(visits->tableViewData().size());
        if (rssAtFirstThousand == 0 && rows >= 1000) {
            rssAtFirstThousand = residentKiB();
        }
        const double end = table->contentSize().height() - table->bounds().height();
        const double y = table->contentOffset().y();
        if (y < end - 0.5) {
            table->setContentOffset(QPointF(0, std::min(end, y + table->bounds().height())));
            table->layoutIfNeeded();
        } else if (rows < expectedRows) {
            driver.drag(QPointF(160, 480), QPointF(160, 120), 0.3);
        } else {
            break;
        }
        letAnswersArrive(driver);
    }
    run.rows = int(visits->tableViewData().size());
    run.grownKiB = residentKiB() - rss;
    run.heapGrownKiB = heapInUseKiB() - heap;
    run.kibPerRowAfter1000 =
        rssAtFirstThousand > 0 ? (residentKiB() - rssAtFirstThousand) / std::max(1, run.rows - 1000)
                               : 0;
    nav.popViewController(false);
    letAnswersArrive(driver);
    return run;
}

void BM_ScrollAvatarRows(benchmark::State& state) {
    QTemporaryDir demo;
    QTemporaryDir noRowsDemo;
    OutOfProcessService service;
    OutOfProcessService noRowsService;
    if (!writeAvatarRowsDemo(demo.path()) || !service.start(demo.path()) ||
        !writeNoRowsDemo(noRowsDemo.path()) || !noRowsService.start(noRowsDemo.path())) {
        state.SkipWithError("the stand-in service program did not start");
        return;
    }
    QTemporaryDir documents;
    QTemporaryDir caches;
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service.baseUrl());
    AppConfig::instance().setValue(QStringLiteral("paths/documents"), documents.path());
    AppConfig::instance().setValue(QStringLiteral("paths/caches"), caches.path());
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    RingImageCache::clearMemory();
    ScreenHost host;
    if (!host.start(state)) {
        return;
    }
    platform::ScreenDriver& driver = host.driver;
    std::shared_ptr<platform::NavigationController>& nav = host.nav;
    letAnswersArrive(driver);
    for (auto _ : state) {
        // The anchor: the same screen over an empty list, once to warm up.
        AppConfig::instance().setValue(QStringLiteral("api/base_url"), noRowsService.baseUrl());
        scrollToTheEnd(driver, *nav, 0);
        const ScrollRun bare = scrollToTheEnd(driver, *nav, 0);
        AppConfig::instance().setValue(QStringLiteral("api/base_url"), service.baseUrl());
        const ScrollRun run = scrollToTheEnd(driver, *nav, kAvatarRows);
        state.counters["rows"] = run.rows;
        state.counters["rss_growth_mib"] = run.grownKiB / 1024;
        state.counters["anchor_mib"] = bare.grownKiB / 1024;
        state.counters["image_cache_cap_mib"] =
            double(RingImageCache::kMemoryBudgetBytes) / (1024 * 1024);
        state.counters["heap_growth_mib"] = run.heapGrownKiB / 1024;
        state.counters["anchor_heap_mib"] = bare.heapGrownKiB / 1024;
        state.counters["rss_kib_per_row_after_1000"] = run.kibPerRowAfter1000;
        if (run.rows < kAvatarRows) {
            state.SkipWithError("the list did not reach its last row");
        }
    }
    nav.reset();
    platform::Application::shared().reset();
}
BENCHMARK(BM_ScrollAvatarRows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
