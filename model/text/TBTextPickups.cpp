/*
 * Turns text and table cells that already stand in a document into records and placed fields of a
 * project. The table pickups hand the body cells of one table, or of each table found in the
 * document's stories, to a cell-selection pickup and then have the placements counted again. The
 * untagged-text pickup cuts a story range into stretches free of field markers and table anchors,
 * makes a record for each stretch longer than two characters and puts markers around it. Both
 * walks run inside an abortable command sequence whose state at the return decides whether the
 * document changes stay.
 */
#include "TBTextPickups.h"

#include "ITBCellSelectionPickup.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBReports.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Works on a copy because the text arrives const. Marking it untranslatable keeps a message
// already put together from keys and error texts from being looked up as a translation key.
void ShowError(const PMString& text)
{
    PMString shown(text);
    shown.SetTranslatable(kFalse);
    CAlert::ErrorAlert(shown);
}

// Header and footer rows stay out because the rows come from the body range, while all columns are
// taken. The ends are exclusive: body rows from 1, three of them, and columns from 0, four of
// them, give GridArea(1, 0, 4, 4).
GridArea BodyArea(ITableModel* table)
{
    const RowRange rows = table->GetBodyRows();
    const ColRange cols = table->GetTotalCols();
    return GridArea(rows.start, cols.start, rows.start + rows.count, cols.start + cols.count);
}

// Hands over a new reference, so the result belongs in an InterfacePtr, as both callers do. It may
// be null and has to be tested.
ITBCellSelectionPickup* CreateCellSelectionPickup()
{
    return static_cast<ITBCellSelectionPickup*>(CreateObject(kTBCellSelectionPickupBoss, IID_ITBCELLSELECTIONPICKUP));
}

// The placements counted again for the document, and the panels told.
void Synchronise(ITBProject* project, const UIDRef& document)
{
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    // The count needs the session's project manager. Without one it is skipped, and the panels are
    // still redrawn.
    if (InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>()); manager)
        manager->NewSynchroniseWithDocument(document);
    utils->RedrawDSVs(32);
}

// Gathers the tables of the whole document up front, so the pickup walks a fixed list with a known
// count for its progress bar.
std::vector<UIDRef> DocumentTables(const UIDRef& document)
{
    std::vector<UIDRef> tables;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return tables;
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
        // A fresh list for each story, because GetStoryTables appends. A shared one would add the
        // tables of earlier stories again.
        UIDList found(document.GetDataBase());
        if (!story || !TBTextUtils::GetStoryTables(story, found)) continue;
        for (int32 t = 0; t < found.Length(); ++t) tables.push_back(found.GetRef(t));
    }
    return tables;
}

// The records a failed untagged-text pickup made leave the project again (their markers go
// with the aborted step).
void RemoveRecords(ITBProject* project, ITBRecordList* records, int32 keep)
{
    while (records->Length() > keep) records->Remove(records->Length() - 1);
    // Records are taken from the end, which leaves the first `keep` at their places. The index is
    // rebuilt once, after the last removal.
    project->BuildIndex();
}

// Chooses the field that receives picked-up text: the one with the fixed name if the record has
// it, else the first field not known to be a key. With a key field first and two plain ones after
// it, the second field is taken. A field without a definition counts as plain. Null means the
// record has nothing but key fields or no fields.
ITBField* TextField(ITBRecord* record)
{
    if (ITBField* named = record->GetFieldByName(PMString("Text_Deutsch"))) return named;
    for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (field && !(definition && definition->IsKeyField())) return field;
    }
    return nullptr;
}

// The page and layer of each frame of the story, from one composition, so that a walk over
// many stretches does not compose the story once per stretch.
class FramePlaces {
public:
    explicit FramePlaces(ITextModel* story)
    {
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        if (!companion) return;
        for (const IFrameListCompanion::FrameTextRange& shown : companion->GetFrameTextRanges()) {
            Place place{shown.fStart, shown.fSpan};
            if (shown.fSpan > 0) {
                // A frame whose page cannot be determined keeps its layer but is marked as not
                // found, so Find answers false for it. Empty frames are stored too, though a span
                // of 0 matches no position.
                place.fFound = TBTextUtils::DeterminePageNumberString(story, shown.fStart, place.fPage) == 0;
                place.fLayer = TBTextUtils::GetLayerName(story, shown.fStart, 1);
            }
            fPlaces.push_back(place);
        }
    }

