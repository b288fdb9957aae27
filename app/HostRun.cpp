#include "HostRun.h"

#include <cstdlib>
#include <string>

namespace {

std::filesystem::path FreshSandbox()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tabrova-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "tabrova-host";
    return pattern;
}

}  // namespace

std::unique_ptr<HeadlessHost> StartHostForJob(const JobOptions& options, std::ostream& out)
{
    HeadlessHostOptions host;
    host.fSandboxRoot = options.fSandboxRoot.empty() ? FreshSandbox() : options.fSandboxRoot;
    host.fPlugInLibraries =
        options.fPlugInLibraries.empty() ? HeadlessHost::DefaultPlugInLibraries() : options.fPlugInLibraries;
    out << "Sandbox: " << host.fSandboxRoot.string() << "\n";
    auto run = std::make_unique<HeadlessHost>(host);
    if (run->Start() != kSuccess) {
        out << "The host did not start cleanly:\n";
        for (const auto& e : run->GetErrors()) out << "  " << e << "\n";
    }
    return run;
}
