#include "game/replay_recorder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zonky {
namespace {

// Room for a long game, reserved once, so steady play never grows the lists.
constexpr std::size_t kReservedEvents = 16384;
constexpr std::size_t kReservedDraws = 4096;
// Draws written on one line at most.
constexpr std::size_t kDrawsPerLine = 64;

// Timer jitter of a few ms does not start a new pace.
bool SamePace(std::int64_t a, std::int64_t b) {
    return std::llabs(a - b) <= std::max<std::int64_t>(2, b / 16);
}

}  // namespace

ReplayRecorder::ReplayRecorder(Random& source, Clock& clock)
    : system_(source), source_(&source), clock_(clock) {
    events_.reserve(kReservedEvents);
    draws_.reserve(kReservedDraws);
}

void ReplayRecorder::Attach(Game& game) {
    game_ = &game;
    game.SetObserver(this);
}

void ReplayRecorder::PlayFrom(Random* source) {
    source_ = source ? source : &system_;
    if (source) recording_ = false;
}

int ReplayRecorder::Draw(int n) {
    const int value = source_->Draw(n);
    if (recording_) {
        draws_.push_back(static_cast<std::uint64_t>(value));
        if (!events_.empty()) events_.back().drawsEnd = static_cast<std::uint32_t>(draws_.size());
    }
    return value;
}

void ReplayRecorder::Push(const ReplayStep& step) {
    events_.push_back({step, static_cast<std::uint32_t>(draws_.size())});
}

void ReplayRecorder::Pace(std::int64_t now) {
    const std::int64_t since = std::clamp<std::int64_t>(now - lastCall_, 0, kMaxWaitMs);
    lastCall_ = now;
    if (pace_ >= 0 && SamePace(since, pace_)) return;
    pace_ = static_cast<std::int32_t>(since);
    ReplayStep wait;
    wait.kind = ReplayStep::Wait;
    wait.value = pace_;
    Push(wait);
}

// The settings that reach the game may change between any two calls (Options). At a game's
// start every one is written, so the file plays the same whatever the watcher's are.
void ReplayRecorder::NoteSettings(bool all) {
    const Settings& now = game_->settings;
    const std::pair<std::uint8_t Settings::*, ReplayStep::Kind> watched[] = {
        {&Settings::RotateClockwise, ReplayStep::Rotate},
        {&Settings::SoundOn, ReplayStep::Sound},
        {&Settings::UiLanguage, ReplayStep::Language}};
    for (const auto& [field, kind] : watched) {
        if (!all && now.*field == noted_.*field) continue;
        ReplayStep step;
        step.kind = kind;
        step.value = now.*field;
        Push(step);
    }
    noted_ = now;
}

// A check after every level change lets a player of the file stop where a game diverges.
void ReplayRecorder::NoteLevel() {
    if (game_->state.Level == level_) return;
    level_ = game_->state.Level;
    ReplayStep check;
    check.kind = ReplayStep::Check;
    check.tally = TallyOf(game_->state);
    Push(check);
}

void ReplayRecorder::Called(GameCall call, int value, KeyModifiers modifiers) {
    const std::int64_t now = clock_.NowMs();
    if (!recording_ || !game_) {
        lastCall_ = now;
        return;
    }
    NoteLevel();
    NoteSettings(false);
    Pace(now);
    ReplayStep step;
    switch (call) {
        case GameCall::Tick:
            if (!events_.empty() && events_.back().step.kind == ReplayStep::Tick &&
                events_.back().step.value < std::numeric_limits<std::int32_t>::max()) {
                ++events_.back().step.value;  // a run of ticks is one line
                return;
            }
            step.kind = ReplayStep::Tick;
            step.value = 1;
            break;
        case GameCall::Key:
            step.kind = ReplayStep::Key;
            step.value = value;
            step.modifiers = modifiers;
            break;
        case GameCall::Pause:
            step.kind = ReplayStep::Pause;
            break;
        case GameCall::Minimise:
            step.kind = ReplayStep::Minimise;
            break;
        default:
            // New, a mode, Exit and closing all end the game here; only the end is this game's.
            step.kind = ReplayStep::Stop;
            break;
    }
    Push(step);
}

