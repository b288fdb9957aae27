// Placing N picture frames from an image field: (a) the image field import of each frame
// (ImportPicture with the field's picture options: fitted proportionally and centred, the
// frame tagged), (b) the bare host cost of the same files placed and fitted (the import,
// place, fit and centre commands in one sequence per frame). N is 1,000 and 10,000, one
// picture file per frame: the time per frame should stay flat and (a) within twice (b).

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBImageFieldImport.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBPictureOptions.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "../tests/host/base/ImageFiles.h"
#include "BenchHost.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "layout/DocumentManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PictureFramesBench {

// Two benchmarks place the same picture files into fresh frames, one through the image field
// import and one through plain host commands, so their times can be compared frame by frame. Both
// share one host, made on first use, and one set of files and records per count, made by whichever
// benchmark asks first. Each round builds a new document of empty frames and closes it again with
// the clock stopped, so only the placing is timed.
class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-pictureframes") {}
};

std::unique_ptr<Host>& HostSlot()
{
    static std::unique_ptr<Host> host;
    return host;
}

// Creates the host on the first call and returns the same one afterwards. It also stores in
// KeptHostEnd a function that empties the slot, so the host can be ended by code that doesn't know
// this class.
Host& TheHost()
{
    if (!HostSlot()) {
        HostSlot() = std::make_unique<Host>();
        KeptHostEnd() = [] { HostSlot().reset(); };
    }
    return *HostSlot();
}

// N picture files in one folder and a data source whose N records name them.
struct Pictures {
    std::filesystem::path fFolder;
    InterfacePtr<ITBProject> fProject;
    std::vector<TBRecord*> fRecords;
    ITBFieldDefinition* fDefinition = nullptr;

    // Gives back the reference PicturesOf took on each record. The body runs before the members
    // are destroyed, so fProject is still held at this point.
    ~Pictures()
    {
        for (TBRecord* record : fRecords) record->Release();
    }
};

// Names both the file on disk and the field's content, which must agree for the picture to be
// found. Adding 100000 keeps the names equally long: 7 gives P100007.png and 9,999 gives
// P109999.png.
std::string Name(int i)
{
    return "P" + std::to_string(100000 + i) + ".png";
}

// Kept per count, so a second benchmark with the same count reuses the files and records instead
// of writing them again. Callers fetch it before their timed loop.
Pictures& PicturesOf(int count)
{
    static std::map<int, std::unique_ptr<Pictures>> made;
    auto& slot = made[count];
    if (slot) return *slot;
    slot = std::make_unique<Pictures>();
    Pictures& pictures = *slot;
    pictures.fFolder = TheHost().Sandbox() / ("Pictures" + std::to_string(count));
    std::filesystem::create_directories(pictures.fFolder);
    // The sizes vary with i: 40 by 30 for 0, 46 by 31 for 6, and the pairs repeat after 7 * 5 = 35
    // files. None is square while the frames are, so a proportional fit leaves a gap on one axis
    // and centring has an effect.
    for (int i = 0; i < count; ++i)
        ImageFiles::Write(pictures.fFolder / Name(i), ImageFiles::PNG(40 + i % 7, 30 + i % 5));
    pictures.fProject = InterfacePtr<ITBProject>(
        OpenTestProject(PMString(("Pictures" + std::to_string(count)).c_str())), IID_ITBPROJECT);
    pictures.fDefinition = Utils<ITBClassFactory>()->NewFieldDefinition();
    pictures.fDefinition->SetName(PMString("Picture"));
    TBPictureOptions options;
    // The field holds a bare file name, so the folder has to come from the options. Scale and
    // alignment mirror the fit and centre commands in BM_HostPlacesAndFitsFrames; change them
    // together or the two benchmarks no longer do the same work.
    options.SetLocationType(TBPictureOptions::kLocationFolder);
    options.SetImagePath(PMString(pictures.fFolder.string().c_str()));
    options.SetImageScale(TBPictureOptions::kScaleProportionally);
    options.SetImageAlign(TBPictureOptions::kAlignCentre);
    options.SetClipping(TBPictureOptions::kClippingDefault);
    pictures.fDefinition->SetPictureOptions(options);
    for (int i = 0; i < count; ++i) {
        auto* record = new TBRecord(("R" + std::to_string(i)).c_str());
        // This is the reference ~Pictures releases. The record is kept in fRecords and handed to
        // ImportPicture directly; it isn't added to the project here.
        record->AddRef();
        auto* field = new TBField("Picture", PMString(Name(i).c_str()));
        field->SetFieldDefinition(pictures.fDefinition);
        record->AddField(field);
        pictures.fRecords.push_back(record);
    }
    return pictures;
}

