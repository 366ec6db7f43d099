#pragma once

#include <QFile>
#include <QList>

#include <unistd.h>

namespace testing_support {

// The memory this process holds in RAM (its resident set), in bytes; 0 where
// the system does not tell.
inline double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace testing_support
