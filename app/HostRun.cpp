#include "HostRun.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// A new folder of this run's own; empty when none can be made. Only a folder made here is
// ever removed, so there is no fallback to a shared name.
std::filesystem::path FreshSandbox()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (temporary / "tabrova-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

TemporarySandbox::TemporarySandbox(JobOptions& options)
{
    if (!options.fSandboxRoot.empty()) {
        fRoot = options.fSandboxRoot;
        return;
    }
    fRoot = FreshSandbox();
    options.fSandboxRoot = fRoot;
    options.fTemporarySandbox = true;
    fRemove = !fRoot.empty() && !options.fKeepSandbox;
}

TemporarySandbox::~TemporarySandbox()
{
    if (!fRemove) return;
    std::error_code ignored;
    std::filesystem::remove_all(fRoot, ignored);
}

std::unique_ptr<HeadlessHost> StartHostForJob(const JobOptions& options, std::ostream& out)
{
    HeadlessHostOptions host;
    host.fSandboxRoot = options.fSandboxRoot;
    host.fPlugInLibraries =
        options.fPlugInLibraries.empty() ? HeadlessHost::DefaultPlugInLibraries() : options.fPlugInLibraries;
    host.fCompanionLibraries = HeadlessHost::DefaultCompanionLibraries();
    out << "Sandbox: " << host.fSandboxRoot.string();
    if (options.fTemporarySandbox)
        out << (options.fKeepSandbox ? " (kept after the run)" : " (removed after the run; --keep-sandbox keeps it)");
    out << "\n";
    auto run = std::make_unique<HeadlessHost>(host);
    if (run->Start() != kSuccess) {
        out << "The host did not start cleanly:\n";
        for (const auto& e : run->GetErrors()) out << "  " << e << "\n";
    }
    return run;
}
