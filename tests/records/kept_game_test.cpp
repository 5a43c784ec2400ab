// A game kept on disk while it is played is found again after a kill, by one copy only, and
// nothing in the folder that is not a kept game of this user's is ever taken or touched.
#include "records/kept_game.h"

#include <sys/time.h>

#include <random>

#include "game/replay_recorder.h"
#include "tests/records/file_test_support.h"

namespace zonky {
namespace {

class KeptGameTest : public InTempDir {
  protected:
    // A Zonky game of `calls` calls from a seeded generator, as its kept file holds it.
    static std::string KeptText(int calls, std::uint32_t seed = 5) {
        struct Clock100 : Clock {
            std::int64_t now = 0;
            std::int64_t NowMs() override { return now += 100; }
        } clock;
        NullHost host;
        SystemRandom random(seed);
        ReplayRecorder recorder(random, clock);
        Game game(host, recorder);
        recorder.Attach(game);
        ReplayHeader header;
        header.mode = kZonky;
        header.date = "2026-12-13T08:00:00Z";
        game.Zonky1Click();
        std::string text = KeptHeaderText(header);
        std::mt19937 choose(seed);
        for (int k = 0; k < calls && game.state.Running; ++k) {
            if (choose() % 3 == 0)
                game.Edit1KeyDown(kKeyLeft + static_cast<int>(choose() % 4), {});
            else
                game.Timer1Timer();
            recorder.TakeUnkept(text);
        }
        return text;
    }
    static std::string Folder() { return kReplayFolderName; }
    static std::string In(const std::string& name) { return Folder() + "/" + name; }
    static void Age(const std::string& path) {
        const timeval old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(lutimes(path.c_str(), old), 0) << path;
    }
    static std::vector<std::string> Paths(const std::vector<KeptFile>& found) {
        std::vector<std::string> paths;
        for (const KeptFile& file : found) paths.push_back(file.path());
        return paths;
    }
};

TEST_F(KeptGameTest, ARunningCopysGameIsLeftAloneAndAKilledCopysIsFoundByOneCopyAgain) {
    const std::string text = KeptText(300);
    auto playing = std::make_unique<GameKeeper>();
    playing->Begin("20261213-080000-000", kZonky, text.substr(0, 200));
    playing->Append(text.substr(200), false);
    GameKeeper another;  // a second copy, playing too
    another.Begin("20261213-080000-000", kClassic, text);
    ASSERT_TRUE(playing->Keeping() && another.Keeping());
    EXPECT_EQ(ReadText(playing->path()), text);
    EXPECT_TRUE(FindKeptGames().empty());

    const std::string path = playing->path();
    playing.reset();  // killed: the file stays, its lock goes
    std::vector<KeptFile> found = FindKeptGames();
    ASSERT_EQ(Paths(found), std::vector<std::string>{path});
    EXPECT_EQ(found[0].text(), text);
    EXPECT_TRUE(FindKeptGames().empty());  // a copy starting meanwhile: held by this one
    const ReplayParse parse = ParseKeptGame(found[0].text());
    ASSERT_TRUE(parse.replay) << parse.error;
    EXPECT_TRUE(Rebuilds(*parse.replay));
    found[0].Remove();
    EXPECT_FALSE(std::filesystem::exists(path));
    another.Discard();  // its game ended: the file goes
    EXPECT_EQ(Listing(), std::vector<std::string>{Folder()});
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

// Only this user's regular files of the kept name are taken: never a link (to a game or to
// anything), a pipe, a look-alike or another user's file, all left as they were. A file
// that holds no game is told by its parse.
TEST_F(KeptGameTest, OnlyThisUsersRegularFilesOfTheKeptNameAreTaken) {
    const std::string text = KeptText(50);
    std::filesystem::create_directory(Folder());
    Write("elsewhere.zmkept", text);
    std::filesystem::create_symlink("../elsewhere.zmkept", In("20261213-080000-001-3.zmkept"));
    ASSERT_EQ(mkfifo(In("20261213-080000-002-3.zmkept").c_str(), 0600), 0);
    for (const char* name :
         {"20261213-080000-003-3.zmkept.bak", "copy of 20261213-080000-003-3.zmkept",
          "20261213-080000-003-4.zmkept", "20261213-080000-003-3.zmreplay"})
        Write(In(name), text);
    const bool root = geteuid() == 0;
    if (root) {
        Write(In("20261213-080000-004-3.zmkept"), text);
        ASSERT_EQ(chown(In("20261213-080000-004-3.zmkept").c_str(), 65534, 65534), 0);
    }
    const std::vector<std::string> before = Listing();
    EXPECT_TRUE(FindKeptGames().empty());

    Write(In("20261213-080000-005-3.zmkept"),
          "\x7F"
          "ELF garbage");
    Write(In("20261213-080000-006-3.zmkept"), std::string(kMaxReplayBytes + 10, '#'));
    Write(In("20261213-080000-007-3.zmkept"), text.substr(0, text.find("\nmode")));
    std::vector<KeptFile> found = FindKeptGames();
    ASSERT_EQ(found.size(), 3U);
    for (KeptFile& file : found) {
        EXPECT_LE(file.text().size(), kMaxReplayBytes + 1);
        const ReplayParse parse = ParseKeptGame(file.text());
        EXPECT_FALSE(parse.replay) << file.path();
        EXPECT_NE(parse.problem, ReplayProblem::None);
        file.SetAside();
    }
    EXPECT_TRUE(FindKeptGames().empty());
    EXPECT_EQ(ReadText("elsewhere.zmkept"), text);
    EXPECT_TRUE(std::filesystem::is_symlink(In("20261213-080000-001-3.zmkept")));
    for (const std::string& name : before) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

// A kill in the middle of a write leaves part of a line: the game kept is the one before it,
// wherever the cut falls.
TEST_F(KeptGameTest, AFileCutAnywhereRebuildsTheGameBeforeTheCut) {
    const std::string text = KeptText(400);
    const std::size_t body = text.find("\nmode") + 6;
    std::mt19937 cut(11);
    for (int k = 0; k < 60; ++k) {
        const std::size_t at = body + cut() % (text.size() - body);
        const ReplayParse parse = ParseKeptGame(text.substr(0, at));
        ASSERT_TRUE(parse.replay) << at << ": " << parse.error;
        EXPECT_TRUE(Rebuilds(*parse.replay)) << at;
        const ReplayParse whole = ParseKeptGame(text.substr(0, text.rfind('\n', at - 1) + 1));
        EXPECT_EQ(parse.replay->text, whole.replay->text);
    }
}

// A full disk, or a folder that cannot be written, costs the keeping and nothing else; a file
// that missed a part is not left to bring back another game.
TEST_F(KeptGameTest, AWriteThatFailsGivesTheKeepingUp) {
    const std::string text = KeptText(300);
    GameKeeper keeper;
    {
        const FileSizeLimit limit(text.size() / 2);
        keeper.Begin("20261213-080000-000", kZonky, text.substr(0, 100));
        ASSERT_TRUE(keeper.Keeping());
        keeper.Append(text.substr(100), false);
    }
    EXPECT_FALSE(keeper.Keeping());
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
    keeper.Append("tick\n", true);  // nothing more happens
    Write("not a folder", "");
    GameKeeper nowhere("not a folder");
    nowhere.Begin("20261213-080000-000", kZonky, text);
    EXPECT_FALSE(nowhere.Keeping());
}

// Where the file system has no locks, no copy can tell a running copy's game: one written
// in the last minute is left for now.
TEST_F(KeptGameTest, WithoutLocksOnlyAGameNotWrittenForAMinuteIsTaken) {
    const LockCalls none{&FailingFlock<ENOLCK>, &FailingFcntlLock<ENOLCK>};
    const std::string text = KeptText(50);
    auto killed = std::make_unique<GameKeeper>(Folder(), none);
    killed->Begin("20261213-080000-000", kZonky, text);
    ASSERT_TRUE(killed->Keeping());
    const std::string path = killed->path();
    killed.reset();
    EXPECT_TRUE(FindKeptGames(Folder(), none).empty());
    Age(path);
    EXPECT_EQ(Paths(FindKeptGames(Folder(), none)), std::vector<std::string>{path});
}

// Kept as a plain replay, a kept game ends where its file ends, as Exit ends a game, and
// plays to its end; a result entered before a kill is told by its line, whole.
TEST_F(KeptGameTest, AKeptGameBecomesAReplayThatPlaysToItsEnd) {
    std::string text = KeptText(300);
    ReplayStore store;
    const std::optional<std::string> path =
        KeepAsReplay(*ParseKeptGame(text).replay, store, "20261213-090000-000", {}, "test");
    ASSERT_TRUE(path);
    const ReplayParse replay = ParseReplay(*ReadText(*path));
    ASSERT_TRUE(replay.replay) << replay.error;
    EXPECT_EQ(replay.replay->header.date, "2026-12-13T08:00:00Z");
    EXPECT_EQ(replay.replay->header.mode, kZonky);
    NullHost host;
    ScriptedRandom draws;
    Game game(host, draws);
    EXPECT_TRUE(PlayAtOnce(game, draws, *replay.replay).matched);
    EXPECT_FALSE(game.state.Running || game.state.Paused);

    EXPECT_EQ(RecordedBy(text), std::nullopt);
    const std::string line = RecordedLine(7, "Анна\nX");
    text += line;
    EXPECT_EQ(RecordedBy(text), (std::pair<std::string, int>{"Анна X", 7}));
    EXPECT_EQ(RecordedBy(text.substr(0, text.size() - 1)), std::nullopt);  // cut short
    EXPECT_TRUE(ParseKeptGame(text).replay);  // a comment to a reader of the game
}

}  // namespace
}  // namespace zonky
