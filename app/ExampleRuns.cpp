/*
 * Runs the commands that the examples' README files give and counts those that fail. The index
 * README yields the folders, each folder's own README its title and commands, and all of them are
 * read before anything is written. The examples are then copied into the sandbox, and a small
 * shell script is put beside the copy under the program's name. Each command runs in a child shell
 * that finds this script first on its PATH, so the script must exist before the first command
 * starts.
 */
#include "ExampleRuns.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Sets `read` because the text alone cannot tell a file that did not open from an empty one.
std::string ExampleFileText(const fs::path& file, bool& read)
{
    std::ifstream in(file, std::ios::binary);
    read = in.is_open();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ExampleTrimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The "\r" that getline leaves on lines ending in CRLF is cut from the end only.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A tab counts as four columns, so a single one is enough to make a code block: "\tx" gives 4, "
// x" gives 2.
size_t ExampleIndentation(const std::string& line)
{
    size_t spaces = 0;
    for (const char c : line) {
        if (c == ' ')
            ++spaces;
        else if (c == '\t')
            spaces += 4;
        else
            break;
    }
    return spaces;
}

// A word of a shell command in single quotes, which keep every character as it is.
std::string ExampleQuoted(const std::string& word)
{
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes: the word is closed, an escaped quote added
    // and the word reopened, so it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The program the examples' commands call "tabrova-host": this program, with the options the
// demo was given that every run takes (plug-ins, clock, separators, trace).
bool WriteExampleProgram(const fs::path& file, const JobOptions& options, std::string& error)
{
    std::error_code failed;
    // Resolved here and written out as a path, since in the script /proc/self/exe would name the
    // shell.
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    if (failed) {
        error = "this program's own file cannot be found: " + failed.message();
        return false;
    }
    std::string line = "exec " + ExampleQuoted(self.string());
    // Absolute, because the commands run in the example folders, where a relative library path
    // would lead elsewhere.
    for (const fs::path& library : options.fPlugInLibraries) line += " --plugin " + ExampleQuoted(fs::absolute(library).string());
    if (!options.fNow.empty()) line += " --now " + ExampleQuoted(options.fNow);
    if (options.fTrace) line += " --trace";
    if (!options.fDecimalSeparator.empty())
        line += " --separators " + ExampleQuoted(options.fDecimalSeparator) + " " + ExampleQuoted(options.fThousandsSeparator);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // "$@" passes the command's own arguments on unsplit, after the fixed options. With exec
        // the program takes the shell's place, so its exit status is the one the caller sees.
        out << "#!/bin/sh\n" << line << " \"$@\"\n";
        if (!out) {
            error = "the program file " + file.string() + " cannot be written";
            return false;
        }
    }
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, failed);
    if (failed) error = "the program file " + file.string() + " cannot be made runnable: " + failed.message();
    return !failed;
}

