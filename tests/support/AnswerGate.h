#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "StandinService.h"

namespace testing_support {

// Holds the stand-in service's answers back until the test opens the gate,
// so that what a screen does while a request is on its way is tested
// without depending on timing. A held request waits on the service's own
// thread; the gate opens when it ends at the latest, so keep it a local of
// the test body (it must open before the service stops).
class AnswerGate {
  public:
    AnswerGate() : state_(std::make_shared<State>()) {}
    ~AnswerGate() { open(); }
    AnswerGate(const AnswerGate&) = delete;
    AnswerGate& operator=(const AnswerGate&) = delete;

    // A handler for StandinService::answerWith that answers `reply` once the
    // gate is open.
    std::function<standin::Reply(const standin::RecordedRequest&)> holding(standin::Reply reply) {
        return [state = state_, reply](const standin::RecordedRequest&) {
            std::unique_lock lock(state->mutex);
            state->opened.wait(lock, [&] { return state->open; });
            return reply;
        };
    }
    // A handler that holds the first request (or, given `isOlder`, each one
    // it tells by what it asks) and answers it `older` once the gate is open;
    // every other request gets `newer` at once.
    std::function<standin::Reply(const standin::RecordedRequest&)> holdingFirst(
        standin::Reply older, standin::Reply newer,
        std::function<bool(const standin::RecordedRequest&)> isOlder = {}) {
        auto held = holding(std::move(older));
        auto count = std::make_shared<std::atomic<int>>(0);
        return [held, newer = std::move(newer), count,
                isOlder = std::move(isOlder)](const standin::RecordedRequest& request) {
            const bool first = count->fetch_add(1) == 0;
            return (isOlder ? isOlder(request) : first) ? held(request) : newer;
        };
    }
    void open() {
        {
            const std::lock_guard lock(state_->mutex);
            state_->open = true;
        }
        state_->opened.notify_all();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace testing_support