    // The page string and layer name of the frame showing `at`; false when none shows it.
    bool Find(int32 at, PMString& page, PMString& layer) const
    {
        // Ranges are half open: a frame starting at 10 with a span of 5 shows 10 to 14. The
        // outputs are written as soon as a frame matches, even if the result is then false, so
        // read them after true.
        for (const Place& place : fPlaces) {
            if (at < place.fStart || at >= place.fStart + place.fSpan) continue;
            page = place.fPage;
            layer = place.fLayer;
            return place.fFound;
        }
        return false;
    }

private:
    struct Place {
        int32 fStart = -1;
        int32 fSpan = 0;
        bool fFound = false;
        PMString fPage = {};
        PMString fLayer = {};
    };
    std::vector<Place> fPlaces;
};

// A data source need not have these fields: a missing one is passed over without an error, and the
// pickup goes on.
void SetIfPresent(ITBRecord* record, const char* name, const PMString& content)
{
    ITBField* field = record->GetFieldByName(PMString(name));
    if (!field) return;
    field->SetContent(content, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
}

}  // namespace

// Appends to `tables` and does not clear it. A story without tables still gives kTrue; kFalse
// means the strand could not be had.
bool16 TBTextUtils::GetStoryTables(ITextModel* story, UIDList& tables)
{
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return kFalse;
    OwnedItemDataList owned;
    // The total length takes in the threads of table cells behind the primary text, so tables
    // nested in cells are found as well.
    items->CollectOwnedItems(0, story->TotalLength(), &owned);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (const OwnedItemData& item : owned) {
        if (item.fClassID != kTableFrameBoss) continue;
        InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
        // The anchored item is the table's frame. What goes into the list is the UID of the table
        // itself, on which DoCellFinder asks for ITableModel.
        if (frame) tables.Append(frame->GetTableUID());
    }
    return kTrue;
}

