/*
 * Keeps each game as it is played in its own file in a folder, so that a game cut short by a kill
 * can be found and rebuilt at the next start. GameKeeper owns the one open, locked file.
 * GameKeeping takes the recorder's unkept lines after each call and appends them, syncing them to
 * disk at landings and pause changes. FindKeptGames opens the kept files of this user that no
 * running copy holds and reads them, newest first; Rebuilds and KeepAsReplay then replay one.
 * KeepAsReplay ends the game where it stands and saves it to the replay store. RecordedLine and
 * RecordedBy write and read the line naming who recorded the game.
 */
#include "records/kept_game.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "game/replay_recorder.h"

namespace zonky {
namespace {

// Where no lock can be taken, a file written this recently may be a running copy's.
constexpr std::chrono::seconds kRecentlyWritten{60};

// write may take fewer bytes than offered, so it loops over the rest and retries after a signal.
// Any other failure, or a zero return, gives false.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Deletes a file this copy holds open and locked: the name goes before the lock does, so no
// copy looking meanwhile can take it.
void RemoveHeld(const std::string& path, int& fd) {
    // Nothing is held after a first call, since fd becomes -1, so a second call does nothing.
    if (fd < 0) return;
    unlink(path.c_str());
    close(fd);
    fd = -1;
}

struct StillClock : Clock {
    std::int64_t NowMs() override { return 0; }
};

}  // namespace

// Begin checks its own names with this too, since FindKeptGames only looks at names that pass it.
bool KeptFileName(std::string_view name) {
    return StampedName(name, kKeptExtension);
}

GameKeeper::~GameKeeper() {
    if (fd_ >= 0) close(fd_);
}

// Names are tried as stem plus the extension, then stem "-2" up to "-99". For example, stamp S and
// mode 1 give "S-1", then "S-1-2". O_EXCL never reuses an existing file, and any error other than
// EEXIST ends the search.
void GameKeeper::Begin(std::string_view stamp, int mode, std::string_view header) {
    Discard();
    mkdir(folder_.c_str(), 0755);  // there already, or not possible: the open below tells
    const std::string stem = folder_ + "/" + std::string(stamp) + "-" + std::to_string(mode);
    for (int n = 1; n < 100 && fd_ < 0; ++n) {
        path_ = stem + (n == 1 ? "" : "-" + std::to_string(n)) + std::string(kKeptExtension);
        // A name that fails the check could never be found again, so no file is made.
        if (!KeptFileName(path_.substr(path_.rfind('/') + 1))) break;
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                   0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) return;
    // Held while the game is played: a copy starting meanwhile leaves it alone.
    const LockTry lock = TryLock(fd_, calls_);
    // A lock another copy holds, or one this user cannot take, drops the file. Where the file
    // system has no locks, the game is still kept, and FindKeptGames then goes by the file's age.
    if (lock != LockTry::Locked && lock != LockTry::Impossible) {
        Discard();
        return;
    }
    // The header is synced at once, so a file with a name always starts with a whole header.
    Append(header, true);
}

// Empty lines with durable set still sync what earlier non-durable appends wrote.
void GameKeeper::Append(std::string_view lines, bool durable) {
    if (fd_ < 0 || (lines.empty() && !durable)) return;
    // A file that missed a part would bring back another game than the one played.
    if (!WriteAll(fd_, lines) || (durable && fdatasync(fd_) != 0)) Discard();
}

void GameKeeper::Discard() {
    RemoveHeld(path_, fd_);
}

namespace {
// Room for what waits between two writes; a game's first lines may ask for more, once.
constexpr std::size_t kLinesRoom = 16 * 1024;
}  // namespace

GameKeeping::GameKeeping(ReplayRecorder& recorder, const GameState& state, std::string folder,
                         const LockCalls& calls)
    : recorder_(recorder), state_(state), keeper_(std::move(folder), calls) {
    lines_.reserve(kLinesRoom);
}

// True once the recorder's game number differs from the one last begun and that game is being
// recorded or has finished.
bool GameKeeping::NewGame() const {
    return recorder_.GameNumber() != game_ && (recorder_.Recording() || recorder_.Finished());
}

void GameKeeping::Begin(std::string_view stamp, std::string_view program, std::string_view date) {
    game_ = recorder_.GameNumber();
    ReplayHeader header;
    header.program = std::string(program);
    header.mode = state_.GameMode;
    header.date = std::string(date);
    keeper_.Begin(stamp, header.mode, KeptHeaderText(header));
    Flush(true);
}

// A landing is NeedPiece turning from false to true. It and a pause change each trigger a synced
// flush. Otherwise this returns true while the game runs or while unkept lines hold more than
// ticks.
bool GameKeeping::AfterCall() {
    if (!keeper_.Keeping()) return false;
    const bool landed = state_.NeedPiece && !needPiece_;
    const bool paused = state_.Paused != paused_;
    needPiece_ = state_.NeedPiece;
    paused_ = state_.Paused;
    if (landed || paused) {
        Flush(true);
        return false;
    }
    return state_.Running || !recorder_.OnlyTicksUnkept();
}

// Only a synced flush during recording ends with a Check line carrying the state's tally, so a
// rebuild can compare against it.
void GameKeeping::Flush(bool durable) {
    if (!keeper_.Keeping()) return;
    lines_.clear();
    recorder_.TakeUnkept(lines_);
    if (durable && recorder_.Recording()) {
        ReplayStep check;
        check.kind = ReplayStep::Check;
        check.tally = TallyOf(state_);
        AppendStepLine(lines_, check);
        lines_ += '\n';
    }
    keeper_.Append(lines_, durable);
}

void GameKeeping::Recorded(int avatar, std::string_view name) {
    keeper_.Append(RecordedLine(avatar, name), true);
}

KeptFile::~KeptFile() {
    if (fd_ >= 0) close(fd_);
}

// The moved-from file gets -1, so only one destructor closes the descriptor and gives up its lock.
KeptFile::KeptFile(KeptFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), text_(std::move(other.text_)) {
    other.fd_ = -1;
}

void KeptFile::Remove() {
    RemoveHeld(path_, fd_);
}

// The name changes while the file is still open and locked, and closing afterwards gives up the
// lock.
void KeptFile::SetAside() {
    if (fd_ < 0) return;
    rename(path_.c_str(), (path_ + ".damaged").c_str());
    close(fd_);
    fd_ = -1;
}

// lstat skips links, non-regular files and files of other users. O_NONBLOCK keeps the open from
// waiting on a pipe put under the name meanwhile. The dev and inode check then makes sure the open
// file is the one lstat saw.
std::vector<KeptFile> FindKeptGames(const std::string& folder, const LockCalls& calls) {
    struct Found {
        std::string path;
        int fd;
        std::string text;
        std::time_t written;
    };
    std::vector<Found> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return {};
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir.get())) {
        if (!KeptFileName(entry->d_name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat named {
        }, open{};
        if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != geteuid())
            continue;
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        std::string text;
        const LockTry lock = TryLock(fd, calls);
        // A file written 30 s ago counts as recent. Where there are no locks it is skipped, since
        // a running copy may still be writing it.
        const bool recent = now - named.st_mtime < kRecentlyWritten.count();
        bool taken = fstat(fd, &open) == 0 && S_ISREG(open.st_mode) &&
                     open.st_dev == named.st_dev && open.st_ino == named.st_ino &&
                     (lock == LockTry::Locked || (lock == LockTry::Impossible && !recent));
        if (taken) {
            // At most one byte past kMaxReplayBytes is read, so an overlong file shows itself
            // without being read whole. A short read keeps what arrived.
            text.resize(
                std::min<std::size_t>(static_cast<std::size_t>(open.st_size), kMaxReplayBytes + 1));
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n =
                    pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            text.resize(done);
        }
        if (!taken) {
            close(fd);
            continue;
        }
        found.push_back({path, fd, std::move(text), open.st_mtime});
    }
    // The game played last first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    std::vector<KeptFile> kept;
    kept.reserve(found.size());
    // Each descriptor, and with it the lock, passes to a KeptFile, which closes it.
    for (Found& f : found) kept.emplace_back(std::move(f.path), f.fd, std::move(f.text));
    return kept;
}

