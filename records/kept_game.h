// A game kept on disk while it is played, so that a kill, a logout or a power cut does not
// lose it: one file in the replay folder per game in progress, locked by the copy playing
// it, appended to as the game goes and deleted once the game's replay is kept. At the next
// start the games of copies no longer running are found again.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay_script.h"
#include "records/file_io.h"
#include "records/replay_store.h"

namespace zonky {

inline constexpr std::string_view kKeptExtension = ".zmkept";

// Whether a name is one a kept game's file has: "YYYYMMDD-HHMMSS-mmm-M.zmkept".
bool KeptFileName(std::string_view name);

// The file of the game this copy plays. Nothing it does can stop the game: a file that
// cannot be made or written (a full disk, a read-only folder) is given up, silently.
class GameKeeper {
  public:
    explicit GameKeeper(std::string folder = kReplayFolderName,
                        const LockCalls& calls = SystemLockCalls())
        : folder_(std::move(folder)), calls_(calls) {}
    // The file stays: only the game's end, or a later start, takes it away.
    ~GameKeeper();
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;

    // Starts keeping a game in a new file named from `stamp` ("YYYYMMDD-HHMMSS-mmm") and its
    // mode, beginning with `header`; the game kept before is no longer kept.
    void Begin(std::string_view stamp, int mode, std::string_view header);
    // Appends whole lines of the game; `durable`: on the disk, not only in the system's
    // cache, before this returns (a kill loses nothing either way; a power cut would).
    void Append(std::string_view lines, bool durable);
    // The game's end is kept elsewhere now (its replay): its file goes.
    void Discard();
    bool Keeping() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string folder_;
    LockCalls calls_;
    std::string path_;
    int fd_ = -1;
};

class ReplayRecorder;

// The game a recorder records, kept on disk as the window's calls go: a game started gets a
// file of its own; its start and end, a landing and a pause reach the disk at once, durably,
// with where the game stands then (a check, so a file that parts from its game is known);
// the rest waits for Flush, which the window calls within a second; ticks of a game standing
// still change nothing and wait for the next call that does.
class GameKeeping {
  public:
    GameKeeping(ReplayRecorder& recorder, const GameState& state,
                std::string folder = kReplayFolderName, const LockCalls& calls = SystemLockCalls());

    // The recorder records a game (or has just ended one) this keeping has no file for.
    bool NewGame() const;
    // Gives that game its file, named from `stamp`, its header naming `program` and `date`.
    void Begin(std::string_view stamp, std::string_view program, std::string_view date);
    // After every call into the game. True when lines wait for Flush.
    bool AfterCall();
    // Writes what waits; `durable`: on the disk before it returns.
    void Flush(bool durable);
    // The game's result is in the best-players file now: a kill from here on must not enter
    // it again.
    void Recorded(int avatar, std::string_view name);
    // The game's end is kept elsewhere now (its replay): its file goes.
    void Discard() { keeper_.Discard(); }
    bool Keeping() const { return keeper_.Keeping(); }

  private:
    ReplayRecorder& recorder_;
    const GameState& state_;
    GameKeeper keeper_;
    std::string lines_;  // room for what waits, reserved once
    std::uint64_t game_ = 0;
    bool needPiece_ = false;  // as the game stood when last looked at
    bool paused_ = false;
};

// A kept game's file left by a copy no longer running, held (locked) by this copy from the
// moment it is found, so no other copy starting now takes it too.
class KeptFile {
  public:
    KeptFile(std::string path, int fd, std::string text)
        : path_(std::move(path)), fd_(fd), text_(std::move(text)) {}
    ~KeptFile();
    KeptFile(KeptFile&& other) noexcept;
    KeptFile& operator=(KeptFile&&) = delete;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    const std::string& path() const { return path_; }
    // What the file holds, up to the largest replay and a byte more.
    std::string& text() { return text_; }
    // The game is kept elsewhere now: the file goes.
    void Remove();
    // The file holds no game that can be played: it is renamed out of the way (".damaged"
    // after its name), so it is never offered again, nor taken for a kept game.
    void SetAside();

  private:
    std::string path_;
    int fd_ = -1;
    std::string text_;
};

// The games kept in `folder` by copies no longer running, newest first. Only this user's
// regular files of the kept name are taken, never a link, a pipe or another user's file.
// Where the file system has no locks, a file written in the last minute may be a running
// copy's and is left for now.
std::vector<KeptFile> FindKeptGames(const std::string& folder = kReplayFolderName,
                                    const LockCalls& calls = SystemLockCalls());

// Whether a kept game rebuilds: played at once on a game of its own, it matches every check
// and every draw it needs is there.
bool Rebuilds(const Replay& kept);

// The line a kept game gets once its result is in the best-players file, and whom it was
// entered for, read back: a kill after that must not enter it again.
std::string RecordedLine(int avatar, std::string_view name);
std::optional<std::pair<std::string, int>> RecordedBy(std::string_view kept);

// A kept game ended where its file ends and kept as a plain replay: rebuilt at once on a
// game of its own (no window), as far as it rebuilds, and ended there as Exit ends a game.
// Returns the replay's path, or nothing when no game could be made of it or the replay
// could not be written.
std::optional<std::string> KeepAsReplay(const Replay& kept, ReplayStore& store,
                                        std::string_view stamp, const HiScoreTable& table,
                                        std::string_view program);

}  // namespace zonky
