#pragma once

#include <QLoggingCategory>

#include <functional>
#include <memory>

#include "Platform/Core/ModuleLoader.h"

Q_DECLARE_LOGGING_CATEGORY(lcMedia)

namespace media {

// The app's main queue and thread pool, as the module got them when it was
// loaded.
const platform::ModuleHost& host();
void setHost(const platform::ModuleHost* host);

// Runs `task` on the main thread, on a next turn of the main queue.
inline void postToMain(std::function<void()> task) {
    host().postAfter(0, std::move(task));
}

// Runs `tick` on the main queue every `seconds` until it is destroyed; the
// tick may destroy it from inside.
class RepeatingTask {
  public:
    RepeatingTask(double seconds, std::function<void()> tick);
    ~RepeatingTask();
    RepeatingTask(const RepeatingTask&) = delete;
    RepeatingTask& operator=(const RepeatingTask&) = delete;

  private:
    struct State;
    static void schedule(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace media
