#include "records/replay_store.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <span>

#include "records/file_io.h"
#include "records/name_codec.h"

namespace zonky {
namespace {

// The header is in the first lines; more is never read to sort the folder.
constexpr std::size_t kHeaderBytes = 4096;
constexpr std::string_view kStampForm = "dddddddd-dddddd-ddd";

bool Digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool BehindARow(const ReplayHeader& header, const HiScoreTable& table) {
    for (int mode = 1; mode <= HiScoreTable::kLists; ++mode)
        for (int k = 1; k <= HiScoreTable::kEntries; ++k)
            if (ReplayOfRow(header, table, mode, k)) return true;
    return false;
}

}  // namespace

bool ReplayFileName(std::string_view name) {
    return StampedName(name, kReplayExtension);
}

bool StampedName(std::string_view name, std::string_view extension) {
    if (!name.ends_with(extension)) return false;
    name.remove_suffix(extension.size());
    if (name.size() < kStampForm.size() + 2) return false;
    for (std::size_t k = 0; k < kStampForm.size(); ++k)
        if (kStampForm[k] == 'd' ? name[k] < '0' || name[k] > '9' : name[k] != kStampForm[k])
            return false;
    const std::string_view mode = name.substr(kStampForm.size(), 2);
    if (mode[0] != '-' || mode[1] < '1' || mode[1] > '3') return false;
    const std::string_view more = name.substr(kStampForm.size() + 2);
    if (more.empty()) return true;
    // The numbers Save gives a second file of the same millisecond: 2..99.
    const std::string_view n = more.substr(1);
    return more[0] == '-' && Digits(n) && n.size() <= 2 && n[0] != '0' && n != "1";
}

bool ReplayOfRow(const ReplayHeader& header, const HiScoreTable& table, int mode, int k) {
    if (header.mode != mode || !table.Filled(mode, k)) return false;
    std::string stored = Utf8ToCp1251(header.player);
    if (stored.size() > HiScoreTable::kNameMax) stored.resize(HiScoreTable::kNameMax);
    return table.Name(mode, k) == stored && table.Avatar(mode, k) == header.avatar &&
           table.ShownScore(mode, k) == header.result.score &&
           table.FinalLevel(mode, k) == header.result.level;
}

std::vector<ReplayStore::Kept> ReplayStore::List() const {
    std::vector<Kept> kept;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder_.c_str()), &closedir);
    if (!dir) return kept;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!ReplayFileName(name)) continue;
        const std::string path = folder_ + "/" + std::string(name);
        // A link is never one of ours, whatever it is called and wherever it leads.
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const FileStart start = ReadFileStart(path, kHeaderBytes);
        if (start.status != ReadStatus::Read) continue;
        const std::string_view text(reinterpret_cast<const char*>(start.bytes.data()),
                                    start.bytes.size());
        if (std::optional<ReplayHeader> header = ParseReplayHeader(text))
            kept.push_back({path, std::move(*header), info.st_uid == geteuid()});
    }
    // Oldest first: the names start with their stamps.
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.path < b.path; });
    return kept;
}

std::optional<std::string> ReplayStore::Save(std::string_view text, const ReplayHeader& header,
                                             std::string_view stamp, const HiScoreTable& table) {
    if (stamp.size() != kStampForm.size()) return std::nullopt;
    mkdir(folder_.c_str(), 0755);  // there already, or not possible: the write below tells
    const std::string stem = folder_ + "/" + std::string(stamp) + "-" + std::to_string(header.mode);
    std::string path = stem + std::string(kReplayExtension);
    struct stat info {};
    // Two games ending in the same millisecond (two copies of the game) keep both files;
    // no name is ever written over.
    for (int n = 2; lstat(path.c_str(), &info) == 0; ++n) {
        if (n == 100) return std::nullopt;
        path = stem + "-" + std::to_string(n) + std::string(kReplayExtension);
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const bool written = ReplaceFile(path, bytes).Written();
    RemoveLeftovers();
    Prune(table);
    if (!written) return std::nullopt;
    return path;
}

void ReplayStore::Prune(const HiScoreTable& table) const {
    // Listed before the records are read: a game's row is saved before its replay is
    // written, so every game listed here that is behind a row finds it in what is read.
    std::vector<Kept> kept = List();
    const std::optional<HiScoreTable> onDisk = CurrentHiScores(records_);
    if (!onDisk) return;  // whose game is behind a row is not known: keep everything
    std::vector<Kept> others;
    for (Kept& one : kept)
        if (!BehindARow(one.header, *onDisk) && !BehindARow(one.header, table))
            others.push_back(std::move(one));
    for (std::size_t k = 0; k + kKeptOthers < others.size(); ++k) {
        if (!others[k].mine) continue;
        // The name itself goes: were it a link by now, only the link would.
        unlink(others[k].path.c_str());
    }
}

void ReplayStore::RemoveLeftovers() const {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder_.c_str()), &closedir);
    if (!dir) return;
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = readdir(dir.get())) {
        if (!ReplayFileName(TemporaryFileTarget(entry->d_name))) continue;
        const std::string path = folder_ + "/" + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
            static_cast<std::size_t>(info.st_size) > kMaxReplayBytes)
            continue;
        // Another copy may be writing it now; a write never stands still for minutes.
        const auto touched = std::chrono::system_clock::from_time_t(info.st_mtime);
        if (now - touched < kLeftoverAge) continue;
        unlink(path.c_str());
    }
}

std::optional<std::string> ReplayStore::Find(const HiScoreTable& table, int mode, int k) const {
    std::optional<std::string> found;
    // The newest of equal games: the one most likely entered last.
    for (const Kept& kept : List())
        if (ReplayOfRow(kept.header, table, mode, k)) found = kept.path;
    return found;
}

std::uint32_t ReplayStore::RowsWithReplay(const HiScoreTable& table, int mode) const {
    std::uint32_t rows = 0;
    const std::vector<Kept> kept = List();
    for (int k = 1; k <= HiScoreTable::kEntries; ++k)
        for (const Kept& one : kept)
            if (ReplayOfRow(one.header, table, mode, k)) rows |= 1U << (k - 1);
    return rows;
}

ReplayFileRead ReadReplayFile(const std::string& path) {
    ReplayFileRead read;
    const FileStart start = ReadFileStart(path, kMaxReplayBytes + 1);
    switch (start.status) {
        case ReadStatus::Read:
            break;
        case ReadStatus::Missing:
            read.problem = ReplayProblem::Missing;
            return read;
        case ReadStatus::Unopenable:
            read.problem = ReplayProblem::NotAFile;
            return read;
        case ReadStatus::ReadFailed:
            read.problem = ReplayProblem::Unreadable;
            return read;
    }
    if (start.bytes.size() > kMaxReplayBytes) {
        read.problem = ReplayProblem::TooLarge;
        return read;
    }
    read.text.assign(start.bytes.begin(), start.bytes.end());
    return read;
}

}  // namespace zonky
