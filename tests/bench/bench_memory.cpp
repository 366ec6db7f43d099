// Memory over many cycles, with the stand-in service in a process of its own
// (its record of requests must not count): a conversation opened, its pages
// answered, and closed again, 200 times after 10 cycles of warm-up. The
// counters give the growth per cycle of the resident set (/proc/self/statm)
// and of the heap bytes in use (mallinfo2), in KiB; flat is the aim.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>
#include <unistd.h>

#include <memory>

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
#include "Session/UsersManager.h"
#include "Session/ZDChatManagerMedia.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"

namespace {

double residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

double heapInUseKiB() {
    return double(mallinfo2().uordblks) / 1024;
}

// The stand-in service program with its demo answers, on a free port.
class OutOfProcessService {
  public:
    bool start() {
        const QString program = qEnvironmentVariable(
            "VELAMOR_STANDIN", QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/../../tools/standin-service"));
        const QString portFile = dir_.filePath(QStringLiteral("port"));
        process_.start(program, {QStringLiteral("--port-file"), portFile});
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

// Runs the run loop until no request is out, then lets due tasks run.
void letAnswersArrive(platform::ScreenDriver& driver) {
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        driver.advance(0.05);
    } while (ApiSessionClient::sharedClient().requestsInFlight() > 0 && waited.elapsed() < 10000);
    driver.advance(0.5);
}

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
    platform::ApplicationDelegate delegate;
    platform::ScreenDriver driver(QSizeF(320, 568));
    auto nav = std::make_shared<platform::NavigationController>(
        std::make_shared<platform::ViewController>());
    if (!driver.start(&delegate, nav)) {
        state.SkipWithError("the screen driver did not start");
        return;
    }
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
    }
    nav.reset();
    platform::Application::shared().reset();
}
BENCHMARK(BM_ConversationOpenAndClose)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