// Runs `command` through the shell in `folder`, the programs of `programs` found first and
// temporary folders made in `temporary`; its exit status, or -1 when it could not be run.
int RunShellCommand(const std::string& command, const fs::path& folder, const fs::path& programs,
                    const fs::path& temporary)
{
    // Text still held in these buffers would otherwise appear after the output of the command it
    // introduces.
    std::cout.flush();
    std::cerr.flush();
    const char* path = std::getenv("PATH");
    const std::string searched = programs.string() + ":" + (path ? path : "/usr/bin:/bin");
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // After fork the child leaves only through exec or _exit, so it never returns into the
        // caller's code or flushes the parent's buffers a second time. 126 tells that the folder
        // or environment could not be set, 127 that the shell could not be started.
        if (chdir(folder.c_str()) != 0 || setenv("PATH", searched.c_str(), 1) != 0 ||
            setenv("TMPDIR", temporary.c_str(), 1) != 0)
            _exit(126);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so EINTR waits again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's way of reporting a signal: a command killed by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

std::vector<ExampleCommand> ReadExampleCommands(const std::string& readme)
{
    std::vector<ExampleCommand> commands;
    std::istringstream lines(readme);
    // The paragraph or list item last met: what the commands after it show.
    std::string shows;
    // True after a blank line and at the start of the text. Only then does an indented line open a
    // code block; otherwise it continues the paragraph or list item above. Command lines leave it
    // true, so several in one block are all taken, with the same `shows`.
    bool ended = true;
    for (std::string line; std::getline(lines, line);) {
        const std::string text = ExampleTrimmed(line);
        if (text.empty()) {
            ended = true;
            continue;
        }
        if (ExampleIndentation(line) >= 4 && ended) {
            // 12 is the length of "tabrova-host": the name must end there or be followed by a
            // space, so "tabrova-hosted" is passed over, as are other lines of the block.
            if (text.rfind("tabrova-host", 0) != 0 || (text.size() > 12 && text[12] != ' ')) continue;
            std::string command = text;
            // Each turn drops the backslash and joins the next line with one space: "tabrova-host
            // a \" and "    --b" become "tabrova-host a --b".
            while (!command.empty() && command.back() == '\\' && std::getline(lines, line)) {
                command.pop_back();
                command = ExampleTrimmed(command) + " " + ExampleTrimmed(line);
            }
            commands.push_back({shows, command});
            continue;
        }
        // A heading, a list item or text after a blank line replaces what was gathered; other
        // lines add to it. A heading's own words are not kept.
        const bool starts = text[0] == '#' || text.rfind("- ", 0) == 0 || ended;
        if (starts) shows.clear();
        ended = false;
        if (text[0] == '#') continue;
        std::string words = text.rfind("- ", 0) == 0 ? text.substr(2) : text;
        // Printed as plain text: the code spans' marks go.
        words.erase(std::remove(words.begin(), words.end(), '`'), words.end());
        shows += (shows.empty() ? "" : " ") + words;
    }
    return commands;
}

bool ReadExampleFolders(const fs::path& examples, std::vector<ExampleFolder>& folders, std::string& error)
{
    bool read = false;
    const std::string index = ExampleFileText(examples / "README.md", read);
    if (!read) {
        error = (examples / "README.md").string() + " cannot be read";
        return false;
    }
    std::istringstream lines(index);
    for (std::string line; std::getline(lines, line);) {
        // "- `FOLDER/`: what it shows"
        if (line.rfind("- `", 0) != 0) continue;
        // The name starts at 3, after "- `". For "- `Cards/`: ..." the "/`" is found at 8, which
        // gives the 5 characters "Cards"; an end at 3 would be an empty name.
        const size_t end = line.find("/`", 3);
        if (end == std::string::npos || end == 3) continue;
        ExampleFolder folder;
        folder.fName = line.substr(3, end - 3);
        const fs::path readme = examples / folder.fName / "README.md";
        const std::string text = ExampleFileText(readme, read);
        if (!read) {
            error = readme.string() + " cannot be read";
            return false;
        }
        std::istringstream own(text);
        for (std::string heading; std::getline(own, heading);)
            if (heading.rfind("# ", 0) == 0) {
                folder.fTitle = ExampleTrimmed(heading.substr(2));
                break;
            }
        folder.fCommands = ReadExampleCommands(text);
        folders.push_back(std::move(folder));
    }
    if (folders.empty()) {
        error = (examples / "README.md").string() + " lists no example folder (\"- `FOLDER/`: ...\")";
        return false;
    }
    return true;
}

int RunExamplesJob(const fs::path& examples, const std::vector<std::string>& only, const JobOptions& options,
                   std::ostream& out)
{
    std::vector<ExampleFolder> folders;
    std::string error;
    if (!ReadExampleFolders(examples, folders, error)) {
        std::cerr << "tabrova-host: " << error << "\n";
        return 2;
    }
    // Names are checked before the sandbox is touched, so a mistyped one leaves nothing behind.
    for (const std::string& name : only) {
        const bool listed =
            std::any_of(folders.begin(), folders.end(), [&](const ExampleFolder& f) { return f.fName == name; });
        if (!listed) {
            std::cerr << "tabrova-host: " << (examples / "README.md").string() << " lists no example folder \""
                      << name << "\"\n";
            return 2;
        }
    }
    // The commands write beside themselves, as a user's copy does: they run on a copy, and
    // never over what a sandbox the user named holds.
    const fs::path copy = options.fSandboxRoot / "Examples";
    const fs::path runs = options.fSandboxRoot / "Example runs";
    std::error_code failed;
    if (fs::exists(copy, failed) || fs::exists(runs, failed)) {
        std::cerr << "tabrova-host: the sandbox " << options.fSandboxRoot.string()
                  << " holds the examples of an earlier demo: name a fresh one\n";
        return 1;
    }
    fs::create_directories(options.fSandboxRoot, failed);
    // Each step runs only if the one before succeeded, since a later success would clear the error
    // that is to be reported.
    if (!failed) fs::copy(examples, copy, fs::copy_options::recursive, failed);
    if (!failed) fs::create_directories(runs / "Temporary", failed);
    if (failed) {
        std::cerr << "tabrova-host: the examples cannot be copied into the sandbox: " << failed.message() << "\n";
        return 1;
    }
    if (!WriteExampleProgram(runs / "tabrova-host", options, error)) {
        std::cerr << "tabrova-host: " << error << "\n";
        return 1;
    }
    out << "The examples of " << examples.string() << ", run in a copy: " << copy.string() << "\n";
    int failures = 0;
    for (const ExampleFolder& folder : folders) {
        // Going through `folders` rather than `only` keeps the README's order and runs a folder
        // once even if it was named twice.
        if (!only.empty() && std::find(only.begin(), only.end(), folder.fName) == only.end()) continue;
        out << "\n== " << folder.fTitle << " (" << folder.fName << "/)\n";
        for (const ExampleCommand& command : folder.fCommands) {
            out << "\n-- " << command.fShows << "\n$ " << command.fCommand << "\n";
            const int status = RunShellCommand(command.fCommand, copy / folder.fName, runs, runs / "Temporary");
            if (status == 0) continue;
            ++failures;
            out << "The command ended with status " << status << ".\n";
        }
    }
    out << "\n" << failures << " command(s) failed.\n";
    return failures == 0 ? 0 : 1;
}