void ReplayRecorder::GameStarted() {
    if (!game_ || source_ != &system_) return;
    events_.clear();
    draws_.clear();
    recording_ = true;
    finished_ = false;
    ++gameNumber_;
    kept_ = 0;
    keptTicks_ = 0;
    keptDraws_ = 0;
    const GameState& s = game_->state;
    NoteSettings(true);
    ReplayStep mode;
    mode.kind = ReplayStep::Mode;
    mode.value = s.GameMode;
    // A fast drop cut short by New carries into the next game: the script gives its new
    // game the same start by a drop in a game it then replaces.
    if (s.Dropping) {
        Push(mode);
        ReplayStep space;
        space.kind = ReplayStep::Key;
        space.value = kKeySpace;
        Push(space);
    }
    Push(mode);
    level_ = s.Level;
    pace_ = -1;
}

void ReplayRecorder::GameEnded() {
    if (!recording_ || !game_) return;
    Finish();
}

void ReplayRecorder::Finish() {
    recording_ = false;
    NoteLevel();
    ReplayStep check;
    check.kind = ReplayStep::Check;
    check.tally = TallyOf(game_->state);
    if (events_.empty() || events_.back().step.kind != ReplayStep::Check) Push(check);
    finishedHeader_ = ReplayHeader{};
    finishedHeader_.format = kReplayFormat;
    finishedHeader_.mode = game_->state.GameMode;
    finishedHeader_.result = check.tally;
    finished_ = true;
}

void ReplayRecorder::AppendDraws(std::string& out, std::size_t& from, std::size_t to) const {
    while (from < to) {
        const std::size_t line = std::min(kDrawsPerLine, to - from);
        AppendDrawsLine(out, std::span(draws_).subspan(from, line));
        from += line;
    }
}

std::string ReplayRecorder::Take(ReplayHeader header) {
    finished_ = false;
    header.format = kReplayFormat;
    header.mode = finishedHeader_.mode;
    header.result = finishedHeader_.result;
    std::string text = HeaderText(header);
    std::size_t drawn = 0;
    for (const Event& event : events_) {
        AppendDraws(text, drawn, event.drawsEnd);
        AppendStepLine(text, event.step);
        text += '\n';
    }
    return text;
}

void ReplayRecorder::TakeUnkept(std::string& out) {
    for (; kept_ < events_.size(); ++kept_) {
        const Event& event = events_[kept_];
        AppendDraws(out, keptDraws_, event.drawsEnd);
        if (event.step.kind != ReplayStep::Tick) {
            AppendStepLine(out, event.step);
            out += '\n';
            continue;
        }
        // A run of ticks may be taken in parts: "tick 3" then "tick 5" are "tick 8".
        ReplayStep ticks = event.step;
        ticks.value -= keptTicks_;
        if (ticks.value > 0) {
            AppendStepLine(out, ticks);
            out += '\n';
        }
        if (kept_ + 1 == events_.size() && recording_) {
            keptTicks_ = event.step.value;
            return;
        }
        keptTicks_ = 0;
    }
}

void ReplayRecorder::Resume(const Replay& kept, long lastLine) {
    if (!game_) return;
    events_.clear();
    draws_.clear();
    ++gameNumber_;
    kept_ = 0;
    keptTicks_ = 0;
    keptDraws_ = 0;
    noted_ = Settings{};
    pace_ = -1;
    ReplaySteps steps(kept);
    std::vector<std::uint64_t> read;
    try {
        while (const std::optional<ReplayStep> step = steps.Next(read)) {
            if (steps.line() > lastLine) break;
            draws_.insert(draws_.end(), read.begin(), read.end());
            read.clear();
            Push(*step);
            switch (step->kind) {
                case ReplayStep::Rotate:
                    noted_.RotateClockwise = static_cast<std::uint8_t>(step->value);
                    break;
                case ReplayStep::Sound:
                    noted_.SoundOn = static_cast<std::uint8_t>(step->value);
                    break;
                case ReplayStep::Language:
                    noted_.UiLanguage = static_cast<std::uint8_t>(step->value);
                    break;
                case ReplayStep::Wait:
                    pace_ = step->value;
                    break;
                default:
                    break;
            }
        }
    } catch (const ScriptError&) {
        // Only the steps before a line that is none are the game's.
    }
    lastCall_ = clock_.NowMs();
    level_ = game_->state.Level;
    recording_ = true;
    finished_ = false;
    if (!game_->state.Running && !game_->state.Paused) Finish();
}

}  // namespace zonky
