// Synchronising a document with its data over N placements (2,000, 20,000 and 50,000): nine
// in ten are Price fields in one story threaded a hundred to a frame, one in ten image frames
// whose pictures are files on disk. The yardstick is the bare host reading the same text
// ranges and the same pictures' link states in the same run; the check should stay within
// three times it, its time per placement flat, and a second run over the unchanged document
// should process no command.

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "TBFrameProcessorManager.h"
#include "TBPictureOptions.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "../tests/host/base/ImageFiles.h"
#include "BenchHost.h"
#include "PriceFields.h"
#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILink.h"
#include "links/LinkUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace SyncWithDocumentBench {

constexpr int kFieldsPerFrame = 100;

BenchHost& TheHost()
{
    return ProgramHost("tz-bench-syncwithdoc");
}

std::string Value(int i)
{
    return "Price " + std::to_string(100000 + i);
}

std::string ImageName(int i)
{
    return "img" + std::to_string(i) + ".png";
}

struct Placed {
    UIDRef fDocument;
    UIDRef fStory;
    std::vector<std::pair<int32, int32>> fRanges;  // the text between each marker pair
    UIDList fImages;                               // the placed pictures
};

// "Sync<N>" with the Price records, "SyncImages<N>" with one Image record per picture (files
// in a folder of their own), and the document showing all of them as they are.
Placed& PlacedFor(int placements)
{
    static std::map<int, Placed> made;
    auto found = made.find(placements);
    if (found != made.end()) return found->second;
    Placed& placed = made[placements];
    const int fields = placements - placements / 10;
    const int images = placements / 10;
    const std::string suffix = std::to_string(placements);
    const PMString name(("Sync" + suffix).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddPriceRecords(name, fields, Value)) return placed;

    const std::filesystem::path folder = TheHost().Sandbox() / ("images" + suffix);
    std::filesystem::create_directories(folder);
    const ImageFiles::Bytes png = ImageFiles::PNG(4, 4);
    const PMString imageSource(("SyncImages" + suffix).c_str(), PMString::kDontTranslateDuringCall);
    {
        InterfacePtr<ITBProject> project(OpenTestProject(imageSource), IID_ITBPROJECT);
        auto* catalogue = dynamic_cast<TBProject*>(project.get());
        if (!catalogue) return placed;
        auto* definition = new TBFieldDefinition;
        definition->AddRef();
        definition->SetName(PMString("Image"));
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(folder.string().c_str()));
        definition->SetPictureOptions(options);
        for (int i = 0; i < images; ++i) {
            ImageFiles::Write(folder / ImageName(i), png);
            auto* record = new TBRecord(PMString(std::to_string(i).c_str()));
            auto* field = new TBField(PMString("Image"), PMString(ImageName(i).c_str()));
            field->SetFieldDefinition(definition);
            field->SetFormattedContentAsOK(PMString(ImageName(i).c_str()));
            record->AddField(field);
            catalogue->AddRecord(record);
        }
    }

    DocumentBuilder builder;
    BuildThreadedPriceStory(builder, name, fields, kFieldsPerFrame, Value, &placed.fRanges);
    const UIDRef built = builder.Build();
    IDataBase* db = built.GetDataBase();
    if (!db) return placed;

    // The pictures, ten to a page, each tagged with its record's Image.
    InterfacePtr<ISpreadList> spreads(built, IID_ISPREADLIST);
    placed.fImages = UIDList(db);
    for (int i = 0; i < images; ++i) {
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID((i / 10) % spreads->GetSpreadCount()), IID_ISPREAD);
        const UIDRef page(db, spread->GetNthPageUID(0));
        const PMReal left = 36 + 50 * (i % 10);
        const UIDRef frame = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(left, 36, left + 40, 76));
        const UIDRef image = LinkUtils::PlaceFile(frame, IDFile(folder / ImageName(i)));
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (!image.GetDataBase() || !data) return placed;
        data->SetProjectName(imageSource);
        data->SetUniqueIdentifier(PMString(std::to_string(i).c_str()));
        data->SetFieldName(PMString("Image"));
        data->SetType(ITBPageItemData::kFieldFrame);
        placed.fImages.Append(image.GetUID());
    }
    CmdUtils::DiscardHistory(db);
    placed.fStory = builder.GetStory(0);
    placed.fDocument = built;
    return placed;
}

