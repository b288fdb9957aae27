#pragma once
// One run of the headless host, start to quit, for the host program and for tests:
// a clean object model, the sandbox folders, the plug-ins (loaded from their libraries
// or linked in), the session with its workspace, the start-up services; and at quit the
// shut-down services, the documents closed, the workspace saved, everything released.

#include "base/BaseTypes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class PlugIn;

struct HeadlessHostOptions {
    // Root of every well-known folder (documents, preferences, ...). Empty: the host's default.
    std::filesystem::path fSandboxRoot = {};
    // Plug-in libraries, loaded in this order (the model plug-in first).
    std::vector<std::filesystem::path> fPlugInLibraries = {};
    // Plug-in objects linked into the program (unit tests), registered after the libraries.
    std::vector<PlugIn*> fStaticPlugIns = {};
    // A host without a user interface, as on a server: no layout user-interface utilities,
    // and dialogs are refused with an error that says so.
    bool fNoUserInterface = false;
    // Companion modules, loaded after the plug-ins when their library is installed: one that
    // is not there is left out without an error, and the commands that need it say so.
    std::vector<std::filesystem::path> fCompanionLibraries{};
    // Runs once the session and its workspace are open, before the start-up services: what a
    // run settles before the plug-ins start (they start with it as if it had been stored).
    std::function<void()> fBeforeStartup{};
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessHostOptions options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // kFailure when a plug-in could not be loaded or no session could be made; the reasons
    // are in GetErrors(). Start-up services and then the plug-ins' panel registration hooks
    // have run when it answers kSuccess.
    ErrorCode Start();
    // Shut-down services, documents closed unsaved, workspace saved, the session ended and
    // the object model stopped. Safe to call twice; the destructor calls it.
    void Quit();
    bool IsRunning() const { return fRunning; }

    // Idle time until nothing is due (at most `maxSlices`); answers the slices run.
    int32 RunIdle(int32 maxSlices = 1000);

    const std::vector<std::string>& GetErrors() const { return fErrors; }
    // What a person would want to know of the run so far: plug-ins loaded with their
    // implementations, open documents, alerts and other questions asked, and observers
    // left attached to widgets that went away.
    std::string Summary() const;

    // Where the host program finds the plug-ins: $TZ_PLUGIN_DIR, else "../plugins" next
    // to the running program.
    static std::filesystem::path DefaultPlugInFolder();
    static std::vector<std::filesystem::path> DefaultPlugInLibraries();
    // The companion modules the host program offers beside the plug-ins: the XML module.
    static std::vector<std::filesystem::path> DefaultCompanionLibraries();

private:
    HeadlessHostOptions fOptions;
    std::vector<std::string> fErrors;
    bool fRunning = false;
    bool fObjectModelStarted = false;
};
