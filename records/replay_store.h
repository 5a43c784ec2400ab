// The folder of replays beside the records: one file per finished game, written whole or
// not at all, and kept within bounds. Nothing in it is ever needed to play: a replay that
// cannot be written is simply not there.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay_script.h"
#include "records/hiscore_file.h"
#include "records/hiscore_table.h"

namespace zonky {

inline constexpr char kReplayFolderName[] = "ZonkyMos.replays";
inline constexpr std::string_view kReplayExtension = ".zmreplay";

// Whether a replay's header is the game behind row k of a mode's list: the same mode,
// name, avatar, score and level.
bool ReplayOfRow(const ReplayHeader& header, const HiScoreTable& table, int mode, int k);

// Whether a name is one this store gives its files: "YYYYMMDD-HHMMSS-mmm-M.zmreplay", or
// with "-N" (2..99) before the extension when two games ended in the same millisecond.
bool ReplayFileName(std::string_view name);
// The same form with another extension.
bool StampedName(std::string_view name, std::string_view extension);

class ReplayStore {
  public:
    // Games behind no row of the best-players table, of which the newest are kept.
    static constexpr std::size_t kKeptOthers = 50;
    // A temporary file no write has touched for this long was left by one that was killed.
    static constexpr std::chrono::minutes kLeftoverAge{10};

    explicit ReplayStore(std::string folder = kReplayFolderName,
                         std::string records = kHiScoreFileName)
        : folder_(std::move(folder)), records_(std::move(records)) {}

    // Writes a finished game's file, named from its stamp ("20261210-024700-123", ordered
    // as time goes), then deletes the oldest games behind no row of the best-players table
    // beyond the kept number, and what killed writes left behind. The rows are those of the
    // records file as it is now (other copies of the game save there) and those of `table`,
    // this copy's, whose newest results may not be saved yet; when the file cannot be read,
    // nothing is deleted. Only this user's regular files named as this store names them are
    // deleted, never through a link. Returns the file's path, or nothing when it could not
    // be written.
    std::optional<std::string> Save(std::string_view text, const ReplayHeader& header,
                                    std::string_view stamp, const HiScoreTable& table);

    // Which rows of a mode's list have their game kept: bit k-1 for row k.
    std::uint32_t RowsWithReplay(const HiScoreTable& table, int mode) const;

    // The file of the game behind row k of a mode's list, if one is kept.
    std::optional<std::string> Find(const HiScoreTable& table, int mode, int k) const;

    const std::string& folder() const { return folder_; }

  private:
    struct Kept {
        std::string path;
        ReplayHeader header;
        bool mine = false;  // this user's, so this copy may delete it
    };
    std::vector<Kept> List() const;
    void Prune(const HiScoreTable& table) const;
    void RemoveLeftovers() const;
    std::string folder_;
    std::string records_;
};

// A replay file as the player opens it: its text, or a reason it is none.
struct ReplayFileRead {
    std::string text;
    ReplayProblem problem = ReplayProblem::None;
};
ReplayFileRead ReadReplayFile(const std::string& path);

}  // namespace zonky
