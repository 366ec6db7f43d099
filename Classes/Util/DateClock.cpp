#include "Util/DateClock.h"

#include "Platform/Core/MainQueue.h"

namespace {

struct ClockState {
    DateClock::NowProvider provider;
    QTimeZone zone = QTimeZone::systemTimeZone();
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

QDateTime DateClock::now() {
    const auto& provider = state().provider;
    return provider ? provider() : platform::MainQueue::instance().currentDateTime();
}

QTimeZone DateClock::timeZone() {
    return state().zone;
}

QDateTime DateClock::local(const QDateTime& dt) {
    return dt.toTimeZone(state().zone);
}

void DateClock::setNowProvider(NowProvider provider) {
    state().provider = std::move(provider);
}

void DateClock::setTimeZone(const QTimeZone& zone) {
    state().zone = zone;
}

void DateClock::reset() {
    state().provider = nullptr;
    state().zone = QTimeZone::systemTimeZone();
}
