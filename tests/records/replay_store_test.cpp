// The replay folder stays bounded without losing a row's game or touching another file, and
// a folder that cannot be written costs only the replay.
#include "records/replay_store.h"

#include <sys/time.h>

#include "records/hiscore_file.h"
#include "records/name_codec.h"
#include "tests/records/file_test_support.h"

namespace zonky {
namespace {

class ReplayStoreTest : public InTempDir {
  protected:
    static ReplayHeader Game(const std::string& player, int avatar, std::int64_t score) {
        ReplayHeader header;
        header.format = kReplayFormat;
        header.mode = kZonky;
        header.player = player;
        header.avatar = avatar;
        header.result = {score, 3, 2, 100, std::nullopt};
        return header;
    }
    std::optional<std::string> Save(const ReplayHeader& header) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "20261210-0%05d-000", saved_++);
        return store_.Save(HeaderText(header), header, stamp, table_);
    }
    static std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(kReplayFolderName))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A row in the lists and its game in the folder, as a copy of the game leaves them.
    std::string Row(HiScoreTable& table, int k) {
        const ReplayHeader row = Game("Игрок " + std::to_string(k), k, 1000 + k);
        InsertHiScore(table, kZonky, row.result.score, row.result.level, Utf8ToCp1251(row.player),
                      row.avatar);
        return *Save(row);
    }
    // The oldest replays: written before every stamp Save gives.
    static std::string Old(const std::string& name) {
        return std::string(kReplayFolderName) + "/" + name;
    }
    static void Age(const std::string& path) {
        const timeval old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(lutimes(path.c_str(), old), 0) << path;
    }
    ReplayStore store_;
    HiScoreTable table_;
    int saved_ = 0;
};

TEST_F(ReplayStoreTest, KeepsEveryRowsGameAndTheNewestOthersAndNothingElseGoes) {
    std::vector<std::string> rows;
    for (int k = 0; k < HiScoreTable::kEntries; ++k) {
        const ReplayHeader row = Game("Игрок " + std::to_string(k), k, 1000 + k);
        InsertHiScore(table_, kZonky, row.result.score, row.result.level, Utf8ToCp1251(row.player),
                      row.avatar);
        rows.push_back(*Save(row));
    }
    Write(std::string(kReplayFolderName) + "/notes.txt", "the player's own");
    Write(std::string(kReplayFolderName) + "/20261210-000000-000-3.zmreplay.bak", "a copy");
    std::vector<std::string> others;
    for (int k = 0; k < 60; ++k) others.push_back(*Save(Game("", -1, k)));

    std::vector<std::string> expected{"notes.txt", "20261210-000000-000-3.zmreplay.bak"};
    for (const auto& kept : {rows, std::vector<std::string>(others.end() - 50, others.end())})
        for (const std::string& path : kept) expected.push_back(path.substr(path.rfind('/') + 1));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
    for (int k = 1; k <= HiScoreTable::kEntries; ++k)
        EXPECT_EQ(store_.Find(table_, kZonky, k), rows[static_cast<std::size_t>(10 - k)]);
    EXPECT_EQ(store_.RowsWithReplay(table_, kZonky), 0x3FFU);
    EXPECT_EQ(store_.RowsWithReplay(table_, kClassic), 0U);

    // A row pushed out of the table leaves its game among the others: the oldest, it goes.
    InsertHiScore(table_, kZonky, 5000, 4, "new", 1);
    Save(Game("", -1, 1));
    EXPECT_FALSE(std::filesystem::exists(rows.front()));
    EXPECT_TRUE(std::filesystem::exists(rows[1]));
}

