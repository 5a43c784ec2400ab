// The real program killed at random points of random games, and started again: the game,
// or its result, comes back exactly. SIGTERM, as a logout sends it, ends the program within
// a second with the game kept.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "tests/e2e/e2e_fixture.h"

namespace zonky::e2e {
namespace {

// What a game is, as the dump tells it; not whether it runs or stands paused.
constexpr const char* kGameFields[] = {
    "well", "parts", "cur",         "next",  "col",   "row",      "curColor", "nextColor",
    "mode", "level", "levelPieces", "score", "lines", "dropping", "nextShown"};

// Compares only the fields of `kGameFields`, so running or paused may differ. An array field must
// match item by item, each item both as a list of ints and as a number, so nested rows and plain
// numbers are both covered. Any other field must match in number and boolean. Each differing field
// fails on its own, tagged with `where`.
void ExpectSameGame(const Json& a, const Json& b, const std::string& where) {
    for (const char* field : kGameFields) {
        const Json& x = a[field];
        const Json& y = b[field];
        const bool same =
            x.type == Json::Type::Array
                ? x.items.size() == y.items.size() &&
                      std::equal(x.items.begin(), x.items.end(), y.items.begin(),
                                 [](const Json& p, const Json& q) {
                                     return p.Ints() == q.Ints() && p.number == q.number;
                                 })
                : x.number == y.number && x.boolean == y.boolean;
        EXPECT_TRUE(same) << where << ": " << field;
    }
}

// Helpers for games that are kept, killed and started again. `program_`, `x_` and `game_` come
// from the `EndToEnd` fixture.
class KeptGameEndToEnd : public EndToEnd {
  protected:
    // A game in a random mode, played with random keys until `enough` holds for a dump.
    std::string PlayRandomGame(std::mt19937& choose,
                               const std::function<bool(const Json&)>& enough) {
        // The window id returned here is the one the logout test later asks the window manager to
        // close.
        const std::string main = PassWelcome();
        const char* modes[] = {"alt+1", "alt+2", "alt+3"};
        Keys({modes[choose() % 3]});
        Expect([](const Json& d) { return d["running"].boolean && !d["needPiece"].boolean; },
               "a falling piece");
        const char* keys[] = {"Left", "Right", "Up", "Down", "shift+Up"};
        // At most 200 rounds, each of 1 to 5 random keys followed by space. For example, `choose()
        // % 5 == 2` gives three keys, then space. A game that stops running ends the loop early,
        // and the caller asserts that it still runs.
        for (int k = 0; k < 200; ++k) {
            std::vector<std::string> some;
            for (int n = 1 + static_cast<int>(choose() % 5); n > 0; --n)
                some.push_back(keys[choose() % 5]);
            some.push_back("space");
            Keys(some);
            const Json now = program_->Dump();
            if (!now["running"].boolean) break;
            if (enough(now)) break;
        }
        return main;
    }
    // Nothing moves; the kept file has caught up: the dump is what a kill now leaves.
    Json Hold() {
        // The `hold` command must answer `ok` before the wait for `keptUpToDate` means anything.
        EXPECT_EQ(program_->Command("hold"), "ok");
        return Expect([](const Json& d) { return d["keptUpToDate"].boolean; },
                      "the game kept up to now");
    }
    void Kill(int signal = SIGKILL) {
        program_->Signal(signal);
        // The program must be gone within 5 seconds with status 128 + signal, as `Process` reports
        // a death by signal: 137 for SIGKILL.
        const std::optional<int> status = program_->WaitExit(milliseconds(5000));
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 128 + signal);
    }
    // Started again: the welcome, then the offer of the kept game, answered with its default
    // button.
    Json StartAndAnswerTheOffer(const std::string& what) {
        Start();
        PassWelcome();
        const Json offer =
            Expect([](const Json& d) { return d["modal"].text == "QMessageBox"; }, "the offer");
        Shot(what);
        // The offer's dump gives both window ids. Focusing the dialog lets Return reach its
        // default button, and focusing the main window afterwards sends later keys to the game.
        x_->Focus(std::to_string(offer["modalWindow"].number));
        Keys({"Return"});
        x_->Focus(std::to_string(offer["mainWindow"].number));
        return offer;
    }
};

TEST_F(KeptGameEndToEnd, AKillAtAnyPointBringsTheGameOrItsResultBack) {
    // Without `ZONKY_E2E_SEED` the seed is the current time. It is printed so that a failing run
    // can be repeated.
    const char* seedText = std::getenv("ZONKY_E2E_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText))
                                   : static_cast<unsigned>(std::time(nullptr));
    std::printf("seed %u (ZONKY_E2E_SEED)\n", seed);
    std::mt19937 choose(seed);
    const std::string points[] = {"falling", "paused", "mid-drop", "game-over wait", "name dialog"};
    // All points draw from the one generator in turn, so the seed alone fixes every game of the
    // run.
    for (const std::string& point : points) {
        SCOPED_TRACE(point + ", seed " + std::to_string(seed));
        // A fresh game directory for each point, so a file kept by the last point is never
        // offered.
        fs::remove_all(game_);
        fs::create_directories(game_);
        Start();
        const bool ends = point == "game-over wait" || point == "name dialog";
        // A value from 1 to 4. With 3, play stops at the first dump with `levelPieces` above 3 and
        // a piece falling.
        const int landings = 1 + static_cast<int>(choose() % 4);
        const std::string main = PlayRandomGame(choose, [&](const Json& d) {
            return d["levelPieces"].number > landings && !d["needPiece"].boolean;
        });
        Json before = program_->Dump();
        ASSERT_TRUE(before["running"].boolean) << "the game filled the well too soon";
        if (point == "paused") {
            Keys({"p"});
            Expect([](const Json& d) { return d["paused"].boolean; }, "the pause");
        }
        // Space starts a drop that is still under way when `Hold` takes the dump, which the check
        // on `dropping` below requires.
        if (point == "mid-drop") Keys({"space"});
        if (!ends) {
            before = Hold();
        } else {
            // The expectation that follows waits for `alt+x` to bring the game to its end. For the
            // name-dialog point, the dump must also show that dialog as the modal.
            Keys({"alt+x"});
            before = Expect([](const Json& d) { return d["inGameOver"].boolean; }, "game over");
            if (point == "name dialog")
                before =
                    Expect([](const Json& d) { return d["modal"].text == "zonky::TInputName"; },
                           "the name dialog");
        }
        if (point == "mid-drop") {
            EXPECT_TRUE(before["dropping"].boolean);
        }
        Shot(point + "-killed");
        Kill();

        const Json offer = StartAndAnswerTheOffer(point + "-offered");
        // The offer must quote the score that was shown before the kill.
        EXPECT_NE(offer["modalText"].text.find(std::to_string(before["shownScore"].number)),
                  std::string::npos)
            << offer["modalText"].text;
        if (!ends) {
            const Json back =
                Expect([](const Json& d) { return d["modal"].text.empty(); }, "the game back");
            ExpectSameGame(back, before, point);
            // A game brought back always stands paused; `p` then lets it go on.
            EXPECT_TRUE(back["paused"].boolean);
            Shot(point + "-back");
            Keys({"p"});
            Expect([](const Json& d) { return d["running"].boolean; }, "P going on");
        } else {
            // The result path: the name dialog, found by its exact title, receives the name typed
            // with a 40 ms delay per key.
            const std::string input = x_->WaitForWindow("^The record is established!$");
            ASSERT_NE(input, "") << "no name dialog";
            x_->Focus(input);
            ASSERT_TRUE(x_->Type("Zed", 40));
            Keys({"Return"});
            const Json done = Expect(
                [](const Json& d) { return !d["inGameOver"].boolean && d["modal"].text.empty(); },
                "the result entered");
            ExpectSameGame(done, before, point);
            // `mode` counts from 1, so mode 2 reads `table[1]`. Entry 0 is the top row, where item
            // 1 holds the score and item 3 holds the name.
            const Json& row =
                done["table"][static_cast<std::size_t>(before["mode"].number - 1)]["entries"][0];
            EXPECT_EQ(row[1].number, before["shownScore"].number);
            EXPECT_EQ(row[3].text, "Zed");
            Shot(point + "-entered");
        }
        Kill();
    }
}

TEST_F(KeptGameEndToEnd, SigtermEndsTheProgramWithinASecondAndTheGameComesBack) {
    // A fixed seed, so this test always plays the same game.
    std::mt19937 choose(1);
    Start();
    PlayRandomGame(choose, [](const Json& d) { return d["levelPieces"].number > 2; });
    const Json before = Hold();
    const auto sent = std::chrono::steady_clock::now();
    Kill(SIGTERM);
    // The time runs from sending the signal until the process is reaped, so `WaitExit`'s polling
    // counts toward the second.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
    StartAndAnswerTheOffer("offered");
    const Json back =
        Expect([](const Json& d) { return d["modal"].text.empty(); }, "the game back");
    ExpectSameGame(back, before, "after SIGTERM");
    EXPECT_TRUE(back["paused"].boolean);
}

// A logout through the session manager: asked to save, the program keeps the game, and the
// window's close that follows ends it at once, with no dialog to hold the logout up.
TEST_F(KeptGameEndToEnd, ALogoutKeepsTheGameAndNoDialogHoldsItUp) {
    std::mt19937 choose(2);
    Start();
    const std::string main =
        PlayRandomGame(choose, [](const Json& d) { return d["levelPieces"].number > 2; });
    const Json before = Hold();
    // The session's save request comes first. The close that follows must end the program within 3
    // seconds with status 0, with no dialog in the way.
    ASSERT_EQ(program_->Command("commit-data"), "ok");
    ASSERT_EQ(x_->Wm({"close", main}), 0);
    const std::optional<int> status = program_->WaitExit(milliseconds(3000));
    ASSERT_TRUE(status.has_value()) << "the close after the session's request did not end it";
    EXPECT_EQ(*status, 0);
    StartAndAnswerTheOffer("offered");
    const Json back =
        Expect([](const Json& d) { return d["modal"].text.empty(); }, "the game back");
    ExpectSameGame(back, before, "after the logout");
}

}  // namespace
}  // namespace zonky::e2e
