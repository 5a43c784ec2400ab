/*
 * Runs the replay program through the shell in a fresh temporary directory and collects what it
 * leaves behind. Run writes the script to script.txt and builds one sh command: first `prepare`,
 * then the program under a timeout, with standard output sent to out.json and errors to err.txt.
 * It then reads both files back, parsing each output line as JSON, and lists any other file found
 * there. Replay and ReplayAfter differ only in the prepare command, the options and where the
 * script is read from.
 */
#include "tests/support/replay_runner.h"

#include "tests/support/tool_table.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zonky::test {
namespace {

// A file that cannot be opened yields nothing to copy, so it reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ReplayRun Run(const std::string& prepare, const std::string& script, bool fromStdin,
              const std::string& options) {
    ReplayRun run;
    run.dir = std::make_shared<TempDir>("zonky-replay");
    const std::filesystem::path& dir = run.dir->path();
    { std::ofstream(dir / "script.txt") << script; }
    // Only the directory is single-quoted, so it stays one word even with spaces; `prepare` and
    // `options` go in as raw shell text. Because of the &&, a failing prepare skips the program,
    // and `timeout 60` ends a blocked run after sixty seconds.
    const std::string command =
        "cd '" + dir.string() + "' && " + prepare + " && timeout 60 '" ZONKY_REPLAY "' " + options +
        (fromStdin ? " < script.txt" : " script.txt") + " > out.json 2> err.txt";
    const char* const searchPath = std::getenv("PATH");
    for (const char* tool : {"sh", "timeout"}) RequireTool(tool, searchPath ? searchPath : "");
    const int raw = std::system(command.c_str());
    // A run ended by a signal gets the status -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(ReadFile(dir / "out.json"));
    for (std::string line; std::getline(lines, line);) run.lines.push_back(Json::Parse(line));
    run.err = ReadFile(dir / "err.txt");
    // Only the runner's own three files are skipped, so files made by `prepare` count as left too.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "script.txt" && name != "out.json" && name != "err.txt")
            run.filesLeft.push_back(name);
    }
    return run;
}

}  // namespace

ReplayRun Replay(const std::string& script, bool fromStdin) {
    // The shell command true does nothing and succeeds, so the program always runs.
    return Run("true", script, fromStdin, "");
}

ReplayRun ReplayAfter(const std::string& prepare, const std::string& script,
                      const std::string& options) {
    return Run(prepare, script, false, options);
}

}  // namespace zonky::test
