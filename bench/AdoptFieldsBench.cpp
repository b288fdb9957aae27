// Adopting a document's placed fields to another data source: N placed Price fields (nine
// in ten as marker pairs in stories of 90, one in ten as tagged frames) of data source A
// adopted to B, which holds the same records, in one step with counts tracked; N is 5,000,
// 20,000 and 50,000. Each round adopts the other way, so every round re-points everything.
// Beside it, the bare cost of re-applying the same marker attributes and page-item data in
// one sequence, and the undo of one adoption.

#include "BenchHost.h"
#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBTextMarkers.h"
#include "PriceFields.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBAdoptFieldsTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/ILayerList.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace AdoptFieldsBench {

// The field counts all divide evenly by this: nine tenths of 5,000 is 4,500, which makes 50 full
// stories; 20,000 gives 200 and 50,000 gives 500. A count that does not divide evenly would lose
// the remainder and no longer match the items reported.
constexpr int kPerStory = 90;

class AdoptHost : public BenchHost {
public:
    AdoptHost() : BenchHost("tz-bench-adoptfields")
    {
        // Both switches are static and are set as soon as the host exists, so they already hold
        // while the documents are built and for each adoption.
        TBPreferences::fIsTagging = TBPreferences::fIsTracking = kTrue;
    }
};

// The host sits behind a pointer in a function static, so it is made on first use and can be ended
// by a reset before the program's statics go.
std::unique_ptr<AdoptHost>& AdoptHostSlot()
{
    static std::unique_ptr<AdoptHost> host;
    return host;
}

// Drops what the benchmarks keep of the host, then the host.
void EndAdoptHost();

// Making the host also registers EndAdoptHost in the shared KeptHostEnd slot. After a reset the
// next call makes a new host and registers again.
AdoptHost& TheAdoptHost()
{
    if (!AdoptHostSlot()) {
        AdoptHostSlot() = std::make_unique<AdoptHost>();
        KeptHostEnd() = EndAdoptHost;
    }
    return *AdoptHostSlot();
}

// One built document, kept for all benchmarks of the same field count. The fields change source
// from round to round, so fOnB has to be flipped with every change to the document, undo included.
struct AdoptDocument {
    PMString fA, fB;
    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
    bool fOnB = false;  // where the fields point now
};

// Price(7) is "Price 1007". A and B are both filled through this function, so a record's text is
// the same in either source.
std::string Price(int i)
{
    return "Price " + std::to_string(1000 + i);
}

// Keyed by field count. A std::map does not move its elements, so the pointers DocumentFor hands
// out stay good while later sizes are added, until the map is cleared.
std::map<int, AdoptDocument>& AdoptDocuments()
{
    static std::map<int, AdoptDocument> made;
    return made;
}

// The kept documents refer to databases of the host, so they are forgotten before the host is
// ended.
void EndAdoptHost()
{
    AdoptDocuments().clear();
    AdoptHostSlot().reset();
}

// The first call for a count builds both sources and the document, all outside the timed loops.
// Later calls return the same document, pointing at whichever source the last benchmark left it
// on.
AdoptDocument* DocumentFor(int fields)
{
    std::map<int, AdoptDocument>& made = AdoptDocuments();
    if (auto found = made.find(fields); found != made.end()) return &found->second;
    AdoptDocument& document = made[fields];
    const std::string suffix = std::to_string(fields);
    document.fA = PMString(("A" + suffix).c_str(), PMString::kDontTranslateDuringCall);
    document.fB = PMString(("B" + suffix).c_str(), PMString::kDontTranslateDuringCall);
    // With 5,000 fields there are 500 records, so each record is placed ten times: nine times in
    // text and once as a frame.
    const int records = fields / 10;
    if (!AddPriceRecords(document.fA, records, Price) || !AddPriceRecords(document.fB, records, Price)) return nullptr;
    for (const PMString& name : {document.fA, document.fB}) {
        InterfacePtr<ITBProject> project(QueryTestProject(name));
        if (project) project->BuildIndex();
    }
    const int textFields = fields - fields / 10;
    const int stories = textFields / kPerStory;
    DocumentBuilder builder;
    builder.Pages(1);
    for (int s = 0; s < stories; ++s) {
        std::vector<int> placed;
        // Numbering runs on from story to story and wraps at the record count. With 500 records,
        // field 60 of story 5 is number 510 and shows record 10.
        for (int f = 0; f < kPerStory; ++f) placed.push_back((s * kPerStory + f) % records);
        AddPriceStory(builder, document.fA, placed, Price);
    }
    document.fDocument = builder.Build();
    if (document.fDocument == UIDRef::gNull) return nullptr;
    for (int s = 0; s < stories; ++s) document.fStories.push_back(builder.GetStory(s));
    IDataBase* db = document.fDocument.GetDataBase();
    InterfacePtr<ISpreadList> spreads(document.fDocument, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    InterfacePtr<ILayerList> layers(document.fDocument, IID_ILAYERLIST);
    const UIDRef layer(db, spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
    // Creating and tagging the frames is set-up and is done with undo support off. It is turned on
    // again below, because BM_UndoAdoptFields has to undo the adoption.
    db->SetUndoSupport(false);
    for (int i = 0; i < fields / 10; ++i) {
        InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        InterfacePtr<INewPageItemCmdData> data(make, IID_INEWPAGEITEMCMDDATA);
        data->Set(layer, PMRect(36, 36, 100, 100));
        if (CmdUtils::ProcessCommand(make) != kSuccess) return nullptr;
        // The new frame is known only once the command has run, from the command's item list.
        const UIDRef frame = make->GetItemList()->GetRef(0);
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        tag->SetProjectName(document.fA);
        // There are as many frames as records, so frame 42 carries the identifier "42" and no
        // record has two frames.
        tag->SetUniqueIdentifier(PMString(std::to_string(i % records).c_str()));
        tag->SetFieldName(PMString("Price"));
        tag->SetType(ITBPageItemData::kFieldFrame);
        document.fFrames.push_back(frame);
    }
    db->SetUndoSupport(true);
    return &document;
}

// Points every field at the source it is not on now, as one sequence, and flips fOnB to match.
// Callers that check the result must therefore read fOnB after the call.
void AdoptOnce(AdoptDocument& document)
{
    InterfacePtr<ITBProject> target(QueryTestProject(document.fOnB ? document.fA : document.fB));
    // The sequence starts out as failed and is marked successful only after both walks, so leaving
    // early, as by an exception, does not count as success.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBAdoptFieldsCmdName"));
    {
        // One processor serves stories and frames alike. The inner block ends its life before the
        // sequence is marked successful, so anything its destructor does still falls inside the
        // sequence.
        TBAdoptFieldsTagProcessor processor(target, 0, 1);
        TBTextUtils::ProcessAllDocumentStories(document.fDocument, &processor);
        TBFrameProcessorManager(document.fDocument).ProcessFrames(&processor);
    }
    sequence.SetState(kSuccess);
    document.fOnB = !document.fOnB;
}

// A cheap sample rather than a full check: the marker at position 0 of the last story and the last
// frame must both name the source. A missing marker counts as not adopted.
bool PointsAt(const AdoptDocument& document, const PMString& name)
{
    InterfacePtr<ITextModel> story(document.fStories.back(), IID_ITEXTMODEL);
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, 0));
    InterfacePtr<ITBPageItemData> frame(document.fFrames.back(), IID_ITBPAGEITEMDATA);
    return marker && frame && marker->GetProjectName() == name && frame->GetProjectName() == name;
}

