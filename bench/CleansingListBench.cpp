// A list file of 200 to 2,000 cleansing pairs loaded into the cleansing options list dialog
// (read, parsed by the model, one row a pair) and joined again as on OK, against reading the
// file, the model's parse and a plain concatenation of the pairs; the time per pair must stay
// flat.

#include "BenchSandbox.h"

#include "ITBClassFactory.h"
#include "ITBFileUtils.h"
#include "ITBTextOptions.h"
#include "TBUICleansingOptionsEditDialogObserver.h"
#include "TBUIID.h"
#include "base/IDFile.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

// The plug-in linked into this program; main passes it to the host beside the two taken from the
// plug-in folder.
extern "C" PlugIn* GetPlugIn();

namespace {

// Filled by main before the host starts and emptied after the host is gone. ListBenchFile
// dereferences it, so it must be set before a benchmark runs.
std::unique_ptr<BenchSandbox>& ListBenchSandbox()
{
    static std::unique_ptr<BenchSandbox> sandbox;
    return sandbox;
}

// A list file of `pairs` pairs, a fifth of them with an escaped "=" or ";"; its path.
std::filesystem::path ListBenchFile(int64_t pairs)
{
    // Named by the pair count: both benchmarks write the same bytes to the same path, replacing
    // the earlier file.
    const auto path = ListBenchSandbox()->Path() / ("list-" + std::to_string(pairs) + ".txt");
    std::ofstream out(path, std::ios::binary);
    for (int64_t i = 0; i < pairs; ++i) {
        // Doubling is the escape. Pair 0 gives "find text 0===change to 0;", pair 1 gives "find
        // text 1=change to 1;;;" and pair 2 the plain "find text 2=change to 2;".
        out << "find text " << i << (i % 5 == 0 ? "==" : "") << "=change to " << i << (i % 5 == 1 ? ";;" : "")
            << ";";
    }
    return path;
}

// The timed loop runs inside the callback of the open dialog, so creating, opening and closing the
// dialog are left out of the measurement.
void BM_ListLoadedAndJoined(benchmark::State& state)
{
    const auto file = ListBenchFile(state.range(0));
    const PMString path(file.string().c_str(), PMString::kDontTranslateDuringCall);
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = dialogs->CreateNewDialog(
        RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUICleansingOptionsDialogRsrcID), IDialog::kMovableModal);
    InterfacePtr<IStringListData> texts(dialog ? dialog->GetDialogPanel() : nullptr, IID_ISTRINGLISTDATA);
    if (!texts) {
        state.SkipWithError("no list dialog");
        return;
    }
    texts->Set({PMString(), PMString()});
    // Lives outside the callback because it is checked after the dialog has closed. If the
    // callback never gets to the loop it stays 0 and the size check fails.
    size_t joined = 0;
    // Must be queued before the dialog opens. The captured locals outlive it, as WaitForDialog
    // comes before the end of this function.
    HeadlessUser::Get().QueueDialogCallback(kTBUICleansingOptionsDialogRsrcID.Get(), [&](IPMUnknown* panel) {
        InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
        // The load method is called on the concrete observer class, so the interface found on the
        // panel is cast down to it.
        auto* list = dynamic_cast<TBUICleansingOptionsEditDialogObserver*>(observer.get());
        if (!list) {
            state.SkipWithError("no list observer");
            return;
        }
        for (auto _ : state) {
            // One file chooser answer for each load, queued before the load that uses it.
            HeadlessUser::Get().QueueChooserAnswer(path);
            list->LoadOptionsFromFile();
            joined = TBUICleansingOptionsEditDialogObserver::BuildOptionsText(panel).Units().size();
        }
    });
    dialog->Open();
    dialog->WaitForDialog();
    HeadlessUser::Get().ClearRecord();
    // The text is plain ASCII, so one UTF-16 unit stands for one byte of the file. Equal lengths
    // need the doubled "=" and ";" to be written back; the characters themselves are not compared.
    if (joined != std::filesystem::file_size(file)) state.SkipWithError("the joined list differs from the file");
    // Inverting pairs * 1e-6 per second gives microseconds per pair: 2,000 pairs in 10 ms are 0.01
    // / 0.002 = 5.
    state.counters["us_per_pair"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListLoadedAndJoined)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor for the dialog's time: the same file read and parsed with no widgets, a new options
// object each iteration.
void BM_ParseAndConcatenationAlone(benchmark::State& state)
{
    const auto file = ListBenchFile(state.range(0));
    Utils<ITBFileUtils> files;
    Utils<ITBClassFactory> factory;
    for (auto _ : state) {
        PMString text;
        files->LoadUnicodeFile(IDFile(file), text);
        std::unique_ptr<ITBTextOptions> options(factory->NewTextOptions());
        options->SetCleansingOptions(text);
        options->BuildReplaceSetNoConversion();
        std::u16string joined;
        // The pairs are joined as the model returns them, with no doubling of "=" or ";", so this
        // text is not held against the file's size.
        for (auto pair = options->BeginStringPairs(); pair != options->EndStringPairs(); ++pair) {
            joined += pair->first.Units();
            joined += u'=';
            joined += pair->second.Units();
            joined += u';';
        }
        // Keeps the compiler from dropping the concatenation, whose result is not read otherwise.
        benchmark::DoNotOptimize(joined.data());
    }
    state.counters["us_per_pair"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseAndConcatenationAlone)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Comes before the host, whose options take the sandbox's path.
    ListBenchSandbox() = std::make_unique<BenchSandbox>("tz-bench-cleansing-list");
    const auto folder = HeadlessHost::DefaultPlugInFolder();
    HeadlessHostOptions options{ListBenchSandbox()->Path(),
                                {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                {GetPlugIn()}};
    auto host = std::make_unique<HeadlessHost>(std::move(options));
    // The benchmarks need the session of a started host, so a failed start ends the program before
    // any of them runs.
    if (host->Start() != kSuccess) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The host goes before the folder it was given, and both before the statics are destroyed.
    host.reset();
    ListBenchSandbox().reset();
    return 0;
}
