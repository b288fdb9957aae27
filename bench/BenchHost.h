#pragma once
// A headless host with the model plug-in over a sandbox of its own (BenchSandbox), which
// goes after the host. A fixture holds it before what it makes in the host, so that those
// go first.

#include "BenchHostTurn.h"
#include "BenchSandbox.h"

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline void EndProgramHost();

class BenchHost {
public:
    // `extra` plug-ins are loaded beside the model plug-in (the pagination module's stand-in).
    // One host runs at a time: the program host, or the kept host, of another source's
    // benchmarks ends first.
    explicit BenchHost(const std::string& name, const std::vector<PlugIn*>& extra = {})
        : fName(name), fSandbox(name)
    {
        EndProgramHost();
        EndKeptHost();
        std::vector<PlugIn*> plugIns{GetPlugIn()};
        plugIns.insert(plugIns.end(), extra.begin(), extra.end());
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox.Path(), {}, plugIns});
        fStarted = fHost->Start() == kSuccess;
    }
    ~BenchHost() { fHost.reset(); }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    bool Started() const { return fStarted; }
    const std::string& Name() const { return fName; }
    const std::filesystem::path& Sandbox() const { return fSandbox.Path(); }

private:
    std::string fName;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    bool fStarted = false;
};

// The host of a benchmark program whose benchmarks share what they build in it: made at the
// first call, ended by main (EndProgramHost) while the host's own singletons still live. In a
// program with the benchmarks of several sources, each source names its own host: the first
// call with another name ends the host before (what its source kept goes first, see
// ProgramHostRelease), since one host runs at a time, and each source's benchmarks run
// together, in the order they were registered.
inline std::unique_ptr<BenchHost>& ProgramHostSlot()
{
    static std::unique_ptr<BenchHost> host;
    return host;
}

// What each source's benchmarks keep of its host's objects, by the host's name.
inline std::map<std::string, std::function<void()>>& ProgramHostReleases()
{
    static std::map<std::string, std::function<void()>> releases;
    return releases;
}

// Declared once by a source whose benchmarks keep objects of their program host: `release`
// drops them before that host ends.
class ProgramHostRelease {
public:
    ProgramHostRelease(const std::string& name, std::function<void()> release)
    {
        ProgramHostReleases()[name] = std::move(release);
    }
};

// What a source's benchmarks build in its program host and share: made at the first Get, let
// go before that host ends.
template <class T>
class ProgramHostKept {
public:
    explicit ProgramHostKept(const std::string& name) : fRelease(name, [this] { fKept.reset(); }) {}
    T& Get()
    {
        if (!fKept) fKept = std::make_unique<T>();
        return *fKept;
    }

private:
    std::unique_ptr<T> fKept;
    ProgramHostRelease fRelease;
};

inline void EndProgramHost()
{
    std::unique_ptr<BenchHost>& host = ProgramHostSlot();
    if (!host) return;
    const auto release = ProgramHostReleases().find(host->Name());
    if (release != ProgramHostReleases().end() && release->second) release->second();
    host.reset();
}

inline BenchHost& ProgramHost(const std::string& name, const std::vector<PlugIn*>& extra = {})
{
    std::unique_ptr<BenchHost>& host = ProgramHostSlot();
    if (host && host->Name() != name) EndProgramHost();
    if (!host) host = std::make_unique<BenchHost>(name, extra);
    return *host;
}

// The main of a benchmark program with a program host: runs the benchmarks asked for, lets
// `release` drop what they kept of the host's objects, then ends the host before the
// benchmark library and the host's singletons go.
inline int RunBenchmarksWithProgramHost(int argc, char** argv, const std::function<void()>& release = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (release) release();
    EndProgramHost();
    EndKeptHost();
    benchmark::Shutdown();
    return 0;
}

// The story of a new one-page document whose one text frame holds `text`; null when the
// document cannot be built.
inline InterfacePtr<ITextModel> NewStory(const std::u16string& text = std::u16string())
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), WideString(std::u16string_view(text)));
    if (builder.Build() == UIDRef::gNull) return InterfacePtr<ITextModel>();
    return InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
}
