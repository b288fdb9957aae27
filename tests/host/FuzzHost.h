#pragma once
// One running host for a fuzz target's whole session: started from LLVMFuzzerInitialize, in
// a sandbox "tz-fuzz-<name>" in the temporary folder. libFuzzer leaves by exit, so the host
// quits from an exit handler registered after it started: such a handler runs before the
// statics the start made are destroyed.

#include "base/BaseTypes.h"
#include "testing/HeadlessHost.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

// `options` name the plug-ins; the sandbox is set here. Answers the sandbox.
inline std::filesystem::path StartFuzzHost(const std::string& name, HeadlessHostOptions options)
{
    const std::filesystem::path sandbox = std::filesystem::temp_directory_path() / ("tz-fuzz-" + name);
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(sandbox);
    options.fSandboxRoot = sandbox;
    static HeadlessHost* host = nullptr;
    host = new HeadlessHost(std::move(options));
    if (host->Start() != kSuccess) std::abort();
    std::atexit([] {
        delete host;
        host = nullptr;
    });
    return sandbox;
}
