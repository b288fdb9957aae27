#pragma once
// One running host for a fuzz target's whole session: started from LLVMFuzzerInitialize, in
// a sandbox "tz-fuzz-<name>-<process id>" in the temporary folder, so that fuzz runs at once
// never share one. libFuzzer leaves by exit, so the host quits, and the sandbox goes, from an
// exit handler registered after it started: such a handler runs before the statics the start
// made are destroyed.

#include "base/BaseTypes.h"
#include "layout/DocumentManager.h"
#include "testing/HeadlessHost.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

// `options` name the plug-ins; the sandbox is set here. Answers the sandbox.
inline std::filesystem::path StartFuzzHost(const std::string& name, HeadlessHostOptions options)
{
    static std::filesystem::path sandbox;
    sandbox = std::filesystem::temp_directory_path() / ("tz-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(sandbox);
    options.fSandboxRoot = sandbox;
    // The document list outlives the host that empties it when it quits: made before the
    // handler is registered, it is destroyed after the handler ran, also when the first
    // document of the session comes only after the start.
    DocumentManager::Get();
    static HeadlessHost* host = nullptr;
    host = new HeadlessHost(std::move(options));
    if (host->Start() != kSuccess) std::abort();
    std::atexit([] {
        delete host;
        host = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(sandbox, ignored);
    });
    return sandbox;
}
