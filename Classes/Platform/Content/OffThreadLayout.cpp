#include "Platform/Content/OffThreadLayout.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>

#include <pthread.h>
#include <time.h>

#include "Core/AppConfig.h"
#include "Core/Log.h"

namespace platform {

namespace {

double cpuSeconds(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) {
        return 0;
    }
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One layout handed over: waiting for a thread, running, done, or dropped
// before it started (its deadline passed while it waited).
struct Job {
    enum class Phase { Waiting, Running, Done, Dropped };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Waiting;
    clockid_t clock{};
    double started = 0;             // on `clock`
    double used = 0;                // once done
    std::atomic<bool> late{false};  // its caller no longer waits for it
    std::chrono::steady_clock::time_point finished;
    std::function<void()> work;
};

// The lateness of the layout the calling thread runs, if any.
thread_local const std::atomic<bool>* runningLate = nullptr;

// The layouts under way, and whether the process is ending (no layout
// starts then).
struct Runner {
    std::mutex mutex;
    int running = 0;
    bool closing = false;
    QThreadPool* pool = nullptr;
};

Runner& runner() {
    static Runner* state = [] {
        auto* made = new Runner;  // lives for the whole process: nothing waits for its threads
        made->pool = new QThreadPool;
        made->pool->setMaxThreadCount(OffThreadLayout::kThreads);
        qAddPostRoutine([] {
            Runner& r = runner();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.closing = true;
            if (r.running > 0) {
                // A layout reads the fonts the application object is about
                // to tear down, and cannot be stopped halfway: the process
                // ends here instead of waiting for it.
                qCInfo(lcUi) << "layouts still running at exit:" << r.running;
                std::fflush(nullptr);
                std::_Exit(0);
            }
        });
        return made;
    }();
    return *state;
}

void runOnThread(const std::shared_ptr<Job>& job) {
    Runner& r = runner();
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (job->phase == Job::Phase::Dropped) {
            return;
        }
        pthread_getcpuclockid(pthread_self(), &job->clock);
        job->started = cpuSeconds(job->clock);
        job->phase = Job::Phase::Running;
    }
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.closing) {
            return;
        }
        ++r.running;
    }
    runningLate = &job->late;
    job->work();
    job->work = nullptr;  // what it holds goes on this thread
    runningLate = nullptr;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        --r.running;
    }
    std::lock_guard<std::mutex> lock(job->mutex);
    job->used = cpuSeconds(job->clock) - job->started;
    job->finished = std::chrono::steady_clock::now();
    job->phase = Job::Phase::Done;
    job->changed.notify_all();
}

}  // namespace

double OffThreadLayout::Allowance::left() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return left_;
}

void OffThreadLayout::Allowance::spend(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    left_ -= std::max(0.0, seconds);
}

double OffThreadLayout::Allowance::mainLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mainLeft_;
}

void OffThreadLayout::Allowance::spendOnMain(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainLeft_ -= std::max(0.0, seconds);
}

namespace {

double secondsSetting(const QString& key) {
    bool ok = false;
    const double seconds = AppConfig::instance().value(key).toDouble(&ok);
    return ok && seconds > 0 ? seconds : OffThreadLayout::kDefaultSeconds;
}

}  // namespace

double OffThreadLayout::configuredSeconds() {
    return secondsSetting(QStringLiteral("content/layout_seconds"));
}

double OffThreadLayout::mainThreadSeconds() {
    return secondsSetting(QStringLiteral("content/main_layout_seconds"));
}

std::shared_ptr<OffThreadLayout::Allowance> OffThreadLayout::allowance(double documents) {
    return std::make_shared<Allowance>(configuredSeconds() * documents,
                                       mainThreadSeconds() * kMainDocuments);
}

bool OffThreadLayout::late() {
    return runningLate != nullptr && runningLate->load();
}

int OffThreadLayout::running() {
    Runner& r = runner();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.running;
}

bool OffThreadLayout::run(std::function<void()> work, Allowance& allowance) {
    const double deadline = std::min(configuredSeconds(), allowance.left());
    Runner& r = runner();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (deadline <= 0 || r.closing) {
            return false;
        }
    }
    // While every thread is busy the layout waits for one, within its wall
    // cap: a layout past its deadline stops at its next step.
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    r.pool->start([job] { runOnThread(job); });

    using Clock = std::chrono::steady_clock;
    const Clock::time_point wallEnd =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(deadline * kWallFactor));
    std::unique_lock<std::mutex> lock(job->mutex);
    for (;;) {
        if (job->phase == Job::Phase::Done) {
            // Done while this thread slept between its looks: it counts only
            // if it was done within both bounds.
            allowance.spend(job->used);
            return job->used <= deadline && job->finished <= wallEnd;
        }
        const double used =
            job->phase == Job::Phase::Running ? cpuSeconds(job->clock) - job->started : 0;
        const Clock::time_point now = Clock::now();
        if (used >= deadline || now >= wallEnd) {
            if (job->phase == Job::Phase::Waiting) {
                job->phase = Job::Phase::Dropped;
                job->work = nullptr;  // what it holds goes now, not when a thread frees
            }
            job->late = true;
            allowance.spend(std::max(used, deadline));
            return false;
        }
        // A thread uses no more processor time than the time that passes:
        // this thread sleeps for what the layout has left (or until it is
        // done), so that waiting costs it next to nothing.
        const Clock::time_point wake =
            std::min(wallEnd, now + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(deadline - used)));
        job->changed.wait_until(lock, std::max(wake, now + std::chrono::milliseconds(1)));
    }
}

}  // namespace platform
