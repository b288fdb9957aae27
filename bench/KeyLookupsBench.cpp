// Passes that re-key or re-link every placed field, each looking up what the placement's
// key becomes: key exchange from a key file, a key change from the old key fields, replace
// records, relink by order (N placed Price fields of N records, in stories of 90), and the
// selective import's look-up of the file a frame's content names (N frames' contents
// against N files, none of them named). N is 160, 1,600 and 16,000; every key maps to
// itself, so each round re-applies all markers.

#include "BenchHost.h"
#include "PriceFields.h"

#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBKeyExchangeTagProcessor.h"
#include "TBKeyExchangeTagProcessor2.h"
#include "TBRefCountedList.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBReplaceRecordsTagProcessor.h"
#include "TBSelectiveImportTagProcessor.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/ILayerList.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace KeyLookupsBench {

// DocumentFor builds, for each N, a project with its records, a document of Price stories with one
// extra frame, and a key file, and keeps them in a static map that the benchmarks share. Rekey is
// given a function that makes a tag processor, and times the making, the walk over all stories and
// the destruction. Since keys map to themselves, a round leaves the document fit for the next
// round and the next benchmark. The selective import benchmark skips the walk and calls its
// processor directly on the extra frame.
constexpr int kPerStory = 90;

// What one size of N needs. fFrame is used only by the selective import benchmark; the folder of
// fKeyFile also serves for the exchange log and the image paths.
struct KeyedDocument {
    PMString fName;
    UIDRef fDocument;
    UIDRef fFrame;
    std::filesystem::path fKeyFile;
};

// The one source of text for index i, shared by records, stories, key file and key lists, so 42 is
// "42" in all of them and look-ups by key can match.
std::string Same(int i)
{
    return std::to_string(i);
}

// DocumentFor hands out pointers into this map. They stay valid when other sizes are added,
// because std::map does not move its elements; clearing the map ends them.
std::map<int, KeyedDocument>& Documents()
{
    static std::map<int, KeyedDocument> made;
    return made;
}

