#include "shell/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace zonky {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may only write to a descriptor: the one end of the program's pipe. It is
// the program's, as its one SessionEnd is.
std::atomic<int> signalPipe{-1};

extern "C" void OnSessionEnd(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already tells of a signal.
    [[maybe_unused]] const ssize_t told = write(signalPipe.load(), &byte, 1);
    // Should the window's thread be held (a sound played to its end, a lock waited for), the
    // alarm ends the program anyway; what was kept until then is on the disk.
    alarm(SessionEnd::kLongestWaitSeconds);
    errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> keep) : keep_(std::move(keep)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signalPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
    struct sigaction action {};
    action.sa_handler = &OnSessionEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

SessionEnd::~SessionEnd() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    signalPipe = -1;
    notifier_.reset();
    for (int fd : pipe_)
        if (fd >= 0) close(fd);
}

void SessionEnd::Arrived() {
    unsigned char byte = 0;
    if (read(pipe_[0], &byte, 1) != 1) return;
    keep_();
    // Ended as the signal ends a program that does not catch it, for whoever waits on it.
    std::signal(byte, SIG_DFL);
    std::raise(byte);
}

}  // namespace zonky
