// tabrova-host: the headless host program. It loads both plug-ins through their exported
// GetPlugIn, starts the host, runs one job and quits, printing what happened.

#include "HostRun.h"
#include "Jobs.h"

#include <iostream>
#include <ostream>
#include <string>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "usage: tabrova-host [--sandbox DIR | --keep-sandbox] [--plugin LIBRARY]... JOB ARGS\n"
           "jobs:\n"
           "  demo EXAMPLE-FOLDER   build a document from the example's products, save, reopen, dump\n"
           "  dump DOCUMENT         open a saved document and dump it\n"
           "options:\n"
           "  --sandbox DIR         keep the host's folders (documents, preferences, ...) in DIR,\n"
           "                        which is left as it is after the run\n"
           "  --keep-sandbox        without --sandbox the host's folders go into a new folder in\n"
           "                        the temporary folder, removed after the run; keep it instead\n"
           "  --plugin LIBRARY      load this plug-in library (repeatable) instead of the bundled ones\n"
           "  --help                show this text\n";
}

int Usage()
{
    PrintUsage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    JobOptions options;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--keep-sandbox") {
            options.fKeepSandbox = true;
            continue;
        }
        if ((arg == "--sandbox" || arg == "--plugin") && i + 1 < argc) {
            if (arg == "--sandbox")
                options.fSandboxRoot = argv[++i];
            else
                options.fPlugInLibraries.emplace_back(argv[++i]);
            continue;
        }
        if (arg.rfind("--", 0) == 0) return Usage();
        break;
    }
    if (i + 1 >= argc) return Usage();
    const std::string job = argv[i];
    const std::filesystem::path target = argv[i + 1];
    if (job != "demo" && job != "dump") return Usage();

    // Outlives every host the job starts: the sandbox goes only after the last one quit.
    TemporarySandbox sandbox(options);
    if (!sandbox.IsReady()) {
        std::cerr << "tabrova-host: no sandbox folder could be made in the temporary folder\n";
        return 1;
    }
    return job == "demo" ? RunDemoJob(target, options, std::cout) : RunDumpJob(target, options, std::cout);
}
