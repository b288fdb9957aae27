#pragma once
// The host of the data source panel benchmarks: a headless host over a sandbox of its own, a
// File data source read from a CSV file there, and one panel for each of its views, made
// through the view list as a user's new view gets its panel (the new-view command with its
// open-panel flag, the panel service making the floating panel). A program keeps one at a
// time (For): a benchmark of another size ends the one before; main ends the last
// (RunPanelBenchmarks) while the host's own singletons still live.

#include "BenchSandbox.h"

#include "ITBDSVUtils.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class HeadlessHost;
class IControlView;

struct PanelBenchSetup {
    // The sandbox's name; the process ID is added.
    std::string fSandbox;
    // Plug-ins loaded from their libraries, and plug-ins linked into the program.
    std::vector<std::filesystem::path> fLibraries;
    std::vector<PlugIn*> fPlugIns;
    // The data source's file, as `fFileName` in the sandbox: copied from `fCopyFrom`, or
    // written by `fWrite`.
    std::string fFileName = "products.csv";
    std::filesystem::path fCopyFrom;
    std::function<void(std::ostream&)> fWrite;
    // The File provider's "KeyFields" setting; empty: the data source is saved without keys.
    std::string fKeyFields;
    // Run on the data source before it is saved (field types, say); false fails the host.
    std::function<bool(const UIDRef& project)> fPrepare;
    // Run after the data source is saved, before its views are made.
    std::function<bool(const UIDRef& project)> fPrepareSaved;
    // One view and panel each; the data source is saved under the first name.
    std::vector<std::string> fViews{"Products"};

    // The model plug-in and the File provider from their libraries (the user interface
    // linked into the program).
    static std::vector<std::filesystem::path> ModelLibraries();
    // Every plug-in of the build from its library.
    static std::vector<std::filesystem::path> AllLibraries();
    // The bench products file of `records` records (ProductFile.h), keyed by "SKU".
    static PanelBenchSetup Products(const std::string& sandbox, int64_t records);
    // Run after saving (fPrepareSaved): the data source's "Price" read as numbers, as a data
    // source set up for them reads them.
    static bool PricesAsNumbers(const UIDRef& project);
    // "Items.csv": `records` items "Code,Name,Sizes", no keys, whose "Sizes" (three rows of
    // two cells, "S;10|M;12|L;14") is a tabular field; one view "Items".
    static PanelBenchSetup TabularItems(const std::string& sandbox, int64_t records);
};

class PanelBenchHost {
public:
    struct Panel {
        UIDRef fView;
        IControlView* fPanel = nullptr;  // the panel manager's
        IControlView* fTable = nullptr;  // the panel's table widget
        InterfacePtr<ITBTableController> fModel;
        InterfacePtr<ITBUITableController> fController;
        InterfacePtr<ITBDSVUtils> fUtils;
    };

    // The program's host for `key` (a record count, say), made from `setup(key)` when the
    // one it has is for another key; null, the benchmark skipped with the reason, when it
    // could not be made. In a program with the benchmarks of several sources, each source
    // names itself as the host's `owner`: a host made for another owner ends first, with what
    // that owner's benchmarks kept of it (PanelBenchRelease).
    static PanelBenchHost* For(const std::string& owner, int64_t key,
                               const std::function<PanelBenchSetup(int64_t)>& setup, benchmark::State& state);
    // The host of a program whose benchmarks come from one source.
    static PanelBenchHost* For(int64_t key, const std::function<PanelBenchSetup(int64_t)>& setup,
                               benchmark::State& state)
    {
        return For(std::string(), key, setup, state);
    }
    // Ends the program's host, after what its owner's benchmarks kept of it.
    static void End();

    explicit PanelBenchHost(const PanelBenchSetup& setup);
    ~PanelBenchHost();
    PanelBenchHost(const PanelBenchHost&) = delete;
    PanelBenchHost& operator=(const PanelBenchHost&) = delete;

    // Empty while everything was made.
    const std::string& Error() const { return fError; }
    // A bench's own set-up step that failed: the benchmarks skip with `reason`.
    void Fail(const std::string& reason)
    {
        if (fError.empty()) fError = reason;
    }
    Panel& GetPanel(size_t index = 0) { return fPanels.at(index); }
    const UIDRef& Project() const { return fProject; }
    const std::filesystem::path& Sandbox() const { return fSandbox.Path(); }
    // The panel's table drawn now, as the host draws it.
    void Paint(size_t index = 0) const;

private:
    bool MakePanel(const std::string& name, Panel& panel);

    std::string fOwner;
    int64_t fKey = -1;
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    UIDRef fProject;
    std::vector<Panel> fPanels;
    std::string fError;
};

// Declared once by a source whose benchmarks keep objects of their panel host: `release`
// drops them before that host ends.
class PanelBenchRelease {
public:
    PanelBenchRelease(const std::string& owner, std::function<void()> release);
};

// The main of a panel benchmark program: runs what was asked for, then `beforeEnd` (what the
// program keeps of the host lets go), then ends the host.
int RunPanelBenchmarks(int argc, char** argv, const std::function<void()>& beforeEnd = {});