namespace TBTextPickups {

void DoPickUp(ITableModel* table, ITBProject* project, const PMString& fieldNames, const PMString& lookupFieldName,
              int16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
              ITBUpdateSuite::eCellSelectionAffectType mode)
{
    if (!table) return;
    InterfacePtr<ITBCellSelectionPickup> pickup(CreateCellSelectionPickup());
    if (!pickup) return;
    try {
        // Pickup takes the lookup field before the field names, the reverse of this function's own
        // parameters. Both are PMString, so the compiler would accept a swap.
        pickup->Pickup(lookupFieldName, fieldNames, deleteSurroundingText, prefix, suffix, table, BodyArea(table),
                       project, mode, kFalse, nullptr, kFalse);
    } catch (const TBError& error) {
        ShowError(error.GetErrorText());
        return;
    }
    IDataBase* db = ::GetUIDRef(table).GetDataBase();
    if (db && db->GetRootUID().IsValid()) Synchronise(project, UIDRef(db, db->GetRootUID()));
}

void DoCellFinder(const UIDRef& document, ITBProject* project, const PMString& fieldNames,
                  const PMString& lookupFieldName, int16 deleteSurroundingText, const PMString& prefix,
                  const PMString& suffix, ITBUpdateSuite::eCellSelectionAffectType mode, const PMString* scriptPath,
                  int16 scriptOncePerTable)
{
    // Starts as a success, so an early return, a cancel or the normal end keeps what was done. A
    // TBError alone turns it into a failure.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    if (!InterfacePtr<IStoryList>(document, IID_ISTORYLIST)) return;
    const std::vector<UIDRef> tables = DocumentTables(document);
    const int32 count = static_cast<int32>(tables.size());
    RangeProgressBar progress(PMString("Processing...", PMString::kDontTranslateDuringCall), 0, count, kFalse, kTrue);
    // Fewer updates (and cancel checks) on larger documents.
    const int32 step = count > 100 ? 5 : count > 10 ? 3 : 1;

    PMString script;
    if (scriptPath) {
        Utils<ITBUtils> utils;
        Utils<ITBFileUtils> files;
        if (!utils || !files || files->LoadUnicodeFile(utils->PMStringToSysFile(scriptPath), script) != kSuccess)
            script.Clear();
        // A script that failed to load is now an empty string, and the pickup still gets a pointer
        // to it. The global error code is reset so that the commands of the walk do not start
        // under an old error.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // One object for the whole walk, so that a script that fails is reported once.
    InterfacePtr<ITBCellSelectionPickup> pickup(CreateCellSelectionPickup());
    if (!pickup) return;
    try {
        for (int32 done = 0; done < count;) {
            InterfacePtr<ITableModel> table(tables[static_cast<size_t>(done)], IID_ITABLEMODEL);
            // Leaves the loop instead of going on to the next table: `done` advances after the
            // pickup, so a `continue` here would never end.
            if (!table) break;
            pickup->Pickup(lookupFieldName, fieldNames, deleteSurroundingText, prefix, suffix, table, BodyArea(table),
                           project, mode, kFalse, scriptPath ? &script : nullptr, scriptOncePerTable);
            ++done;
            // With 12 tables the step is 3: progress moves and a cancel is noticed after tables 3,
            // 6, 9 and 12. Tables done before a cancel stay picked up and are synchronised below.
            if (done % step != 0) continue;
            progress.SetPosition(done);
            if (progress.WasCancelled()) break;
        }
    } catch (const TBError& error) {
        sequence.SetState(kFailure);
        ShowError(error.GetErrorText());
        return;
    }
    Synchronise(project, document);
}

// Relies on the owned items coming in text order. For the range 10 to 30 with tables at 15 and 20
// it appends 10–15, 16–20 and 21–30. A table at the start, or two side by side, leaves an empty
// piece, which PickupUntaggedText drops by length.
void CreateRangesAroundTables(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges)
{
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!items) return;
    OwnedItemDataList owned;
    items->CollectOwnedItems(range.Start(), range.Length(), &owned);
    int32 current = range.Start();
    for (const OwnedItemData& item : owned) {
        if (item.fClassID != kTableFrameBoss) continue;
        ranges.push_back(RangeData(current, item.fAt));
        // A table takes its anchor character in the text; its cells lie in threads of their own.
        current = item.fAt + 1;
    }
    // Without a table this is the whole range. The minimum keeps the start of the last piece from
    // passing its end.
    ranges.push_back(RangeData(std::min(current, range.End()), range.End()));
}

ErrorCode MarkupTextRange(ITextModel* story, int32 start, int32 length, ITBProject* project, ITBRecord* record,
                          ITBField* field, ITBTagProcessorFactory::TextWriteBack* updater)
{
    Utils<ITBTextMarkers> markers;
    // The end marker goes in first, since a start marker would push the end along by one. For
    // start 100 and length 20 the end marker is inserted at 120, then the start marker at 100, and
    // the text now begins at 101. If the second insertion fails the first marker stays, so the
    // caller must abort its sequence.
    if (!markers ||
        !markers->InsertFieldMarker(story, start + length, ITBTagBoundsAttrData::eFieldEnd, project, record, field, 0) ||
        !markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, project, record, field, 0))
        return 1;
    if (updater) updater->UpdateFieldFromTextContent(project, record, field, story, start + 1, length);
    Utils<ITBCommands> commands;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ICommand> count(
        commands && db ? commands->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), project, record, field,
                                                                  nullptr)
                       : nullptr);
    if (!count) return 1;
    return commands->ProcessCommand(count);
}

