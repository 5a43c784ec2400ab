/*
 * Runs zonky-replay scripts one line at a time against a Game that is wired to a ReplayHost and a
 * ScriptedRandom. RunCommandLine picks the script source and the picture folder. RunScript reads
 * bounded lines and passes each one to ReplaySession::Execute, which tries commands in this order:
 * the ScriptReader's replay vocabulary (its draws are queued on the random source first), then the
 * state-preparing commands, then the drawing commands, then dump. A replay header on the first
 * line makes the session refuse all file writes for the rest of the run. Any ReplayError stops the
 * run with status 2.
 */
#include "tools/replay/replay_session.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

#include "records/name_codec.h"
#include "tools/replay/json_writer.h"

namespace zonky {
namespace {

// The window's client area, for the pixel command.
constexpr int kWindowPixelsWide = 309;
constexpr int kWindowPixelsHigh = 380;

// The files the game keeps its records and settings in; the tool never writes them.
constexpr std::string_view kGameFileNames[] = {"ZonkyMos.dat", "ZonkyMos.Ini"};

// Lengths are compared first. Each byte goes through unsigned char before tolower, so bytes above
// 127 are not passed as negative values. "zonkymos.DAT" therefore matches "ZonkyMos.dat".
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Only the part after the last '/' is compared, so "a/b/ZonkyMos.ini" counts as a game file.
bool IsGameFile(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view game : kGameFileNames)
        if (SameNameIgnoringCase(name, game)) return true;
    return false;
}

}  // namespace

