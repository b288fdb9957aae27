/*
 * Relinks field tags in three passes that share one kind of link record. ProcessTag and
 * ProcessAdornedFrame switch on the mode: collecting appends a record for a valid tag, the dry run
 * also fills in the record's new reference, and applying looks up a tag's current values and
 * re-points the document from the record found. The apply pass therefore needs the list a dry run
 * has filled, and the tags must still hold the values they had then. A failed script run is kept
 * in its record, which the apply pass then skips.
 */
#include "TBCustomRelinkTagProcessor.h"

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBLUACommandProcessor.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBRelinkRecordsTagProcessor.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "user/RangeProgressBar.h"

#include <string>
#include <utility>

namespace {

// The keyword that puts the table-cell rule in the script's place.
const char* const kTableCellRule = "droskel";

// Names are compared whole, so "Table1_NL" does not cover "Table1_NL Vertical" and both have to be
// listed.
bool16 IsTableCellRuleField(const PMString& name)
{
    for (const char* field : {"Table1_NL Vertical", "Table1_FR Vertical", "Table1_NL", "Table1_FR"})
        if (name == PMString(field)) return kTrue;
    return kFalse;
}

// The value goes in as text whatever it looks like, so a key such as 0012 is not entered as a
// number.
TBLUACommandProcessor::Variable RelinkVariable(const char* name, const PMString& value)
{
    TBLUACommandProcessor::Variable variable;
    variable.fName = PMString(name);
    variable.fType = TBLUACommandProcessor::kVariableText;
    variable.fText = value;
    return variable;
}

// Reads a value back from the list that was handed to the script. The first variable of that name
// wins, and an unknown name gives an empty string.
PMString RelinkValue(const K2Vector<TBLUACommandProcessor::Variable>& variables, const char* name)
{
    for (const TBLUACommandProcessor::Variable& variable : variables)
        if (variable.fName == PMString(name)) return variable.fText;
    return PMString();
}

// A plain, case-sensitive substring search: the word also counts inside a longer name or a script
// comment, which costs no more than an unneeded lookup. "LayerName" does not count as "layername".
bool16 ScriptMentions(const PMString& text, const char* word)
{
    return text.GetUTF8String().find(word) != std::string::npos ? kTrue : kFalse;
}

// The old values of a link as one text, each part after its length: no two sets of values
// give the same text.
std::u16string LinkIndexKey(const PMString& dataSource, const PMString& key, const PMString& field,
                            const PMString& recordID, const PMString& fieldID)
{
    std::u16string text;
    // The parts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc"; simply joined,
    // both would read "abc". An empty part still adds "0:", so its place is kept.
    for (const PMString* part : {&dataSource, &key, &field, &recordID, &fieldID}) {
        const std::u16string& units = part->Units();
        // The length counts UTF-16 units, the same units appended below. Its decimal digits are
        // ASCII, so they widen to char16_t unchanged.
        for (const char16_t c : std::to_string(units.size())) text.push_back(c);
        text.push_back(u':');
        text.append(units);
    }
    return text;
}

// (record ID, field ID) of the tabular cell the marker or frame shows; both empty for none.
std::pair<PMString, PMString> CellIDsOf(ITextModel* story, int32 start)
{
    std::pair<PMString, PMString> ids;
    Utils<ITBTagUtils> tags;
    // A failed lookup returns a new empty pair instead of ids, so a pair that was filled halfway
    // cannot get out.
    if (!tags || !tags->GetTabularFieldChildIDs(story, start, ids.first, ids.second)) return {};
    return ids;
}

// The same contract for a tagged frame, which is addressed by its UIDRef instead of a story
// position.
std::pair<PMString, PMString> CellIDsOf(const UIDRef& frame)
{
    std::pair<PMString, PMString> ids;
    Utils<ITBTagUtils> tags;
    if (!tags || !tags->GetTabularFieldChildIDs(frame, ids.first, ids.second)) return {};
    return ids;
}

}  // namespace

