// Library drops into version slots: 5 items dropped into 10 and 100 slots of 10 versions on a
// 100-page frame-based document (one slot per page), so that 500 and 5,000 frames are banked
// and the active version's 50 and 500 placed again; the time per stored frame should stay flat.

#include "BenchHost.h"
#include "PaginationModuleStandIn.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLayoutUtils.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "ITBVersionData.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "commands/ICommandHistory.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionDropsBench {

// Both the pages of the document and the slots in the data, as there is one slot to a page. An
// argument of BM_DropIntoSlots above it would choose slots that have no records.
constexpr int kPages = 100;
constexpr int kVersions = 10;
constexpr int kItems = 5;

BenchHost& Host()
{
    return ProgramHost("version-drops", {PaginationModuleStandIn::GetPlugIn()});
}

PMString DropText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

std::string VersionName(int v)
{
    return "V" + std::to_string(v);
}

// Markets: page p's slot "p::::1" has one record in each version.
bool MakeDropRecords()
{
    // Set only once all records are in; a second run would add the field definitions and the 1,000
    // records again.
    static bool made = false;
    if (made) return true;
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Markets")), IID_ITBPROJECT);
    auto* markets = dynamic_cast<TBProject*>(project.get());
    InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
    if (!markets || !list) return false;
    const char* const fields[] = {"Name", "Version", "Page", "Position"};
    for (const char* name : fields) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        list->Append(definition);
    }
    for (int p = 1; p <= kPages; ++p)
        for (int v = 0; v < kVersions; ++v) {
            // Page 7 in version 3 gives the key V3-7 with Name 7, Version V3, Page 7 and Position
            // 1. The order must be that of fields, since the two are paired by index.
            const std::string values[] = {"Name " + std::to_string(p), VersionName(v), std::to_string(p), "1"};
            auto* record = new TBRecord(DropText(VersionName(v) + "-" + std::to_string(p)));
            for (int f = 0; f < 4; ++f) {
                auto* field = new TBField(PMString(fields[f]), DropText(values[f]));
                field->SetFieldDefinition(list->GetByName(PMString(fields[f])));
                record->AddField(field);
            }
            markets->AddRecord(record);
            record->CreateRegularFieldsFormattedContent();
        }
    made = true;
    return true;
}

// Made once and shared by the runs with 10 and with 100 slots, so the benchmark has to leave it as
// it found it.
UIDRef DropDocument()
{
    static UIDRef made;
    if (made.GetDataBase()) return made;
    DocumentBuilder builder;
    builder.Pages(kPages);
    made = builder.Build();
    Utils<ITBLayoutUtils> layout;
    // One layer for each version, named exactly like the Version value in the records. V0 is made
    // the active one, so it is the version whose frames a drop places again.
    for (int v = 0; v < kVersions; ++v) layout->CreateNewLayer(made, DropText(VersionName(v)), nullptr);
    layout->SetActiveLayer(made, DropText(VersionName(0)));
    InterfacePtr<ITBVersionData> data(made, IID_ITBVERSIONDATA);
    data->SetDataSourceName(PMString("Markets"));
    data->SetVersionField(PMString("Version"));
    data->SetVersioningMethod(ITBVersionData::kFrameBased);
    data->SetPageField(PMString("Page"));
    data->SetPositionField(PMString("Position"));
    return made;
}

// The five items a drop leaves on the first page, side by side.
UIDList DroppedItems(const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
    UIDList items(document.GetDataBase());
    for (int i = 0; i < kItems; ++i) {
        // Each item is 30 wide with a gap of 10 to the next: item 0 spans 36 to 66 and item 4
        // spans 196 to 226.
        const UIDRef item = FrameUtils::CreateSpline(layer, PMRect(36 + 40 * i, 36, 66 + 40 * i, 66));
        // Gives the items labels that tell them apart, Item 0 to Item 4.
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(item, IID_ISCRIPT),
                                          DropText("Item " + std::to_string(i)));
        items.Append(item.GetUID());
    }
    return items;
}

// Times HandleLibraryDrag alone. Making the items, choosing versions and slots, undoing and
// refreshing all happen with the clock paused.
void BM_DropIntoSlots(benchmark::State& state)
{
    if (!Host().Started() || !MakeDropRecords()) return state.SkipWithError("no host");
    const int slots = static_cast<int>(state.range(0));
    const UIDRef document = DropDocument();
    InterfacePtr<ITBVersionData> data(document, IID_ITBVERSIONDATA);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // The slots and versions chosen below are names from the data, so the data is worked out and
    // checked for errors first.
    data->RefreshInternalData(kFalse, kTrue);
    if (data->GetDataError(nullptr)) return state.SkipWithError("refresh failed");
    K2Vector<PMString> versions, chosen;
    for (int v = 0; v < kVersions; ++v) versions.push_back(DropText(VersionName(v)));
    for (int p = 1; p <= slots; ++p) chosen.push_back(DropText(std::to_string(p) + "::::1"));
    for (auto _ : state) {
        state.PauseTiming();
        data->SetSelectedVersionList(versions);
        data->SetSelectedSlots(chosen);
        // Taken before the items are made, so that the undo below removes them along with the
        // results of the drop; otherwise five more frames would gather on the first page with each
        // iteration.
        const int32 steps = history->CountUndoSteps(document);
        const UIDList items = DroppedItems(document);
        state.ResumeTiming();
        if (data->HandleLibraryDrag(items, nullptr) != kSuccess) return state.SkipWithError("drop failed");
        state.PauseTiming();
        history->Undo(document, history->CountUndoSteps(document) - steps);
        // Undo brings back the document; the refresh then works the version data out again to
        // match it before the next drop.
        data->RefreshInternalData(kFalse, kTrue);
        state.ResumeTiming();
    }
    // The frames banked by one iteration: 5 items * 100 slots * 10 versions = 5,000. The counter
    // multiplies this by the iterations, divides by the time and inverts the result, giving
    // seconds per frame: an iteration of 2 s would show 0.0004.
    const double frames = static_cast<double>(kItems) * slots * kVersions;
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DropIntoSlots)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace VersionDropsBench
}  // namespace
