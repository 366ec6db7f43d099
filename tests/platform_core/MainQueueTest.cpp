/*
 * Exercises MainQueue under a virtual clock: tasks run by due time and then post order, with now()
 * at each task's due time, and tasks due now also run on the next event-loop turn. It also covers
 * cancellation, repeating and one-shot timers that the queue keeps alive until invalidated or
 * cleared, and delays too large to represent. One test uses the queue's real clock. Two more check
 * that DispatchQueue runs global work off the main thread, that main work runs on it, and that
 * after waits on the virtual clock.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"
#include "TestSupport.h"

namespace {

using platform::MainQueue;
using platform::Timer;

class VirtualClockTest : public ::testing::Test {
  protected:
    // Each test switches to virtual time, so the clock moves only through advance.
    void SetUp() override { queue().useVirtualTime(); }
    static MainQueue& queue() { return MainQueue::instance(); }
    // Appends "<name>@<time>" when the task runs.
    MainQueue::Task record(std::string name) {
        // The name is captured by value, and the time uses std::to_string, so expected strings
        // must come from at(), which formats the same way.
        return [this, name] { log.push_back(name + "@" + std::to_string(queue().now())); };
    }
    std::vector<std::string> log;
};

// Same formatting as record, so 1 becomes "1.000000" on both sides.
std::string at(const char* name, double t) {
    return std::string(name) + "@" + std::to_string(t);
}

TEST_F(VirtualClockTest, TasksRunByDueTimeThenInPostOrderWithTheClockAtTheirDueTime) {
    // Due times: late at 2; b1, b2 and cancelled at 1; now1 and now2 at 0.
    queue().postAfter(2, record("late"));
    queue().postAfter(1, record("b1"));
    queue().post(record("now1"));
    queue().postAfter(1, record("b2"));
    const auto cancelled = queue().postAfter(1, record("cancelled"));
    queue().post(record("now2"));
    // The first cancel removes the task; the second finds nothing and returns false.
    EXPECT_TRUE(queue().cancel(cancelled));
    EXPECT_FALSE(queue().cancel(cancelled));

    queue().advance(0);  // runs what is due now without moving the clock
    EXPECT_EQ(log, (std::vector<std::string>{at("now1", 0), at("now2", 0)}));
    // Runs the tasks due at 1, b1 before b2 in post order, then leaves the clock at 1.5, not at
    // the last due time.
    queue().advance(1.5);
    EXPECT_EQ(log,
              (std::vector<std::string>{at("now1", 0), at("now2", 0), at("b1", 1), at("b2", 1)}));
    EXPECT_DOUBLE_EQ(queue().now(), 1.5);
    queue().advance(0.5);
    EXPECT_EQ(log.back(), at("late", 2));
    EXPECT_EQ(queue().pendingCount(), 0);
}

TEST_F(VirtualClockTest, TasksDueNowRunAtTheNextTurnOfTheEventLoop) {
    queue().post(record("now"));
    queue().postAfter(1, record("later"));
    EXPECT_TRUE(log.empty());
    // waitUntil spins the event loop, which runs tasks already due; "later" stays pending because
    // spinning does not move the virtual clock.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !log.empty(); }));
    testing_support::spin(20);
    EXPECT_EQ(log, (std::vector<std::string>{at("now", 0)}));  // the clock did not move
}

TEST_F(VirtualClockTest, PostsFromACallbackRunAfterTheTasksAlreadyDue) {
    // Tasks posted from this callback queue behind "second", already due at 1; "posted-later" is
    // due at 1 + 0.5 = 1.5.
    queue().postAfter(1, [this] {
        record("first")();
        queue().post(record("posted-now"));
        queue().postAfter(0.5, record("posted-later"));
    });
    queue().postAfter(1, record("second"));
    queue().advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{at("first", 1), at("second", 1), at("posted-now", 1),
                                             at("posted-later", 1.5)}));
}

TEST_F(VirtualClockTest, RepeatingTimerKeepsItsRhythmAndStopsWhenInvalidatedInItsCallback) {
    std::vector<double> fires;
    std::weak_ptr<Timer> weak;
    {
        // Fires every second; the local shared_ptr ends with the block, so only the schedule holds
        // the timer afterwards.
        auto timer = Timer::scheduled(1.0, true, [&](Timer& t) {
            fires.push_back(queue().now());
            if (fires.size() == 3) {
                t.invalidate();
            }
        });
        weak = timer;
    }
    // Advancing 2.5 seconds fires at 1 and 2 only.
    queue().advance(2.5);
    EXPECT_EQ(fires, (std::vector<double>{1, 2}));
    EXPECT_FALSE(weak.expired());  // the schedule keeps it
    queue().advance(10);
    // The fire at 3 invalidates the timer, so none follow and the schedule lets it go.
    EXPECT_EQ(fires, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(queue().pendingCount(), 0);
}

TEST_F(VirtualClockTest, InvalidatingFromOutsideCancelsThePendingFire) {
    int fires = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++fires; });
    queue().advance(1);
    // After the fire at 1, invalidating cancels the fire pending at 2.
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    queue().advance(5);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(queue().pendingCount(), 0);
}

TEST_F(VirtualClockTest, DroppingTheQueueReleasesTimersHeldOnlyByTheirSchedule) {
    // Nobody keeps these timers: the queue's pending fires hold the last
    // references, and releasing them runs the timers' own clean-up.
    int fires = 0;
    std::weak_ptr<Timer> oneShot = Timer::scheduled(1.0, false, [&](Timer&) { ++fires; });
    std::weak_ptr<Timer> repeating = Timer::scheduled(2.0, true, [&](Timer&) { ++fires; });
    queue().post([] {});
    // clear drops the posted task and both timers' pending fires, and with them the last
    // references to the timers.
    queue().clear();
    EXPECT_TRUE(oneShot.expired());
    EXPECT_TRUE(repeating.expired());
    EXPECT_EQ(queue().pendingCount(), 0);
    queue().advance(5);
    EXPECT_EQ(fires, 0);
}

TEST_F(VirtualClockTest, TimerCreatedInsideACallbackCountsFromThatMoment) {
    std::vector<double> fires;
    std::shared_ptr<Timer> inner;
    // The inner timer starts at time 1, when the outer one fires, so within 7.5 it fires at 3, 5
    // and 7.
    auto outer = Timer::scheduled(1.0, false, [&](Timer&) {
        inner = Timer::scheduled(2.0, true, [&](Timer&) { fires.push_back(queue().now()); });
    });
    queue().advance(7.5);
    EXPECT_FALSE(outer->isValid());
    EXPECT_EQ(fires, (std::vector<double>{3, 5, 7}));
    // Invalidated so it does not keep firing on the shared queue after the test.
    inner->invalidate();
}

TEST_F(VirtualClockTest, WallClockMovesWithAdvance) {
    const QDateTime start(QDate(2016, 2, 28), QTime(23, 59, 30), Qt::UTC);
    // The wall clock starts at the given moment and moves with each advance by the same number of
    // seconds.
    queue().useVirtualTime(start);
    queue().advance(45);
    EXPECT_EQ(queue().currentDateTime(), start.addSecs(45));
    queue().setCurrentDateTime(start);
    EXPECT_EQ(queue().currentDateTime(), start);
}

TEST_F(VirtualClockTest, DelaysTooLongToRepresentStayPendingInsteadOfOverflowing) {
    const double delays[] = {1e300, std::numeric_limits<double>::infinity(), 9.3e12};
    for (const double delay : delays) {
        queue().postAfter(delay, record("never"));
    }
    auto timer = Timer::scheduled(std::numeric_limits<double>::infinity(), true,
                                  [&](Timer&) { log.push_back("timer"); });
    // A NaN delay counts as zero, so this task runs at time 0.
    queue().postAfter(std::numeric_limits<double>::quiet_NaN(), record("nan-is-now"));
    queue().advance(1e9);
    EXPECT_EQ(log, (std::vector<std::string>{at("nan-is-now", 0)}));
    // Four pending: the three oversized delays and the timer, none of which has fired.
    EXPECT_EQ(queue().pendingCount(), 4);
    timer->invalidate();
    // Even an infinite advance moves the clock past 1e9 without an overflow.
    queue().advance(std::numeric_limits<double>::infinity());
    EXPECT_GT(queue().now(), 1e9);
}

TEST(RealClockTest, DelayedTaskRunsNoEarlierThanAsked) {
    auto& queue = MainQueue::instance();
    const double postedAt = queue.now();
    double ranAt = -1;
    queue.postAfter(0.03, [&] { ranAt = queue.now(); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return ranAt >= 0; }));
    EXPECT_GE(ranAt - postedAt, 0.03);
}

TEST(DispatchQueueTest, GlobalWorkRunsOffTheMainThreadAndPostsItsResultBack) {
    QThread* mainThread = QThread::currentThread();
    QThread* workerThread = nullptr;
    QThread* resultThread = nullptr;
    int result = 0;
    platform::DispatchQueue::global()->async([&] {
        workerThread = QThread::currentThread();
        const int computed = 6 * 7;
        // computed is captured by value because the worker's local is gone when the main-thread
        // task runs.
        platform::DispatchQueue::main()->async([&, computed] {
            resultThread = QThread::currentThread();
            result = computed;
        });
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result != 0; }));
    EXPECT_EQ(result, 42);
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(resultThread, mainThread);
}

TEST(DispatchQueueTest, AfterOnEitherQueueWaitsOnTheVirtualClock) {
    auto& queue = MainQueue::instance();
    queue.useVirtualTime();
    std::atomic<int> mainRuns = 0;
    std::atomic<int> globalRuns = 0;
    // The delay is in nanoseconds: 2'000'000'000 is 2 seconds, matching the 1.999 + 0.001 advances
    // below.
    platform::DispatchQueue::main()->after(2'000'000'000, [&] { ++mainRuns; });
    platform::DispatchQueue::global()->after(2'000'000'000, [&] { ++globalRuns; });
    queue.advance(1.999);
    testing_support::spin(20);
    EXPECT_EQ(mainRuns, 0);
    EXPECT_EQ(globalRuns, 0);
    queue.advance(0.001);
    // The main task runs inside advance itself; the global one is handed to a worker thread, so it
    // is awaited.
    EXPECT_EQ(mainRuns, 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return globalRuns == 1; }));
}

}  // namespace
