// Records each game as it is played: every call into `Game` in its order, with its time
// since the call before, and every draw the game consumes. It stands between the game and
// its generator, so the draws it hands on are exactly the ones it writes; the outcome of a
// replay depends on the order alone, the times only set its pace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/replay_script.h"

namespace zonky {

// Milliseconds on a clock that never goes back. The program reads a monotonic clock;
// tests and benchmarks script it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() = 0;
};

class ReplayRecorder : public GameObserver, public Random {
  public:
    ReplayRecorder(Random& source, Clock& clock);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts observing `game`, whose generator must be this recorder.
    void Attach(Game& game);

    // While a replay plays, its draws come from `source` and nothing is recorded; null
    // gives the draws back to the program's generator and recording resumes.
    void PlayFrom(Random* source);

    int Draw(int n) override;
    void Called(GameCall call, int value, KeyModifiers modifiers) override;
    void GameStarted() override;
    void GameEnded() override;

    // A game has ended since the last Take and its replay waits to be written.
    bool Finished() const { return finished_; }
    // A game is being recorded.
    bool Recording() const { return recording_; }
    // The game recorded last, numbered from 1 as games start (and are resumed); 0 before any.
    std::uint64_t GameNumber() const { return gameNumber_; }

    // Appends to `out` the lines of the game recorded since the last call, from its start
    // at the first, so that the game can be kept on disk as it goes; of a run of ticks that
    // may still grow, the ticks not taken yet. `out` grows only when its capacity is short.
    void TakeUnkept(std::string& out);
    // Whether all that TakeUnkept would give is ticks of the run under way.
    bool OnlyTicksUnkept() const {
        return kept_ == events_.size() ||
               (kept_ + 1 == events_.size() && events_.back().step.kind == ReplayStep::Tick &&
                keptDraws_ == draws_.size());
    }

    // Goes on with a game rebuilt from `kept`, played at once on the game while nothing was
    // recorded, as if it had been recorded here: its steps up to line `lastLine` become the
    // recording, and a game that has ended is finished.
    void Resume(const Replay& kept, long lastLine);
    // The finished game's file: the header's date, program and player are the caller's.
    // Clears Finished.
    std::string Take(ReplayHeader header);
    // The mode and result of the finished game.
    const ReplayHeader& FinishedHeader() const { return finishedHeader_; }

  private:
    struct Event {
        ReplayStep step;
        std::uint32_t drawsEnd = 0;  // the draws before this event's line end here
    };
    void Push(const ReplayStep& step);
    void Finish();
    void AppendDraws(std::string& out, std::size_t& from, std::size_t to) const;
    void Pace(std::int64_t now);
    void NoteSettings(bool all);
    void NoteLevel();

    Random& system_;
    Random* source_;
    Clock& clock_;
    Game* game_ = nullptr;
    bool recording_ = false;
    bool finished_ = false;
    std::vector<Event> events_;
    std::vector<std::uint64_t> draws_;
    std::int64_t lastCall_ = 0;
    std::int32_t pace_ = -1;
    std::int32_t level_ = 0;
    Settings noted_;
    ReplayHeader finishedHeader_;
    std::uint64_t gameNumber_ = 0;
    // What TakeUnkept has given: events before kept_, the first keptTicks_ of a tick run
    // at kept_, and the draws before keptDraws_.
    std::size_t kept_ = 0;
    std::int32_t keptTicks_ = 0;
    std::size_t keptDraws_ = 0;
};

}  // namespace zonky
