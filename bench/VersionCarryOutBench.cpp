// Carrying out versions. Automatic versioning of N slots (100 and 1,000) in two versions, each
// slot shown on DE by two frames whose FR records are not placed, so that 2N frames are copied
// onto FR, against the host duplicating the same frames onto FR's layer, one command each.
// And the asset bank's synchronisation of 1,000 unchanged assets against reading the 1,000
// asset files' time stamps.

#include "BenchHost.h"
#include "PaginationModuleStandIn.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLayoutUtils.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBVersionData.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBVersionData.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "base/AFile.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace VersionCarryOutBench {

// MakeRecords makes records for slots 0 to kMaxSlots - 1 only, so no benchmark argument may exceed
// this: a slot past it would have neither a D nor an F record.
constexpr int kMaxSlots = 1000;
// Tied to kMaxSlots: the records name the assets A0 to A999, and the asset files are written under
// the same names. Raising this alone would write files that no record names.
constexpr int kAssets = 1000;
// Used for the page count, the records' Page and Position and the slot names that Prepare chooses,
// so all of them must go on sharing this one number.
constexpr int kSlotsPerPage = 20;

BenchHost& Host()
{
    return ProgramHost("version-carry-out", {PaginationModuleStandIn::GetPlugIn()});
}

// For data values such as keys and prices: the flag marks the string as not to be translated, so
// that it stays as written.
PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Markets: slot i (page i / 20 + 1, position i % 20 + 1) has the records D<i> of DE and F<i>
// of FR, each naming the asset A<i>.
bool MakeRecords()
{
    // Set only at the very end, so a call that found no project is tried again by the next
    // benchmark, while a completed one is never repeated; a repeat would append the field
    // definitions and add the records a second time.
    static bool made = false;
    if (made) return true;
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Markets")), IID_ITBPROJECT);
    auto* markets = dynamic_cast<TBProject*>(project.get());
    InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
    if (!markets || !list) return false;
    // The order matters: values below is filled in the same order and paired with these names by
    // index, and the loop over the fields counts to 6. A new field needs a change in all three
    // places.
    const char* const fields[] = {"Name", "Price", "Version", "Page", "Position", "Asset"};
    for (const char* name : fields) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        list->Append(definition);
    }
    for (int i = 0; i < kMaxSlots; ++i)
        for (const char* version : {"DE", "FR"}) {
            // Slot 25 gives Page 25 / 20 + 1 = 2 and Position 25 % 20 + 1 = 6, with the price
            // 25.00 and the asset A25. Its DE and FR records differ in the Version value and in
            // the key only.
            const std::string values[] = {"Name " + std::to_string(i),
                                          std::to_string(i) + ".00",
                                          version,
                                          std::to_string(i / kSlotsPerPage + 1),
                                          std::to_string(i % kSlotsPerPage + 1),
                                          "A" + std::to_string(i)};
            // The string constructor with a count takes just the first letter, so DE and FR give
            // the keys D25 and F25 for slot 25.
            auto* record = new TBRecord(Text(std::string(version, 1) + std::to_string(i)));
            for (int f = 0; f < 6; ++f) {
                auto* field = new TBField(PMString(fields[f]), Text(values[f]));
                field->SetFieldDefinition(list->GetByName(PMString(fields[f])));
                record->AddField(field);
            }
            markets->AddRecord(record);
            record->CreateRegularFieldsFormattedContent();
        }
    made = true;
    return true;
}

ICommandHistory* History()
{
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    return history.get();
}

// A document of `slots` slots, each shown on DE by two text frames (the Name and the Price of
// D<i>), with the layers DE and FR; field-based versions of Markets on Page and Position.
struct SlotDocument {
    UIDRef fDocument;
    // Two for each slot in building order: frame 2i shows the Name of slot i and frame 2i + 1 its
    // Price.
    UIDList fFrames;
};

