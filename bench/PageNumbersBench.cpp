// Page numbers of records placed many times over many pages: N fields of N/5 records (each
// record five times, spread over the document), 200 to a page, in one story threaded through
// N/200 pages. (a) the page-number run (the walk, the pages of each record, the "Pages"
// fields written), (b) the baseline: the same story walk reading each marker's attribute.
// N is 10,000, 40,000 and 100,000 (20,000 records over 500 pages): the run should stay
// within 5x the walk, and its time per field flat.
//
// Beside them, the furniture update of P pages, each with two furniture frames (first and
// last product on the page) over a story of 20 products a page: linear in the pages.

#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "PaginationModuleStandIn.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "TBUpdateFurnitureTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "layout/FrameUtils.h"
#include "layout/IFrameListCompanion.h"
#include "layout/ILayerList.h"
#include "layout/IDocument.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "BenchHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PageNumbersBench {

constexpr int kPlacementsPerRecord = 5;
constexpr int kFieldsPerPage = 200;

void TheHost()
{
    ProgramHost("tz-bench-pagenumbers", {PaginationModuleStandIn::GetPlugIn()});
}

// A data source of `count` records with a Name and an empty Pages field.
bool AddRecords(const PMString& name, int count)
{
    InterfacePtr<ITBProject> project(OpenTestProject(name), IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return false;
    auto* nameDefinition = new TBFieldDefinition;
    nameDefinition->AddRef();
    nameDefinition->SetName(PMString("Name"));
    auto* pagesDefinition = new TBFieldDefinition;
    pagesDefinition->AddRef();
    pagesDefinition->SetName(PMString("Pages"));
    for (int i = 0; i < count; ++i) {
        auto* record = new TBRecord(PMString(std::to_string(i).c_str()));
        auto* field = new TBField(PMString("Name"), PMString(("N" + std::to_string(i)).c_str()));
        field->SetFieldDefinition(nameDefinition);
        record->AddField(field);
        auto* pages = new TBField(PMString("Pages"), PMString());
        pages->SetFieldDefinition(pagesDefinition);
        record->AddField(pages);
        catalogue->AddRecord(record);
    }
    catalogue->BuildIndex();
    return true;
}

// `fields` Name fields of records key(i), `perPage` to a page of one threaded story.
UIDRef BuildDocument(const PMString& name, int fields, int perPage, const std::function<int(int)>& key)
{
    std::u16string text;
    std::vector<int32> starts;
    for (int i = 0; i < fields; ++i) {
        starts.push_back(static_cast<int32>(text.size()));
        text += u"\uFEFFN\uFEFF";
        text += (i + 1) % perPage == 0 && i + 1 < fields ? kTextChar_FrameBreak : u' ';
    }
    const int32 pages = (fields + perPage - 1) / perPage;
    DocumentBuilder builder;
    builder.Pages(pages).TextFrame(0, PMRect(36, 72, 576, 756), WideString(text));
    for (int32 p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 72, 576, 756));
    for (int i = 0; i < fields; ++i) {
        const PMString record(std::to_string(key(i)).c_str());
        builder.Run(starts[static_cast<size_t>(i)], 1,
                    {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Name"), record, name)});
        builder.Run(starts[static_cast<size_t>(i)] + 2, 1,
                    {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Name"), record, name)});
    }
    return builder.Build();
}

struct Placed {
    PMString fName;
    UIDRef fDocument;
};

std::map<int, Placed>& Documents()
{
    static std::map<int, Placed> made;
    return made;
}

const Placed& PlacedFor(int fields)
{
    Placed& placed = Documents()[fields];
    if (placed.fDocument.GetDataBase()) return placed;
    TheHost();
    const int records = fields / kPlacementsPerRecord;
    placed.fName = PMString(("Pages" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddRecords(placed.fName, records)) return placed;
    // Each record's five placements lie a fifth of the document apart.
    placed.fDocument = BuildDocument(placed.fName, fields, kFieldsPerPage, [records](int i) { return i % records; });
    return placed;
}

class MarkerReader : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        if (startMarker) fLength += startMarker->GetFieldName().CharCount();
        return kTrue;
    }
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }
    int64 fLength = 0;
};

void BM_PageNumbers(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(fields);
    if (!placed.fDocument.GetDataBase()) return state.SkipWithError("the document could not be built");
    for (auto _ : state) {
        Utils<ITBTagUtils>()->UpdatePageNumbers(kTrue, kFalse, UIDRef::gNull, placed.fDocument,
                                                ITBTagUtils::Keys{placed.fName}, PMString("Pages"),
                                                ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString());
    }
    state.counters["per_field_us"] =
        benchmark::Counter(static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_MarkerWalkBaseline(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    const Placed& placed = PlacedFor(fields);
    if (!placed.fDocument.GetDataBase()) return state.SkipWithError("the document could not be built");
    for (auto _ : state) {
        MarkerReader reader;
        TBTextUtils::ProcessAllDocumentStories(placed.fDocument, &reader);
        benchmark::DoNotOptimize(reader.fLength);
    }
    state.counters["per_field_us"] =
        benchmark::Counter(static_cast<double>(fields), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

// P pages of 20 products each, with a first-on-page and a last-on-page furniture frame.
std::map<int, Placed>& FurnitureDocuments()
{
    static std::map<int, Placed> made;
    return made;
}

const Placed& FurnitureFor(int pages)
{
    Placed& placed = FurnitureDocuments()[pages];
    if (placed.fDocument.GetDataBase()) return placed;
    TheHost();
    constexpr int kPerPage = 20;
    placed.fName = PMString(("Furniture" + std::to_string(pages)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddRecords(placed.fName, pages * kPerPage)) return placed;
    placed.fDocument = BuildDocument(placed.fName, pages * kPerPage, kPerPage, [](int i) { return i; });
    IDataBase* db = placed.fDocument.GetDataBase();
    InterfacePtr<ISpreadList> spreads(placed.fDocument, IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(placed.fDocument, IID_ILAYERLIST);
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(s), IID_ISPREAD);
        const UIDRef layer(db, spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
        const char* kinds[] = {ITBPaginationPageItemAttributes::kFirstItemOnPage,
                               ITBPaginationPageItemAttributes::kLastItemOnPage};
        for (int k = 0; k < 2; ++k) {
            const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36 + 300 * k, 20, 276 + 300 * k, 50));
            PaginationModuleStandIn::Of(frame)->fStrings[ITBPaginationPageItemAttributes::kItemType] =
                ITBPaginationPageItemAttributes::kTypeValueFurniture;
            PaginationModuleStandIn::Of(frame)->fStrings[ITBPaginationPageItemAttributes::kFurnitureKind] = kinds[k];
        }
    }
    return placed;
}

// The collection and the choice for every furniture frame, without filling (the frames are
// empty): what grows with the pages.
void BM_FurnitureChoice(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const Placed& placed = FurnitureFor(pages);
    if (!placed.fDocument.GetDataBase()) return state.SkipWithError("the document could not be built");
    for (auto _ : state) {
        TBUpdateFurnitureTagProcessor processor(placed.fDocument, -1, -1, nullptr);
        TBTextUtils::ProcessAllDocumentStories(placed.fDocument, &processor);
        TBFrameProcessorManager(placed.fDocument).ProcessFrames(&processor);
        processor.SortPositions();
        int64 chosen = 0;
        for (int page = 0; page < pages; ++page) {
            const int32 spread = processor.GetSpreadForPage(page);
            chosen += static_cast<int64>(
                processor.RelationalGetFurnitureValue(page, spread, ITBPaginationPageItemAttributes::kFirstItemOnPage)
                    .size());
            chosen += static_cast<int64>(
                processor.RelationalGetFurnitureValue(page, spread, ITBPaginationPageItemAttributes::kLastItemOnPage)
                    .size());
        }
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["per_page_us"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

BENCHMARK(BM_PageNumbers)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MarkerWalkBaseline)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FurnitureChoice)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

const ProgramHostRelease kKept{"tz-bench-pagenumbers", [] {
    Documents().clear();
    FurnitureDocuments().clear();
}};

}  // namespace PageNumbersBench
}  // namespace
