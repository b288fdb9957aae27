// The cleansing preview of 20 pairs on a 20,000-character sample: the dialog's table filled
// (every pair applied, its differences found, its result wrapped and its rows built) against
// the same 20 cleansings and differences alone; and the line breaking of texts of 200 to
// 2,000 lines, whose time per line must stay flat.

#include "BenchSandbox.h"

#include "ITBClassFactory.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBUICleansingOptionsPreviewDialogObserver.h"
#include "TBUIID.h"
#include "TBUIStringWrapper.h"
#include "drawing/IInterfaceFonts.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// The plug-in linked into this program, given to the host in main together with two from the
// plug-in folder.
extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int32 kPreviewBenchPairs = 20;

// Builds the same text on each call, without random numbers. The counters wrap at 97, 13 and 7, so
// a combination comes back only after 8,827 items, far more than 20,000 characters hold.
std::string PreviewBenchSample()
{
    std::string sample;
    for (int32 i = 0; sample.size() < 20000; ++i) {
        sample += "item" + std::to_string(i % 97) + " size " + std::to_string(i % 13) + " x " +
                  std::to_string(i % 7) + " cm";
        // Each ninth item ends a line; the others are followed by a comma and a space.
        sample += i % 9 == 8 ? "\n" : ", ";
    }
    // The loop stops at the first item that reaches the length; the cut makes it exactly 20,000,
    // perhaps in the middle of an item.
    return sample.substr(0, 20000);
}

// Twenty pairs of the three kinds, each changing some places of what the ones before left.
std::string PreviewBenchOptions()
{
    std::string options;
    for (int32 i = 0; i < kPreviewBenchPairs; ++i) {
        switch (i % 4) {
            case 0:
                // Pair 4 is "item14=ITEM4;". The numbers used run from 10 to 26, all below 97, so
                // each occurs in the sample.
                options += "item" + std::to_string(10 + i) + "=ITEM" + std::to_string(i) + ";";
                break;
            case 1:
                // Pair 5 turns "size 5" into "S5" through the captured group. The word boundary
                // keeps pair 1, "size 1", from matching the start of "size 12".
                options += "REGEXV2:size (" + std::to_string(i % 13) + ")\\b=S$1;";
                break;
            case 2:
                // Pair 2 closes the gaps in "x 2 cm" to give "x2cm".
                options += "REGEX:x " + std::to_string(i % 7) + " cm=x" + std::to_string(i % 7) + "cm;";
                break;
            default:
                // Works on the output of the plain pair three places before: pair 7 looks for "
                // ITEM4", which pair 4 wrote. The pairs therefore have to be applied in order,
                // each to the result of the one before.
                options += " ITEM" + std::to_string(i - 3) + "= Item;";
                break;
        }
    }
    return options;
}

// Holds the host for the length of the run; main fills it and empties it.
std::unique_ptr<HeadlessHost>& PreviewBenchHost()
{
    static std::unique_ptr<HeadlessHost> host;
    return host;
}

// Times the table fill alone: the loop sits in the callback, which runs while the dialog is open.
void BM_PreviewFilled(benchmark::State& state)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog = dialogs->CreateNewDialog(
        RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUICleansingPreviewDialogRsrcID), IDialog::kMovableModal);
    InterfacePtr<IStringListData> texts(dialog ? dialog->GetDialogPanel() : nullptr, IID_ISTRINGLISTDATA);
    if (!texts) {
        state.SkipWithError("no preview dialog");
        return;
    }
    // The options come first and the sample second, and both must be in the panel before the
    // dialog opens.
    texts->Set({PMString(PreviewBenchOptions().c_str(), PMString::kDontTranslateDuringCall),
                PMString(PreviewBenchSample().c_str(), PMString::kDontTranslateDuringCall)});
    HeadlessUser::Get().QueueDialogCallback(kTBUICleansingPreviewDialogRsrcID.Get(), [&](IPMUnknown* panel) {
        InterfacePtr<IObserver> observer(panel, IID_IOBSERVER);
        auto* preview = dynamic_cast<TBUICleansingOptionsPreviewDialogObserver*>(observer.get());
        if (!preview) {
            state.SkipWithError("no preview observer");
            return;
        }
        for (auto _ : state) preview->FillPreviewTable();
    });
    dialog->Open();
    dialog->WaitForDialog();
}
BENCHMARK(BM_PreviewFilled)->Unit(benchmark::kMillisecond);

