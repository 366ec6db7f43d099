#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>

#include <sys/inotify.h>
#include <unistd.h>

namespace testing_support {

// Counts how often a file is opened, by anyone, from its creation on
// (inotify): shows that code meant to leave a file alone never opens it.
class FileOpenWatch {
  public:
    explicit FileOpenWatch(const QString& path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1
                         : ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN)) {
    }
    ~FileOpenWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    bool isWatching() const { return watch_ >= 0; }

    // The opens since the last call.
    int opens() {
        int count = 0;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            }
        }
        return count;
    }

  private:
    int fd_;
    int watch_;
};

// A small style sheet written into `dir`: a local file that server text can
// name and that must stay unopened. Empty when it cannot be written.
inline QString writeStyleSheet(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("sheet.css"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("p { color: red; }") < 0) {
        return {};
    }
    return path;
}

}  // namespace testing_support