TBCustomRelinkTagProcessor::TBCustomRelinkTagProcessor(ITBProject* project, eMode mode,
                                                       TBRefCountedList<TBCustomRelinkTagData>& links,
                                                       const PMString& script, int32 total)
    : fLinks(links), fScript(script), fMode(mode), fProgressTotal(total), fProject(project)
{
    // Both flags are worked out once from the script. They decide whether the dry run fetches the
    // field content and layer name for a tag, and whether ExecuteLUA passes them on.
    fUsesFieldContent = ScriptMentions(fScript, "fieldcontent");
    fUsesLayerName = ScriptMentions(fScript, "layername");
    // The collecting pass gets no bar, as its total need not be known yet; DoProgressBar does
    // nothing without one.
    if (fMode != eCollectingLinkInformation)
        NewProgressBar(PMString("0x53500kTBFactoryDialogTitleTextKey"), static_cast<uint32>(fProgressTotal));
}

// Defined here because the unique_ptr members need the complete classes to delete them, and the
// header only declares those classes.
TBCustomRelinkTagProcessor::~TBCustomRelinkTagProcessor()
{
    DeleteProgressBar();
}

void TBCustomRelinkTagProcessor::NewProgressBar(const PMString& title, uint32 maximum)
{
    // The old bar goes first; otherwise the new one would be built while the old one still exists.
    DeleteProgressBar();
    fProgressBar = std::make_unique<RangeProgressBar>(title, 0, static_cast<int32>(maximum), kFalse, kFalse);
    fProgressCount = 0;
}

void TBCustomRelinkTagProcessor::DoProgressBar()
{
    // Without a bar the count does not move either.
    if (!fProgressBar) return;
    ++fProgressCount;
    // With a step of 100, tags 1 to 99 are only counted and tag 100 updates the bar, so a run of
    // 250 tags redraws it at 100 and 200.
    if (fProgressCount % fProgressStep != 0) return;
    PMString text("0x53500kTBCustomProcessingTextKey");
    // Translation has to come before the replacements: the placeholders belong to the translated
    // text, not to the key.
    text.Translate();
    TBStringUtils::Replace(text, PMString("^1"), PMString(std::to_string(fProgressCount).c_str()));
    TBStringUtils::Replace(text, PMString("^2"), PMString(std::to_string(fProgressTotal).c_str()));
    // The finished text holds numbers and is no longer a key, so it must not be looked up again.
    text.SetTranslatable(kFalse);
    fProgressBar->SetTaskText(text);
    fProgressBar->SetPosition(fProgressCount);
}

void TBCustomRelinkTagProcessor::DeleteProgressBar()
{
    fProgressBar.reset();
}

// Passes on the result of the handler for the mode. A skipped or unchanged tag also gives kTrue;
// kFalse comes from a failed script run in the dry run.
bool16 TBCustomRelinkTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    switch (fMode) {
        case eCollectingLinkInformation:
            return CollectTag(story, start, length, startMarker);
        case eDryRunLinkChanges:
            return DryRunTag(story, start, length, startMarker);
        case eApplyLinkChanges:
            return ApplyTag(story, start, length, startMarker);
    }
    // Reached only when the mode holds a value outside the enum.
    return kTrue;
}

// The counterpart of ProcessTag for tagged frames, with the same meaning of the result.
bool16 TBCustomRelinkTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* itemData)
{
    switch (fMode) {
        case eCollectingLinkInformation:
            return CollectFrame(frame, itemData);
        case eDryRunLinkChanges:
            return DryRunFrame(frame, itemData);
        case eApplyLinkChanges:
            return ApplyFrame(frame, itemData);
    }
    return kTrue;
}

// The null test comes first because the next one uses the marker. The three passes share this
// check, so the apply pass considers tags by the same rule as the dry run that made the records.
bool16 TBCustomRelinkTagProcessor::IsLinkValid(ITextModel* story, int32 start, int32 length,
                                               ITBTagBoundsAttrData* startMarker)
{
    return startMarker && startMarker->IsFieldOrLockedFieldMarker() && ShouldUpdateTextModel(story) &&
                   !IsOnLockedLayer(story, start, length)
               ? kTrue
               : kFalse;
}

