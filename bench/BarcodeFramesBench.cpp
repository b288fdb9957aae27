// Barcode frames at 1,000 and 10,000 products: every product's EAN-13 imported into its frame,
// then the frames updated after a tenth of the data changed (every frame asked whether it
// needs it). The baseline places and embeds the same EPS files, written beforehand, through
// host commands alone: what drawing, labelling and the temporary files add to it should stay
// within 1.5x, and the time per frame should not grow with the number of frames.

#include "ITBBarcodeUtils.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "TBBarcodeUtils.h"
#include "BenchHost.h"

#include "base/IDFile.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/LinkUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace BarcodeFramesBench {

// The 12 digits of product i's EAN-13, its check digit to be computed.
std::string EAN(int i, int change = 0)
{
    // The sum is made in 64 bits, as twelve digits do not fit in 32. EAN(3) is 400000000021.
    // Numbers lie 7 apart, so a change of 1 never gives another product's number: EAN(10, 1) is
    // 400000000071, between products 10 and 11.
    std::string digits = std::to_string(400000000000LL + 7LL * i + change);
    return digits;
}

// A one-page document with `count` graphic frames and a barcode field for each.
class BarcodeFrames {
public:
    // Builds the frames and fields side by side: fFields[i] belongs to fFrames[i], and both are
    // used by index throughout. The frames start empty.
    explicit BarcodeFrames(int count)
    {
        fDocument = DocumentBuilder().Pages(1).Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        Utils<ITBClassFactory> factory;
        // One definition serves all the fields, so it has to outlive them.
        fDefinition = factory->NewFieldDefinition();
        fDefinition->SetName(PMString("EAN"));
        fDefinition->SetType(ITBFieldDefinition::kBarcode);
        fDefinition->SetBarcodeType(kBarcodeEAN13);
        for (int i = 0; i < count; ++i) {
            // Four columns 130 apart and 18 rows 40 apart, to stay on the one page. Frame 5 lies
            // at 166, 76; from frame 72 on the places repeat and frames lie on top of each other.
            const PMReal x = 36 + (i % 4) * 130, y = 36 + (i / 4 % 18) * 40;
            fFrames.push_back(FrameUtils::CreateSpline(layer, PMRect(x, y, x + 120, y + 36)));
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(fDefinition);
            field->SetFormattedContentAsOK(PMString(EAN(i).c_str()));
            fFields.push_back(field);
        }
    }
    ~BarcodeFrames()
    {
        // The object holds these raw pointers and releases them itself, the fields before the
        // definition they use, and closes the document last.
        for (ITBField* field : fFields) field->Release();
        fDefinition->Release();
        DocumentManager::Get().CloseDocument(fDocument);
    }
    // A copy would release the same fields and definition a second time and close the document
    // twice.
    BarcodeFrames(const BarcodeFrames&) = delete;
    BarcodeFrames& operator=(const BarcodeFrames&) = delete;

    // Stops at the first barcode that fails, so true means every frame was imported.
    bool ImportAll() const
    {
        Utils<ITBBarcodeUtils> barcodes;
        for (size_t i = 0; i < fFrames.size(); ++i)
            if (barcodes->ImportBarcode(fFrames[i], fFields[i]) != kSuccess) return false;
        return true;
    }

    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
    ITBFieldDefinition* fDefinition = nullptr;
    std::vector<ITBField*> fFields;
};

void PerFrame(benchmark::State& state, int frames)
{
    // Inverted rate: seconds per frame, the figure to compare between sizes and with the baseline.
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImportBarcodes(benchmark::State& state)
{
    if (!ProgramHost("barcodeframes").Started()) return state.SkipWithError("no host");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that building and tearing down can both fall in the paused stretches;
        // leaving it to the end of the scope would time the destructor.
        auto frames = std::make_unique<BarcodeFrames>(count);
        state.ResumeTiming();
        if (!frames->ImportAll()) return state.SkipWithError("import failed");
        state.PauseTiming();
        frames.reset();
        state.ResumeTiming();
    }
    PerFrame(state, count);
}