// Builds the document on the first call for a slot count and hands out the same one afterwards.
// BM_AutoVersion and BM_DuplicateBaseline therefore work on one shared document, and each must
// undo what it adds before the next iteration or benchmark starts.
SlotDocument& MakeSlotDocument(int slots)
{
    // A std::map does not move its entries when others are inserted, so a reference returned for
    // 100 slots stays valid once the document of 1,000 is made.
    static std::map<int, SlotDocument> made;
    if (auto found = made.find(slots); found != made.end()) return found->second;
    DocumentBuilder builder;
    // Rounds up, so that a last page that is only partly filled is still made: 100 slots give 119
    // / 20 = 5 pages, 101 would give 6.
    builder.Pages((slots + kSlotsPerPage - 1) / kSlotsPerPage);
    int32 frame = 0;
    for (int i = 0; i < slots; ++i)
        for (const char* field : {"Name", "Price"}) {
            // Counted from 0 for the builder, whereas the Page value in the records counts from 1.
            const int32 page = i / kSlotsPerPage;
            // The frame's place on its page, 0 to 39, the Price right after the Name of the same
            // slot. The Price of slot 25 gets 5 * 2 + 1 = 11, which is row 11 / 4 = 2, with its
            // top at 36 + 70 * 2 = 176.
            const int32 at = (i % kSlotsPerPage) * 2 + (field[0] == 'P' ? 1 : 0);
            // The story is three characters long: a U+FEFF at 0 to carry the start marker, the x
            // as the shown content, and a U+FEFF at 2 for the end marker. The two runs below cover
            // exactly positions 0 and 2, so a longer content would have to move the second run.
            builder.TextFrame(page, PMRect(36 + 130 * (at % 4), 36 + 70 * (at / 4), 156, 96 + 70 * (at / 4)),
                              WideString(std::u16string(u"\uFEFFx\uFEFF")));
            const PMString key = Text("D" + std::to_string(i));
            builder.Run(0, 1,
                        {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString(field), key, PMString("Markets"))});
            builder.Run(2, 1,
                        {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString(field), key, PMString("Markets"))});
            ++frame;
        }
    SlotDocument& document = made[slots];
    document.fDocument = builder.Build();
    document.fFrames = UIDList(document.fDocument.GetDataBase());
    for (int32 i = 0; i < frame; ++i) document.fFrames.Append(builder.GetFrame(i).GetUID());
    Utils<ITBLayoutUtils> layout;
    // The layers bear the values of the Version field. They have to exist before the frames are
    // moved, because MoveToLayer is given its layer by name; FR is left empty as the target of the
    // copies.
    for (const char* layer : {"DE", "FR"}) layout->CreateNewLayer(document.fDocument, PMString(layer), nullptr);
    for (int32 i = 0; i < frame; ++i) layout->MoveToLayer(document.fFrames.GetRef(i), PMString("DE"), nullptr);
    InterfacePtr<ITBVersionData> data(document.fDocument, IID_ITBVERSIONDATA);
    data->SetDataSourceName(PMString("Markets"));
    data->SetVersionField(PMString("Version"));
    data->SetVersioningMethod(ITBVersionData::kFieldBased);
    data->SetPageField(PMString("Page"));
    data->SetPositionField(PMString("Position"));
    // D<i> and F<i> hold the same Page and Position, which is what makes them two versions of one
    // slot.
    data->SetCommonFieldNames({PMString("Page"), PMString("Position")});
    return document;
}

// The slots of the document (the first `slots` of the data) chosen, the versions refreshed.
bool Prepare(ITBVersionData* data, int slots)
{
    // kFalse asks for the whole refresh, not that of the errors alone. It comes before the choice
    // of slots, whose names it works out from the records.
    data->RefreshInternalData(kFalse, kTrue);
    K2Vector<PMString> chosen;
    // Spells the names as page, four colons, position, both counted from 1: slot 25 is "2::::6".
    for (int i = 0; i < slots; ++i)
        chosen.push_back(Text(std::to_string(i / kSlotsPerPage + 1) + "::::" + std::to_string(i % kSlotsPerPage + 1)));
    data->SetSelectedSlots(chosen);
    return !data->GetDataError(nullptr);
}

// Times the automatic versioning alone; the refresh before it and the undo after it run with the
// clock paused. As the undo takes the copies off FR again, each iteration finds the same slots
// still to be versioned.
void BM_AutoVersion(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int slots = static_cast<int>(state.range(0));
    SlotDocument& document = MakeSlotDocument(slots);
    InterfacePtr<ITBVersionData> data(document.fDocument, IID_ITBVERSIONDATA);
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepare(data, slots)) return state.SkipWithError("refresh failed");
        // Counted after Prepare, so that the comparison below sees only the steps that the
        // versioning itself adds.
        const int32 steps = History()->CountUndoSteps(document.fDocument);
        state.ResumeTiming();
        PMString error;
        if (!data->AutoVersionSelectedSlots(error)) return state.SkipWithError(error.GetUTF8String().c_str());
        state.PauseTiming();
        // The whole operation must be a single undo step, however many frames it copies. The
        // single Undo below relies on it: with more steps, copies would be left on FR and the next
        // iteration would have less to do.
        if (History()->CountUndoSteps(document.fDocument) != steps + 1) return state.SkipWithError("not one step");
        History()->Undo(document.fDocument);
        state.ResumeTiming();
    }
    // Counts slots, not frames, as the duplicating baseline does, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * slots);
}

