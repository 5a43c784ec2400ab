/*
 * Runs the game program on a private Xvfb server and steers it as a player would, with xdotool
 * keys, window waits and screenshots, and with commands and state dumps over the program's own
 * channel. SetUp makes the temporary work directory, the game directory inside it, the X server
 * and a fresh artefact folder. A test then calls Start, PassWelcome and its play steps, and ends
 * with CloseProgram; every wait goes through Expect, which polls dumps. TearDown takes things down
 * in reverse: program first, then AfterProgram, the X server and the work directory.
 */
#include "tests/e2e/e2e_fixture.h"

#include <cstdio>

namespace zonky::e2e {

void EndToEnd::SetUp() {
    work_ = std::make_unique<TempDir>("zonky-e2e");
    game_ = work_->path() / "game";
    fs::create_directories(game_);
    x_ = std::make_unique<XServer>(work_->path());
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    artefacts_ = ArtefactDir(std::string(info->test_suite_name()) + "." + info->name());
    std::error_code ignored;
    // A folder left by an earlier run of the same test would mix its screenshots with this run's;
    // the error is ignored because the folder may not exist.
    fs::remove_all(artefacts_, ignored);
    fs::create_directories(artefacts_);
}

void EndToEnd::TearDown() {
    // The screenshot must be taken while the program and the X server still exist, so this runs
    // before any reset.
    if (program_ && HasFailure()) {
        Shot("at-failure");
        std::fprintf(stderr, "program output:\n%s\n", program_->Stderr().c_str());
    }
    // The program runs on the X server and in the work directory, so it goes first; the work
    // directory goes last because the game directory lies inside it.
    program_.reset();
    AfterProgram();
    x_.reset();
    work_.reset();
}

void EndToEnd::Start(const std::vector<std::string>& wrapper,
                     const std::map<std::string, std::string>& env) {
    program_ = std::make_unique<GameProgram>(*x_, game_, work_->path(), wrapper, env);
}

Json EndToEnd::Expect(const std::function<bool(const Json&)>& ready, const std::string& what,
                      milliseconds timeout) {
    // An empty result means the condition did not hold before the timeout.
    std::optional<Json> dump = program_->WaitFor(ready, timeout);
    if (!dump) {
        // Where the keys were going and what stood in front tell most such stories.
        std::string where;
        // A dump can be asked for only while the program runs; otherwise the message names only
        // what was awaited.
        if (program_->Running()) {
            const Json last = program_->Dump();
            where = " (focus " + last["focus"].text + ", modal " + last["modal"].text +
                    ", popup " + last["popup"].text + ")";
        }
        // This throws because a gtest ASSERT cannot be used in a function that returns a value.
        throw std::runtime_error("timed out waiting for: " + what + where);
    }
    return *dump;
}

void EndToEnd::Keys(const std::vector<std::string>& keys) {
    // xdotool waits 30 ms between keys.
    std::vector<std::string> args{"key", "--delay", "30"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_EQ(x_->Xdotool(args), 0);
}

void EndToEnd::Shot(const std::string& what) {
    char number[16];
    // The counter is raised first and padded to two digits, so a third shot named "at-failure" is
    // saved as "03-at-failure.png".
    std::snprintf(number, sizeof number, "%02d-", ++shots_);
    EXPECT_TRUE(x_->Screenshot(artefacts_ / (number + what + ".png"))) << what;
}

std::string EndToEnd::PassWelcome(const std::string& welcomeTitle) {
    const std::string welcome = x_->WaitForWindow(welcomeTitle);
    EXPECT_NE(welcome, "") << "no welcome dialog";
    // The failure is already recorded, so this stops before later steps act on a window that does
    // not exist.
    if (welcome.empty()) return "";
    // The welcome dialog stands alone: the main window is not shown yet, but is made behind
    // it while the player reads it.
    const Json before = Expect([](const Json& d) { return d["mainWindowMade"].boolean; },
                               "the main window made behind the welcome dialog");
    EXPECT_FALSE(before["window"]["visible"].boolean);
    EXPECT_EQ(before["modal"].text, "zonky::TForm2");
    Shot("welcome");
    x_->Focus(welcome);
    Keys({"Return"});
    // A game a killed copy left is offered over the main window at once.
    Expect(
        [](const Json& d) {
            // A QMessageBox is accepted as the modal, because a leftover game can be offered at
            // once.
            return d["window"]["visible"].boolean &&
                   (d["modal"].text.empty() || d["modal"].text == "QMessageBox");
        },
        "the main window after the welcome dialog");
    const std::string main = x_->WaitForWindow("^Zonky Mosaro$");
    EXPECT_NE(main, "");
    x_->Focus(main);
    Shot("main-window");
    return main;
}

void EndToEnd::CloseProgram(const std::string& mainWindow, const std::string& goodByeTitle) {
    // A nonzero status from the window manager call ends the test here.
    ASSERT_EQ(x_->Wm({"close", mainWindow}), 0);
    const std::string goodBye = x_->WaitForWindow(goodByeTitle);
    ASSERT_NE(goodBye, "") << "no good-bye dialog";
    Shot("good-bye");
    x_->Focus(goodBye);
    Keys({"Return"});
    // An empty result means the program had not ended.
    const std::optional<int> status = program_->WaitExit();
    ASSERT_TRUE(status.has_value()) << "the program did not end after the good-bye dialog";
    EXPECT_EQ(*status, 0);
}

void EndToEnd::PlayClassicUntilARowGoes(const std::string& mainWindow) {
    x_->Focus(mainWindow);
    Keys({"alt+1"});
    Expect(
        [](const Json& d) {
            return d["mode"].number == 1 && d["running"].boolean && !d["needPiece"].boolean;
        },
        "a falling piece in a Classic game");
    // The bottom row full but for its last cell, and a straight piece standing upright
    // above the well: dropped at the right wall it completes the row.
    for (int col = 1; col <= 11; ++col)
        ASSERT_EQ(program_->Command("set 20 " + std::to_string(col) + " 0 " +
                                    std::to_string(1 + col % 7)),
                  "ok");
    ASSERT_EQ(program_->Command("piece 0 250 250 250 0 250 250 250 0 250 250 250 0 250 250 250 "
                                "2 6 -3"),
              "ok");
    // Columns 1 to 11 are filled and column 12 is left empty.
    Shot("classic-prepared");
    // Six moves should bring the piece to column 12, and the next Expect checks this.
    Keys({"Right", "Right", "Right", "Right", "Right", "Right"});
    Expect([](const Json& d) { return d["col"].number == 12; }, "the piece at the right wall");
    Keys({"space"});
    const Json landed =
        Expect([](const Json& d) { return d["lines"].number == 1; }, "a removed row");
    EXPECT_GT(landed["score"].number, 0);
    EXPECT_EQ(landed["invariants"].text, "");
    // The row went: the three cells of the piece above it moved down into rows 18..20.
    const Json& well = landed["well"];  // rows -3..21, so row r is index r + 3
    EXPECT_EQ(well[23].Ints(), (std::vector<std::int64_t>{0, 250, 250, 250, 250, 250, 250, 250, 250,
                                                          250, 250, 250, 0, 0}));
    EXPECT_EQ(well[21][12].number, 0);
    EXPECT_EQ(well[20][12].number, 250);
    Shot("classic-row-removed");
}

void EndToEnd::ExitAndEnterName(const std::string& mainWindow, const std::string& name) {
    x_->Focus(mainWindow);
    Keys({"alt+x"});
    // The game must end straight away, not in a paused state.
    const Json over = Expect([](const Json& d) { return !d["running"].boolean; }, "the game's end");
    EXPECT_FALSE(over["paused"].boolean);
    const std::string input = x_->WaitForWindow("^The record is established!$");
    ASSERT_NE(input, "") << "no name dialog";
    Shot("name-dialog");
    x_->Focus(input);
    ASSERT_TRUE(x_->Type(name, 40));
    // The lambda captures `name` by reference, which works because Expect finishes before this
    // function returns.
    Expect([&](const Json& d) { return d["inputText"].text == name; }, "the typed name");
    Shot("name-typed");
    Keys({"Return"});
}

}  // namespace zonky::e2e
