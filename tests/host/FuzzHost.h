#pragma once
// One running host for a fuzz target's whole session: started from LLVMFuzzerInitialize, in
// a sandbox "tz-fuzz-<name>-<process id>" in the temporary folder, so that fuzz runs at once
// never share one. libFuzzer (and the seed runner) leave by exit(). By then the statics that
// the inputs made on their first use are being destroyed before any handler registered at the
// start runs, and quitting the host after them would save and release objects through them
// (a stored form's field table, a diagnostics list). So the host is never quit: the handler,
// run after those statics and before the ones made before the start, looks for leaks, removes
// the sandbox and ends the process at once with the status exit() was given, leaks failing it
// as the leak checker would. The document list, whose destruction closes documents, is made
// before the handler is registered, so that it is never destroyed either.

#include "base/BaseTypes.h"
#include "layout/DocumentManager.h"
#include "testing/HeadlessHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

// The leak checker's own check, where the program has one.
extern "C" __attribute__((weak)) int __lsan_do_recoverable_leak_check();

// `options` name the plug-ins; the sandbox is set here. Answers the sandbox.
inline std::filesystem::path StartFuzzHost(const std::string& name, HeadlessHostOptions options)
{
    static std::filesystem::path sandbox;
    sandbox = std::filesystem::temp_directory_path() / ("tz-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(sandbox);
    options.fSandboxRoot = sandbox;
    DocumentManager::Get();
    static HeadlessHost* host = nullptr;
    host = new HeadlessHost(std::move(options));
    if (host->Start() != kSuccess) std::abort();
    on_exit(
        [](int status, void*) {
            // The running host still reaches what it holds: what the checker finds is lost.
            if (status == 0 && __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0)
                status = 23;
            std::error_code ignored;
            std::filesystem::remove_all(sandbox, ignored);
            std::fflush(nullptr);
            _exit(status);
        },
        nullptr);
    return sandbox;
}
