// tabrova-host: the headless host program. It loads both plug-ins through their exported
// GetPlugIn, starts the host, runs one job and quits, printing what happened.

#include "Jobs.h"

#include <cstring>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: tabrova-host [--sandbox DIR] [--plugin LIBRARY]... JOB ARGS\n"
                 "jobs:\n"
                 "  demo EXAMPLE-FOLDER   build a document from the example's products, save, reopen, dump\n"
                 "  dump DOCUMENT         open a saved document and dump it\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    JobOptions options;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--sandbox" || arg == "--plugin") && i + 1 < argc) {
            if (arg == "--sandbox") options.fSandboxRoot = argv[++i];
            else options.fPlugInLibraries.emplace_back(argv[++i]);
            continue;
        }
        if (arg.rfind("--", 0) == 0) return Usage();
        break;
    }
    if (i + 1 >= argc) return Usage();
    const std::string job = argv[i];
    const std::filesystem::path target = argv[i + 1];
    if (job == "demo") return RunDemoJob(target, options, std::cout);
    if (job == "dump") return RunDumpJob(target, options, std::cout);
    return Usage();
}
