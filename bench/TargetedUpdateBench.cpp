// Updating one record's fields in a large document: record "0"'s Price, placed five times
// and changed since, in a document of N placed Price fields (one story, a paragraph each),
// through the tag toolbox's wrapper update with the error check off. Beside it, the bare
// host cost of the same five replacements in one sequence. N is 5,000, 50,000 and 200,000.
// Each round gives the record's Price another value, so that every update changes the five
// placements; the document's placement index, walked in the first round, finds them.

#include "BenchHost.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBPreferences.h"
#include "ITBTagUtils.h"
#include "PriceFields.h"
#include "TBAbortableCmdSequenceContext.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TargetedUpdateBench {

constexpr int kPlacements = 5;

class TargetedHost : public BenchHost {
public:
    TargetedHost() : BenchHost("tz-bench-targetedupdate") {}
};

std::unique_ptr<TargetedHost>& TargetedHostSlot()
{
    static std::unique_ptr<TargetedHost> host;
    return host;
}

// Drops what the benchmarks keep of the host, then the host.
void EndTargetedHost();

TargetedHost& TheTargetedHost()
{
    if (!TargetedHostSlot()) {
        TargetedHostSlot() = std::make_unique<TargetedHost>();
        KeptHostEnd() = EndTargetedHost;
    }
    return *TargetedHostSlot();
}

struct TargetedDocument {
    PMString fName;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    std::vector<std::pair<int32, int32>> fChanged;  // start and length of record 0's texts
    bool fIndexed = false;
};

std::map<int, TargetedDocument>& TargetedDocuments()
{
    static std::map<int, TargetedDocument> made;
    return made;
}

void EndTargetedHost()
{
    TargetedDocuments().clear();
    TargetedHostSlot().reset();
}

std::string OldPrice(int i)
{
    return "Price " + std::to_string(100000 + i);
}

