/*
 * Reads and writes the text form of replays: a run of header comment lines, then one command per
 * line. Reading goes line by line: ScriptReader::Read strips a carriage return, limits the length
 * and splits the words, and ParseStep turns them into a ReplayStep or collects the numbers of a
 * "draws" line. ReplaySteps::Next walks a replay's body and requires the first call to be "mode".
 * ParseReplay and ParseKeptGame check the header and read every step once before handing the text
 * back, and PlayAtOnce runs a replay on a Game, feeding each step's preceding draws to a
 * ScriptedRandom before the step runs. Writing goes through AppendStepLine, AppendDrawsLine and
 * HeaderText, which use the same name tables as the reader.
 */
#include "game/replay_script.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace zonky {
namespace {

// ShownInput counts characters, not bytes, against this limit: UTF-8 continuation bytes are copied
// without being counted.
constexpr std::size_t kMaxQuotedCharacters = 80;

struct NamedKey {
    std::string_view name;
    int code;
};
// Shared by KeyCode and AppendStepLine: a key code listed here is written and read by its name,
// and any other code as a plain number.
constexpr NamedKey kKeyNames[] = {{"left", kKeyLeft}, {"up", kKeyUp},       {"right", kKeyRight},
                                  {"down", kKeyDown}, {"space", kKeySpace}, {"escape", kKeyEscape}};

struct NamedStep {
    std::string_view name;
    ReplayStep::Kind kind;
};
// The commands without arguments, and those with one setting of 0 or 1.
constexpr NamedStep kBareSteps[] = {{"new", ReplayStep::New},
                                    {"stop", ReplayStep::Stop},
                                    {"pause", ReplayStep::Pause},
                                    {"minimise", ReplayStep::Minimise}};
// ParseStep accepts only 0 or 1 as the value of these commands.
constexpr NamedStep kSettingSteps[] = {{"rotate", ReplayStep::Rotate},
                                       {"sound", ReplayStep::Sound},
                                       {"language", ReplayStep::Language}};

// Counts the words after the command. For example, "tick 5" has one argument, which is within 0 to
// 1. ParseStep returns early on an empty line, so words[0] always exists here.
void ExpectArgs(const std::vector<std::string_view>& words, std::size_t low, std::size_t high) {
    const std::size_t args = words.size() - 1;
    if (args < low || args > high)
        throw ScriptError("wrong number of arguments for '" + ShownInput(words[0]) + "'");
}

// Gives an empty view both when the prefix is missing and when nothing follows it. Callers
// therefore treat a line like "# date: " with no value as matching no field.
std::string_view After(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix ? line.substr(prefix.size())
                                                   : std::string_view();
}

}  // namespace

LineTooLong::LineTooLong()
    : ScriptError("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes") {}

