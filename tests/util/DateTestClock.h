/*
 * A test fixture that places the device at a fixed GMT+8 offset, with DateClock reading the
 * fixture's settable now.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "Util/DateClock.h"

// A device at GMT+8 whose clock shows `now` (local wall time at GMT+8).
class DateAtGmt8 : public ::testing::Test {
  protected:
    static QTimeZone zone() { return QTimeZone(8 * 3600); }
    static QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone());
    }
    void SetUp() override {
        DateClock::setTimeZone(zone());
        DateClock::setNowProvider([this] { return now_; });
    }
    // The reset drops the provider, which captures this, before the fixture goes away.
    void TearDown() override { DateClock::reset(); }
    void setNow(const QDateTime& now) { now_ = now; }
    QDateTime now() const { return now_; }

  private:
    QDateTime now_;
};
