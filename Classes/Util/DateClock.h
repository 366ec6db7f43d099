#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

// Where the date utilities read "now" and the device's time zone. By default
// now is the main queue's clock (so virtual time moves it too) and the zone is
// the system's, read again at every call, so a change of the device's zone
// shows at once; tests set both.
class DateClock {
  public:
    using NowProvider = std::function<QDateTime()>;

    DateClock() = delete;

    static QDateTime now();
    static QTimeZone timeZone();
    // `dt` seen in the device's time zone.
    static QDateTime local(const QDateTime& dt);

    static void setNowProvider(NowProvider provider);
    static void setTimeZone(const QTimeZone& zone);
    // Back to the main queue's clock and the system time zone.
    static void reset();
};
