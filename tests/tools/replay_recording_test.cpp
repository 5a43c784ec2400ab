// The game recorded is the game zonky-replay plays back: random games with every kind of
// call, recorded beside the engine, run as scripts by the tool and end in the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include "game/replay_recorder.h"
#include "tools/replay/replay_session.h"

namespace zonky::test {
namespace {

struct StepClock : Clock {
    std::int64_t now = 0;
    std::int64_t step = 1000;
    std::int64_t NowMs() override { return now += step; }
};

std::string StateOf(const GameState& state) {
    JsonWriter json;
    json.BeginObject();
    WriteGameState(json, state);
    json.EndObject();
    return json.str();
}

struct Recorded {
    std::string script;
    std::string finalState;
};

// Takes each finished game's replay as the window does, at its game over.
struct TakingHost : NullHost {
    ReplayRecorder* recorder = nullptr;
    const GameState* state = nullptr;
    Recorded last;
    void GameOver(const GameResult&) override {
        if (!recorder->Finished()) return;
        ReplayHeader header;
        header.program = "test";
        header.player = "Anna";
        last = {recorder->Take(header), StateOf(*state)};
    }
};

// One call a window makes, chosen at random: ticks at two paces, all keys with modifiers,
// pause, minimise, Escape, a turning direction, sound and language changed mid-game.
void RandomCall(Game& game, std::mt19937& choose, StepClock& clock) {
    constexpr int kKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeySpace};
    const unsigned r = choose() % 100;
    clock.step = r % 2 ? 1000 : 100;
    if (r < 60) {
        game.Timer1Timer();
    } else if (r < 93) {
        game.Edit1KeyDown(kKeys[choose() % 5],
                          {choose() % 3 == 0, choose() % 5 == 0, choose() % 7 == 0});
    } else if (r < 95) {
        game.Pause1Click();
    } else if (r < 96) {
        game.HideMainForm();
    } else if (r < 97) {
        game.Edit1KeyDown(kKeyEscape, {});
    } else {
        game.settings.RotateClockwise ^= 1;
        game.settings.SoundOn ^= r % 2;
        game.settings.UiLanguage ^= r % 3 == 0;
    }
}

void StartInMode(Game& game, int mode) {
    // A game before this one, ended in a fast drop, leaves the drop to the next one.
    game.NewClick();
    for (int k = 0; k < 3; ++k) game.Timer1Timer();
    game.Edit1KeyDown(kKeySpace, {});
    game.ModeClick(mode);
}

bool InPlay(const Game& game) {
    return game.state.Running || game.state.Paused;
}

// One game in `mode` from a seeded generator, with every call a window makes; it ends by
// filling the well or, after `calls`, by `ending`.
Recorded PlayOne(std::uint32_t seed, int mode, int calls, void (Game::*ending)()) {
    TakingHost host;
    SystemRandom system(seed);
    StepClock clock;
    ReplayRecorder recorder(system, clock);
    Game game(host, recorder);
    recorder.Attach(game);
    host.recorder = &recorder;
    host.state = &game.state;
    std::mt19937 choose(seed);
    StartInMode(game, mode);
    for (int k = 0; k < calls && InPlay(game); ++k) RandomCall(game, choose, clock);
    if (InPlay(game)) (game.*ending)();
    return host.last;
}

int PlayBack(const std::string& script, std::string& finalState, std::string& errors) {
    ReplaySession session;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = RunScript(in, out, err, session);
    finalState = StateOf(session.game().state);
    errors = err.str();
    return status;
}

// The same script played by the game's own reader, at once, as the window's player does.
bool PlayInTheGame(const std::string& script, std::string& finalState) {
    ReplayParse parse = ParseReplay(script);
    if (!parse.replay) return false;
    NullHost host;
    ScriptedRandom draws;
    Game game(host, draws);
    const PlayedAtOnce played = PlayAtOnce(game, draws, *parse.replay);
    finalState = StateOf(game.state);
    return played.matched;
}

std::string WithCrLf(const std::string& script) {
    std::string crlf;
    for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

TEST(ReplayRecording, EveryRecordedGameReplaysToTheSameState) {
    void (Game::*endings[])() = {&Game::NewClick, &Game::Exit1Click, &Game::Zonky1Click};
    int filled = 0;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const int calls = seed % 4 == 0 ? 1'000'000 : 150 + static_cast<int>(seed) * 40;
        const Recorded game = PlayOne(seed, 1 + seed % 3, calls, endings[seed % 3]);
        filled += calls == 1'000'000;
        // The tool and the game read it alike, also with the line ends of mail and Windows.
        for (const std::string& script : {game.script, WithCrLf(game.script)}) {
            std::string replayed, errors;
            ASSERT_EQ(PlayBack(script, replayed, errors), 0) << "seed " << seed << ": " << errors;
            EXPECT_EQ(replayed, game.finalState) << "seed " << seed;
            ASSERT_TRUE(PlayInTheGame(script, replayed)) << "seed " << seed;
            EXPECT_EQ(replayed, game.finalState) << "seed " << seed;
        }
        // The script parses as a replay whose header tells the game's result.
        const ReplayParse parse = ParseReplay(game.script);
        ASSERT_TRUE(parse.replay) << parse.line << ": " << parse.error;
        EXPECT_EQ(parse.replay->header.player, "Anna");
        EXPECT_EQ(parse.replay->header.mode, 1 + static_cast<int>(seed) % 3);
    }
    EXPECT_EQ(filled, 6);
}

// A game kept as it is played: what TakeUnkept gave up to any call, taken in parts (runs of
// ticks split, draws and checks between), rebuilds under its header to the game as it stood
// then. A recorder that resumes it there records, as the game goes on, the same game as the
// recorder that never stopped.
TEST(ReplayRecording, AKeptGameRebuildsAndGoesOnAfterAnyCall) {
    int resumedGames = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const int mode = 1 + static_cast<int>(seed) % 3;
        // Both games draw from one sequence, the resumed one from where the kill left it.
        std::mt19937 values(seed);
        std::vector<std::uint64_t> sequence(30000);
        for (std::uint64_t& value : sequence) value = values() % 1000;
        auto drawsFrom = [&](std::size_t first) {
            auto random = std::make_unique<ScriptedRandom>();
            for (std::size_t k = first; k < sequence.size(); ++k) random->Append(sequence[k]);
            return random;
        };
        const auto source = drawsFrom(0);
        NullHost host;
        StepClock clock;
        ReplayRecorder recorder(*source, clock);
        Game game(host, recorder);
        recorder.Attach(game);
        std::mt19937 choose(seed);
        StartInMode(game, mode);
        ReplayHeader header;
        header.mode = mode;
        std::string kept = KeptHeaderText(header);
        recorder.TakeUnkept(kept);

        for (int checkpoint = 0; checkpoint < 10 && InPlay(game);) {
            RandomCall(game, choose, clock);
            if (choose() % 3 == 0) recorder.TakeUnkept(kept);
            if (choose() % 25 != 0) continue;
            recorder.TakeUnkept(kept);  // all of it: a kill now loses nothing
            ++checkpoint;
            const ReplayParse parse = ParseKeptGame(kept);
            ASSERT_TRUE(parse.replay) << parse.line << ": " << parse.error;
            NullHost again;
            ScriptedRandom draws;
            Game rebuilt(again, draws);
            ASSERT_TRUE(PlayAtOnce(rebuilt, draws, *parse.replay).matched) << "seed " << seed;
            ASSERT_EQ(StateOf(rebuilt.state), StateOf(game.state)) << "seed " << seed;
        }
        if (!InPlay(game)) continue;

        // Rebuilt under a recorder of its own, which goes on with it.
        ++resumedGames;
        const ReplayParse parse = ParseKeptGame(kept);
        const auto rest = drawsFrom(source->Sizes().size());
        StepClock otherClock = clock;
        ReplayRecorder resumed(*rest, otherClock);
        Game second(host, resumed);
        resumed.Attach(second);
        ScriptedRandom draws;
        resumed.PlayFrom(&draws);
        ASSERT_TRUE(PlayAtOnce(second, draws, *parse.replay).matched);
        resumed.PlayFrom(nullptr);
        second.settings = game.settings;  // the player's own come back
        resumed.Resume(*parse.replay, std::numeric_limits<long>::max());
        std::mt19937 secondChoose = choose;
        for (int k = 0; k < 400 && InPlay(game); ++k) {
            RandomCall(game, choose, clock);
            RandomCall(second, secondChoose, otherClock);
        }
        if (InPlay(game)) game.Exit1Click();
        if (InPlay(second)) second.Exit1Click();
        ASSERT_EQ(StateOf(second.state), StateOf(game.state)) << "seed " << seed;
        for (ReplayRecorder* each : {&recorder, &resumed}) {
            ASSERT_TRUE(each->Finished());
            std::string replayed, errors;
            ASSERT_EQ(PlayBack(each->Take({}), replayed, errors), 0) << errors;
            EXPECT_EQ(replayed, StateOf(game.state)) << "seed " << seed;
        }
    }
    EXPECT_GE(resumedGames, 4);
}