namespace {

// Passes the word and both bounds to ScriptNumberOf, which parses it and checks the range.
template <typename T>
T Number(std::string_view word, T low, T high) {
    return ScriptNumberOf<T>(word, low, high);
}

// The bounds are the whole int32 range, so the only limit is that the number must fit in 32 bits.
std::int32_t Int32(std::string_view word) {
    return Number<std::int32_t>(word, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
}

void ExpectArgs(const std::vector<std::string_view>& words, std::size_t low, std::size_t high) {
    // words[0] is the command itself, so it is not counted among the arguments; callers pass a
    // non-empty vector.
    const std::size_t args = words.size() - 1;
    if (args < low || args > high)
        throw ReplayError("wrong number of arguments for '" + ShownInput(words[0]) + "'");
}

// kSpecialCell is accepted here for a falling piece, while `set` does not accept it for a well
// cell.
bool ValidPieceCode(std::int32_t code) {
    return code == kEmpty || code == kSpecialCell ||
           (code >= kMinPieceCode && code <= kMaxPieceCode);
}

// Colours run from 1 to kColorCount; kSpecialColor is the only other value allowed.
bool ValidColor(std::int32_t color) {
    return (color >= 1 && color <= kColorCount) || color == kSpecialColor;
}

// Resets the cell's layers before filling them. kRL becomes two layers, R then L, and kTB becomes
// T then B, both in the given colour. Any other non-empty code becomes one layer, and kEmpty
// leaves count at 0. The cell must exist in WellLayers, because the result of Find is
// dereferenced.
void SetCell(GameState& state, int row, int col, std::int32_t code, std::int32_t color) {
    state.Well.Set(row, col, code);
    CellLayers& layers = *state.WellLayers.Find(row, col);
    layers = CellLayers{};
    if (code == kRL) {
        layers.count = 2;
        layers.slot[0] = {kR, color};
        layers.slot[1] = {kL, color};
    } else if (code == kTB) {
        layers.count = 2;
        layers.slot[0] = {kT, color};
        layers.slot[1] = {kB, color};
    } else if (code != kEmpty) {
        layers.count = 1;
        layers.slot[0] = {code, color};
    }
}

void WriteGrid(JsonWriter& json, const PieceGrid& grid) {
    json.BeginArray();
    for (std::int32_t code : grid.cells) json.Int(code);
    json.EndArray();
}

}  // namespace

bool ExecuteStateCommand(GameState& s, const std::vector<std::string_view>& words, Host* host) {
    if (words.empty()) return false;
    const std::string_view command = words[0];
    if (command == "set") {
        // The arguments are row, col, code and an optional colour, which defaults to 1 when it is
        // left out.
        ExpectArgs(words, 3, 4);
        const int row = Number<int>(words[1], kTopRow, kLastRow);
        const int col = Number<int>(words[2], kFirstColumn, kLastColumn);
        const std::int32_t code = Int32(words[3]);
        if (code != kEmpty && code != kRL && code != kTB &&
            (code < kMinPieceCode || code > kMaxPieceCode))
            throw ReplayError("not a well cell code: " + ShownInput(words[3]));
        const std::int32_t color =
            words.size() > 4 ? Number<std::int32_t>(words[4], 1, kColorCount) : 1;
        SetCell(s, row, col, code, color);
    } else if (command == "piece") {
        ExpectArgs(words, 19, 19);
        // A paused game counts as running here, so a piece can be placed while paused.
        if (!s.Running && !s.Paused) throw ReplayError("'piece' needs a running game");
        PieceGrid grid;
        // words[1..16] are the 16 cell codes, words[17] is the colour, words[18] is the column and
        // words[19] is the row.
        for (int k = 0; k < 16; ++k) {
            grid.cells[k] = Int32(words[1 + k]);
            if (!ValidPieceCode(grid.cells[k]))
                throw ReplayError("not a piece cell code: " + ShownInput(words[1 + k]));
        }
        const std::int32_t color = Int32(words[17]);
        if (!ValidColor(color)) throw ReplayError("not a piece colour: " + ShownInput(words[17]));
        const int col = Int32(words[18]);
        const int row = Int32(words[19]);
        // Moved like any falling piece, so the picture keeps up: the old piece comes off the
        // screen and the new one goes on.
        if (host && !s.NeedPiece) host->RestorePieceBox(s.PieceCol, s.PieceRow);
        s.CurPiece = grid;
        s.CurColor = color;
        s.PieceCol = col;
        s.PieceRow = row;
        // Clearing NeedPiece means the next `piece` command will restore this piece's box before
        // drawing its own.
        s.NeedPiece = false;
        if (host) {
            host->SavePieceBox(col, row);
            host->DrawPiece(grid, col, row, color);
        }
    } else if (command == "state") {
        ExpectArgs(words, 2, 2);
        // The value is parsed before the counter name is checked, so a bad number is reported even
        // when the name is also unknown.
        const std::int32_t value = Int32(words[2]);
        if (words[1] == "level")
            s.Level = value;
        else if (words[1] == "levelPieces")
            s.LevelPieces = value;
        else if (words[1] == "score")
            s.Score = value;
        else if (words[1] == "lines")
            s.Lines = value;
        else
            throw ReplayError("unknown counter '" + ShownInput(words[1]) + "'");
    } else {
        return false;
    }
    return true;
}

// host_ and random_ are declared before game_, so both are constructed before the Game receives
// references to them.
ReplaySession::ReplaySession() : game_(host_, random_) {
    // As after start-up and first show with no files: Dedadidavaza, settings "0110".
    game_.settings = Settings{};
}

void ReplaySession::AttachDrawing(ReplayDrawing* drawing) {
    drawing_ = drawing;
    // Without a drawing, the host is detached by passing nullptr.
    host_.AttachDrawing(drawing ? &drawing->host() : nullptr);
}

void ReplaySession::Execute(std::string_view line, std::string& out) {
    GameState& s = game_.state;
    try {
        // The call vocabulary is read as the game reads a replay, with the same bounds.
        bool known = true;
        // The reader fills `draws` with the random values the line supplies.
        std::vector<std::uint64_t> draws;
        const std::optional<ReplayStep> step = reader_.Read(line, &draws, known);
        // Draws are queued before the step runs, so the step can consume them.
        for (std::uint64_t value : draws) random_.Append(value);
        if (known) {
            // A recognised line that yields no step does nothing.
            if (step) Execute(*step);
            return;
        }
        const std::vector<std::string_view> words = SplitWords(WithoutCarriageReturn(line));
        const std::string_view command = words[0];
        // The branch is empty on purpose: the state command has already run.
        if (ExecuteStateCommand(s, words, &host_)) {
        } else if (command == "paint" || command == "png" || command == "pixel") {
            ExecuteDrawing(words, out);
        } else if (command == "dump") {
            ExpectArgs(words, 0, 0);
            out += Dump();
            out += '\n';
        } else {
            throw ReplayError("unknown command '" + ShownInput(command) + "'");
        }
    } catch (const ScriptedRandom::OutOfDraws&) {
        throw ReplayError("out of draws");
    }
}

void ReplaySession::Execute(const ReplayStep& step) {
    switch (step.kind) {
        case ReplayStep::Tick:
            // Each tick is one call to the game's timer handler; a value of 0 or less runs none.
            for (std::int32_t k = 0; k < step.value; ++k) game_.Timer1Timer();
            break;
        case ReplayStep::Rotate:
            // The step's value is stored truncated to a byte.
            game_.settings.RotateClockwise = static_cast<std::uint8_t>(step.value);
            break;
        case ReplayStep::Sound:
            game_.settings.SoundOn = static_cast<std::uint8_t>(step.value);
            break;
        case ReplayStep::Language:
            game_.settings.UiLanguage = static_cast<std::uint8_t>(step.value);
            break;
        case ReplayStep::Wait:
            break;  // the pace of a replay in the window; the outcome does not depend on it
        case ReplayStep::Check:
            // On a mismatch, the message shows the tally the game actually has.
            if (!Matches(step.tally, game_.state))
                throw ReplayError("the game differs from the replay's: " +
                                  TallyWords(TallyOf(game_.state)));
            break;
        default:
            // Every other step kind is a game call, run through RunCall.
            RunCall(game_, step);
            break;
    }
}

void ReplaySession::ExecuteDrawing(const std::vector<std::string_view>& words, std::string& out) {
    // drawing_ is null until AttachDrawing receives a drawing.
    if (!drawing_) throw ReplayError("this zonky-replay was built without drawing");
    const std::string_view command = words[0];
    if (command == "paint") {
        // The size includes the command word, so 1 means no rectangle and 5 means X Y W H. X and Y
        // may be any int32, while W and H must lie in 0..65536.
        if (words.size() != 1 && words.size() != 5)
            throw ReplayError("'paint' takes no arguments or X Y W H");
        std::optional<std::array<int, 4>> rect;
        if (words.size() == 5)
            rect = std::array<int, 4>{Int32(words[1]), Int32(words[2]),
                                      Number<int>(words[3], 0, 1 << 16),
                                      Number<int>(words[4], 0, 1 << 16)};
        drawing_->Paint(rect);
    } else if (command == "png") {
        ExpectArgs(words, 1, 1);
        const std::string_view name = words[1];
        // A script may come from anyone: it names a file, the command line the one folder
        // it may go to.
        if (writingRefused_) throw ReplayError("a replay writes no files");
        if (!pictureFolder_)
            throw ReplayError("no folder for pictures: run zonky-replay --png-dir DIR");
        // Without '/', the name cannot leave the folder; "." and ".." would name the folder itself
        // or its parent.
        if (name.find('/') != std::string_view::npos || name == "." || name == "..")
            throw ReplayError("not a file name of its own: " + ShownInput(name));
        // The check ignores case, so "zonkymos.ini" is refused too.
        if (IsGameFile(name))
            throw ReplayError("will not write the game's own file " + ShownInput(name));
        // WritePng returns an empty string on success and a description of the problem otherwise.
        const std::string problem = drawing_->WritePng(*pictureFolder_ + "/" + std::string(name));
        if (!problem.empty())
            throw ReplayError("cannot write " + ShownInput(words[1]) + ": " + problem);
    } else {
        ExpectArgs(words, 2, 2);
        // The coordinates must lie inside the client area: x from 0 to 308 and y from 0 to 379.
        const int x = Number<int>(words[1], 0, kWindowPixelsWide - 1);
        const int y = Number<int>(words[2], 0, kWindowPixelsHigh - 1);
        const std::array<int, 3> rgb = drawing_->Pixel(x, y);
        // Writes one object holding "pixel": [x, y] and "rgb": the three channels.
        JsonWriter json;
        json.BeginObject();
        json.Key("pixel");
        json.BeginArray();
        json.Int(x);
        json.Int(y);
        json.EndArray();
        json.Key("rgb");
        json.BeginArray();
        for (int channel : rgb) json.Int(channel);
        json.EndArray();
        json.EndObject();
        out += json.str();
        out += '\n';
    }
}

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its end. A line longer than any script's is not read on; one byte more
// is read, which may be the carriage return before the end.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    while (true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return line.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        if (line.size() > kMaxScriptLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, ReplaySession& session) {
    std::string line;
    std::string written;
    long lineNumber = 0;
    bool replay = false;
    std::size_t bytes = 0;
    while (true) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        ++lineNumber;
        bytes += line.size() + 1;
        // Replays come from other players: whatever follows the header, it writes no file,
        // and it is bounded as the game bounds it.
        if (lineNumber == 1 && line.starts_with(kReplayMagic)) {
            replay = true;
            session.RefuseWriting();
        }
        try {
            // A line that is too long is still counted and numbered, and then it fails like any
            // malformed line.
            if (read == LineRead::TooLong) throw LineTooLong();
            if (replay && bytes > kMaxReplayBytes + 1) throw ReplayError("larger than any replay");
            session.Execute(line, written);
        } catch (const ReplayError& error) {
            // Whatever the failing line appended before it threw is still printed before the
            // error.
            out << written << std::flush;
            err << "line " << lineNumber << ": " << error.what() << "\n";
            return 2;
        }
        // Output is flushed to the stream after each line, so nothing builds up across lines.
        if (!written.empty()) {
            out << written;
            written.clear();
        }
    }
    out << std::flush;
    return 0;
}

