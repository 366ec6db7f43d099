// The cost of appending one sent text to an open conversation of 100, 1,000
// and 10,000 messages: the row shown at once and the table laid out again.
// Only the new row is measured and laid out, so the cost should stay flat as
// the conversation grows (within 1.5× of the smallest, and under 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

#include "App/AppScreens.h"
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

// A page holding the whole conversation, newest first: texts of one to four
// sentences.
QByteArray conversationOf(int count) {
    QJsonArray list;
    for (int i = count; i >= 1; --i) {
        list.append(
            QJsonObject{{"chat_id", QString::number(i)},
                        {"content_type", "text"},
                        {"content", QStringLiteral("第%1条消息：今天天气很好，我们一起去公园散步吧")
                                        .repeated(1 + i % 4)
                                        .arg(i)},
                        {"is_self", i % 2},
                        {"created_at", 1456560000 + i}});
    }
    return QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", count}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

// Lets the answers in flight arrive and their work run.
void letAnswersArrive(platform::ScreenDriver& driver) {
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::MainQueue::instance().runDue();
    } while (ApiSessionClient::sharedClient().requestsInFlight() > 0 && waited.elapsed() < 10000);
    driver.advance(1);
}

void BM_AppendASentText(benchmark::State& state) {
    const int count = int(state.range(0));
    service->answer(QStringLiteral("GET"), QStringLiteral("/api/messages/show"),
                    standin::Reply::json(conversationOf(count)));
    // The server takes the text back at once (-5): the row goes again, so
    // every append finds the conversation at its size.
    service->answer(QStringLiteral("POST"), QStringLiteral("/api/messages"),
                    standin::Reply::json(R"({"error":-5})"));
    platform::ApplicationDelegate delegate;
    platform::ScreenDriver driver(QSizeF(320, 568));
    auto nav = std::make_shared<platform::NavigationController>(
        std::make_shared<platform::ViewController>());
    driver.start(&delegate, nav);
    auto screen = std::dynamic_pointer_cast<MessagerViewController>(
        platform::StoryboardRegistry::shared()
            .makeScreen(QLatin1String(MessagerViewController::kSceneName))
            .value);
    nav->pushViewController(screen, false);
    driver.advance(0.1);
    while (screen->tableViewData().size() < count) {
        letAnswersArrive(driver);
    }
    driver.advance(1);
    for (int warm = 0; warm < 5; ++warm) {  // fonts and caches, untimed
        screen->didSendText(QStringLiteral("刚发出的一条消息"));
        screen->tableView()->layoutIfNeeded();
        letAnswersArrive(driver);
    }
    for (auto _ : state) {
        screen->didSendText(QStringLiteral("刚发出的一条消息"));
        screen->tableView()->layoutIfNeeded();
        state.PauseTiming();
        letAnswersArrive(driver);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(screen->tableViewData().size());
    screen.reset();
    nav.reset();
    platform::Application::shared().reset();
}
BENCHMARK(BM_AppendASentText)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELAMOR_CONFIG_FILE", "/nonexistent/velamor.ini");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.*=false"));
    QTemporaryDir folders;
    auto& config = AppConfig::instance();
    config.setValue(QStringLiteral("paths/documents"),
                    folders.filePath(QStringLiteral("Documents")));
    config.setValue(QStringLiteral("paths/caches"), folders.filePath(QStringLiteral("Caches")));
    config.setValue(QStringLiteral("paths/data"), folders.filePath(QStringLiteral("Data")));
    standin::StandinService stand(config.signatureSalt());
    if (!stand.start()) {
        return 1;
    }
    service = &stand;
    config.setValue(QStringLiteral("api/base_url"), stand.baseUrl());
    AppScreens::wireSession();
    ConversationScreens::registerScreens();
    platform::DeviceInfo::setScreenSize(QSize(320, 568));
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