// The first call for a size does the building, and later calls return the same entry. Callers must
// be ready for null, which is what they get when the host has not started.
KeyedDocument* DocumentFor(int fields)
{
    BenchHost& host = ProgramHost("tz-bench-keylookups");
    if (!host.Started()) return nullptr;
    std::map<int, KeyedDocument>& made = Documents();
    if (auto found = made.find(fields); found != made.end()) return &found->second;
    KeyedDocument& document = made[fields];
    document.fName = PMString(("Keys" + std::to_string(fields)).c_str(), PMString::kDontTranslateDuringCall);
    if (!AddPriceRecords(document.fName, fields, Same)) return nullptr;
    if (InterfacePtr<ITBProject> project(QueryTestProject(document.fName)); project) project->BuildIndex();
    DocumentBuilder builder;
    builder.Pages(1);
    // The last story takes the remainder: 160 fields make stories of 90 and 70, and 16,000 make
    // 177 full stories and one of 70.
    for (int first = 0; first < fields; first += kPerStory) {
        std::vector<int> records;
        for (int i = first; i < fields && i < first + kPerStory; ++i) records.push_back(i);
        AddPriceStory(builder, document.fName, records, Same);
    }
    document.fDocument = builder.Build();
    if (document.fDocument == UIDRef::gNull) return nullptr;
    IDataBase* db = document.fDocument.GetDataBase();
    InterfacePtr<ISpreadList> spreads(document.fDocument, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    InterfacePtr<ILayerList> layers(document.fDocument, IID_ILAYERLIST);
    InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    InterfacePtr<INewPageItemCmdData> data(make, IID_INEWPAGEITEMCMDDATA);
    // The frame's parent is the first layer of the first spread; a page item has to be created
    // under such a spread layer.
    data->Set(UIDRef(db, spread->GetSpreadLayerUID(layers->GetNthLayerUID(0))), PMRect(36, 36, 100, 100));
    if (CmdUtils::ProcessCommand(make) != kSuccess) return nullptr;
    // The command lists the new frame only once it has been processed, so this has to follow the
    // success check.
    document.fFrame = make->GetItemList()->GetRef(0);
    document.fKeyFile = host.Sandbox() / ("keys" + std::to_string(fields) + ".csv");
    std::ofstream keys(document.fKeyFile, std::ios::binary);
    // Old key, comma, new key, both the same, as in "42,42". The stream is closed on return, so
    // the file is complete before a processor is given its path.
    for (int i = 0; i < fields; ++i) keys << Same(i) << ',' << Same(i) << '\n';
    return &document;
}

// The processor made for the document, walked over its stories in one step.
template <class Make>
void Rekey(benchmark::State& state, Make&& make)
{
    const int fields = static_cast<int>(state.range(0));
    KeyedDocument* document = DocumentFor(fields);
    if (!document) return state.SkipWithError("no document");
    for (auto _ : state) {
        // Made anew in each round and on the clock, so whatever its constructor prepares for the
        // look-ups is part of the result.
        std::unique_ptr<TBTagProcessor> processor = make(*document);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBTextUtils::ProcessAllDocumentStories(document->fDocument, processor.get());
        CmdUtils::EndCommandSequence(sequence);
        // Destroyed while the clock still runs, so its clean-up counts too.
        processor.reset();
        state.PauseTiming();
        // Without this, the history would grow with every round and later rounds would run under
        // different conditions from the first.
        CmdUtils::DiscardHistory(document->fDocument.GetDataBase());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fields);
}

void BM_KeyExchange(benchmark::State& state)
{
    Rekey(state, [](const KeyedDocument& document) {
        // The log lies in the sandbox beside the key file, under one name for all sizes.
        const IDFile log(document.fKeyFile.parent_path() / "exchange.log");
        return std::make_unique<TBKeyExchangeTagProcessor>(document.fDocument, IDFile(document.fKeyFile), log);
    });
}
BENCHMARK(BM_KeyExchange)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_KeyChange(benchmark::State& state)
{
    Rekey(state, [](const KeyedDocument& document) {
        InterfacePtr<ITBProject> project(QueryTestProject(document.fName));
        K2Vector<PMString> names;
        names.push_back(PMString("Price"));
        // Only the project's UIDRef is passed on; the interface pointer is released when the
        // lambda returns.
        return std::make_unique<TBKeyExchangeTagProcessor2>(document.fDocument, ::GetUIDRef(project.get()), names, 0,
                                                            nullptr);
    });
}
BENCHMARK(BM_KeyChange)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_ReplaceRecords(benchmark::State& state)
{
    // The size is captured because the lambda receives only the document, which does not hold it.
    Rekey(state, [fields = static_cast<int>(state.range(0))](const KeyedDocument& document) {
        InterfacePtr<ITBProject> project(QueryTestProject(document.fName));
        K2Vector<PMString> keys;
        for (int i = 0; i < fields; ++i) keys.push_back(PMString(Same(i).c_str()));
        // The same list serves as old and new keys, so each record is replaced by itself.
        return std::make_unique<TBReplaceRecordsTagProcessor>(project.get(), keys, keys);
    });
}
BENCHMARK(BM_ReplaceRecords)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_RelinkByOrder(benchmark::State& state)
{
    Rekey(state, [](const KeyedDocument& document) {
        InterfacePtr<ITBProject> project(QueryTestProject(document.fName));
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        TBRefCountedList<ITBRecord> list;
        // Takes all records in the project's own order. The list is built within the timed part,
        // so its N GetAt calls count.
        for (int32 i = 0; i < records->Length(); ++i) list.Append(records->GetAt(i));
        return std::make_unique<TBRelinkRecordsTagProcessor>(document.fName, list);
    });
}
BENCHMARK(BM_RelinkByOrder)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

// One frame stands in for N: its tag is given each key in turn, and the processor is asked for a
// matching file every time.
void BM_SelectiveImportLookup(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    KeyedDocument* document = DocumentFor(fields);
    // An empty UIDRef takes the place of a missing document, so the one check on the tag covers
    // both failures.
    InterfacePtr<ITBPageItemData> tag(document ? document->fFrame : UIDRef(), IID_ITBPAGEITEMDATA);
    if (!tag) return state.SkipWithError("no document");
    K2Vector<IDFile> files;
    for (int i = 0; i < fields; ++i)
        files.push_back(IDFile(document->fKeyFile.parent_path() / ("image " + Same(i) + ".tif")));
    tag->SetProjectName(document->fName);
    tag->SetFieldName(PMString("Price"));
    tag->SetType(ITBPageItemData::kFieldFrame);
    // Converted ahead of the loop, so that building the strings is not timed.
    std::vector<PMString> keys;
    keys.reserve(static_cast<size_t>(fields));
    for (int i = 0; i < fields; ++i) keys.emplace_back(Same(i).c_str());
    for (auto _ : state) {
        // A new processor each round, so no round profits from what an earlier one has worked out.
        TBSelectiveImportTagProcessor processor(files, 0, 0, 0);
        int32 found = 0;
        for (int i = 0; i < fields; ++i) {
            tag->SetUniqueIdentifier(keys[static_cast<size_t>(i)]);
            found += processor.FindAndImportPicture(document->fFrame, tag);
        }
        // A single hit would mean that an import was timed along with the look-ups, so the run is
        // given up.
        if (found != 0) return state.SkipWithError("a file was named");
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(BM_SelectiveImportLookup)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

// Tied to the host name that DocumentFor uses; its action empties the map, so no document
// references are kept past the release.
const ProgramHostRelease kKept{"tz-bench-keylookups", [] { Documents().clear(); }};

}  // namespace KeyLookupsBench
}  // namespace
