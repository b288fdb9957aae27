#pragma once
// Starting the host for a job: the sandbox, the plug-ins, and a banner of what was started.

#include "Jobs.h"
#include "base/IDTime.h"
#include "testing/HeadlessHost.h"

#include <memory>
#include <ostream>

// The sandbox of one run of the program. Without one named (--sandbox), a fresh folder in
// the temporary folder is made and the options point at it; it is removed when the run
// ends, after every host of the run has quit, unless the options ask to keep it. A sandbox
// the user named is the user's and is never removed.
class TemporarySandbox {
public:
    explicit TemporarySandbox(JobOptions& options);
    ~TemporarySandbox();
    TemporarySandbox(const TemporarySandbox&) = delete;
    TemporarySandbox& operator=(const TemporarySandbox&) = delete;

    // False when a temporary folder was needed and none could be made.
    bool IsReady() const { return !fRoot.empty(); }

private:
    std::filesystem::path fRoot;
    bool fRemove = false;
};

// True while the run's sandbox is a temporary one that goes when the run ends: nothing kept for
// the user may be put in it.
bool IsSandboxRemovedAfterTheRun();

// Starts the host in the options' sandbox, named on standard error in every job; what
// did not start cleanly goes to `out`. A job's `workspace` is the session's workspace folder
// from the start when the sandbox's preferences name none (the job still calls UseWorkspace).
std::unique_ptr<HeadlessHost> StartHostForJob(const JobOptions& options, std::ostream& out,
                                              const std::filesystem::path& workspace = {});

// "YYYY-MM-DDTHH:MM:SS" with an optional "Z", read as UTC; false for any other text or an
// impossible date.
bool ParseHostTime(const std::string& text, IDTime& time);
// Chooses the menu item at `path` ("Main:&Window:Record Panel") as the user would; false when
// the session has no menus or no such item is there to choose.
bool ChooseMenuItem(const char* path);
