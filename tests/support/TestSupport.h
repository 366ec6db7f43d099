#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "StandinService.h"

namespace platform {
class ScreenDriver;
}

namespace testing_support {

// Spins Qt's event loop until `done` holds or `timeoutMs` passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000);
// Runs Qt's event loop for about `ms` milliseconds.
void spin(int ms);
// The processor time the calling thread has used, in milliseconds: a cost
// that does not grow when a loaded machine holds the test back.
qint64 threadCpuMs();
// The processor time of the whole process (every thread), in ms.
qint64 processCpuMs();
// Moves the driver's virtual clock in small steps, letting answers arrive,
// until `done` holds. While the app's client has a request out, the clock
// moves no faster than real time.
bool settle(platform::ScreenDriver& driver, const std::function<bool()>& done);
// Spins Qt's event loop for at least `ms` milliseconds, then until the app's
// client has no request out, and runs the main queue's due tasks.
bool letAnswersArrive(int ms);
// A picture as PNG bytes, and a one-colour one of the given size.
QByteArray pngBytes(const QImage& image);
QByteArray solidPng(const QSize& size, const QColor& colour);
// The texts of the toasts shown so far, oldest first.
QStringList toastTexts();

// Where tests write files for a person to look at (PNG grabs).
QString outputPath(const QString& fileName);
// Fixtures shipped with the tests (tests/data).
QString dataPath(const QString& fileName);

// The folders the running test was given (fresh for every test).
QString documentsDir();
QString cachesDir();
QString dataDir();

// Collects every log line written while it lives, with the app's debug
// lines switched on (a test of what reaches the log).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString text() const;

  private:
    QtMessageHandler previous_;
};

}  // namespace testing_support

// A test that talks to the stand-in service: started on a free port of
// 127.0.0.1 with the configured salt, and the client pointed at it.
class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    standin::StandinService& service() { return *service_; }
    // How many requests reached `path`, and the last of them (an empty
    // record when none did).
    int requestsTo(const QString& path);
    standin::RecordedRequest lastRequestTo(const QString& path);

  private:
    std::unique_ptr<standin::StandinService> service_;
};