// Record 0's Price is placed at every N/5-th paragraph; only it has changed.
TargetedDocument& TargetedFor(int fields)
{
    auto found = TargetedDocuments().find(fields);
    if (found != TargetedDocuments().end()) return found->second;
    TargetedDocument& made = TargetedDocuments()[fields];
    made.fName = PMString(("Targeted" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddPriceRecords(made.fName, fields, [](int i) { return i == 0 ? std::string("Price 1") : OldPrice(i); }))
        return made;
    std::u16string text;
    std::vector<std::pair<int, int32>> placed;  // record, start
    const int every = fields / kPlacements;
    for (int i = 0; i < fields; ++i) {
        const int record = i % every == 0 ? 0 : i;
        const std::string shown = OldPrice(record);
        placed.emplace_back(record, static_cast<int32>(text.size()));
        text += u'\uFEFF';
        text += std::u16string(shown.begin(), shown.end());
        text += u'\uFEFF';
        text += u'\r';
        if (record == 0) made.fChanged.emplace_back(placed.back().second + 1, static_cast<int32>(shown.size()));
    }
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    for (const auto& [record, start] : placed)
        MarkPriceField(builder, made.fName, record, start, static_cast<int32>(OldPrice(record).size()));
    made.fDocument = builder.Build();
    if (made.fDocument != UIDRef::gNull) made.fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    return made;
}

// The wrapper of record 0's Price, the field every case changes (`price`); one reference
// for the caller, nil when the data source lacks either.
ITBProductGroupWrapper* QueryPriceWrapper(const TargetedDocument& placed, ITBField*& price)
{
    InterfacePtr<ITBProject> project(QueryTestProject(placed.fName));
    ITBRecord* record = project ? project->FindRecord(PMString("0")) : nullptr;
    price = record ? record->GetFieldByName(PMString("Price")) : nullptr;
    // The wrapper selects its field by the data source's definitions.
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (definitions && price && definitions->GetIndexByName(PMString("Price")) < 0)
        definitions->Append(price->GetFieldDefinition());
    InterfacePtr<ITBProductGroupWrapperFactory> factory(project, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    return factory && price ? factory->QueryWrapperForRecordAndField(record, price) : nullptr;
}

void BM_UpdateOneRecordByWrapper(benchmark::State& state)
{
    if (!TheTargetedHost().Started()) return state.SkipWithError("no host");
    TargetedDocument& placed = TargetedFor(static_cast<int>(state.range(0)));
    if (!placed.fStory) return state.SkipWithError("no document");
    ITBField* price = nullptr;
    InterfacePtr<ITBProductGroupWrapper> wrapper(QueryPriceWrapper(placed, price));
    Utils<ITBTagUtils> tags;
    if (!wrapper || !tags) return state.SkipWithError("no wrapper");
    HeadlessUser::Get().SetShowAlerts(false);
    if (InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>()); preferences)
        preferences->SetAutoCheckForErrors(kFalse);
    // The first update after the document opens walks it once for its placement index;
    // BM_UpdateAfterUndo times updates that walk it.
    int round = 0;
    if (!placed.fIndexed) {
        tags->UpdateDocumentWithWrapperContents(placed.fDocument, placed.fName, wrapper, kFalse,
                                                kDontApplyPaginationRules, kTrue);
        placed.fIndexed = true;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string value = "Price " + std::to_string(++round % 2 + 1);
        price->SetContent(PMString(value.c_str()), ITBField::kContentSourceDefault, nullptr);
        price->SetFormattedContentAsOK(PMString(value.c_str()));
        state.ResumeTiming();
        tags->UpdateDocumentWithWrapperContents(placed.fDocument, placed.fName, wrapper, kFalse,
                                                kDontApplyPaginationRules, kTrue);
        state.PauseTiming();
        const std::u16string shown = placed.fStory->GetText(placed.fChanged[0].first, 7).Units();
        if (shown != std::u16string(value.begin(), value.end()))
            return state.SkipWithError("the record's fields were not updated");
        state.ResumeTiming();
    }
}

// The update after an undo: the undo leaves the story to be walked again, so each of these
// updates walks it once, as the first update after opening the document does.
void BM_UpdateAfterUndo(benchmark::State& state)
{
    if (!TheTargetedHost().Started()) return state.SkipWithError("no host");
    TargetedDocument& placed = TargetedFor(static_cast<int>(state.range(0)));
    if (!placed.fStory) return state.SkipWithError("no document");
    ITBField* price = nullptr;
    InterfacePtr<ITBProductGroupWrapper> wrapper(QueryPriceWrapper(placed, price));
    Utils<ITBTagUtils> tags;
    if (!wrapper || !tags) return state.SkipWithError("no wrapper");
    IDataBase* db = placed.fDocument.GetDataBase();
    price->SetContent(PMString("Price 3"), ITBField::kContentSourceDefault, nullptr);
    price->SetFormattedContentAsOK(PMString("Price 3"));
    for (auto _ : state) {
        tags->UpdateDocumentWithWrapperContents(placed.fDocument, placed.fName, wrapper, kFalse,
                                                kDontApplyPaginationRules, kTrue);
        state.PauseTiming();
        if (placed.fStory->GetText(placed.fChanged[0].first, 7).Units() != u"Price 3")
            return state.SkipWithError("the record's fields were not updated");
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

// What the host alone costs for the same five replacements in one sequence.
void BM_FiveHostReplacements(benchmark::State& state)
{
    if (!TheTargetedHost().Started()) return state.SkipWithError("no host");
    TargetedDocument& placed = TargetedFor(static_cast<int>(state.range(0)));
    if (!placed.fStory) return state.SkipWithError("no document");
    IDataBase* db = placed.fDocument.GetDataBase();
    InterfacePtr<ITextModelCmds> commands(placed.fStory, IID_ITEXTMODELCMDS);
    for (auto _ : state) {
        {
            TBAbortableCmdSequenceContext sequence(kFailure);
            // From the end, so that the earlier ranges stay where they are.
            for (auto it = placed.fChanged.rbegin(); it != placed.fChanged.rend(); ++it) {
                InterfacePtr<ICommand> replace(
                    commands->ReplaceCmd(it->first, it->second, boost::make_shared<WideString>("Price 1")));
                if (CmdUtils::ProcessCommand(replace) != kSuccess) return state.SkipWithError("replace failed");
            }
            sequence.SetState(kSuccess);
        }
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

BENCHMARK(BM_UpdateOneRecordByWrapper)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_UpdateAfterUndo)->Arg(5000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FiveHostReplacements)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace TargetedUpdateBench
}  // namespace
