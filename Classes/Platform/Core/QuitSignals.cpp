/*
 * The constructor makes a non-blocking pipe, watches its read end with a QSocketNotifier and
 * installs onSignal for SIGINT and SIGTERM. Each signal writes one byte, and the notifier then
 * runs drain on the owning thread.
 */
#include "Platform/Core/QuitSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace {

// File scope because the signal handler cannot reach the instance; -1 while no pipe is open.
int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else is safe to do here.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), onQuit_(std::move(onQuit)) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    // Default handlers go back before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::drain() {
    char buffer[64];
    // The read end is non-blocking, so this loop stops once the pipe is empty, folding a burst of
    // signals into one callback.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (onQuit_) {
        onQuit_();
    }
}