// Makes input fit to quote in an error message: bytes below 0x20 and 0x7F become '?', and only the
// first 80 characters are kept, followed by "...". The check runs before the increment, so the
// 81st character's first byte stops the copy. A character that started in time keeps all its
// continuation bytes.
std::string ShownInput(std::string_view input) {
    std::string shown;
    std::size_t characters = 0;
    for (char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = (byte & 0xC0) == 0x80;  // inside a UTF-8 character
        if (!continuation && characters++ == kMaxQuotedCharacters) {
            shown += "...";
            break;
        }
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return shown;
}

// Spaces, tabs and carriage returns all separate words. A run of them yields no empty words, so a
// blank line gives an empty vector and every word has at least one byte.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Names are tried first; anything else must be a number from 0 to 0xFFFF, read by ScriptNumber.
int KeyCode(std::string_view word) {
    for (const NamedKey& named : kKeyNames)
        if (word == named.name) return named.code;
    return static_cast<int>(ScriptNumber(word, 0, 0xFFFF));
}

// Sums up a state for a "check" line. A game past kLastLevel counts as won and gets the full piece
// count. Otherwise pieces count up through the levels: with 10 pieces per level, level 3 with 4
// pieces gives 2*10+4 = 24. The hash covers every cell from kTopRow to kFloorRow and kLeftWall to
// kRightWall.
ReplayTally TallyOf(const GameState& state) {
    const bool won = state.Level > kLastLevel;
    // FNV-1a over the well's cells and the falling piece.
    std::uint32_t hash = 2166136261U;
    auto mix = [&hash](std::int32_t value) {
        hash = (hash ^ static_cast<std::uint32_t>(value)) * 16777619U;
    };
    for (int r = kTopRow; r <= kFloorRow; ++r)
        for (int c = kLeftWall; c <= kRightWall; ++c) mix(state.Well.At(r, c));
    // The falling piece and its position are mixed in only while a piece is in play, so a state
    // waiting for a piece hashes on the well alone.
    if (!state.NeedPiece) {
        for (std::int32_t code : state.CurPiece.cells) mix(code);
        mix(state.PieceCol);
        mix(state.PieceRow);
    }
    return {ShownScore(state.Score), state.Lines, state.Level,
            won ? kLastLevel * kPiecesPerLevel
                : (state.Level - 1) * kPiecesPerLevel + state.LevelPieces,
            hash};
}

// A check written without "well" leaves the hash unset, and clearing it here too makes the
// comparison cover score, lines, level and pieces only.
bool Matches(const ReplayTally& expected, const GameState& state) {
    ReplayTally found = TallyOf(state);
    if (!expected.well) found.well.reset();
    return found == expected;
}

std::string TallyWords(const ReplayTally& tally) {
    std::string words;
    AppendTally(words, tally);
    return words;
}

ReplayTally ParseTally(const std::vector<std::string_view>& words, std::size_t first) {
    if (words.size() != first + 8 && words.size() != first + 10)
        throw ScriptError("expected score S lines L level V pieces P [well W]");
    ReplayTally tally;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    for (std::size_t k = first; k < words.size(); k += 2) {
        const std::string_view name = words[k];
        const std::string_view expected[] = {"score", "lines", "level", "pieces", "well"};
        // Each pair's place fixes its name, so the fields must come in exactly this order.
        if (name != expected[(k - first) / 2])
            throw ScriptError("expected score S lines L level V pieces P [well W]");
        if (name == "well") {
            tally.well = static_cast<std::uint32_t>(
                ScriptNumber(words[k + 1], 0, std::numeric_limits<std::uint32_t>::max()));
            continue;
        }
        const std::int64_t value = ScriptNumber(words[k + 1], 0, kMax);
        if (name == "score") tally.score = value;
        if (name == "lines") tally.lines = static_cast<std::int32_t>(value);
        if (name == "level") tally.level = static_cast<std::int32_t>(value);
        if (name == "pieces") tally.pieces = static_cast<std::int32_t>(value);
    }
    return tally;
}

// Returns no step for comments, blank lines, "draws" lines and unknown commands. Only an unknown
// command clears `known`, so callers can tell it apart from a line that is simply not a step.
std::optional<ReplayStep> ParseStep(const std::vector<std::string_view>& words,
                                    std::vector<std::uint64_t>* draws, bool& known) {
    known = true;
    if (words.empty() || words[0].front() == '#') return std::nullopt;
    const std::string_view command = words[0];
    ReplayStep step;
    if (command == "draws") {
        for (std::size_t k = 1; k < words.size(); ++k) {
            const std::uint64_t value = ScriptNumberOf<std::uint64_t>(
                words[k], 0, std::numeric_limits<std::uint64_t>::max());
            // With null `draws`, the numbers are still parsed but not kept.
            if (draws) draws->push_back(value);
        }
        return std::nullopt;
    }
    for (const NamedStep& bare : kBareSteps)
        if (command == bare.name) {
            ExpectArgs(words, 0, 0);
            step.kind = bare.kind;
            return step;
        }
    for (const NamedStep& setting : kSettingSteps)
        if (command == setting.name) {
            ExpectArgs(words, 1, 1);
            step.kind = setting.kind;
            step.value = static_cast<std::int32_t>(ScriptNumber(words[1], 0, 1));
            return step;
        }
    if (command == "mode") {
        ExpectArgs(words, 1, 1);
        step.kind = ReplayStep::Mode;
        step.value = static_cast<std::int32_t>(ScriptNumber(words[1], kClassic, kZonky));
    } else if (command == "tick") {
        ExpectArgs(words, 0, 1);
        step.kind = ReplayStep::Tick;
        // A tick without a count means one tick, which matches AppendStepLine leaving out a count
        // of 1.
        step.value = words.size() > 1 ? static_cast<std::int32_t>(ScriptNumber(
                                            words[1], 0, std::numeric_limits<std::int32_t>::max()))
                                      : 1;
    } else if (command == "key") {
        // One key plus at most three modifier words. A modifier may repeat, which only sets its
        // flag again.
        ExpectArgs(words, 1, 4);
        step.kind = ReplayStep::Key;
        step.value = KeyCode(words[1]);
        for (std::size_t k = 2; k < words.size(); ++k) {
            if (words[k] == "shift")
                step.modifiers.shift = true;
            else if (words[k] == "ctrl")
                step.modifiers.ctrl = true;
            else if (words[k] == "alt")
                step.modifiers.alt = true;
            else
                throw ScriptError("unknown modifier '" + ShownInput(words[k]) + "'");
        }
    } else if (command == "wait") {
        ExpectArgs(words, 1, 1);
        step.kind = ReplayStep::Wait;
        step.value = static_cast<std::int32_t>(ScriptNumber(words[1], 0, kMaxWaitMs));
    } else if (command == "check") {
        // No ExpectArgs here: ParseTally checks the word count itself.
        step.kind = ReplayStep::Check;
        step.tally = ParseTally(words, 1);
    } else {
        known = false;
        return std::nullopt;
    }
    return step;
}

std::string_view WithoutCarriageReturn(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// The carriage return is removed before the length check, so a file with CRLF line ends is
// measured the same as one with LF. The tick total runs across every line this reader has read,
// and going past kMaxReplayTicks throws.
std::optional<ReplayStep> ScriptReader::Read(std::string_view line,
                                             std::vector<std::uint64_t>* draws, bool& known) {
    line = WithoutCarriageReturn(line);
    if (line.size() > kMaxScriptLineBytes) throw LineTooLong();
    std::optional<ReplayStep> step = ParseStep(SplitWords(line), draws, known);
    if (step && step->kind == ReplayStep::Tick) {
        ticks_ += step->value;
        if (ticks_ > kMaxReplayTicks) throw ScriptError("more ticks than any game has");
    }
    return step;
}

// Maps each call step onto the matching Game method. Tick runs a single timer step, and callers
// repeat it for a count. Non-call kinds fall to default and do nothing.
void RunCall(Game& game, const ReplayStep& step) {
    switch (step.kind) {
        case ReplayStep::Mode:
            game.ModeClick(step.value);
            break;
        case ReplayStep::New:
            game.NewClick();
            break;
        case ReplayStep::Stop:
            game.Exit1Click();
            break;
        case ReplayStep::Tick:
            game.Timer1Timer();
            break;
        case ReplayStep::Key:
            game.Edit1KeyDown(step.value, step.modifiers);
            break;
        case ReplayStep::Pause:
            game.Pause1Click();
            break;
        case ReplayStep::Minimise:
            game.HideMainForm();
            break;
        default:
            break;
    }
}

// Rotate is the only setting applied here; Sound, Language and Wait change nothing. Returns false
// only for a Check whose tally does not match the game.
bool PlayNonCall(Game& game, const ReplayStep& step) {
    if (step.kind == ReplayStep::Rotate)
        game.settings.RotateClockwise = static_cast<std::uint8_t>(step.value);
    return step.kind != ReplayStep::Check || Matches(step.tally, game.state);
}

namespace {

// 24 bytes hold any int64, which needs at most 20 characters including the sign, so to_chars
// cannot run out of room.
void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

}  // namespace

// Writes the fields in the order ParseTally requires, and "well" only when a hash is present.
void AppendTally(std::string& out, const ReplayTally& tally) {
    const std::pair<std::string_view, std::int64_t> words[] = {{"score ", tally.score},
                                                               {" lines ", tally.lines},
                                                               {" level ", tally.level},
                                                               {" pieces ", tally.pieces}};
    for (const auto& [name, value] : words) {
        out += name;
        AppendNumber(out, value);
    }
    if (tally.well) {
        out += " well ";
        AppendNumber(out, *tally.well);
    }
}

// Writes no line end, unlike AppendDrawsLine; callers add it.
void AppendStepLine(std::string& out, const ReplayStep& step) {
    for (const NamedStep& bare : kBareSteps)
        if (step.kind == bare.kind) {
            out += bare.name;
            return;
        }
    for (const NamedStep& setting : kSettingSteps)
        if (step.kind == setting.kind) {
            out += setting.name;
            out += ' ';
            AppendNumber(out, step.value);
            return;
        }
    switch (step.kind) {
        case ReplayStep::Mode:
            out += "mode ";
            AppendNumber(out, step.value);
            break;
        case ReplayStep::Tick:
            out += "tick";
            // A count of 1 is left out, since ParseStep reads a bare "tick" as 1.
            if (step.value != 1) {
                out += ' ';
                AppendNumber(out, step.value);
            }
            break;
        case ReplayStep::Key: {
            out += "key ";
            // A named key is written by its name; any other code is written as its number, which
            // KeyCode reads back.
            const auto named =
                std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                             [&](const NamedKey& k) { return k.code == step.value; });
            if (named != std::end(kKeyNames))
                out += named->name;
            else
                AppendNumber(out, step.value);
            if (step.modifiers.shift) out += " shift";
            if (step.modifiers.ctrl) out += " ctrl";
            if (step.modifiers.alt) out += " alt";
            break;
        }
        case ReplayStep::Wait:
            out += "wait ";
            AppendNumber(out, step.value);
            break;
        case ReplayStep::Check:
            out += "check ";
            AppendTally(out, step.tally);
            break;
        default:
            break;
    }
}

// Ends the line itself. An empty span gives "draws", which reads back as zero draws.
void AppendDrawsLine(std::string& out, std::span<const std::uint64_t> draws) {
    out += "draws";
    for (std::uint64_t value : draws) {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        out += ' ';
        out.append(digits, end);
    }
    out += '\n';
}

std::string StepLine(const ReplayStep& step) {
    std::string line;
    AppendStepLine(line, step);
    return line;
}

namespace {

// The lines every header starts with, after its own first line.
std::string HeaderStart(std::string_view magic, const ReplayHeader& h) {
    // The format number follows the magic directly. On the first line, ReadHeader takes what comes
    // after the magic and reads it as a number from 1 to kReplayFormat.
    std::string text = std::string(magic) + std::to_string(kReplayFormat) + "\n";
    text += "# program: " + h.program + "\n";
    text += "# mode: " + std::to_string(h.mode) + "\n";
    text += "# date: " + h.date + "\n";
    return text;
}

}  // namespace

// Line breaks in the player's name become spaces. The player line is left out when the name is
// empty, and the avatar line when the avatar is negative. The result line is always written, since
// ReadHeader rejects a replay header that lacks it.
std::string HeaderText(const ReplayHeader& h) {
    std::string text = HeaderStart(kReplayMagic, h);
    // A name is one line of the player's own words: no line end may break the header.
    std::string player;
    for (char c : h.player) player += c == '\n' || c == '\r' ? ' ' : c;
    if (!player.empty()) text += "# player: " + player + "\n";
    if (h.avatar >= 0) text += "# avatar: " + std::to_string(h.avatar) + "\n";
    text += "# result: " + TallyWords(h.result) + "\n";
    return text;
}

namespace {

// Reads the header's comment lines from the top of `text`; `used` ends after them. A kept
// game's header has its own first line and no result yet.
std::optional<ReplayHeader> ReadHeader(std::string_view text, std::size_t& used, long& lines,
                                       bool kept = false) {
    // Header lines must start with '#'. Reading stops at the first empty line or line without '#',
    // and comment lines that name no field are skipped. `used` and `lines` end up as the byte
    // offset and the line count where the body begins.
    const std::string_view magic = kept ? kKeptMagic : kReplayMagic;
    ReplayHeader h;
    bool result = false;
    used = 0;
    lines = 0;
    while (used < text.size()) {
        const std::size_t end = text.find('\n', used);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = WithoutCarriageReturn(text.substr(used, stop - used));
        // One line over the limit rejects the whole header.
        if (line.size() > kMaxScriptLineBytes) return std::nullopt;
        if (line.empty() || line.front() != '#') break;
        // `used` moves past only the lines accepted as header, so the first body line stays
        // unread.
        used = end == std::string_view::npos ? text.size() : end + 1;
        ++lines;
        try {
            if (lines == 1) {
                const std::string_view version = After(line, magic);
                if (version.empty()) return std::nullopt;
                // A format number above kReplayFormat fails ScriptNumber's range and rejects the
                // file.
                h.format = static_cast<int>(ScriptNumber(version, 1, kReplayFormat));
            } else if (auto v = After(line, "# program: "); !v.empty()) {
                h.program = std::string(v);
            } else if (auto m = After(line, "# mode: "); !m.empty()) {
                h.mode = static_cast<int>(ScriptNumber(m, 1, 3));
            } else if (auto d = After(line, "# date: "); !d.empty()) {
                h.date = std::string(d);
            } else if (auto p = After(line, "# player: "); !p.empty()) {
                h.player = std::string(p);
            } else if (auto a = After(line, "# avatar: "); !a.empty()) {
                h.avatar = static_cast<int>(ScriptNumber(a, 0, 1000));
            } else if (auto r = After(line, "# result: "); !r.empty()) {
                h.result = ParseTally(SplitWords(r), 0);
                result = true;
            }
        } catch (const ScriptError&) {
            return std::nullopt;
        }
    }
    // A replay needs a result line and a kept game must not have one, so a result line that is
    // present exactly when `kept` is set means the wrong kind of file.
    if (h.format == 0 || h.mode == 0 || result == kept) return std::nullopt;
    return h;
}

}  // namespace

std::optional<ReplayHeader> ParseReplayHeader(std::string_view text) {
    std::size_t used = 0;
    long lines = 0;
    return ReadHeader(text, used, lines);
}

// Appends the numbers of any "draws" lines to `draws` until a step is found; callers clear the
// vector between steps. `at_` and `line_` move on before Read, so after a throw line() names the
// offending line. Steps that IsCall rejects may come before "mode"; any call before it throws.
std::optional<ReplayStep> ReplaySteps::Next(std::vector<std::uint64_t>& draws) {
    while (at_ < text_.size()) {
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        const std::string_view line = text_.substr(at_, stop - at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        ++line_;
        bool known = true;
        const std::optional<ReplayStep> step = reader_.Read(line, &draws, known);
        if (!known) throw ScriptError("not a command of a replay");
        if (!step) continue;
        const bool call = IsCall(*step);
        if (call && !started_ && step->kind != ReplayStep::Mode)
            throw ScriptError("the game must start with 'mode'");
        started_ = started_ || call;
        return step;
    }
    return std::nullopt;
}

// The draws that precede a step are handed to `draws` before the step runs, so the game finds them
// when it draws. `played.line` follows the last step taken. A failed check stops play at that
// check's line, and a bad line or running out of draws marks the replay as unmatched.
PlayedAtOnce PlayAtOnce(Game& game, ScriptedRandom& draws, const Replay& replay) {
    ReplaySteps steps(replay);
    std::vector<std::uint64_t> read;
    PlayedAtOnce played;
    try {
        while (const std::optional<ReplayStep> step = steps.Next(read)) {
            for (std::uint64_t value : read) draws.Append(value);
            read.clear();
            played.line = steps.line();
            if (!IsCall(*step)) {
                if (!PlayNonCall(game, *step)) played.matched = false;
            } else if (step->kind == ReplayStep::Tick) {
                for (std::int32_t k = 0; k < step->value; ++k) RunCall(game, *step);
            } else {
                RunCall(game, *step);
            }
            if (!played.matched) return played;
        }
    } catch (const ScriptError&) {
        played.matched = false;
    } catch (const ScriptedRandom::OutOfDraws&) {
        played.matched = false;
    }
    return played;
}

// Writes only the lines that every header starts with, with no player, avatar or result line. This
// is the shape ReadHeader expects when `kept` is set.
std::string KeptHeaderText(const ReplayHeader& h) {
    return HeaderStart(kKeptMagic, h);
}

namespace {

// Reads every step of `replay` once, keeping none: a file that is no replay is told before
// anything plays, and memory holds the text alone. `done` judges the end: the last step,
// nothing when no call came.
template <typename Done>
ReplayParse ReadAllSteps(Replay& replay, Done done) {
    // Errors report the line where reading stopped, and a line over the limit is told apart from
    // any other bad line.
    ReplayParse parse;
    ReplaySteps steps(replay);
    std::vector<std::uint64_t> draws;
    std::optional<ReplayStep> last;
    bool called = false;
    try {
        while (std::optional<ReplayStep> step = steps.Next(draws)) {
            last = step;
            called = called || IsCall(*step);
            draws.clear();
        }
    } catch (const LineTooLong& error) {
        parse.line = steps.line();
        parse.problem = ReplayProblem::LineTooLong;
        parse.error = error.what();
        return parse;
    } catch (const ScriptError& error) {
        parse.line = steps.line();
        parse.problem = ReplayProblem::BadLine;
        parse.error = error.what();
        return parse;
    }
    parse.line = steps.line();
    // `done` receives the last step only if at least one call came.
    done(parse, called ? last : std::nullopt);
    // The text is moved into the result only when `done` has raised no problem.
    if (parse.problem == ReplayProblem::None) parse.replay = std::move(replay);
    return parse;
}

}  // namespace

// Checks a game saved while it was played. Only complete lines are kept: "tick\nke" is cut to
// "tick\n". Text with no line end at all becomes empty, fails the header, and is reported as
// NotAReplay.
ReplayParse ParseKeptGame(std::string text) {
    ReplayParse parse;
    if (text.size() > kMaxReplayBytes) {
        parse.problem = ReplayProblem::TooLarge;
        parse.error = "larger than any replay";
        return parse;
    }
    // A kill in the middle of a write leaves part of a line: the game kept ends before it.
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    Replay replay;
    // The header reader fills in where the body starts, as `replay.body` bytes and
    // `replay.bodyLine` lines.
    std::optional<ReplayHeader> header = ReadHeader(text, replay.body, replay.bodyLine, true);
    if (!header) {
        parse.problem = ReplayProblem::NotAReplay;
        parse.error = "not a Zonky Mosaro game";
        return parse;
    }
    replay.header = std::move(*header);
    replay.text = std::move(text);
    // A kept game may stop anywhere, so it is accepted as long as it holds at least one call.
    return ReadAllSteps(replay, [](ReplayParse& p, const std::optional<ReplayStep>& last) {
        if (!last) {
            p.problem = ReplayProblem::Truncated;
            p.error = "the game has no call";
        }
    });
}

// Stricter than ParseKeptGame: besides the header and size checks, the text must end with a line
// end and its last step must be a check.
ReplayParse ParseReplay(std::string text) {
    ReplayParse parse;
    if (text.size() > kMaxReplayBytes) {
        parse.problem = ReplayProblem::TooLarge;
        parse.error = "larger than any replay";
        return parse;
    }
    Replay replay;
    {
        std::optional<ReplayHeader> header = ReadHeader(text, replay.body, replay.bodyLine);
        if (!header) {
            parse.problem = ReplayProblem::NotAReplay;
            parse.error = "not a Zonky Mosaro replay";
            return parse;
        }
        replay.header = std::move(*header);
    }
    replay.text = std::move(text);
    return ReadAllSteps(replay, [&](ReplayParse& p, const std::optional<ReplayStep>& last) {
        // The recorder ends every file with its final check and a line end: without them
        // the file was cut short.
        if (!replay.text.ends_with('\n') || !last || last->kind != ReplayStep::Check) {
            p.problem = ReplayProblem::Truncated;
            p.error = "the file ends before the game does: it is truncated";
        }
    });
}

}  // namespace zonky
