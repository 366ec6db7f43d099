#include "TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <ctime>

#include "Core/AppConfig.h"
#include "Network/ApiSessionClient.h"
#include "Platform/Core/MainQueue.h"
#include "Platform/Screens/ScreenDriver.h"
#include "Platform/Views/Image.h"
#include "UIExtensions/Show.h"

namespace testing_support {

bool settle(platform::ScreenDriver& driver, const std::function<bool()>& done) {
    constexpr double kStep = 0.05;
    QElapsedTimer real;
    real.start();
    // The real time of the last non-zero step. If 20 ms passed since then, the step is 0.02. A
    // poll after 0 ms gives a step of 0 and leaves this unchanged, so the elapsed time adds up for
    // the next poll.
    qint64 lastStepMs = 0;
    return waitUntil([&] {
        // While a request is out, the virtual clock moves no faster than
        // real time: an answer the service holds back must not meet its
        // virtual time-out merely because this loop spins fast.
        double step = kStep;
        if (ApiSessionClient::sharedClient().requestsInFlight() > 0) {
            step = std::min(kStep, double(real.elapsed() - lastStepMs) / 1000.0);
        }
        if (step > 0) {
            lastStepMs = real.elapsed();
        }
        driver.advance(step);
        return done();
    });
}

bool letAnswersArrive(int ms) {
    // Spins first, so answers already on their way arrive even before anything counts as busy.
    spin(ms);
    // An answer may start a picture's decoding, whose hand-over may send
    // another request: wait until neither is out.
    const auto busy = [] {
        return ApiSessionClient::sharedClient().requestsInFlight() > 0 ||
               platform::Image::decodesInFlight() > 0;
    };
    bool answered = true;
    do {
        // Keeps any earlier time-out: once a wait fails, answered stays false and the loop ends
        // after this round.
        answered = waitUntil([&] { return !busy(); }) && answered;
        // Due tasks can send a new request or start a decode, which is why busy is checked again.
        platform::MainQueue::instance().runDue();
    } while (answered && busy());
    return answered;
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray solidPng(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngBytes(image);
}

QStringList toastTexts() {
    QStringList texts;
    for (const auto& toast : Show::shown()) {
        texts.append(toast.text);
    }
    return texts;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // `done` is checked before the deadline, so it runs at least once and a success at the
    // deadline still counts. The wait can overshoot by one slice of about 11 ms.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    // A value of `ms` of zero or less returns at once.
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

namespace {

qint64 cpuMs(clockid_t clock) {
    timespec used{};
    clock_gettime(clock, &used);
    // Truncates to whole milliseconds: 2 s and 999,999,999 ns give 2999.
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

}  // namespace

qint64 threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

qint64 processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

QString outputPath(const QString& fileName) {
    const QString dir = QStringLiteral(VELAMOR_TEST_OUTPUT_DIR);
    // mkpath also succeeds when the folder exists, so every call makes sure it is there.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + fileName;
}

QString dataPath(const QString& fileName) {
    return QStringLiteral(VELAMOR_TEST_DATA_DIR) + QLatin1Char('/') + fileName;
}

namespace {
QStringList& capturedLines() {
    // Kept as a static because the handler must be a captureless lambda convertible to
    // QtMessageHandler and cannot reach a LogCapture. Every capture shares this one list.
    static QStringList lines;
    return lines;
}
}  // namespace

LogCapture::LogCapture() {
    // Clearing drops the lines of any earlier capture; two captures alive at once share one list.
    capturedLines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("velamor.*.debug=true"));
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                          const QString& message) { capturedLines() << message; });
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    // Resets the rules to none rather than restoring whatever rules were set before.
    QLoggingCategory::setFilterRules(QString());
}

QString LogCapture::text() const {
    return capturedLines().join(QLatin1Char('\n'));
}

QString documentsDir() {
    return AppConfig::instance().documentsPath();
}
QString cachesDir() {
    return AppConfig::instance().cachesPath();
}
QString dataDir() {
    return AppConfig::instance().dataPath();
}

}  // namespace testing_support

void ServiceTest::SetUp() {
    service_ = std::make_unique<standin::StandinService>(AppConfig::instance().signatureSalt());
    // On failure, ASSERT_TRUE returns from SetUp before the base URL is set; gtest then skips the
    // test body but still runs TearDown.
    ASSERT_TRUE(service_->start());
    AppConfig::instance().setValue(QStringLiteral("api/base_url"), service_->baseUrl());
}

void ServiceTest::TearDown() {
    if (service_) {
        service_->stop();
    }
}

int ServiceTest::requestsTo(const QString& path) {
    int count = 0;
    // Counts exact path matches only.
    for (const auto& request : service().requests()) {
        count += request.path == path ? 1 : 0;
    }
    return count;
}

standin::RecordedRequest ServiceTest::lastRequestTo(const QString& path) {
    standin::RecordedRequest last;
    for (const auto& request : service().requests()) {
        if (request.path == path) {
            // Later matches overwrite earlier ones, so the result is the last one in requests()
            // order, or a default record when none matches.
            last = request;
        }
    }
    return last;
}
