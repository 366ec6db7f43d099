// What the member waits for when sending a text in an open conversation of
// 100, 1,000 and 10,000 messages (the 100-message figures, run alongside,
// are the anchor):
//  - the append: the row shown at once and the table laid out again;
//  - the append with its frame: the same, then the screen painted;
//  - the send cycle: the append, the server's answer, the newest page
//    fetched again (one message more: the server's copy), its rows shown
//    and the frame painted.
// Only new rows are measured and laid out, so the append and its frame
// should stay flat as the conversation grows (within 1.5× of the anchor and
// within one frame of 16.7 ms); the send cycle grows only with the page's
// bytes and records.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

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
#include "Platform/Views/Renderer.h"
#include "Platform/Views/TableView.h"
#include "Session/UsersManager.h"
#include "StandinService.h"
#include "ViewControllers/Messages/ConversationScreens.h"
#include "ViewControllers/Messages/MessagerViewController.h"

namespace {

standin::StandinService* service = nullptr;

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

// A page holding the whole conversation, newest first.
QByteArray conversationOf(int count) {
    QJsonArray list;
    for (int i = count; i >= 1; --i) {
        list.append(messageNumber(i));
    }
    return QJsonDocument(QJsonObject{{"error", 0}, {"total_entries", count}, {"list", list}})
        .toJson(QJsonDocument::Compact);
}

// A conversation that grows by one message with each text sent: its newest
// page holds the last `shown` messages. The messages are encoded once; each
// page only joins them (the service's side of the cycle stays small).
class GrowingConversation {
  public:
    GrowingConversation(int shown, int most) : shown_(shown), total_(shown) {
        for (int i = 1; i <= most; ++i) {
            encoded_.append(QJsonDocument(messageNumber(i)).toJson(QJsonDocument::Compact));
        }
    }
    QByteArray newestPage() {
        const QMutexLocker lock(&mutex_);
        QByteArray page = QByteArrayLiteral(R"({"error":0,"total_entries":)") +
                          QByteArray::number(total_) + QByteArrayLiteral(R"(,"list":[)");
        for (int i = total_; i > total_ - shown_; --i) {
            page += encoded_.at(i - 1);
            page += i > total_ - shown_ + 1 ? "," : "";
        }
        return page + "]}";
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
    int shown_;
    int total_;
};

// One frame of the window at the phone's scale, as it paints it.
void paintFrame(platform::ScreenDriver& driver, QImage& target) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(2, 2);
    platform::View& root = driver.keyWindow().contentView();
    root.layoutIfNeeded();
    platform::Renderer::drawInSuperview(painter, root);
}

QImage frameBuffer() {
    QImage image(640, 1136, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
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

// An open conversation screen showing `count` messages.
struct OpenConversation {
    explicit OpenConversation(int count) {
        auto nav = std::make_shared<platform::NavigationController>(
            std::make_shared<platform::ViewController>());
        driver.start(&delegate, nav);
        screen = std::dynamic_pointer_cast<MessagerViewController>(
            platform::StoryboardRegistry::shared()
                .makeScreen(QLatin1String(MessagerViewController::kSceneName))
                .value);
        nav->pushViewController(screen, false);
        driver.advance(0.1);
        while (screen->tableViewData().size() < count) {
            letAnswersArrive(driver);
        }
        driver.advance(1);
    }
    ~OpenConversation() {
        screen.reset();
        platform::Application::shared().reset();
    }
    void send() { screen->didSendText(QStringLiteral("刚发出的一条消息")); }

    platform::ApplicationDelegate delegate;
    platform::ScreenDriver driver{QSizeF(320, 568)};
    std::shared_ptr<MessagerViewController> screen;
};

// The append alone (`withFrame` false) or with the frame that shows it.
void appendASentText(benchmark::State& state, bool withFrame) {
    const int count = int(state.range(0));
    service->answer(QStringLiteral("GET"), QStringLiteral("/api/messages/show"),
                    standin::Reply::json(conversationOf(count)));
    // The server takes the text back at once (-5): the row goes again, so
    // every append finds the conversation at its size.
    service->answer(QStringLiteral("POST"), QStringLiteral("/api/messages"),
                    standin::Reply::json(R"({"error":-5})"));
    OpenConversation open(count);
    QImage target = frameBuffer();
    for (int warm = 0; warm < 5; ++warm) {  // fonts and caches, untimed
        open.send();
        paintFrame(open.driver, target);
        letAnswersArrive(open.driver);
    }
    for (auto _ : state) {
        open.send();
        if (withFrame) {
            paintFrame(open.driver, target);
        } else {
            open.screen->tableView()->layoutIfNeeded();
        }
        state.PauseTiming();
        letAnswersArrive(open.driver);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(open.screen->tableViewData().size());
}

void BM_AppendASentText(benchmark::State& state) {
    appendASentText(state, false);
}
BENCHMARK(BM_AppendASentText)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_AppendASentTextWithItsFrame(benchmark::State& state) {
    appendASentText(state, true);
}
BENCHMARK(BM_AppendASentTextWithItsFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The whole send: the append, the answer, the newest page fetched again with
// the server's copy, its rows and the frame that shows them.
void BM_SendCycle(benchmark::State& state) {
    constexpr int kSends = 40;
    const int count = int(state.range(0));
    auto conversation = std::make_shared<GrowingConversation>(count, count + kSends);
    service->answerWith(QStringLiteral("GET"), QStringLiteral("/api/messages/show"),
                        [conversation](const standin::RecordedRequest&) {
                            return standin::Reply::json(conversation->newestPage());
                        });
    service->answerWith(QStringLiteral("POST"), QStringLiteral("/api/messages"),
                        [conversation](const standin::RecordedRequest&) {
                            conversation->sent();
                            return standin::Reply::json(R"({"error":0,"can_message":true})");
                        });
    OpenConversation open(count);
    QImage target = frameBuffer();
    const auto cycle = [&] {
        open.send();
        paintFrame(open.driver, target);
        QElapsedTimer waited;
        waited.start();
        // Until the server's copy (the newest id) is the last row shown.
        while (waited.elapsed() < 10000 &&
               open.screen->tableViewData().last()->chat_id != conversation->newestId()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            platform::MainQueue::instance().runDue();
        }
        paintFrame(open.driver, target);
    };
    for (int warm = 0; warm < 5; ++warm) {  // fonts and caches, untimed
        cycle();
    }
    for (auto _ : state) {
        cycle();
    }
    state.counters["rows"] = double(open.screen->tableViewData().size());
}
BENCHMARK(BM_SendCycle)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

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