// A new document whose page holds N empty frames, side by side in rows.
struct Frames {
    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
};

Frames NewFrames(int count)
{
    Frames made;
    made.fDocument = DocumentBuilder().Build();
    InterfacePtr<IPageList> pages(made.fDocument, IID_IPAGELIST);
    const UIDRef layer =
        PageItemUtils::GetPageItemParent(UIDRef(made.fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    for (int i = 0; i < count; ++i) {
        // Fifty frames to a row, each 10 wide on a pitch of 12, which leaves gaps of 2. Both
        // operators work on integers: frame 123 gets left = 23 * 12 = 276 and top = 2 * 12 = 24.
        const PMReal left = (i % 50) * 12;
        const PMReal top = (i / 50) * 12;
        made.fFrames.push_back(FrameUtils::CreateSpline(layer, PMRect(left, top, left + 10, top + 10)));
    }
    return made;
}

void Close(const Frames& frames)
{
    DocumentManager::Get().CloseDocument(frames.fDocument);
}

void BM_ImportPictureFrames(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    Pictures& pictures = PicturesOf(count);
    Utils<ITBImageFieldImport> import;
    for (auto _ : state) {
        state.PauseTiming();
        // New frames every round, so each import meets an empty frame and not one filled by the
        // round before.
        Frames frames = NewFrames(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            TBRecord* record = pictures.fRecords[static_cast<size_t>(i)];
            import->ImportPicture(frames.fFrames[static_cast<size_t>(i)], pictures.fProject, record,
                                  record->GetFieldByIndex(0), nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        }
        state.PauseTiming();
        Close(frames);
        state.ResumeTiming();
    }
    // Counts frames, not rounds, so the rates for 1,000 and 10,000 can be compared directly.
    state.SetItemsProcessed(state.iterations() * count);
}
// Iterations(1) fixes the run at one round; otherwise the library would choose the number of
// rounds itself.
BENCHMARK(BM_ImportPictureFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HostPlacesAndFitsFrames(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    Pictures& pictures = PicturesOf(count);
    Utils<ITBCommands> commands;
    for (auto _ : state) {
        state.PauseTiming();
        Frames frames = NewFrames(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            const UIDRef frame = frames.fFrames[static_cast<size_t>(i)];
            // Scoped to the loop body, so each frame gets a sequence of its own. Declared first,
            // it is destroyed last, after both command pointers are released.
            CmdUtils::SequenceContext sequence;
            // The fit and centre commands act on the placed image returned here, not on the frame.
            const UIDRef image = LinkUtils::PlaceFile(frame, IDFile(pictures.fFolder / Name(i)));
            InterfacePtr<ICommand> fit(commands->QueryFitContentProportionallyCmd(image));
            CmdUtils::ProcessCommand(fit);
            // Centring follows fitting because the fit changes the image's size, and with it the
            // position that is central.
            InterfacePtr<ICommand> centre(commands->QueryCenterContentInFrameCmd(image));
            CmdUtils::ProcessCommand(centre);
        }
        state.PauseTiming();
        Close(frames);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HostPlacesAndFitsFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace PictureFramesBench
}  // namespace