void BM_UpdateAfterATenthChanged(benchmark::State& state)
{
    if (!ProgramHost("barcodeframes").Started()) return state.SkipWithError("no host");
    const int count = static_cast<int>(state.range(0));
    Utils<ITBBarcodeUtils> barcodes;
    for (auto _ : state) {
        state.PauseTiming();
        auto frames = std::make_unique<BarcodeFrames>(count);
        if (!frames->ImportAll()) return state.SkipWithError("import failed");
        // Only the field's content changes, for products 0, 10, 20 and so on. The frame still
        // shows the old barcode, and NeedsUpdating has to notice the difference.
        for (int i = 0; i < count; i += 10) frames->fFields[i]->SetFormattedContentAsOK(PMString(EAN(i, 1).c_str()));
        state.ResumeTiming();
        int updated = 0;
        for (int i = 0; i < count; ++i) {
            // The question is put to every frame within the measured time, so the result includes
            // the nine in ten that need nothing.
            if (!barcodes->NeedsUpdating(frames->fFrames[i], frames->fFields[i])) continue;
            if (barcodes->UpdateBarcode(frames->fFrames[i], frames->fFields[i]) != kSuccess)
                return state.SkipWithError("update failed");
            ++updated;
        }
        state.PauseTiming();
        // The count is rounded up because product 0 is among the changed: 100 products give 10,
        // and 101 would give 11. It catches updates made needlessly as well as those missed.
        if (updated != (count + 9) / 10) return state.SkipWithError("not a tenth updated");
        frames.reset();
        state.ResumeTiming();
    }
    PerFrame(state, count);
}

// The host's own work for one frame: place the file, fit it, embed its link, in one sequence.
bool PlaceAndEmbed(const UIDRef& frame, const IDFile& file)
{
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    const UIDRef image = LinkUtils::PlaceFile(frame, file);
    InterfacePtr<ICommand> fit(CmdUtils::CreateCommand(kFitContentPropCmdBoss));
    InterfacePtr<IBoolData> fill(fit, IID_IPROPORTIONALFITDATA);
    // Turns proportional fitting off, so the content is fitted to the frame without keeping its
    // proportions.
    if (fill) fill->Set(kFalse);
    fit->SetItemList(UIDList(frame));
    // A null database means that nothing was placed. The fit is then skipped, and with `done`
    // false neither the link is looked up nor anything embedded.
    bool done = image.GetDataBase() && CmdUtils::ProcessCommand(fit) == kSuccess;
    InterfacePtr<ILink> link(image.GetDataBase(), done ? LinkUtils::GetLinkOf(image) : kInvalidUID, IID_ILINK);
    done = done && link && Utils<ILinkFacade>()->EmbedLink(link) == kSuccess;
    // Failures are gathered in `done` instead of returned at once, so the sequence is closed on
    // every such path.
    CmdUtils::EndCommandSequence(sequence);
    return done;
}

void BM_BaselinePlaceAndEmbedWrittenFiles(benchmark::State& state)
{
    BenchHost& host = ProgramHost("barcodeframes");
    if (!host.Started()) return state.SkipWithError("no host");
    const int count = static_cast<int>(state.range(0));
    // The files are written before the loop, so drawing barcodes is not part of the baseline's
    // time.
    const std::filesystem::path folder = host.Sandbox() / "written";
    std::filesystem::create_directories(folder);
    std::vector<IDFile> files;
    for (int i = 0; i < count; ++i) {
        files.emplace_back(folder / (std::to_string(i) + ".eps"));
        // The stream is a temporary and closes at the end of the statement, so each file is
        // complete before it is placed. The numbers are those the import uses, which keeps the two
        // benchmarks comparable.
        std::ofstream(files.back().GetPath(), std::ios::binary)
            << TBBarcodeUtils::GenerateBarcodeEPSWithThrow(kBarcodeEAN13, PMString(EAN(i).c_str()), UIDRef::gNull);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto frames = std::make_unique<BarcodeFrames>(count);
        state.ResumeTiming();
        // Same frames and same order as ImportAll, but through host commands alone.
        for (int i = 0; i < count; ++i)
            if (!PlaceAndEmbed(frames->fFrames[static_cast<size_t>(i)], files[static_cast<size_t>(i)]))
                return state.SkipWithError("placing failed");
        state.PauseTiming();
        frames.reset();
        state.ResumeTiming();
    }
    // Removed only after the last round, since every round places the same files again.
    std::filesystem::remove_all(folder);
    PerFrame(state, count);
}

// All three use the same sizes and rounds, so their per-frame figures can be set side by side.
BENCHMARK(BM_BaselinePlaceAndEmbedWrittenFiles)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBarcodes)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAfterATenthChanged)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace BarcodeFramesBench
}  // namespace