void BM_AdoptFields(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    AdoptDocument* document = TheAdoptHost().Started() ? DocumentFor(fields) : nullptr;
    if (!document) return state.SkipWithError("no document");
    for (auto _ : state) {
        AdoptOnce(*document);
        state.PauseTiming();
        // AdoptOnce has already flipped fOnB, so this picks the source just adopted to. Check and
        // clean-up are untimed, and dropping the history keeps undo data from piling up over the
        // rounds.
        const bool done = PointsAt(*document, document->fOnB ? document->fB : document->fA);
        CmdUtils::DiscardHistory(document->fDocument.GetDataBase());
        state.ResumeTiming();
        if (!done) return state.SkipWithError("not adopted");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
// Three rounds, an odd number, leave the document on the other source for the next benchmark. That
// is why the direction is read from fOnB and never assumed.
BENCHMARK(BM_AdoptFields)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same attributes and tags re-applied in one sequence, without resolving or counting.
void BM_BareReapply(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    AdoptDocument* document = TheAdoptHost().Started() ? DocumentFor(fields) : nullptr;
    Utils<ITBTextMarkers> markers;
    Utils<ITBCommands> commands;
    if (!document || !markers || !commands) return state.SkipWithError("no document");
    for (auto _ : state) {
        const PMString& to = document->fOnB ? document->fA : document->fB;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        for (const UIDRef& ref : document->fStories) {
            InterfacePtr<ITextModel> story(ref, IID_ITEXTMODEL);
            // The text is copied once per story and scanned in the copy. Only attributes of
            // existing characters are set, so the positions found stay right.
            const std::u16string text = story->GetText(0, story->TotalLength()).Units();
            for (int32 at = 0; at < static_cast<int32>(text.size()); ++at) {
                // Only marker characters are worth a query; a story of 90 fields has 180 of them.
                // One without bounds data is passed over below.
                if (text[static_cast<size_t>(at)] != u'\uFEFF') continue;
                InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, at));
                if (!marker) continue;
                // Type, identifier and field name are written back as read; only the source name
                // differs, as in an adoption.
                markers->ApplyCharAttribute(story, at, static_cast<ITBTagBoundsAttrData::eBoundsType>(marker->GetType()),
                                            to, marker->GetUniqueIdentifier(), marker->GetFieldName(), 0, 1);
            }
        }
        for (const UIDRef& frame : document->fFrames) {
            InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
            InterfacePtr<ICommand> retag(
                commands->QueryTBSetPageItemDataCmd(frame, to, tag->GetUniqueIdentifier(), tag->GetFieldName(), 0));
            commands->ProcessCommand(retag);
        }
        CmdUtils::EndCommandSequence(sequence);
        // Without the flip the next round would write the names already there instead of changing
        // each one.
        document->fOnB = !document->fOnB;
        state.PauseTiming();
        CmdUtils::DiscardHistory(document->fDocument.GetDataBase());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_BareReapply)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Here the adoption is the untimed preparation and only the undo is measured.
void BM_UndoAdoptFields(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    AdoptDocument* document = TheAdoptHost().Started() ? DocumentFor(fields) : nullptr;
    if (!document) return state.SkipWithError("no document");
    for (auto _ : state) {
        state.PauseTiming();
        AdoptOnce(*document);
        state.ResumeTiming();
        // AdoptOnce works in one sequence, so a single undo is expected to take back all the
        // fields.
        if (CmdUtils::Undo(document->fDocument.GetDataBase()) != kSuccess) return state.SkipWithError("no undo");
        // Undo restores the fields but not this flag, which AdoptOnce had flipped. Flipping it
        // back means every round adopts in the same direction.
        document->fOnB = !document->fOnB;
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_UndoAdoptFields)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace AdoptFieldsBench
}  // namespace
