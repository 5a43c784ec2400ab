// Any bytes in the place of a replay file, as a friend's file or a damaged one may hold, or
// of a kept game, as a kill or a damaged disk may leave it:
// the game's reader decides without crashing or reading out of bounds, a file it takes
// plays in the game exactly as zonky-replay runs it, and the header it shows when listing
// the folder is the header it plays.
#include <sstream>
#include <string>

#include "game/replay_script.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/replay/replay_session.h"

namespace zonky {
namespace {

// Playing a file of millions of ticks is right but slow; the fuzzer plays shorter ones.
constexpr std::int64_t kTicksPlayed = 100'000;

std::int64_t TicksOf(const Replay& replay) {
    ReplaySteps steps(replay);
    std::vector<std::uint64_t> draws;
    std::int64_t ticks = 0;
    while (const std::optional<ReplayStep> step = steps.Next(draws)) {
        draws.clear();
        if (step->kind == ReplayStep::Tick) ticks += step->value;
    }
    return ticks;
}

// Read as a kept game (the file a game in progress leaves after a kill): a file taken plays
// at once on a game of its own, and only whole lines of it count.
void CheckKept(const std::string& text) {
    const ReplayParse kept = ParseKeptGame(text);
    if (!kept.replay) return;
    Require(kept.replay->text.empty() || kept.replay->text.back() == '\n',
            "part of a line taken for the game");
    if (TicksOf(*kept.replay) > kTicksPlayed) return;
    NullHost host;
    ScriptedRandom draws;
    Game game(host, draws);
    PlayAtOnce(game, draws, *kept.replay);
}

void Check(const std::string& text) {
    CheckKept(text);
    ReplayParse parse = ParseReplay(text);
    const std::optional<ReplayHeader> header = ParseReplayHeader(text);
    if (!parse.replay) {
        Require(parse.problem != ReplayProblem::None, "a file refused without a reason");
        return;
    }
    Require(parse.problem == ReplayProblem::None, "a file taken with a reason against it");
    Require(header && header->mode == parse.replay->header.mode &&
                header->player == parse.replay->header.player &&
                header->result == parse.replay->header.result,
            "the header listed differs from the header played");
    if (TicksOf(*parse.replay) > kTicksPlayed) return;

    NullHost host;
    ScriptedRandom draws;
    Game game(host, draws);
    const PlayedAtOnce played = PlayAtOnce(game, draws, *parse.replay);

    ReplaySession session;
    std::istringstream in(text);
    std::ostringstream out, err;
    const int status = RunScript(in, out, err, session);
    Require((status == 0) == played.matched, "the tool and the game disagree on the file");
    Require(TallyOf(session.game().state) == TallyOf(game.state) &&
                session.game().state.Well == game.state.Well,
            "the tool and the game end in different states");
}

}  // namespace
}  // namespace zonky

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zonky::Check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
