#pragma once
// The bundled examples as the demo runs them. A folder of examples has a README.md that lists
// its example folders in order, a line "- `FOLDER/`: what it shows" each; each example
// folder's README.md says what each of its commands shows, in the paragraph or list item
// before the command, and gives the command in an indented block, a line starting with
// "tabrova-host" (continued by a "\" at its end), as a user types it in that folder.

#include "Jobs.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct ExampleCommand {
    std::string fShows;    // what the README says the command shows
    std::string fCommand;  // the command as written, its continuation lines joined
};

struct ExampleFolder {
    std::string fName;   // the folder's name in the examples folder
    std::string fTitle;  // the first heading of its README.md
    std::vector<ExampleCommand> fCommands;
};

// The example folders `examples`' README.md lists, in its order, each with its commands;
// false, with the reason in `error`, when a README cannot be read or lists a folder it lacks.
bool ReadExampleFolders(const std::filesystem::path& examples, std::vector<ExampleFolder>& folders,
                        std::string& error);

// The commands of one example folder's README text.
std::vector<ExampleCommand> ReadExampleCommands(const std::string& readme);

// Runs the commands of the example folders of `examples` in order (only those named in
// `only`, when it names any) on a copy of the examples in the sandbox, each as a user would
// in its folder, through the shell with this program as "tabrova-host" and every run's
// sandbox inside this one; prints what each shows, the command and what it printed. Status 1
// when a command failed (every command still runs), 2 when a folder named is not listed.
int RunExamplesJob(const std::filesystem::path& examples, const std::vector<std::string>& only,
                   const JobOptions& options, std::ostream& out);
