#include "shell/replay_player.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace zonky {

ReplayPlayer::ReplayPlayer(Game& game, ReplayRecorder& recorder, Window window)
    : game_(game), recorder_(recorder), window_(std::move(window)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Advance(); });
}

void ReplayPlayer::Start(Replay replay) {
    replay_ = std::move(replay);
    steps_.emplace(replay_);
    draws_ = ScriptedRandom();
    ticksLeft_ = 0;
    pace_ = 0;
    paused_ = false;
    saved_ = game_.settings;
    savedMode_ = game_.state.GameMode;
    savedDropping_ = game_.state.Dropping;
    // A setting the file does not name is the default, and a fast drop cut short by the
    // watcher's last game does not carry into the recorded one.
    game_.settings.RotateClockwise = Settings{}.RotateClockwise;
    game_.state.Dropping = false;
    recorder_.PlayFrom(&draws_);
    playing_ = true;
    window_.changed();
    Fetch();
    if (ReachCall()) Advance();
}

bool ReplayPlayer::Fetch() {
    try {
        current_ = steps_->Next(read_);
    } catch (const ScriptError&) {
        current_.reset();  // read whole once already; were it not to read again, it ends here
    }
    for (std::uint64_t value : read_) draws_.Append(value);
    read_.clear();
    return current_.has_value();
}

bool ReplayPlayer::ReachCall() {
    while (current_) {
        const ReplayStep& step = *current_;
        if (step.kind == ReplayStep::Wait) {
            pace_ = step.value;
        } else if (!IsCall(step)) {
            if (!PlayNonCall(game_, step)) {
                Finish(End::Diverged);
                return false;
            }
        } else if (step.kind != ReplayStep::Tick) {
            return true;
        } else {
            if (ticksLeft_ == 0) ticksLeft_ = step.value;
            if (ticksLeft_ > 0) return true;  // else "tick 0"
        }
        Fetch();
    }
    Finish(End::Finished);
    return false;
}

bool ReplayPlayer::Advance() {
    if (!playing_) return false;
    // A modal dialog (About) holds the game still; the playback waits with it.
    if (QApplication::activeModalWidget() != nullptr) {
        timer_.start(100);
        return false;
    }
    const ReplayStep step = *current_;
    if (step.kind != ReplayStep::Tick || --ticksLeft_ == 0) Fetch();
    bool outOfDraws = false;
    QElapsedTimer spent;
    spent.start();
    window_.run([&] {
        try {
            RunCall(game_, step);
            if (step.kind == ReplayStep::Minimise) window_.repaintAll();
        } catch (const ScriptedRandom::OutOfDraws&) {
            outOfDraws = true;
        }
    });
    if (outOfDraws) {
        Finish(End::Diverged);
        return true;
    }
    if (!playing_ || !ReachCall()) return true;
    // The recorded game ended with its last call: one that ended here, with calls still to
    // come that do not start it again, is another game.
    const GameState& s = game_.state;
    if (!s.Running && !s.Paused && current_->kind != ReplayStep::Mode) {
        Finish(End::Diverged);
        return true;
    }
    Schedule(static_cast<int>(spent.elapsed()));
    return true;
}

void ReplayPlayer::Schedule(int spentMs) {
    if (paused_) return;
    timer_.start(std::max(0, std::min(pace_, kLongestWait) / Speed() - spentMs));
}

void ReplayPlayer::TogglePause() {
    if (!playing_) return;
    paused_ = !paused_;
    window_.showPause(paused_ || game_.state.Paused);
    if (paused_)
        timer_.stop();
    else
        Schedule();
    window_.changed();
}

void ReplayPlayer::Faster() {
    speed_ = std::min<int>(speed_ + 1, std::size(kSpeeds) - 1);
    Respeed();
}

void ReplayPlayer::Slower() {
    speed_ = std::max(speed_ - 1, 0);
    Respeed();
}

// The call waiting comes no later than it would have: keys held down never hold it back.
void ReplayPlayer::Respeed() {
    if (timer_.isActive())
        timer_.start(std::min(timer_.remainingTime(), std::min(pace_, kLongestWait) / Speed()));
    window_.changed();
}

void ReplayPlayer::Step() {
    if (!playing_ || !paused_) return;
    while (playing_) {
        const bool tick = current_->kind == ReplayStep::Tick;
        // A call that cannot run now (a modal window is up) ends the step: nothing spins.
        if (!Advance() || tick) break;
    }
    if (playing_) window_.showPause(true);
}

void ReplayPlayer::PlayToEnd() {
    while (playing_)
        if (!Advance()) break;
}

void ReplayPlayer::Finish(End end) {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    timer_.stop();
    recorder_.PlayFrom(nullptr);
    GameState& s = game_.state;
    // A game left part-way is abandoned without a result: it was never the watcher's.
    if (s.Running || s.Paused) {
        s.Running = false;
        s.Paused = false;
        window_.showPause(false);
    }
    game_.settings.RotateClockwise = saved_.RotateClockwise;
    s.GameMode = savedMode_;
    s.Dropping = savedDropping_;
    steps_.reset();
    current_.reset();
    replay_.text = std::string();  // up to the largest replay's size, freed now
    window_.changed();
    window_.ended(end);
}

}  // namespace zonky