// Appends a record even when one with the same values is there already, so two tags with one
// reference give two records. The pointer returned stays owned by the list.
TBCustomRelinkTagData* TBCustomRelinkTagProcessor::AddNewLink(const PMString& dataSource, const PMString& key,
                                                              const PMString& field, const PMString& recordID,
                                                              const PMString& fieldID)
{
    TBProjectRecordHelper reference;
    // The result is not needed here: GetState asks the helper what it found, so a reference that
    // does not resolve still gets a record, with fewer state bits.
    reference.Initialise(dataSource, key, field, 0);
    auto* link =
        new TBCustomRelinkTagData(1, dataSource, key, field, recordID, fieldID, GetState(reference, recordID, fieldID));
    fLinks.Append(link);
    return link;
}

// Looks the values up in an index that is brought up to date on the way, so a long list is not
// scanned again for each tag. The index holds plain pointers, which stay valid because fLinks
// holds the records, and it relies on the old values of a record not changing once indexed.
TBCustomRelinkTagData* TBCustomRelinkTagProcessor::FindLink(const PMString& dataSource, const PMString& key,
                                                            const PMString& field, const PMString& recordID,
                                                            const PMString& fieldID)
{
    // The list only grows while the processor runs; one that shrank is indexed anew.
    if (fLinks.Length() < fLinksIndexed) {
        fLinkIndex.clear();
        fLinksIndexed = 0;
    }
    // Goes on where the last call stopped: with 40 records indexed and 42 in the list, just
    // positions 40 and 41 are read.
    for (; fLinksIndexed < fLinks.Length(); ++fLinksIndexed) {
        TBCustomRelinkTagData* link = fLinks.GetAt(static_cast<uint32>(fLinksIndexed));
        if (!link) continue;
        // try_emplace leaves an existing entry alone, so the first record with these values wins;
        // a plain assignment would let the last one win.
        fLinkIndex.try_emplace(LinkIndexKey(link->GetProjectName(), link->GetKey(), link->GetFieldName(),
                                            link->GetRecordID(), link->GetFieldID()),
                               link);
    }
    const auto found = fLinkIndex.find(LinkIndexKey(dataSource, key, field, recordID, fieldID));
    return found == fLinkIndex.end() ? nullptr : found->second;
}

// The first three bits are independent: a link whose data source and record exist but whose field
// is gone still gets the first two.
int32 TBCustomRelinkTagProcessor::GetState(TBProjectRecordHelper& reference, const PMString& recordID,
                                           const PMString& fieldID)
{
    int32 state = 0;
    if (reference.GetProject()) state |= TBCustomRelinkTagData::kRelinkProjectFound;
    if (reference.GetRecord()) state |= TBCustomRelinkTagData::kRelinkRecordFound;
    if (reference.GetField()) state |= TBCustomRelinkTagData::kRelinkFieldFound;
    // The cell lookup below uses all three objects, and it needs both IDs. A link that is not a
    // tabular cell has empty IDs and stops here.
    if (!reference.GetProject() || !reference.GetRecord() || !reference.GetField() || recordID.IsEmpty() ||
        fieldID.IsEmpty())
        return state;
    int32 status = 0;
    PMString error;
    TBRefCountedPtr<ITBTabularData> data(
        reference.GetField()->QueryTabularData(reference.GetProject(), reference.GetRecord(), status, error, 0),
        kFalse);
    if (!data) return state;
    // The two IDs are matched separately, so both bits together say that each ID occurs in the
    // data, not that one cell carries both.
    if (data->MatchCellByID(nullptr, &recordID)) state |= TBCustomRelinkTagData::kRelinkRecordIDFound;
    if (data->MatchCellByID(&fieldID, nullptr)) state |= TBCustomRelinkTagData::kRelinkFieldIDFound;
    return state;
}

