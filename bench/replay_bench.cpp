// What recording and keeping cost the game: a tick, a key and a landing with and without the
// recorder watching (argument 1: recorded) and the game kept on disk as the window keeps it
// (argument 2: recorded and kept, in a folder under TMPDIR, so put TMPDIR on the disk to
// measure). Steady play stays within a few tens of ns of neither; a landing pays for its
// fdatasync.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game.h"
#include "game/random.h"
#include "game/replay_recorder.h"
#include "records/kept_game.h"

namespace zonky {
namespace {

struct SteppingClock : Clock {
    std::int64_t now = 0;
    std::int64_t NowMs() override { return now += 110; }
};

// A folder of the benchmark's own, removed with what is in it.
struct ScratchFolder {
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zonky-bench-XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

struct Played {
    explicit Played(int how)
        : recorder(system, clock), game(host, how > 0 ? static_cast<Random&>(recorder) : system) {
        if (how > 0) recorder.Attach(game);
        if (how > 1) keeping = std::make_unique<GameKeeping>(recorder, game.state, folder.path);
        game.NewClick();
        Keep();
    }
    // What the window does after every call; its timer writes what waits every ninth call,
    // a second at level 8.
    void Keep() {
        if (!keeping) return;
        if (keeping->NewGame()) keeping->Begin("20261213-000000-000", "bench", "now");
        if (keeping->AfterCall() && ++waiting % 9 == 0) keeping->Flush(false);
    }
    // A game that ended is started again, outside the timing.
    void KeepRunning(benchmark::State& state) {
        if (game.state.Running) return;
        state.PauseTiming();
        if (keeping) keeping->Discard();
        if (recorder.Finished()) benchmark::DoNotOptimize(recorder.Take({}));
        game.NewClick();
        Keep();
        state.ResumeTiming();
    }
    NullHost host;
    SystemRandom system{7};
    SteppingClock clock;
    ReplayRecorder recorder;
    Game game;
    ScratchFolder folder;
    std::unique_ptr<GameKeeping> keeping;
    int waiting = 0;
};

// A tick of a piece falling, never landing: it is lifted back to the top now and then
// (landings are measured below). The window writes what waits once a second; here every
// ninth tick, a second at level 8.
void BM_Tick(benchmark::State& state) {
    Played played(static_cast<int>(state.range(0)));
    while (played.game.state.NeedPiece) played.game.Timer1Timer();
    for (auto _ : state) {
        played.game.Timer1Timer();
        played.Keep();
        if (played.game.state.PieceRow > 5) played.game.state.PieceRow = 0;
    }
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(1)->Arg(2);

void BM_Key(benchmark::State& state) {
    Played played(static_cast<int>(state.range(0)));
    constexpr int kKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyRight, kKeyLeft, kKeyUp};
    std::size_t k = 0;
    for (auto _ : state) {
        played.game.Edit1KeyDown(kKeys[k++ % std::size(kKeys)], {});
        played.Keep();
        // Keys alone never land a piece; a tick now and then keeps the game moving.
        if (k % 64 == 0) {
            played.game.Timer1Timer();
            played.Keep();
        }
        played.KeepRunning(state);
    }
}
BENCHMARK(BM_Key)->Arg(0)->Arg(1)->Arg(2);

// One piece dropped to its landing: Space, then the ticks of its fall.
void BM_Landing(benchmark::State& state) {
    Played played(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        played.game.Edit1KeyDown(kKeySpace, {});
        played.Keep();
        while (played.game.state.Running && !played.game.state.NeedPiece) {
            played.game.Timer1Timer();
            played.Keep();
        }
        played.game.Timer1Timer();  // the next piece enters
        played.Keep();
        played.KeepRunning(state);
    }
}
BENCHMARK(BM_Landing)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace zonky
