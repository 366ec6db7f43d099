/*
 * Keeps the process-wide clock overrides in one lazily built static. An empty provider means the
 * main queue's clock and an absent zone means the system zone, so reset() restores both defaults.
 */
#include "Util/DateClock.h"

#include <optional>

#include "Platform/Core/MainQueue.h"

namespace {

struct ClockState {
    DateClock::NowProvider provider;
    std::optional<QTimeZone> zone;  // none: the system's, read at every call
};

ClockState& state() {
    // A function-local static, built on the first call.
    static ClockState s;
    return s;
}

}  // namespace

QDateTime DateClock::now() {
    const auto& provider = state().provider;
    return provider ? provider() : platform::MainQueue::instance().currentDateTime();
}

QTimeZone DateClock::timeZone() {
    const auto& zone = state().zone;
    return zone ? *zone : QTimeZone::systemTimeZone();
}

QDateTime DateClock::local(const QDateTime& dt) {
    return dt.toTimeZone(timeZone());
}

void DateClock::setNowProvider(NowProvider provider) {
    state().provider = std::move(provider);
}

void DateClock::setTimeZone(const QTimeZone& zone) {
    state().zone = zone;
}

void DateClock::reset() {
    state().provider = nullptr;
    state().zone.reset();
}