// The same frames duplicated onto FR's spread layer by the host, one command each.
void BM_DuplicateBaseline(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    const int slots = static_cast<int>(state.range(0));
    SlotDocument& document = MakeSlotDocument(slots);
    IDataBase* db = document.fDocument.GetDataBase();
    InterfacePtr<ILayerList> layers(document.fDocument, IID_ILAYERLIST);
    // Stays invalid unless a layer of that name is found; MakeSlotDocument makes one in each of
    // its documents.
    UID fr = kInvalidUID;
    for (int32 i = 0; i < layers->GetLayerCount(); ++i)
        if (InterfacePtr<IDocumentLayer>(db, layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER)->GetName() ==
            PMString("FR"))
            fr = layers->GetNthLayerUID(i);
    for (auto _ : state) {
        const int32 steps = History()->CountUndoSteps(document.fDocument);
        for (int32 i = 0; i < document.fFrames.Length(); ++i) {
            InterfacePtr<IHierarchy> item(document.fFrames.GetRef(i), IID_IHIERARCHY);
            // A document layer has a separate spread layer on each spread, so the parent for the
            // copy is looked up from the frame's own spread. A single parent for all would put the
            // copies of later pages on the wrong spread.
            InterfacePtr<ISpread> spread(db, item->GetSpreadUID(), IID_ISPREAD);
            InterfacePtr<ICommand> duplicate(PageItemCommandUtils::CreateDuplicateItemsCmd(
                UIDList(document.fFrames.GetRef(i)), UIDRef(db, spread->GetSpreadLayerUID(fr))));
            if (CmdUtils::ProcessCommand(duplicate) != kSuccess) return state.SkipWithError("duplicate failed");
        }
        state.PauseTiming();
        // Here the number of steps is not fixed: 100 slots mean 200 commands. Undoing the
        // difference from the count at the start takes back all of them, outside the measured
        // time.
        History()->Undo(document.fDocument, History()->CountUndoSteps(document.fDocument) - steps);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * slots);
}

// The asset folder of 1,000 snippet files A0 ... A999 (one frame each) and a document whose
// version data names them for its 1,000 slots of DE and FR, synchronised once.
struct AssetSetup {
    UIDRef fDocument;
    std::filesystem::path fFolder;
};

AssetSetup& MakeAssets()
{
    static AssetSetup setup;
    // A UIDRef that was never set has no database, which marks the setup as not yet made.
    if (setup.fDocument.GetDataBase()) return setup;
    setup.fFolder = Host().Sandbox() / "assets";
    std::filesystem::create_directories(setup.fFolder);
    DocumentBuilder builder;
    builder.Pages(kAssets / kSlotsPerPage);
    setup.fDocument = builder.Build();
    InterfacePtr<IPageList> pages(setup.fDocument, IID_IPAGELIST);
    // A 100 by 100 frame that serves only as the content of the snippets. It is exported once and
    // then deleted, so the document itself keeps no frame from it.
    const UIDRef frame = FrameUtils::CreateSpline(
        PageItemUtils::GetPageItemParent(UIDRef(setup.fDocument.GetDataBase(), pages->GetNthPageUID(0))),
        PMRect(36, 36, 136, 136));
    std::vector<uint8> bytes;
    {
        // The bytes are copied into the vector before the stream is released at the end of this
        // block, so they can be written out a thousand times below.
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        Utils<ISnippetExport>()->ExportToStream(stream.get(), UIDList(frame));
        bytes = stream->GetBytes();
    }
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
    CmdUtils::ProcessCommand(remove);
    // All files have the same content and differ only in name, A0 to A999, matching the Asset
    // values of the records.
    for (int i = 0; i < kAssets; ++i) {
        InterfacePtr<IPMStream> file(
            StreamUtil::CreateFileStreamWrite(setup.fFolder / ("A" + std::to_string(i) + ".tzsnip")));
        file->XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
    }
    InterfacePtr<ITBVersionData> data(setup.fDocument, IID_ITBVERSIONDATA);
    data->SetDataSourceName(PMString("Markets"));
    data->SetVersionField(PMString("Version"));
    data->SetVersioningMethod(ITBVersionData::kFrameBased);
    data->SetPageField(PMString("Page"));
    data->SetPositionField(PMString("Position"));
    data->SetAssetField(PMString("Asset"));
    data->SetAssetPath(Text(setup.fFolder.string()));
    // Keeps the bank's library file inside the sandbox. It is set before the synchronisation
    // below, which fills the bank.
    dynamic_cast<TBVersionData*>(data.get())->GetAssetBank().SetLibraryAssetFile(Host().Sandbox() / "bank");
    data->RefreshInternalData(kFalse, kTrue);
    HeadlessUser::Get().SetShowAlerts(false);
    // This first synchronisation does the loading, so that the timed ones find nothing changed.
    // Its result is not looked at here; BM_AssetSyncUnchanged checks the size of the bank instead.
    data->SynchronizeAssetBank(PMString());
    return setup;
}

