/*
 * Implements the per-folder lock with flock on a file that is opened once and kept open. A
 * non-negative fd_ is the only state that means the lock is held, and closing it in the destructor
 * releases the lock.
 */
#include "App/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(QString folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // drops the lock
    }
}

QString InstanceLock::filePath() const {
    return QDir(folder_).filePath(QLatin1String(kFileName));
}

bool InstanceLock::tryLock() {
    // A lock already held returns true without opening the file again.
    if (fd_ >= 0) {
        return true;
    }
    const QByteArray path = QFile::encodeName(filePath());
    // O_NOFOLLOW refuses a symlink at the lock path. O_CLOEXEC keeps programs started from this
    // process from inheriting the descriptor, and the lock with it.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason_ = QStringLiteral("cannot open %1: %2")
                      .arg(filePath(), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK, which is reported as
    // another copy; any other error is reported through strerror.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        reason_ = error == EWOULDBLOCK
                      ? QStringLiteral("another copy of the app uses %1").arg(folder_)
                      : QStringLiteral("cannot lock %1: %2")
                            .arg(filePath(), QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    fd_ = fd;
    reason_.clear();
    return true;
}
