/*
 * Drives HMTimer on the main queue's virtual clock and on a recording queue, pinning when ticks
 * run, how long a timer stays alive and which delays it asks for. A fired timer's first tick comes
 * one full period later. Each tick runs the handler only if the timer is valid, and a repeating
 * timer then asks for the next tick a period later. invalidate() removes nothing from the queue,
 * so a scheduled tick still comes, while reStart() starts a further chain. A queued tick holds its
 * timer alive until it runs.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <vector>

#include "Platform/Core/DispatchQueue.h"
#include "Platform/Core/MainQueue.h"
#include "TestSupport.h"
#include "Util/HMTimer.h"

namespace {

using platform::MainQueue;

class HMTimerTest : public ::testing::Test {
  protected:
    void SetUp() override { queue().useVirtualTime(); }
    static MainQueue& queue() { return MainQueue::instance(); }
    // Steps give absolute virtual times; this turns each into the advance still needed.
    static void advanceTo(double t) { queue().advance(t - queue().now()); }
};

enum class Op { Fire, Invalidate, ReStart };

struct Step {
    double at;
    Op op;
};

struct ChainCase {
    const char* name;
    bool repeats;
    std::vector<Step> steps;
    double horizon;
    // Virtual times at which the handler ran, up to the horizon.
    std::vector<double> ticks;
};

TEST_F(HMTimerTest, TickTimesOfChains) {
    // With period 30, invalidating at 10 and restarting at 20 makes the tick at 30 valid again, so
    // that chain goes on at 60 and 90, and the restart adds its own ticks at 50 and 80. In the
    // one-shot case fired twice, the tick at 30 ends the timer, so the second chain's tick at 40
    // does nothing.
    const ChainCase cases[] = {
        {"first tick one full period after fire", true, {{0, Op::Fire}}, 95, {30, 60, 90}},
        {"a second fire doubles the rate",
         true,
         {{0, Op::Fire}, {10, Op::Fire}},
         75,
         {30, 40, 60, 70}},
        {"invalidate then reStart within a period leaves two chains",
         true,
         {{0, Op::Fire}, {10, Op::Invalidate}, {20, Op::ReStart}},
         95,
         {30, 50, 60, 80, 90}},
        {"invalidate ends every chain at its next tick",
         true,
         {{0, Op::Fire}, {10, Op::Fire}, {35, Op::Invalidate}},
         200,
         {30}},
        {"invalidate cancels nothing: reStart before the old tick revives it",
         true,
         {{0, Op::Fire}, {10, Op::Invalidate}, {29, Op::ReStart}},
         65,
         {30, 59, 60}},
        {"a one-shot timer ticks once", false, {{0, Op::Fire}}, 200, {30}},
        {"a one-shot timer fired twice ticks once",
         false,
         {{0, Op::Fire}, {10, Op::Fire}},
         200,
         {30}},
        {"a one-shot timer can be started again",
         false,
         {{0, Op::Fire}, {40, Op::ReStart}},
         200,
         {30, 70}},
    };
    for (const auto& c : cases) {
        // Each case starts on fresh virtual time so its step times count from zero.
        queue().useVirtualTime();
        std::vector<double> ticks;
        auto timer = HMTimer::timerWithDuration(30, platform::DispatchQueue::main(), c.repeats,
                                                [&] { ticks.push_back(queue().now()); });
        for (const auto& step : c.steps) {
            advanceTo(step.at);
            switch (step.op) {
                case Op::Fire:
                    timer->fire();
                    break;
                case Op::Invalidate:
                    timer->invalidate();
                    break;
                case Op::ReStart:
                    timer->reStart();
                    break;
            }
        }
        advanceTo(c.horizon);
        EXPECT_EQ(ticks, c.ticks) << c.name;
    }
}

TEST_F(HMTimerTest, FireNeverRunsTheHandlerAtOnceEvenWithoutDelay) {
    int ticks = 0;
    auto timer =
        HMTimer::timerWithDuration(0, platform::DispatchQueue::main(), false, [&] { ++ticks; });
    EXPECT_TRUE(timer->isValid());
    timer->fire();
    // fire() only queues the tick, even with a zero delay; runDue runs it.
    EXPECT_EQ(ticks, 0);
    queue().runDue();
    EXPECT_EQ(ticks, 1);
    // A one-shot timer is invalid after its tick.
    EXPECT_FALSE(timer->isValid());

    // The scheduled variant fires on creation, so no fire() call is needed.
    auto scheduled = HMTimer::scheduledTimerWithDuration(1, platform::DispatchQueue::main(), false,
                                                         [&] { ++ticks; });
    EXPECT_EQ(ticks, 1);
    queue().advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(HMTimerTest, AFiredTimerLivesUntilItsTickEvenWhenDropped) {
    int ticks = 0;
    std::weak_ptr<HMTimer> weak;
    {
        auto timer =
            HMTimer::timerWithDuration(3, platform::DispatchQueue::main(), false, [&] { ++ticks; });
        weak = timer;
        timer->fire();
    }
    queue().advance(2.9);
    // The queued tick keeps the fired timer alive after the last outside reference is gone.
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(ticks, 0);
    queue().advance(0.1);
    EXPECT_EQ(ticks, 1);
    // Once the one-shot tick has run, nothing holds the timer.
    EXPECT_TRUE(weak.expired());

    // An unfired timer is not kept.
    {
        auto idle = HMTimer::timerWithDuration(3, platform::DispatchQueue::main(), true, [] {});
        weak = idle;
    }
    EXPECT_TRUE(weak.expired());
}

TEST_F(HMTimerTest, HandlerInvalidatingItsRepeatingTimerLeavesOneEmptyTick) {
    int ticks = 0;
    std::weak_ptr<HMTimer> weak;
    {
        auto timer = HMTimer::timerWithDuration(1, platform::DispatchQueue::main(), true, [&] {
            ++ticks;
            // lock() succeeds here because the running tick still holds the timer.
            weak.lock()->invalidate();
        });
        weak = timer;
        timer->fire();
    }
    queue().advance(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(weak.expired());  // the tick scheduled after the handler
    queue().advance(1);
    // The next tick finds the timer invalid, skips the handler and schedules nothing more, which
    // releases the timer.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(weak.expired());
}

// Records what the timer asks of its queue instead of running it.
class RecordingQueue : public platform::DispatchQueue {
  public:
    // async goes through after(), so it is recorded as a zero delay too.
    void async(Work work) override { after(0, std::move(work)); }
    void after(qint64 nanoseconds, Work work) override {
        delays.push_back(nanoseconds);
        pending.push_back(std::move(work));
    }
    bool isMain() const override { return true; }
    // Runs the oldest queued work first, in the order it was asked.
    void runNext() {
        Work work = std::move(pending.front());
        pending.erase(pending.begin());
        work();
    }
    std::vector<qint64> delays;
    std::vector<Work> pending;
};

TEST_F(HMTimerTest, DelayIsTheDurationInWholeNanosecondsTruncated) {
    const struct {
        double duration;
        qint64 nanos;
    } cases[] = {
        {0.5, 500000000}, {30, 30000000000}, {1, 1000000000}, {1.9e-9, 1}, {0.9e-9, 0},
        {0, 0},           {-1.9e-9, -1},
    };
    for (const auto& c : cases) {
        auto recorder = std::make_shared<RecordingQueue>();
        auto timer = HMTimer::timerWithDuration(c.duration, recorder, true, [] {});
        timer->fire();
        // fire() asks the queue for exactly one delayed tick.
        ASSERT_EQ(recorder->delays.size(), 1u);
        EXPECT_EQ(recorder->delays.front(), c.nanos) << c.duration;
        EXPECT_EQ(HMTimer::delayNanoseconds(c.duration), c.nanos) << c.duration;
        recorder->pending.clear();  // the pending tick holds the timer, which holds the queue
    }
}

TEST_F(HMTimerTest, RepeatsIsReadAfterTheHandlerAndEachTickAsksAFullPeriod) {
    auto recorder = std::make_shared<RecordingQueue>();
    int ticks = 0;
    auto timer = HMTimer::timerWithDuration(0.5, recorder, true, [&] { ++ticks; });
    timer->fire();
    recorder->runNext();
    recorder->runNext();
    EXPECT_EQ(ticks, 2);
    // fire() asks for one delay and each of the two ticks asks for one more, each the full 0.5
    // seconds.
    EXPECT_EQ(recorder->delays, (std::vector<qint64>{500000000, 500000000, 500000000}));
    EXPECT_TRUE(timer->isValid());
    recorder->pending.clear();
}

TEST_F(HMTimerTest, HandlerRunTimeAddsToThePeriodInRealTime) {
    queue().useRealTime();
    std::vector<qint64> starts;
    std::vector<qint64> ends;
    QElapsedTimer clock;
    clock.start();
    auto timer = HMTimer::timerWithDuration(0.05, platform::DispatchQueue::main(), true, [&] {
        starts.push_back(clock.elapsed());
        QThread::msleep(30);
        ends.push_back(clock.elapsed());
    });
    timer->fire();
    // ASSERT stops the test if waitUntil reports failure, before starts[1] is read.
    ASSERT_TRUE(testing_support::waitUntil([&] { return starts.size() >= 2; }));
    timer->invalidate();
    EXPECT_GE(starts[0], 50);
    // The next period counts from the end of the handler, so a 30 ms handler plus a 50 ms period
    // puts starts at least 80 ms apart.
    EXPECT_GE(starts[1] - ends[0], 50);
    EXPECT_GE(starts[1] - starts[0], 80);
}

}  // namespace
