#pragma once
// A headless host with the model plug-in over a sandbox of its own (BenchSandbox), which
// goes after the host. A fixture holds it before what it makes in the host, so that those
// go first.

#include "BenchSandbox.h"

#include "base/BaseTypes.h"
#include "objectmodel/PlugIn.h"
#include "testing/HeadlessHost.h"

#include <memory>
#include <string>

class BenchHost {
public:
    explicit BenchHost(const std::string& name) : fSandbox(name)
    {
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox.Path(), {}, {GetPlugIn()}});
        fStarted = fHost->Start() == kSuccess;
    }
    ~BenchHost() { fHost.reset(); }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    bool Started() const { return fStarted; }
    const std::filesystem::path& Sandbox() const { return fSandbox.Path(); }

private:
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    bool fStarted = false;
};