// The game takes another road: the tool stops where the draws or a check tell it.
TEST(ReplayRecording, ADrawOutOfPlaceStopsTheTool) {
    const Recorded game = PlayOne(7, kZonky, 1'000'000, &Game::Exit1Click);
    // Swap the first two different draws of the first line with more than one.
    std::string script = game.script;
    const std::size_t at = script.find("\ndraws ") + 7;
    const std::size_t end = script.find('\n', at);
    std::istringstream words(script.substr(at, end - at));
    std::vector<std::string> draws{std::istream_iterator<std::string>(words), {}};
    const auto other = std::find_if(draws.begin(), draws.end(),
                                    [&](const std::string& d) { return d != draws.front(); });
    ASSERT_NE(other, draws.end());
    std::iter_swap(draws.begin(), other);
    std::string line;
    for (const std::string& d : draws) line += (line.empty() ? "" : " ") + d;
    script.replace(at, end - at, line);
    std::string replayed, errors;
    EXPECT_EQ(PlayBack(script, replayed, errors), 2);
    EXPECT_TRUE(errors.find("the game differs from the replay's") != std::string::npos ||
                errors.find("out of draws") != std::string::npos)
        << errors;
    EXPECT_FALSE(PlayInTheGame(script, replayed));
}

}  // namespace
}  // namespace zonky::test