bool Rebuilds(const Replay& kept) {
    NullHost host;
    ScriptedRandom draws;
    Game game(host, draws);
    // A replay that matches but never rebuilt the game's first call still leaves Level at 0, and
    // then it does not count.
    return PlayAtOnce(game, draws, kept).matched && game.state.Level != 0;
}

namespace {
constexpr std::string_view kRecorded = "# recorded: ";
}  // namespace

// Line breaks in the name become spaces, so avatar 3 and name "Ann" give one line: "# recorded: 3
// Ann\n".
std::string RecordedLine(int avatar, std::string_view name) {
    std::string line = std::string(kRecorded) + std::to_string(avatar) + " ";
    for (char c : name) line += c == '\n' || c == '\r' ? ' ' : c;
    return line + "\n";
}

std::optional<std::pair<std::string, int>> RecordedBy(std::string_view kept) {
    // Only the last such line counts, and it must start a line.
    const std::size_t at = kept.rfind(std::string("\n") + std::string(kRecorded));
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view line = kept.substr(at + 1 + kRecorded.size());
    const std::size_t end = line.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short: not written whole
    line = WithoutCarriageReturn(line.substr(0, end));
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    try {
        // An avatar outside 0..1000, or one that is not a number, throws, and this gives nothing.
        const int avatar = static_cast<int>(ScriptNumber(line.substr(0, space), 0, 1000));
        return std::pair{std::string(line.substr(space + 1)), avatar};
    } catch (const ScriptError&) {
        return std::nullopt;
    }
}

std::optional<std::string> KeepAsReplay(const Replay& kept, ReplayStore& store,
                                        std::string_view stamp, const HiScoreTable& table,
                                        std::string_view program) {
    NullHost host;
    ScriptedRandom draws;
    SystemRandom none(0);  // the game's own draws are all in the file
    StillClock clock;
    ReplayRecorder recorder(none, clock);
    Game game(host, recorder);
    recorder.Attach(game);
    recorder.PlayFrom(&draws);
    const PlayedAtOnce played = PlayAtOnce(game, draws, kept);
    recorder.PlayFrom(nullptr);
    if (game.state.Level == 0) return std::nullopt;  // not even its first call rebuilt
    // A replay that did not match is kept up to the line before the one that failed to match; a
    // matching one is kept whole.
    recorder.Resume(kept, played.matched ? LONG_MAX : played.line - 1);
    // The game ends where it stands, as Exit ends it.
    if (game.state.Running || game.state.Paused) game.Exit1Click();
    if (!recorder.Finished()) return std::nullopt;
    ReplayHeader header;
    header.program = std::string(program);
    header.date = kept.header.date;
    // The date comes from the kept file, while the mode and result come from the game as rebuilt.
    header.mode = recorder.FinishedHeader().mode;
    header.result = recorder.FinishedHeader().result;
    return store.Save(recorder.Take(header), header, stamp, table);
}

}  // namespace zonky