int16 PickupUntaggedText(ITextModel* story, int32 start, int32 length, ITBProject* project)
{
    if (!story || !project) return 1;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    const UIDRef document(db, db ? db->GetRootUID() : kInvalidUID);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    Utils<ITBTextUtils> text;
    Utils<ITBReports> reports;
    if (!records || !utils || !text || !reports) return 1;

    // The text the frames show; the cells of tables lie after it in threads of their own.
    const int32 end = std::min(start + length, story->GetPrimaryStoryThreadSpan());
    K2Vector<RangeData> fields;
    if (end > start) text->GetMarkerRanges(story, start, end - start, fields, 0);
    // The sweep below moves forward through the range and needs the fields by start position.
    std::sort(fields.begin(), fields.end(), [](const RangeData& a, const RangeData& b) { return a.Start() < b.Start(); });
    K2Vector<RangeData> stretches;
    int32 current = start;
    for (const RangeData& field : fields) {
        if (field.Start() > current) CreateRangesAroundTables(story, RangeData(current, field.Start()), stretches);
        // The maximum copes with fields that overlap or lie inside each other. In the range 0 to
        // 100, fields at 10–20 and 15–30 leave the stretches 0–10 and 30–100.
        current = std::max(current, field.End());
    }
    if (current < end) CreateRangesAroundTables(story, RangeData(current, end), stretches);

    PMString documentName;
    reports->GetDocumentName(document, documentName);
    const PMString storyUID = PMString::AsNumber(static_cast<int32>(story->GetUIDRef().GetUID().Get()));

    // All stretches or none: a failure takes back the markers (the step is aborted) and the
    // records made so far.
    TBAbortableCmdSequenceContext sequence(kFailure);
    const int32 recordsBefore = records->Length();
    Utils<ITBTagProcessorFactory> processors;
    if (!processors) return 1;
    const std::unique_ptr<ITBTagProcessorFactory::TextWriteBack> updater(processors->NewTextWriteBack());
    // Taken before any marker goes in, so the frame ranges and the stretches use the same
    // positions.
    const FramePlaces places(story);
    const auto fail = [&](const PMString& why) -> int16 {
        RemoveRecords(project, records, recordsBefore);
        ShowError(why);
        return 1;
    };
    // Back to front, because each markup adds two marker characters. Marking a stretch at 10 first
    // would move one at 50 to 52.
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
        const RangeData& stretch = *it;
        // Drops the empty pieces between tables together with stretches of one or two characters.
        // Three characters are the least that make a record.
        if (stretch.Length() <= 2) continue;
        // Document name, story UID, start and length make the key, so picking up the same
        // unchanged stretch again gives the same key and is refused below.
        PMString key(documentName);
        key.Append(PMString("/0x"));
        key.Append(storyUID);
        key.Append(PMString("/"));
        key.AppendNumber(stretch.Start());
        key.Append(PMString("/"));
        key.AppendNumber(stretch.Length());
        ITBRecord* record = project->AddNewEmptyRecord(key);
        if (!record)
            return fail(PMString("Nothing was picked up: the data source already has a record with the key \"") + key +
                        PMString("\" (was this text picked up before?)."));
        ITBField* field = TextField(record);
        if (!field)
            return fail(PMString("Nothing was picked up: the data source has no field to take the text of \"") + key +
                        PMString("\"."));
        PMString page;
        PMString layer;
        // Text that no frame shows is still picked up, but without page, document name and layer.
        if (places.Find(stretch.Start(), page, layer)) {
            SetIfPresent(record, "Text_Seitenzahl", page);
            SetIfPresent(record, "Text_Dateiname", documentName);
            SetIfPresent(record, "Layer Name", layer);
        }
        if (MarkupTextRange(story, stretch.Start(), stretch.Length(), project, record, field, updater.get()) !=
            kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return fail(PMString("Nothing was picked up: the text of \"") + key + PMString("\" could not be marked up."));
        }
    }
    // Identifiers and index once for the whole walk, not once per stretch.
    project->BuildUniqueIdentifiers(records);
    project->BuildIndex();
    // Set before saving: from here on a failed save no longer takes the markers back.
    sequence.SetState(kSuccess);

    PMString message;
    if (project->Save(261, message, 0) != 0) {
        // Reloading would drop the new records while the document holds their markers.
        ShowError(PMString("The new records could not be saved: ") + message +
                  PMString(". They and their markers stay until the data source is saved."));
        return 1;
    }
    for (int32 i = utils->CountDSVs() - 1; i >= 0; --i)
        if (InterfacePtr<ITBDSV> view(utils->GetNthDSV(i), IID_ITBDSV); view) view->ShowAll();
    project->CreateFormattedContentForCustomFields(0, 0, 0, 257);
    utils->RedrawDSVs(32);
    if (Utils<ITBUtils> general; general) general->AutoCheckForErrorsIfNeeded(document);
    return 0;
}

}  // namespace TBTextPickups
