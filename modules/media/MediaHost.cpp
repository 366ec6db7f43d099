/*
 * Keeps the module host handed over at load time and runs repeating ticks on its main queue;
 * setHost must run before host() is used, because host() dereferences the stored pointer. Each
 * RepeatingTask owns a shared State, and queued callbacks hold it only weakly, so a callback left
 * over from a destroyed task finds the state gone or stopped and does nothing.
 */
#include "MediaHost.h"

Q_LOGGING_CATEGORY(lcMedia, "velamor.platform")

namespace media {

namespace {

const platform::ModuleHost* gHost = nullptr;

}  // namespace

const platform::ModuleHost& host() {
    return *gHost;
}

void setHost(const platform::ModuleHost* host) {
    gHost = host;
}

struct RepeatingTask::State {
    double seconds = 0;
    std::function<void()> tick;
    quint64 pending = 0;
    bool stopped = false;
};

RepeatingTask::RepeatingTask(double seconds, std::function<void()> tick)
    : state_(std::make_shared<State>()) {
    state_->seconds = seconds;
    state_->tick = std::move(tick);
    schedule(state_);
}

RepeatingTask::~RepeatingTask() {
    // Marked stopped as well as cancelled, so a callback that is already running, or that the
    // cancel misses, returns without ticking.
    state_->stopped = true;
    host().cancel(state_->pending);
}

void RepeatingTask::schedule(const std::shared_ptr<State>& state) {
    const std::weak_ptr<State> weak = state;
    // The callback captures only a weak pointer, so a pending tick never keeps State alive after
    // the task is gone.
    state->pending = host().postAfter(state->seconds, [weak] {
        const auto state = weak.lock();
        if (!state || state->stopped) {
            return;
        }
        schedule(state);
        // The tick may destroy the task: the next one is already out and is
        // cancelled then.
        const auto tick = state->tick;
        tick();
    });
}

}  // namespace media