InterfacePtr<ITBProjectManager> QueryManager()
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

int32 UndoSteps(const UIDRef& document)
{
    return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->CountUndoSteps(document);
}

void SetPerPlacement(benchmark::State& state, int placements)
{
    state.counters["per placement"] = benchmark::Counter(
        static_cast<double>(placements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SynchroniseWithDocument(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int placements = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(placements);
    InterfacePtr<ITBProjectManager> manager = QueryManager();
    if (!placed.fDocument.GetDataBase() || !manager) return state.SkipWithError("no document");
    // The first run sets every frame's flag; the runs measured find them set.
    manager->NewSynchroniseWithDocument(placed.fDocument);
    const PMString imageSource(("SyncImages" + std::to_string(placements)).c_str(), PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBProject> images(manager->QueryProjectByName(imageSource, kFalse));
    for (auto _ : state) {
        const int32 steps = UndoSteps(placed.fDocument);
        manager->NewSynchroniseWithDocument(placed.fDocument);
        state.PauseTiming();
        if (UndoSteps(placed.fDocument) != steps) return state.SkipWithError("a run over the unchanged document made a step");
        ITBRecord* last = images ? images->FindRecord(PMString(std::to_string(placements / 10 - 1).c_str())) : nullptr;
        ITBField* field = last ? last->GetFieldByName(PMString("Image")) : nullptr;
        if (!field || field->GetPlacedCount() != 1 || field->GetDocState() != ITBField::kDocStatePlaced)
            return state.SkipWithError("the last picture was not found placed and matching");
        state.ResumeTiming();
    }
    SetPerPlacement(state, placements);
}

// The same text ranges read and the same pictures' link states asked, by the bare host.
void BM_BareHostReadsTheSame(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int placements = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(placements);
    InterfacePtr<ITextModel> story(placed.fStory, IID_ITEXTMODEL);
    IDataBase* db = placed.fDocument.GetDataBase();
    Utils<ILinkFacade> facade;
    InterfacePtr<ILinkManager> links(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    if (!story || !facade || !links) return state.SkipWithError("no document");
    for (auto _ : state) {
        int64 characters = 0;
        for (const auto& [start, length] : placed.fRanges) characters += story->GetText(start, length).Units().size();
        int32 normal = 0;
        for (int32 i = 0; i < placed.fImages.Length(); ++i) {
            UIDList owned(db);
            links->GetLinksOfObject(placed.fImages[i], &owned);
            InterfacePtr<ILink> link(owned.Length() > 0 ? links->QueryLink(owned[0]) : nullptr);
            if (link && facade->GetLinkState(link) == ILinkFacade::kNormal) ++normal;
        }
        benchmark::DoNotOptimize(characters);
        if (normal != placed.fImages.Length()) return state.SkipWithError("a picture's link is not normal");
    }
    SetPerPlacement(state, placements);
}

// The walk alone: every marker pair and tagged frame handed to a processor that does nothing
// with them, as the check's walk hands them over.
class NoOpProcessor : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*, bool16) override
    {
        ++fTags;
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override
    {
        ++fFrames;
        return kTrue;
    }
    int32 fTags = 0;
    int32 fFrames = 0;
};

void BM_WalkAlone(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("no host");
    const int placements = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(placements);
    if (!placed.fDocument.GetDataBase()) return state.SkipWithError("no document");
    for (auto _ : state) {
        NoOpProcessor processor;
        TBTextUtils::ProcessAllDocumentStories(placed.fDocument, &processor);
        TBFrameProcessorManager(placed.fDocument).ProcessFrames(&processor);
        if (processor.fTags + processor.fFrames != placements) return state.SkipWithError("not every placement walked");
    }
    SetPerPlacement(state, placements);
}

BENCHMARK(BM_WalkAlone)->Arg(2000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynchroniseWithDocument)->Arg(2000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHostReadsTheSame)->Arg(2000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace SyncWithDocumentBench
}  // namespace
