#pragma once
// A headless host with the model plug-in over a fresh sandbox named `name` in the
// temporary folder, removed again when the host goes.

#include "base/BaseTypes.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"

#include <filesystem>
#include <memory>

class BenchHost {
public:
    explicit BenchHost(const char* name) : fSandbox(std::filesystem::temp_directory_path() / name)
    {
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {GetPlugIn()}});
        fStarted = fHost->Start() == kSuccess;
    }
    ~BenchHost()
    {
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    bool Started() const { return fStarted; }

private:
    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    bool fStarted = false;
};