// One variable list serves both ways: it carries the old values in, and the new ones are read from
// it after the run.
bool16 TBCustomRelinkTagProcessor::ExecuteLUA(TBCustomRelinkTagData* link, const PMString& fieldContent,
                                              const PMString& layerName)
{
    K2Vector<TBLUACommandProcessor::Variable> variables;
    variables.push_back(RelinkVariable("datasource", link->GetProjectName()));
    variables.push_back(RelinkVariable("key", link->GetKey()));
    variables.push_back(RelinkVariable("fieldname", link->GetFieldName()));
    variables.push_back(RelinkVariable("recordID", link->GetRecordID()));
    variables.push_back(RelinkVariable("fieldID", link->GetFieldID()));
    // Optional variables are input only. They are not read back, so a script that changes them
    // does not affect the link.
    if (fUsesFieldContent) variables.push_back(RelinkVariable("fieldcontent", fieldContent));
    if (fUsesLayerName) variables.push_back(RelinkVariable("layername", layerName));

    // Created at the first script run and kept, so a pass that runs no script never builds one.
    if (!fLua) {
        fLua = std::make_unique<TBLUACommandProcessor>(TBLUACommandProcessor::kAllCommands);
        fLua->SetProject(fProject);
    }
    PMString result;
    // After a failure the result holds the message. The record keeps it and its new values are not
    // filled in; fError keeps the latest message for the whole run.
    if (!fLua->RunCommand(fScript, variables, &result)) {
        link->SetScriptError(result);
        link->SetScriptFailed(1);
        fError = result;
        return kFalse;
    }
    link->SetNewProjectName(RelinkValue(variables, "datasource"));
    link->SetNewKey(RelinkValue(variables, "key"));
    link->SetNewFieldName(RelinkValue(variables, "fieldname"));
    // Only a tabular cell's link has cell IDs to change.
    link->SetNewRecordID(link->HasChildIDs() ? RelinkValue(variables, "recordID") : PMString());
    link->SetNewFieldID(link->HasChildIDs() ? RelinkValue(variables, "fieldID") : PMString());
    // The new state describes the new reference, so a second helper looks it up. For a link
    // without cell IDs both new IDs are empty, and GetState stops after the data source, record
    // and field bits.
    TBProjectRecordHelper target;
    target.Initialise(link->GetNewProjectName(), link->GetNewKey(), link->GetNewFieldName(), 0);
    link->SetNewState(GetState(target, link->GetNewRecordID(), link->GetNewFieldID()));
    return kTrue;
}

// Lists the link as it stands. No script runs here, so the record's new values are not set.
bool16 TBCustomRelinkTagProcessor::CollectTag(ITextModel* story, int32 start, int32 length,
                                              ITBTagBoundsAttrData* startMarker)
{
    if (!IsLinkValid(story, start, length, startMarker)) return kTrue;
    const auto [recordID, fieldID] = CellIDsOf(story, start);
    AddNewLink(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(), recordID,
               fieldID);
    return kTrue;
}

bool16 TBCustomRelinkTagProcessor::DryRunTag(ITextModel* story, int32 start, int32 length,
                                             ITBTagBoundsAttrData* startMarker)
{
    if (!IsLinkValid(story, start, length, startMarker)) return kTrue;
    const auto [recordID, fieldID] = CellIDsOf(story, start);
    // Counted after the validity check, so skipped markers do not move the bar.
    DoProgressBar();
    PMString content, layer;
    // The range includes a marker character at each end. With start 10 and length 7 the markers
    // are at 10 and 16, and the content is the 5 characters from 11.
    if (fUsesFieldContent) TBTextUtils::GetTextContent(story, start + 1, length - 2, 0, content);
    if (fUsesLayerName) layer = GetLayerName(story, start, length);
    // The whole script must equal the keyword. This comes before AddNewLink because the rule adds
    // its own record, and only once it has found a cell.
    if (fScript == PMString(kTableCellRule)) {
        ApplyTableCellRule(story, start, startMarker, recordID, fieldID);
        return kTrue;
    }
    TBCustomRelinkTagData* link = AddNewLink(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                             startMarker->GetFieldName(), recordID, fieldID);
    return ExecuteLUA(link, content, layer);
}