int RunCommandLine(int argc, char** argv, ReplaySession& session) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // --png-dir is recognised only as the first argument and must have a value.
    if (args.size() >= 2 && args[0] == "--png-dir") {
        session.SetPictureFolder(std::string(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    }
    // At most one script path is accepted, and it must not look like an option.
    if (args.size() > 1 || (!args.empty() && args[0].starts_with("--"))) {
        std::cerr << "usage: zonky-replay [--png-dir DIR] [SCRIPT]\n";
        return 2;
    }
    if (args.empty()) return RunScript(std::cin, std::cout, std::cerr, session);
    const std::string path(args[0]);
    // A folder opens like a file and then reads as empty: it would pass for an empty script.
    std::error_code error;
    // The error_code overload does not throw. If the check fails, is_directory returns false and
    // the open below reports the problem.
    if (std::filesystem::is_directory(path, error)) {
        std::cerr << "cannot open " << ShownInput(path) << ": it is a directory\n";
        return 2;
    }
    // Binary mode keeps carriage returns, which Execute strips itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << ShownInput(path) << "\n";
        return 2;
    }
    return RunScript(file, std::cout, std::cerr, session);
}

void WriteHiScores(JsonWriter& json, const HiScoreTable& table) {
    json.BeginArray();
    // Lists and entries are numbered from 1. Each entry is written as [avatar, shown score, final
    // level, name], with the name converted from CP1251 to UTF-8.
    for (int mode = 1; mode <= HiScoreTable::kLists; ++mode) {
        json.BeginObject();
        json.Key("entries");
        json.BeginArray();
        for (int k = 1; k <= HiScoreTable::kEntries; ++k) {
            json.BeginArray();
            json.Int(table.Avatar(mode, k));
            json.Int(table.ShownScore(mode, k));
            json.Int(table.FinalLevel(mode, k));
            json.String(Cp1251ToUtf8(table.Name(mode, k)));
            json.EndArray();
        }
        json.EndArray();
        json.Key("newest");
        json.Int(table.Newest(mode));
        json.EndObject();
    }
    json.EndArray();
}

