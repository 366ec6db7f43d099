#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace testing_support {

// The number after `key` (say "VmHWM:" or "syscw:") in a file of the
// system's "key value [unit]" lines under /proc, or -1 where it does not
// tell.
inline qint64 procFigure(const QString& path, const QByteArray& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').front().toLongLong();
        }
    }
    return -1;
}

}  // namespace testing_support