// Another copy of the game saves its records and keeps its games in the same folder: their
// rows are in the file, not in this copy's lists, and their games stay. Where the file
// cannot be read, nobody can tell which games are behind rows, and nothing is deleted.
TEST_F(ReplayStoreTest, TheRowsOfTheFileAsItIsNowKeepTheirGames) {
    HiScoreTable other;
    std::vector<std::string> rows;
    for (int k = 0; k < 3; ++k) rows.push_back(Row(other, k));
    ASSERT_TRUE(SaveHiScores(other).Written());
    std::vector<std::string> others;
    for (int k = 0; k < 55; ++k) others.push_back(*Save(Game("", -1, k)));
    for (const std::string& row : rows) EXPECT_TRUE(std::filesystem::exists(row)) << row;
    EXPECT_FALSE(std::filesystem::exists(others[4]));
    EXPECT_TRUE(std::filesystem::exists(others[5]));
    EXPECT_EQ(Files().size(), 53U);

    for (const char* unreadable : {"a folder", "damaged"}) {
        std::filesystem::remove_all(kHiScoreFileName);
        if (std::string(unreadable) == "a folder")
            std::filesystem::create_directory(kHiScoreFileName);
        else
            Write(kHiScoreFileName, "not the lists");
        for (int k = 0; k < 5; ++k) Save(Game("", -1, k));
        EXPECT_EQ(Files().size(), 58U) << unreadable;
        for (const std::string& row : rows) EXPECT_TRUE(std::filesystem::exists(row)) << row;
        for (int k = 0; k < 5; ++k) std::filesystem::remove(Old(Files()[3]));
    }
}

// Only what this store writes is ever deleted: a regular file of this user with exactly the
// name it gives, never through a link, never a player's copy; and the temporary files of a
// write that was killed, once no write can still be making them.
TEST_F(ReplayStoreTest, OnlyItsOwnFilesGoAndNothingThroughALink) {
    const std::string text = HeaderText(Game("", -1, 1));
    std::filesystem::create_directory(kReplayFolderName);
    std::filesystem::create_directory("elsewhere");
    Write("elsewhere/keep.zmreplay", text);
    std::filesystem::create_symlink("../elsewhere/keep.zmreplay",
                                    Old("20200101-000000-001-1.zmreplay"));
    const std::vector<std::string> players = {"20200101-000000-000-1 (copy).zmreplay",
                                              "20200101-000000-000-1.zmreplay.bak",
                                              "20200101-000000-000-4.zmreplay",
                                              "20200101-000000-000-1-1.zmreplay",
                                              "20200101-000000-000-1-100.zmreplay",
                                              "20200101-00000x-000-1.zmreplay",
                                              ".notes.saving-AbC123",
                                              ".20200101-000000-000-1.zmreplay.saving-AbC12"};
    for (const std::string& name : players) Write(Old(name), text);
    const std::string leftover = Old(".20200101-000000-000-1.zmreplay.saving-AbC123");
    const std::string writing = Old(".20200101-000000-002-1.zmreplay.saving-XyZ789");
    Write(leftover, "cut short");
    Write(writing, "being written");
    for (const std::string& name : players) Age(Old(name));
    Age(leftover);
    const bool root = geteuid() == 0;
    const std::string anothers = Old("20200101-000000-003-1.zmreplay");
    Write(anothers, text);
    if (root) {
        ASSERT_EQ(lchown(anothers.c_str(), 65534, 65534), 0);
    }

    std::vector<std::string> saved;
    for (int k = 0; k < 60; ++k) saved.push_back(*Save(Game("", -1, k)));
    EXPECT_EQ(ReadText("elsewhere/keep.zmreplay"), text);
    EXPECT_TRUE(std::filesystem::is_symlink(Old("20200101-000000-001-1.zmreplay")));
    for (const std::string& name : players) EXPECT_EQ(ReadText(Old(name)), text) << name;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(ReadText(writing), "being written");
    EXPECT_EQ(std::filesystem::exists(anothers), root);
    EXPECT_FALSE(std::filesystem::exists(saved[9]));
    EXPECT_TRUE(std::filesystem::exists(saved[10]));
}

TEST_F(ReplayStoreTest, AFolderThatCannotBeWrittenCostsOnlyTheReplay) {
    Write(kReplayFolderName, "a file where the folder would be");
    EXPECT_EQ(Save(Game("Anna", 1, 10)), std::nullopt);
    EXPECT_EQ(ReadText(kReplayFolderName), "a file where the folder would be");
    EXPECT_EQ(store_.Find(table_, kZonky, 1), std::nullopt);
}

}  // namespace
}  // namespace zonky