// Every early return leaves the list untouched, so a marker outside a table, or at a position the
// data has no cell for, gets no record and is later passed over by the apply pass.
void TBCustomRelinkTagProcessor::ApplyTableCellRule(ITextModel* story, int32 start, ITBTagBoundsAttrData* startMarker,
                                                    const PMString& recordID, const PMString& fieldID)
{
    if (!IsTableCellRuleField(startMarker->GetFieldName())) return;
    Utils<ITBTableUtils> tables;
    int32 column = 0, row = 0;
    InterfacePtr<ITableModel> table(tables ? tables->QueryTablePos(story, start, column, row) : nullptr);
    if (!table) return;
    TBProjectRecordHelper reference;
    // Here the result does matter, because the field is used straight away below.
    if (!reference.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                              startMarker->GetFieldName(), 0))
        return;
    int32 status = 0;
    PMString error;
    TBRefCountedPtr<ITBTabularData> data(
        reference.GetField()->QueryTabularData(reference.GetProject(), reference.GetRecord(), status, error, 0),
        kFalse);
    // The table position is filled as column, row, but the cell calls take the row first: a marker
    // in column 2 of row 5 asks for GetCell(5, 2). The cell belongs to data, which stays in scope
    // until its IDs have been read.
    ITBTabularData::ICell* cell = data && data->CanGetCell(row, column) ? data->GetCell(row, column) : nullptr;
    if (!cell) return;
    TBCustomRelinkTagData* link = AddNewLink(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                             startMarker->GetFieldName(), recordID, fieldID);
    // The rule changes the cell IDs alone, yet the whole reference is set, because the apply pass
    // writes the new values and would otherwise write empty ones.
    link->SetNewProjectName(link->GetProjectName());
    link->SetNewKey(link->GetKey());
    link->SetNewFieldName(link->GetFieldName());
    link->SetNewRecordID(cell->GetRecordID());
    link->SetNewFieldID(cell->GetFieldID());
    TBProjectRecordHelper target;
    target.Initialise(link->GetNewProjectName(), link->GetNewKey(), link->GetNewFieldName(), 0);
    link->SetNewState(GetState(target, link->GetNewRecordID(), link->GetNewFieldID()));
}

// A marker pair moves with its counts in a step of its own: a step that fails part-way
// would leave a count moved for markers that were not, or a pair that names two records.
bool16 TBCustomRelinkTagProcessor::ApplyTag(ITextModel* story, int32 start, int32 length,
                                            ITBTagBoundsAttrData* startMarker)
{
    if (!IsLinkValid(story, start, length, startMarker)) return kTrue;
    DoProgressBar();
    const auto [recordID, fieldID] = CellIDsOf(story, start);
    // The lookup uses what the marker holds now, which must equal a record's old values. Tags with
    // the same reference all take the first such record.
    TBCustomRelinkTagData* link = FindLink(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                                           startMarker->GetFieldName(), recordID, fieldID);
    // Nothing is opened for a tag without a record, with a failed script or with no change, so
    // these leave the document alone.
    if (!link || link->HasScriptError() || link->IsUnchanged()) return kTrue;
    const std::pair<PMString, PMString> newCell(link->GetNewRecordID(), link->GetNewFieldID());
    // The sequence starts as a failure, so the early return below leaves it that way. Success is
    // set once the markers and the table's population data have both been dealt with.
    TBAbortableCmdSequenceContext sequence(kFailure);
    // newCell is passed by address, and just for a tabular cell; null stands for a link without
    // cell IDs. A failure here still returns kTrue, so one marker that cannot move is not reported
    // to the walk as an error.
    if (!TBRelinkRecordsTagProcessor::Repoint(story, start, length, link->GetProjectName(), link->GetKey(),
                                              link->GetFieldName(), link->GetNewProjectName(), link->GetNewKey(),
                                              link->GetNewFieldName(), link->HasChildIDs() ? &newCell : nullptr))
        return kTrue;
    if (link->HasChildIDs()) RepointTablePopulation(story, start, *link);
    sequence.SetState(kSuccess);
    return kTrue;
}

