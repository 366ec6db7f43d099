#pragma once

#include <QString>

// Keeps a second copy of the app off a data folder that one copy already
// uses: two processes on one store would block each other's main thread.
//
// The lock is the kernel's lock on the file "velamor.lock" in the folder,
// held while the instance lives and dropped by the system when the process
// ends (however it ends), so a crashed copy never leaves a stale lock.
// Not copyable; any thread, though the app takes it on the main thread
// at start.
class InstanceLock {
  public:
    static constexpr auto kFileName = "velamor.lock";

    explicit InstanceLock(QString folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; false when another holder has it or
    // the file cannot be made (reason() says which).
    bool tryLock();
    bool isLocked() const { return fd_ >= 0; }
    QString reason() const { return reason_; }
    QString filePath() const;

  private:
    QString folder_;
    int fd_ = -1;
    QString reason_;
};
