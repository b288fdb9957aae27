#include "HostRun.h"

#include "FailedSteps.h"
#include "Workspace.h"

#include "actions/IMenuManager.h"
#include "base/HostClock.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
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

bool gSandboxGoes = false;

}  // namespace

bool IsSandboxRemovedAfterTheRun()
{
    return gSandboxGoes;
}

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
    gSandboxGoes = fRemove;
}

TemporarySandbox::~TemporarySandbox()
{
    if (!fRemove) return;
    gSandboxGoes = false;
    std::error_code ignored;
    std::filesystem::remove_all(fRoot, ignored);
}

std::unique_ptr<HeadlessHost> StartHostForJob(const JobOptions& options, std::ostream& out,
                                              const std::filesystem::path& workspace)
{
    HeadlessHostOptions host;
    host.fSandboxRoot = options.fSandboxRoot;
    host.fPlugInLibraries =
        options.fPlugInLibraries.empty() ? HeadlessHost::DefaultPlugInLibraries() : options.fPlugInLibraries;
    host.fCompanionLibraries = HeadlessHost::DefaultCompanionLibraries();
    if (!workspace.empty())
        host.fBeforeStartup = [folder = std::filesystem::absolute(workspace)] { NameWorkspaceBeforeStartup(folder); };
    // The host's own line, on standard error in every job: standard output is the job's (a
    // script's output is what the script printed).
    std::cerr << "Sandbox: " << host.fSandboxRoot.string();
    if (options.fTemporarySandbox)
        std::cerr << (options.fKeepSandbox ? " (kept after the run)"
                                           : " (removed after the run; --keep-sandbox keeps it)");
    std::cerr << "\n";
    // The clock is fixed before the host starts, so that what starting stamps reads it too.
    IDTime now;
    if (!options.fNow.empty() && ParseHostTime(options.fNow, now)) HostClock::SetFixedTime(now);
    auto run = std::make_unique<HeadlessHost>(host);
    if (run->Start() != kSuccess) {
        out << "The host did not start cleanly:\n";
        for (const auto& e : run->GetErrors()) out << "  " << e << "\n";
    }
    FailedSteps::Forget();
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    if (environment && !options.fDecimalSeparator.empty())
        environment->SetSeparators(PMString(options.fDecimalSeparator, PMString::kDontTranslateDuringCall),
                                   PMString(options.fThousandsSeparator, PMString::kDontTranslateDuringCall));
    return run;
}

bool ParseHostTime(const std::string& text, IDTime& time)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
        6)
        return false;
    // Every digit is written out: "2024-5-6T7:8:9" is no such time.
    if (used != 19 || (text.size() != 19 && text.substr(19) != "Z")) return false;
    IDTime parsed;
    if (!parsed.SetTime(year, month, day, hour, minute, second)) return false;
    time = parsed;
    return true;
}

bool ChooseMenuItem(const char* path)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    return menus && menus->ChooseMenuItem(PMString(path, PMString::kDontTranslateDuringCall)) != kInvalidActionID;
}