void WriteGameState(JsonWriter& json, const GameState& s) {
    json.Key("well");
    json.BeginArray();
    for (int r = kTopRow; r <= kFloorRow; ++r) {
        json.BeginArray();
        for (int c = kLeftWall; c <= kRightWall; ++c) json.Int(s.Well.At(r, c));
        json.EndArray();
    }
    json.EndArray();

    json.Key("layers");
    json.BeginArray();
    for (int r = kTopRow; r <= kFloorRow; ++r) {
        json.BeginArray();
        for (int c = kLeftWall; c <= kRightWall; ++c) json.Int(s.WellLayers.At(r, c).count);
        json.EndArray();
    }
    json.EndArray();

    json.Key("parts");
    json.BeginArray();
    for (int r = kTopRow; r <= kFloorRow; ++r)
        for (int c = kLeftWall; c <= kRightWall; ++c) {
            const CellLayers& layers = s.WellLayers.At(r, c);
            // Only cells that have layers are listed, each as [row, col, [[shape, color], ...]].
            if (layers.count <= 0) continue;
            json.BeginArray();
            json.Int(r);
            json.Int(c);
            json.BeginArray();
            // Also stops at kMaxLayers, so a count larger than the slot array never reads past it.
            for (int k = 0; k < layers.count && k < kMaxLayers; ++k) {
                json.BeginArray();
                json.Int(layers.slot[k].shape);
                json.Int(layers.slot[k].color);
                json.EndArray();
            }
            json.EndArray();
            json.EndArray();
        }
    json.EndArray();

    json.Key("cur");
    WriteGrid(json, s.CurPiece);
    json.Key("next");
    WriteGrid(json, s.NextPiece);

    // Every counter is widened to int64. shownScore is derived from Score, not stored.
    const std::pair<std::string_view, std::int64_t> counters[] = {
        {"col", s.PieceCol},
        {"row", s.PieceRow},
        {"curColor", s.CurColor},
        {"nextColor", s.NextColor},
        {"mode", s.GameMode},
        {"level", s.Level},
        {"levelPieces", s.LevelPieces},
        {"score", s.Score},
        {"lines", s.Lines},
        {"shownScore", ShownScore(s.Score)},
    };
    for (const auto& [key, value] : counters) {
        json.Key(key);
        json.Int(value);
    }
    const std::pair<std::string_view, bool> flags[] = {
        {"running", s.Running},   {"paused", s.Paused},       {"needPiece", s.NeedPiece},
        {"dropping", s.Dropping}, {"nextShown", s.NextShown},
    };
    for (const auto& [key, value] : flags) {
        json.Key(key);
        json.Bool(value);
    }
}

std::string ReplaySession::Dump() {
    const GameState& s = game_.state;
    JsonWriter json;
    json.BeginObject();

    WriteGameState(json, s);
    json.Key("rotateClockwise");
    json.Int(game_.settings.RotateClockwise);
    json.Key("soundOn");
    json.Int(game_.settings.SoundOn);
    json.Key("interval");
    json.Int(host_.interval);
    // Timer1 stops only while a modal dialog is open, and zonky-replay opens none.
    json.Key("timerEnabled");
    json.Bool(true);

    json.Key("events");
    json.BeginArray();
    // Take removes the host's recorded events, so each dump lists only the events since the
    // previous one.
    for (const std::string& event : host_.Take()) json.String(event);
    json.EndArray();

    json.Key("hiscores");
    WriteHiScores(json, host_.hiScores);

    json.EndObject();
    return json.str();
}

}  // namespace zonky
