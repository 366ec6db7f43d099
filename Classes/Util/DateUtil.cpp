/*
 * Formats Unix-second timestamps as local text through localFromUnix, which places them in
 * DateClock's zone. getFixDateTime also compares them with DateClock::now() to choose relative or
 * absolute wording.
 */
#include "Util/DateUtil.h"

#include <algorithm>

#include "Util/DateClock.h"

namespace {

QDateTime localFromUnix(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, DateClock::timeZone());
}

}  // namespace

QString DateUtil::getShortDate() {
    return DateClock::local(DateClock::now()).toString(QStringLiteral("yyyyMMdd"));
}

QString DateUtil::getDateTime(qint32 timestamp) {
    const QDateTime d = localFromUnix(timestamp);
    // No field is padded, so 9:05:00 prints as 9:5:0.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.date().year())
        .arg(d.date().month())
        .arg(d.date().day())
        .arg(d.time().hour())
        .arg(d.time().minute())
        .arg(d.time().second());
}

QString DateUtil::stringFromAPIDate(qint32 timestamp) {
    return localFromUnix(timestamp).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives the same text as stringFromAPIDate.
QString DateUtil::getDateTimeFromTimesp(qint32 timestamp) {
    return localFromUnix(timestamp).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateUtil::getFixDateTime(qint32 timestamp) {
    // Five seconds are taken off first, so a stamp 55 seconds old is treated as 60.
    const QDateTime d = localFromUnix(qint64(timestamp) - 5);
    const QDateTime now = DateClock::local(DateClock::now());
    // Calendar days between the two instants in the device's time zone (the
    // instants themselves need no time-zone shift).
    const qint64 days = d.date().daysTo(now.date());
    // A time a little ahead of this device's clock counts as just now.
    const qint64 secondsAgo = std::max<qint64>(0, d.secsTo(now));
    const qint64 hours = secondsAgo / 3600;
    const qint64 minutes = secondsAgo / 60;
    const int minute = d.time().minute();

    const auto full = [&](bool padMinute) {
        return QStringLiteral("%1-%2-%3 %4:%5%6:%7")
            .arg(d.date().year())
            .arg(d.date().month())
            .arg(d.date().day())
            .arg(d.time().hour())
            .arg(padMinute ? QStringLiteral("0") : QString())
            .arg(minute)
            .arg(d.time().second());
    };
    // Adds two to the whole minutes elapsed, so 60 seconds gives "3分钟之前".
    const auto minutesAgo = [&] { return QStringLiteral("%1分钟之前").arg(minutes + 2); };

    // arg() does not pad, so single-digit minutes get their "0" by hand in this branch. Here the
    // minutes text applies on the same day under 2 hours, against under 1 hour below; an earlier
    // day is padded and a later day is not.
    if (minute <= 9) {
        if (days >= 1) {
            return full(true);
        }
        if (days < 0) {
            return full(false);
        }
        if (hours < 2) {
            return minutesAgo();
        }
        return QStringLiteral("今天 %1:0%2").arg(d.time().hour()).arg(minute);
    }
    if (days != 0) {
        return full(false);
    }
    if (hours < 1) {
        return minutesAgo();
    }
    return QStringLiteral("今天 %1:%2").arg(d.time().hour()).arg(minute);
}