void BM_AssetSyncUnchanged(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    AssetSetup& setup = MakeAssets();
    InterfacePtr<ITBVersionData> data(setup.fDocument, IID_ITBVERSIONDATA);
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    // Without this check, a first synchronisation that loaded too little would pass unnoticed and
    // the timing would be for a smaller bank.
    if (versions->GetAssetBank().fLibraryAssets.size() != static_cast<size_t>(kAssets))
        return state.SkipWithError("the assets were not loaded");
    for (auto _ : state)
        if (!data->SynchronizeAssetBank(PMString())) return state.SkipWithError("synchronisation failed");
    state.SetItemsProcessed(state.iterations() * kAssets);
}

// The version data worked out again over the same document: the placeholders of its 2,000
// slot and version pairs, each through the temporary view of its slot's records.
void BM_RefreshPlaceholders(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    AssetSetup& setup = MakeAssets();
    InterfacePtr<ITBVersionData> data(setup.fDocument, IID_ITBVERSIONDATA);
    for (auto _ : state) data->RefreshInternalData(kFalse, kTrue);
    // Two versions for each of the 1,000 slots, so the rate is per slot and version pair.
    state.SetItemsProcessed(state.iterations() * 2 * kAssets);
}

// The part of a synchronisation that rebuilds every slot's base asset from the master pages
// (2,000 slot and version pairs), which no asset file is needed for.
void BM_MasterPageTemplateAssets(benchmark::State& state)
{
    if (!Host().Started() || !MakeRecords()) return state.SkipWithError("no host");
    AssetSetup& setup = MakeAssets();
    InterfacePtr<ITBVersionData> data(setup.fDocument, IID_ITBVERSIONDATA);
    auto* versions = dynamic_cast<TBVersionData*>(data.get());
    for (auto _ : state)
        if (!versions->CreateMasterPageTemplateAssets()) return state.SkipWithError("cancelled");
}

// The least that finding out about changes can cost: one time stamp read per file. Building the
// path and the AFile is part of the measured time.
void BM_FileTimeBaseline(benchmark::State& state)
{
    if (!Host().Started()) return state.SkipWithError("no host");
    AssetSetup& setup = MakeAssets();
    for (auto _ : state) {
        int32 read = 0;
        for (int i = 0; i < kAssets; ++i) {
            IDTime time;
            if (AFile(IDFile(setup.fFolder / ("A" + std::to_string(i) + ".tzsnip")))
                    .GetAttribute(AFile::kModificationTime, time))
                ++read;
        }
        // A missing file would be quicker to handle than a real one, so a run that did not read
        // all 1,000 does not count.
        if (read != kAssets) return state.SkipWithError("a time stamp could not be read");
    }
    state.SetItemsProcessed(state.iterations() * kAssets);
}

// The iteration counts are fixed, so the library does not repeat these slow runs until its minimum
// time is reached.
BENCHMARK(BM_AutoVersion)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DuplicateBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AssetSyncUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefreshPlaceholders)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MasterPageTemplateAssets)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileTimeBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace VersionCarryOutBench
}  // namespace
