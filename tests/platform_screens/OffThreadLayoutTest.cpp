#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextDocument>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include "Core/AppConfig.h"
#include "Platform/Content/OffThreadLayout.h"
#include "Platform/Core/MainQueue.h"
#include "TestSupport.h"

using namespace platform;

namespace {

// Real layouts on the calling thread until it has spent `seconds` of its
// processor time: a layout far longer than any deadline.
void layOutFor(double seconds) {
    const qint64 start = testing_support::threadCpuMs();
    const QString text = QStringLiteral("缘分 text ").repeated(2000);
    while (double(testing_support::threadCpuMs() - start) / 1000 < seconds) {
        QTextDocument document;
        document.setTextWidth(120);
        document.setPlainText(text);
        (void)document.size();
    }
}

// Set in the process the exit test starts.
const char* const kChild = "VELAMOR_LAYOUT_EXIT_CHILD";

bool allLayoutsEnd() {
    return testing_support::waitUntil([] { return OffThreadLayout::running() == 0; }, 60000);
}

class OffThreadLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppConfig::instance().setValue(QStringLiteral("content/layout_seconds"),
                                       QStringLiteral("0.05"));
    }
    void TearDown() override {
        if (!qEnvironmentVariableIsSet(kChild)) {
            EXPECT_TRUE(allLayoutsEnd());
        }
    }
};

TEST_F(OffThreadLayoutTest, ALayoutInTimeCountsAndALateOneIsLeftToItselfWhileTheMainThreadGoesOn) {
    auto allowance = OffThreadLayout::allowance(100);
    auto quick = std::make_shared<int>(0);
    ASSERT_TRUE(OffThreadLayout::run([quick] { *quick = 7; }, *allowance));
    EXPECT_EQ(*quick, 7);

    auto lateDone = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer wall;
    wall.start();
    EXPECT_FALSE(OffThreadLayout::run(
        [lateDone] {
            layOutFor(1);
            *lateDone = true;
        },
        *allowance));
    // Back within the deadline (on a loaded machine, within its wall cap).
    EXPECT_LT(wall.elapsed(), 0.05 * OffThreadLayout::kWallFactor * 1000 + 150);
    EXPECT_FALSE(*lateDone);

    // The main queue keeps serving its timers while the late layout goes on.
    auto ticks = std::make_shared<int>(0);
    const std::shared_ptr<Timer> timer =
        Timer::scheduled(0.01, true, [ticks](Timer&) { ++*ticks; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return *ticks >= 5; }));
    timer->invalidate();
    EXPECT_EQ(OffThreadLayout::running(), 1);
    EXPECT_FALSE(*lateDone);
    ASSERT_TRUE(allLayoutsEnd());
    EXPECT_TRUE(*lateDone);
}

// A spent allowance refuses a layout at once. While every thread runs a late
// layout that cannot stop, a new one waits for a thread within its wall cap
// and is left unstarted.
TEST_F(OffThreadLayoutTest, ASpentAllowanceOrBusyThreadsRefuseALayoutWithinItsWallCap) {
    struct Case {
        const char* name;
        int lateOnes;        // layouts left running first
        bool sameAllowance;  // whether they took the allowance of the layout tried
        qint64 withinMs;     // how soon the layout tried is refused
    };
    const Case cases[] = {
        {"allowance spent", 1, true, 30},
        {"every thread busy", OffThreadLayout::kThreads, false,
         qint64(0.05 * OffThreadLayout::kWallFactor * 1000) + 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto allowance = OffThreadLayout::allowance();
        for (int i = 0; i < c.lateOnes; ++i) {
            auto own = OffThreadLayout::allowance();
            EXPECT_FALSE(
                OffThreadLayout::run([] { layOutFor(0.5); }, c.sameAllowance ? *allowance : *own));
        }
        auto ran = std::make_shared<std::atomic<bool>>(false);
        QElapsedTimer wall;
        wall.start();
        EXPECT_FALSE(OffThreadLayout::run([ran] { *ran = true; }, *allowance));
        EXPECT_LT(wall.elapsed(), c.withinMs);
        ASSERT_TRUE(allLayoutsEnd());
        EXPECT_FALSE(*ran);
    }
}

// Late layouts stop at their next step: a layout asked for while every
// thread still runs one waits for the first thread to free, and is laid out
// in time.
TEST_F(OffThreadLayoutTest, ALayoutWaitsForABusyThreadAndIsLaidOutOnceOneFrees) {
    auto stepEnds = std::make_shared<std::atomic<bool>>(false);
    for (int i = 0; i < OffThreadLayout::kThreads; ++i) {
        auto own = OffThreadLayout::allowance();
        EXPECT_FALSE(OffThreadLayout::run(
            [stepEnds] {
                while (!*stepEnds) {
                    QThread::msleep(1);
                }
            },
            *own));
    }
    ASSERT_EQ(OffThreadLayout::running(), OffThreadLayout::kThreads);
    std::thread ending([stepEnds] {
        QThread::msleep(20);
        *stepEnds = true;
    });
    auto ran = std::make_shared<std::atomic<bool>>(false);
    EXPECT_TRUE(OffThreadLayout::run([ran] { *ran = true; }, *OffThreadLayout::allowance()));
    ending.join();
    EXPECT_TRUE(*ran);
}

// The test starts itself again as a process that leaves a long layout
// running and ends: that process must be gone at once, not once the
// layout is done.
TEST_F(OffThreadLayoutTest, TheProcessEndsAtOnceWhileALayoutRuns) {
    if (qEnvironmentVariableIsSet(kChild)) {
        EXPECT_FALSE(OffThreadLayout::run([] { layOutFor(120); }, *OffThreadLayout::allowance()));
        EXPECT_EQ(OffThreadLayout::running(), 1);
        std::fputs("child: a layout is running at the end\n", stdout);
        return;  // the end of the process follows the test's end
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral(
                    "--gtest_filter=OffThreadLayoutTest.TheProcessEndsAtOnceWhileALayoutRuns")});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer wall;
    wall.start();
    const bool ended = child.waitForFinished(60000);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running after 60 s";
    EXPECT_TRUE(output.contains(QStringLiteral("child: a layout is running at the end")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    qInfo() << "the child process ran" << wall.elapsed() << "ms";
}

}  // namespace
