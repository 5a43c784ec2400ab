// The end of the desktop session as the program meets it: SIGTERM (a logout, a shutdown, the
// session's end under systemd), SIGHUP (the terminal gone) and SIGINT (Ctrl+C). What must
// outlive the program is kept first; then it ends as the signal would have ended it, within
// a second and with no dialog: the session is going away and waits for nobody.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace zonky {

class SessionEnd {
  public:
    // `keep` runs on the window's thread, in its event loop (also inside a dialog's).
    explicit SessionEnd(std::function<void()> keep);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Whatever holds the window's thread, the program ends this long after the signal.
    static constexpr unsigned kLongestWaitSeconds = 1;

  private:
    void Arrived();
    std::function<void()> keep_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zonky
