// The destiny list's row changes on a list of 100, 1,000 and 10,000 rows:
// rows appended at the end (scrolling to the end serves the next rows of the
// cache) and one member greeted by a tap on the heart, each alone (the
// table laid out) and with its frame (the list's window painted, as Qt paints
// it, which lays the table out first). Each list runs beside its anchor, the
// same change on a list of 100 rows in the same process, iteration by
// iteration; "x_100_rows" is the ratio, which should stay near 1 as the list
// grows. With the frame, "frame_ms" and "anchor_frame_ms" give the paint's
// share of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

#include "App/AppScreens.h"
#include "BenchService.h"
#include "Core/AppConfig.h"
#include "Models/ModeUser.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/DeviceInfo.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/KeyWindow.h"
#include "Platform/Screens/NavigationController.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Services/CredentialStore.h"
#include "Platform/Services/MemoryCredentialStore.h"
#include "Platform/Views/ImageView.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "StandinService.h"
#include "Store/AppDataHelper.h"
#include "Store/SLStoreUtil.h"
#include "ViewControllers/Discovery/DiscoveryScreens.h"
#include "ViewControllers/Discovery/Fate.h"
#include "ViewControllers/Discovery/FateCell.h"

namespace {

standin::StandinService* service = nullptr;
platform::ScreenDriver* driver = nullptr;

// Page p of 60 members, uid p × 1000 + n.
QByteArray page(int number) {
    QJsonArray list;
    for (int n = 1; n <= 60; ++n) {
        list.append(QJsonObject{{"uid", QString::number(number * 1000 + n)},
                                {"nickname", QStringLiteral("会员%1").arg(n)},
                                {"age", 20 + n % 10},
                                {"vip", n % 3 == 0}});
    }
    return QJsonDocument(QJsonObject{{"error", 0}, {"current_page", number}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

void settle() {
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::MainQueue::instance().runDue();
    } while (ApiSessionClient::sharedClient().requestsInFlight() > 0 && waited.elapsed() < 10000);
    driver->advance(0.5);
}

// What one change took, in seconds: the whole, and the frame's share of it
// (0 without a frame).
struct Took {
    double whole = 0;
    double frame = 0;
};

// A destiny screen of its own, the root of a window at the phone's size,
// grown to `rows` rows by loads at its end.
class DestinyList {
  public:
    explicit DestinyList(int rows) : screen_(std::make_shared<Fate>()) {
        window_.setRootViewController(screen_);
        window_.makeKeyAndVisible();
        settle();
        while (screen_->rows().size() < rows) {
            appendRows(false);
        }
    }

    qsizetype size() const { return screen_->rows().size(); }
    // Whether a frame asked for was not painted.
    bool missedAFrame() const { return missedAFrame_; }

    // The next rows appended at the end (untimed: a page from the service
    // when the cache is empty).
    Took appendRows(bool withFrame) {
        if (Fate::rowCache().isEmpty()) {
            Fate::rowCache().append(screen_->syncData(membersOfNextPage()));
        }
        return timed([&] { screen_->insertRowAtBottom(); }, withFrame);
    }

    // A tap on the first shown member's heart (greeted anew each time).
    Took greetOne(bool withFrame) {
        AppDataHelper::share().dictRingData.clear();
        platform::TableView& table = *screen_->tableView();
        auto* cell = dynamic_cast<FateCell*>(table.visibleCells().front());
        return timed([&] { screen_->onTapUserRingEvent(0, cell->heart(0)); }, withFrame);
    }

  private:
    // Times `change` followed by the table's layout, or by the window's
    // paint; then lets the answers and paints it asked for come, untimed.
    template <typename Change>
    Took timed(const Change& change, bool withFrame) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        change();
        const auto changed = Clock::now();
        if (withFrame) {
            const int paints = window_.window().paintCount();
            window_.window().widget()->repaint();
            missedAFrame_ = missedAFrame_ || window_.window().paintCount() == paints;
        } else {
            screen_->tableView()->layoutIfNeeded();
        }
        const auto end = Clock::now();
        settle();
        return {std::chrono::duration<double>(end - start).count(),
                withFrame ? std::chrono::duration<double>(end - changed).count() : 0};
    }

    QList<ModeSearchItem> membersOfNextPage() {
        QList<ModeSearchItem> members;
        const QJsonArray list = QJsonDocument::fromJson(page(++pages_)).object()["list"].toArray();
        for (const QJsonValue& value : list) {
            ModeSearchItem item;
            item.uid = value["uid"].toString();
            item.nickname = value["nickname"].toString();
            item.age = value["age"].toInt();
            item.vip = value["vip"].toBool();
            members.append(item);
        }
        return members;
    }
    platform::KeyWindow window_{QSizeF(320, 568)};
    std::shared_ptr<Fate> screen_;
    int pages_ = 1000;
    bool missedAFrame_ = false;
};

// Times `change` on a list of range(0) rows and on one of 100, in turn,
// alone or with the frame that shows it.
void sideBySide(benchmark::State& state, Took (DestinyList::*change)(bool), bool withFrame) {
    DestinyList anchor(100);
    DestinyList list(int(state.range(0)));
    for (int warm = 0; warm < 3; ++warm) {
        (anchor.*change)(withFrame);
        (list.*change)(withFrame);
    }
    Took sum;
    Took anchorSum;
    for (auto _ : state) {
        const Took took = (list.*change)(withFrame);
        const Took anchorTook = (anchor.*change)(withFrame);
        sum.whole += took.whole;
        sum.frame += took.frame;
        anchorSum.whole += anchorTook.whole;
        anchorSum.frame += anchorTook.frame;
        state.SetIterationTime(took.whole);
    }
    if (list.missedAFrame() || anchor.missedAFrame()) {
        state.SkipWithError("a window did not paint its frame");
        return;
    }
    const auto iterations = double(state.iterations());
    state.counters["rows"] = double(list.size());
    state.counters["anchor_100_rows_ms"] = anchorSum.whole * 1e3 / iterations;
    state.counters["x_100_rows"] = anchorSum.whole > 0 ? sum.whole / anchorSum.whole : 0;
    if (withFrame) {
        state.counters["frame_ms"] = sum.frame * 1e3 / iterations;
        state.counters["anchor_frame_ms"] = anchorSum.frame * 1e3 / iterations;
    }
}

void BM_AppendRowsAtTheEnd(benchmark::State& state) {
    sideBySide(state, &DestinyList::appendRows, false);
}
BENCHMARK(BM_AppendRowsAtTheEnd)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

void BM_AppendRowsAtTheEndWithItsFrame(benchmark::State& state) {
    sideBySide(state, &DestinyList::appendRows, true);
}
BENCHMARK(BM_AppendRowsAtTheEndWithItsFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

void BM_GreetOneMember(benchmark::State& state) {
    sideBySide(state, &DestinyList::greetOne, false);
}
BENCHMARK(BM_GreetOneMember)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

void BM_GreetOneMemberWithItsFrame(benchmark::State& state) {
    sideBySide(state, &DestinyList::greetOne, true);
}
BENCHMARK(BM_GreetOneMemberWithItsFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    QApplication app(argc, argv);
    QTemporaryDir folders;
    const std::unique_ptr<standin::StandinService> stand = startBenchService(folders);
    if (!stand) {
        return 1;
    }
    service = stand.get();
    stand->answerWith(
        QStringLiteral("GET"), QStringLiteral("/api/users"),
        [](const standin::RecordedRequest& request) {
            return standin::Reply::json(page(request.param(QStringLiteral("page")).toInt()));
        });
    stand->answer(QStringLiteral("POST"), QStringLiteral("/api/messages/ring"),
                  standin::Reply::json("{\"error\":0}"));
    platform::CredentialStore::setShared(std::make_shared<platform::MemoryCredentialStore>());
    SLStoreUtil::initialize();
    ModeUser owner;
    owner.uid = QStringLiteral("880001");
    owner.sid = QStringLiteral("session");
    UsersManager::share().setUserOwner(owner);
    AppScreens::wireSession();
    DiscoveryScreens::registerScreens();
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
    platform::ApplicationDelegate delegate;
    platform::ScreenDriver screens(QSizeF(320, 568));
    screens.start(&delegate, std::make_shared<platform::NavigationController>(
                                 std::make_shared<platform::ViewController>()));
    driver = &screens;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::Application::shared().reset();
    return 0;
}