// The same pairs and sample without a dialog. Splitting the options and building the replace sets
// is done once, before the loop, so that what is timed is the cleansing and the differences.
void BM_CleansingAndDifferencesAlone(benchmark::State& state)
{
    Utils<ITBClassFactory> factory;
    Utils<ITBUtils> utils;
    K2Vector<PMString> labels;
    K2Vector<PMString> optionTexts;
    TBUICleansingOptionsPreviewDialogObserver::SplitCleansingOptions(
        PMString(PreviewBenchOptions().c_str(), PMString::kDontTranslateDuringCall), labels, optionTexts);
    std::vector<std::unique_ptr<ITBTextOptions>> pairs;
    for (const PMString& text : optionTexts) {
        // The vector's unique_ptr takes over the object the factory returns.
        pairs.emplace_back(factory->NewTextOptions());
        pairs.back()->SetCleansingOptions(text);
        pairs.back()->BuildReplaceSet();
    }
    const PMString sample(PreviewBenchSample().c_str(), PMString::kDontTranslateDuringCall);
    for (auto _ : state) {
        // Each iteration starts from the untouched sample; going on from the last result would
        // leave the pairs little to change.
        PMString current = sample;
        for (const auto& pair : pairs) {
            PMString result;
            // When a pair reports no result the text passes on unchanged, so the comparison still
            // runs and the next pair gets its input.
            if (!pair->ApplyCleansing(PMString(), nullptr, current, result)) result = current;
            K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>> differences;
            // Compares the text before and after this one pair, not with the original sample.
            // Lengths count UTF-16 units.
            utils->TextDiffhelper(static_cast<int>(current.Units().size()),
                                  reinterpret_cast<const unsigned short*>(current.Units().data()),
                                  static_cast<int>(result.Units().size()),
                                  reinterpret_cast<const unsigned short*>(result.Units().data()), differences);
            benchmark::DoNotOptimize(differences.data());
            current = result;
        }
    }
}
BENCHMARK(BM_CleansingAndDifferencesAlone)->Unit(benchmark::kMillisecond);

void BM_WrapPerLine(benchmark::State& state)
{
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
    const PMReal limit = 595;
    // About 120 characters a line at this width.
    std::u16string text;
    // Each word is six characters with its space, so 200 asked lines make 24,000 characters or
    // 4,000 words. How many lines really come out depends on the font.
    for (int64_t i = 0; static_cast<int64_t>(text.size()) < state.range(0) * 120; ++i)
        text += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
    const PMString whole(text);
    int32 lines = 0;
    for (auto _ : state) {
        // A new list and wrapper each time, so no lines pile up from one iteration to the next.
        K2Vector<PMString> out;
        TBUIStringWrapper wrapper;
        lines = wrapper.WrapString(whole, font, out, limit);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["lines"] = lines;
    // Divides by the lines the wrapper returned, not by the number asked for: 2,000 lines in 4 ms
    // are 2 microseconds each.
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(lines) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_WrapPerLine)->Arg(200)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchSandbox sandbox("tz-bench-cleansing-preview");
    const auto folder = HeadlessHost::DefaultPlugInFolder();
    HeadlessHostOptions options{sandbox.Path(),
                                {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                {GetPlugIn()}};
    // Made after the sandbox and reset before main returns, so the host is gone when the local
    // sandbox is destroyed.
    PreviewBenchHost() = std::make_unique<HeadlessHost>(std::move(options));
    if (PreviewBenchHost()->Start() != kSuccess) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PreviewBenchHost().reset();
    return 0;
}