// Does nothing when the marker is not in a table or the table was not filled from a tabular field.
void TBCustomRelinkTagProcessor::RepointTablePopulation(ITextModel* story, int32 start,
                                                        const TBCustomRelinkTagData& link)
{
    Utils<ITBTableUtils> tables;
    int32 column = 0, row = 0;
    InterfacePtr<ITableModel> table(tables ? tables->QueryTablePos(story, start, column, row) : nullptr);
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(table && attributes ? attributes->QueryTablePopulationData(table)
                                                                        : nullptr);
    if (!population || population->GetType() != ITBTablePopulationData::kTabularField) return;
    ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
    bool16 changed = kFalse;
    // Pairs the address of each setting with that of its new value, so one loop can compare and
    // set the three.
    for (auto [setting, value] :
         {std::pair{&settings.fDataSource, &link.GetNewProjectName()}, std::pair{&settings.fRecord, &link.GetNewKey()},
          std::pair{&settings.fFieldName, &link.GetNewFieldName()}}) {
        // In a table with 12 cell markers that get one new reference, the first marker changes the
        // settings; the other 11 find them equal and write nothing.
        if (*setting == *value) continue;
        *setting = *value;
        changed = kTrue;
    }
    // The loop edited the population object through a reference; Assign then puts it on the table.
    if (changed) population->Assign(table);
}

// Locked and ordinary field frames both qualify; it is the lock on the layer that rules a frame
// out.
bool16 TBCustomRelinkTagProcessor::IsFrameValid(const UIDRef& frame, ITBPageItemData* itemData)
{
    return itemData &&
                   (itemData->GetType() == ITBPageItemData::kFieldFrame ||
                    itemData->GetType() == ITBPageItemData::kLockedFieldFrame) &&
                   !IsOnLockedLayer(frame)
               ? kTrue
               : kFalse;
}

bool16 TBCustomRelinkTagProcessor::CollectFrame(const UIDRef& frame, ITBPageItemData* itemData)
{
    if (!IsFrameValid(frame, itemData)) return kTrue;
    const auto [recordID, fieldID] = CellIDsOf(frame);
    AddNewLink(itemData->GetProjectName(), itemData->GetUniqueIdentifier(), itemData->GetFieldName(), recordID,
               fieldID);
    return kTrue;
}

bool16 TBCustomRelinkTagProcessor::DryRunFrame(const UIDRef& frame, ITBPageItemData* itemData)
{
    if (!IsFrameValid(frame, itemData)) return kTrue;
    // Counted even when the table-cell rule is in use, so the bar moves although no record is
    // made.
    DoProgressBar();
    const auto [recordID, fieldID] = CellIDsOf(frame);
    const PMString layer = fUsesLayerName ? GetLayerName(frame) : PMString();
    // The table-cell rule needs a marker's position in a table, which a frame does not have, so a
    // frame gets no record under it.
    if (fScript == PMString(kTableCellRule)) return kTrue;
    TBCustomRelinkTagData* link = AddNewLink(itemData->GetProjectName(), itemData->GetUniqueIdentifier(),
                                             itemData->GetFieldName(), recordID, fieldID);
    // A frame has no text range to read, so a script that mentions fieldcontent gets it as an
    // empty string.
    return ExecuteLUA(link, PMString(), layer);
}

// The frame keeps the tabular command it has: only its tag and the counts change.
bool16 TBCustomRelinkTagProcessor::ApplyFrame(const UIDRef& frame, ITBPageItemData* itemData)
{
    if (!IsFrameValid(frame, itemData)) return kTrue;
    DoProgressBar();
    const auto [recordID, fieldID] = CellIDsOf(frame);
    TBCustomRelinkTagData* link = FindLink(itemData->GetProjectName(), itemData->GetUniqueIdentifier(),
                                           itemData->GetFieldName(), recordID, fieldID);
    if (!link || link->HasScriptError() || link->IsUnchanged()) return kTrue;
    // As in ApplyTag, the sequence counts as failed until Retag succeeds, and the walk gets kTrue
    // either way.
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (TBRelinkRecordsTagProcessor::Retag(frame, itemData, link->GetNewProjectName(), link->GetNewKey(),
                                           link->GetNewFieldName()))
        sequence.SetState(kSuccess);
    return kTrue;
}
