/*
 * Updates the placed fields a walk hands over with the current content of their data sources.
 * ProcessTag takes one marker pair through filters and lock checks, looks up project, record and
 * field, and populates the text between the markers; ProcessTable may instead refill a whole
 * tabular-field table. Frame and lock data of the current story is cached in fStoryFrames, while
 * fShowHideSpline and fShowHideField carry show/hide work from marker to marker.
 * PostProcessStoryRange has to follow each range, since it applies the last show/hide actions and
 * collects changed stories. ApplyPaginationRules works on those stories, so it belongs after the
 * ranges.
 */
#include "TBUpdateDocumentTagProcessor.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRulePersistData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBUserDataProviderData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBFieldContentContext.h"
#include "TBProjectRecordHelper.h"
#include "ITBTableUtils.h"
#include "TBTextCommandPreProcessDisabler.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "tables/ITableModel.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/RangeProgressBar.h"

namespace {

// The spline that holds a text frame: the graphic frame above it in the hierarchy.
UIDRef SplineOfFrame(IDataBase* db, UID frame)
{
    InterfacePtr<IHierarchy> hierarchy(db, frame, IID_IHIERARCHY);
    if (!hierarchy) return UIDRef::gNull;
    const UID spline = hierarchy->GetParentUID();
    return spline.IsValid() ? UIDRef(db, spline) : UIDRef::gNull;
}

// Answers only whether at least one entry hides or shows; other kinds of action do not count, and
// an item without entries gives kFalse.
bool16 HasShowHideEntry(ITBPaginationPageItemAttributes* attributes)
{
    for (int32 i = attributes->CountActionEntries() - 1; i >= 0; --i) {
        const int16 type = attributes->GetActionEntry(i).fType;
        if (type == ITBPaginationPageItemAttributes::kHideAction ||
            type == ITBPaginationPageItemAttributes::kShowAction)
            return kTrue;
    }
    return kFalse;
}

// The project manager of the workspace the host runs in; nil when it cannot be reached.
InterfacePtr<ITBProjectManager> QueryProjectManager()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBProjectManager>();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return InterfacePtr<ITBProjectManager>();
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

// A placement whose record its data source no longer has is marked as the check against the
// data marks one it cannot resolve, in the update's own step, so that it shows and one undo
// takes the update back whole.
void MarkWithoutRecord(ITextModel* story, int32 index, const ITBTagBoundsAttrData* marker)
{
    Utils<ITBTextMarkers> markers;
    // A marker already in error 1 is left alone, so repeated updates do not rewrite it. The
    // additional data is read first because applying the attribute again may replace the marker
    // that holds it; it is written back only if there was some.
    if (!markers || marker->GetError() == 1) return;
    const PMString additional = markers->GetAdditionalMarkerData(story, index);
    if (!markers->ApplyCharAttribute(story, index, static_cast<ITBTagBoundsAttrData::eBoundsType>(marker->GetType()),
                                     marker->GetProjectName(), marker->GetUniqueIdentifier(), marker->GetFieldName(),
                                     1, kTrue))
        return;
    if (!additional.IsEmpty()) markers->SetAdditionalMarkerData(story, index, additional);
}

}  // namespace

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(TBUpdateDocumentStats* stats) : fStats(stats) {}

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(ITBProductGroupWrapper* wrapper,
                                                           TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(wrapper), fStats(stats)
{
}

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(const K2Vector<PMString>& projectNames,
                                                           TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(projectNames), fStats(stats)
{
}

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(TBRefCountedList<ITBTabularData>& tabularData,
                                                           TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(tabularData), fStats(stats)
{
}

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(const PMString& projectName, const PMString& fieldName,
                                                           TBUpdateDocumentStats* stats)
    : TBFilteredUpdateTagProcessor(projectName, fieldName), fStats(stats)
{
}

TBUpdateDocumentTagProcessor::TBUpdateDocumentTagProcessor(const K2Vector<TBTabularFieldUpdateCriteria>& criteria)
    : TBFilteredUpdateTagProcessor(criteria), fScanPending(kFalse), fReapplyRuleSets(kFalse)
{
}

TBUpdateDocumentTagProcessor::~TBUpdateDocumentTagProcessor()
{
    DestroyProgressBar();
}

bool16 TBUpdateDocumentTagProcessor::ProcessTag(ITextModel* story, int32 position, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker,
                                                bool16)
{
    if (!startMarker || !story) return kTrue;
    LogTag(startMarker, "Tag Found");

    // The scan waits for the first marker of a range, so ranges without markers cost nothing. When
    // the story has no frame list the scan stays pending, the marker is skipped and the next one
    // tries again.
    if (fScanPending) {
        if (!ScanForShowHideActions(story)) return kTrue;
        fScanPending = kFalse;
    }
    // Show/hide actions are applied once a spline is left, with the last field noted in it. For
    // markers in splines A, A, B, the actions of A run at the first marker in B, and those of B in
    // PostProcessStoryRange. This stands ahead of the lock and filter checks, so that a marker
    // skipped below still closes the spline before it.
    if (fShowHideEnabled) {
        const UIDRef spline = GetSplineContaining(story, position);
        if (fShowHideSpline != UIDRef::gNull && fShowHideSpline != spline) ApplyPendingShowHideActions();
        if (fShowHideSpline != spline) {
            fShowHideSpline = spline;
            fShowHideField.Reset();
        }
    }

    if (TBTextUtils::IsTextModelLocked(story)) {
        if (startMarker->IsFieldMarker()) LogTag(startMarker, "Is in a locked text model so will not be updated");
        return kTrue;
    }
    if (!startMarker->IsFieldMarker()) {
        LogTag(startMarker, "Not a field marker");
        return kTrue;
    }
    const PMString& projectName = startMarker->GetProjectName();
    if (FilteringByProject() && !IsUpdateProject(projectName)) {
        if (fStats && !IsFilteredUpdate() && !projectName.IsEmpty()) fStats->AddOtherDataSource(projectName);
        LogTag(startMarker, "Not for this project");
        return kTrue;
    }
    if (IsFilteredUpdate() && !IsUpdateField(story, position, startMarker)) {
        LogTag(startMarker, "Field is not in the list of fields to be updated");
        return kTrue;
    }

    // Found out here but acted on in stages: a missing project is not reported for a locked field,
    // and its cell style is kept, yet a missing record or field is still counted. The field itself
    // is turned away only after it has been noted for the show/hide actions.
    const bool16 onLockedLayer = IsFieldOnLockedLayer(story, position, length);
    // `length` counts both markers. With position 10 and length 7 the markers sit at 10 and 16 and
    // the content is the 5 characters from 11 to 15, hence position + 1 and length - 2.
    if (length > 0 && TBTextUtils::RangeContainsOnlySpecialChars(story, position + 1, length - 2)) {
        LogTag(startMarker,
               "Content contains only 'special' characters, such as the 'page number' special char and will not be "
               "updated");
        return kTrue;
    }

    // Looked up at the first marker that gets this far and then kept. Without a manager no field
    // could be resolved, so the answer is kFalse, unlike the kTrue of a skipped marker.
    if (!fProjectManager) fProjectManager = QueryProjectManager();
    if (!fProjectManager) return kFalse;
    InterfacePtr<ITBProject> project(fProjectManager->QueryProjectByName(projectName, kFalse));
    if (!project) {
        if (!onLockedLayer && fStats) fStats->AddToMissingProjects(WideString(projectName));
        LogTag(startMarker, "Datasource not found or failed to load");
        return kTrue;
    }
    ITBRecord* record = project->FindRecord(startMarker->GetUniqueIdentifier());
    if (!record) {
        LogTag(startMarker, "Record not found");
        if (fStats)
            fStats->FieldWithoutRecord(projectName, startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
        MarkWithoutRecord(story, position, startMarker);
        if (endMarker) MarkWithoutRecord(story, position + length - 1, endMarker);
        return kTrue;
    }
    ITBField* field = record->GetFieldByName(startMarker->GetFieldName());
    if (!field) {
        LogTag(startMarker, "Field does not exist");
        if (fStats) fStats->FieldNeedsRemoving();
        return kTrue;
    }

    // Cell styles change what the cell shows: content on a locked layer keeps its own.
    if (!onLockedLayer) {
        int32 column = 0;
        int32 row = 0;
        // Outside a table the query gives no table and the step is skipped. The position comes
        // back as column, then row, while ReapplyCellStyle takes row, then column.
        InterfacePtr<ITableModel> table(TBTextUtils::QueryTablePos(story, position, column, row));
        if (table) ReapplyCellStyle(table, row, column, record);
    }

    // Content set without its record has no formatted text yet: the document shows the
    // formatted text, never the raw value behind it.
    if (!field->IsFormattedValid()) field->CreateFormattedContent(record);

    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) {
        LogTag(startMarker, "Field Definition Is Missing");
        return kTrue;
    }
    // Noted before the remaining checks, so a field excluded from updates, on a locked layer or
    // already current still supplies the record by which its spline is shown or hidden. A later
    // field in the same spline replaces it.
    fShowHideField.SetProject(project);
    fShowHideField.SetProduct(record);
    fShowHideField.SetField(field);
    if (definition->GetExcludeFromDocumentUpdate()) {
        LogTag(startMarker, "Field is flagged not to update");
        return kTrue;
    }
    if (onLockedLayer) {
        if (fStats) fStats->FieldNotUpdatedDueToLockedLayer();
        LogTag(startMarker, "Is on a locked layer and will not be updated");
        return kTrue;
    }
    // The range covers the content only: Start() - 1 is the start marker and End() the end marker.
    // The steps after population rely on these ends, although the new text may be longer or
    // shorter than the old.
    InDesign::TextRange range(story, position + 1, length - 2);
    // Markers that already say exactly this: applying them again would change nothing, at
    // the cost of a copy of each.
    const auto markersSay = [&](int16 error) {
        return startMarker->GetType() == ITBTagBoundsAttrData::eFieldStart && startMarker->GetError() == error &&
               endMarker && endMarker->GetType() == ITBTagBoundsAttrData::eFieldEnd &&
               endMarker->GetError() == error && endMarker->GetProjectName() == projectName &&
               endMarker->GetUniqueIdentifier() == startMarker->GetUniqueIdentifier() &&
               endMarker->GetFieldName() == startMarker->GetFieldName();
    };
    // Most fields of an update show their content already: a plain field whose marker runs
    // no command (its data is empty) and whose markers are current is left as it is without
    // a command sequence of its own, as population would leave it.
    if (InterfacePtr<const ITextAttrString> data(startMarker, IID_ITEXTATTRSTRING);
        (!data || data->Get().IsEmpty()) && markersSay(0) && ShowsPlainContent(range, field)) {
        LogTag(startMarker, "Determining field type");
        LogTag(startMarker, "Content matched, no update");
        if (record->GetSynchroniseStatus() == ITBRecord::kDeleted && fStats) fStats->FieldNeedsRemoving();
        return kTrue;
    }

    // Aborted on every way out but the last line, an exception from population included,
    // so that a failing field keeps its old text and markers.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBUpdateFieldKey"));

    TBFieldContentContext context(startMarker, project, record, field);
    bool16 changed = kFalse;
    bool16 removeMarkers = kFalse;
    const int32 result = PopulateFieldContent(range, project, record, field, startMarker, kTrue, changed, &context,
                                              removeMarkers, fStats);

    // Only result 2 becomes error 1 on the markers; any other result stands for 0. If the text is
    // unchanged, the result is 2 and both markers still say 0, markersSay(1) is false and both are
    // written again, so the error state can change without the text. Changed text has its markers
    // rewritten in any case.
    const int16 error = result == 2 ? 1 : 0;
    const bool16 markersCurrent = !changed && markersSay(error);
    if (!markersCurrent) {
        Utils<ITBTextMarkers> markers;
        // Has to be read before the start marker is applied again, which may replace the marker
        // and its data; the value goes back on after both markers are written.
        const PMString additionalData = markers->GetAdditionalMarkerData(story, position);
        LogTag(startMarker, "Applying character attributes");
        // The names are copied: applying the attribute again may replace the marker they live in.
        const PMString name(projectName);
        const PMString recordKey(startMarker->GetUniqueIdentifier());
        const PMString markerField(startMarker->GetFieldName());
        if (!markers->ApplyCharAttribute(story, range.Start() - 1, ITBTagBoundsAttrData::eFieldStart, name, recordKey,
                                         markerField, error, kTrue)) {
            LogTag(startMarker, 446);
            return kFalse;
        }
        if (!markers->ApplyCharAttribute(story, range.End(), ITBTagBoundsAttrData::eFieldEnd, name, recordKey,
                                         markerField, error, kTrue)) {
            LogTag(startMarker, 452);
            return kFalse;
        }
        if (!additionalData.IsEmpty()) markers->SetAdditionalMarkerData(story, position, additionalData);
    }
    if (definition->GetType() == ITBFieldDefinition::kFormattingRule)
        StoreRuleFieldData(range, definition, project, record, field, context);
    if (changed) {
        if (fStats) fStats->FieldUpdated();
        LogTag(startMarker, "Updated formatted field");
        fStoryChanged = kTrue;
    }
    if (record->GetSynchroniseStatus() == ITBRecord::kDeleted && fStats) fStats->FieldNeedsRemoving();
    if (removeMarkers) {
        // Only the markers go, not the table between them: a lone marker is taken out with
        // the markers' hook, which would take the whole field, suspended.
        TBTextCommandPreProcessDisabler markersOnly;
        // The end marker first, so that the start marker's index stays where it is.
        TBTextUtils::DeleteText(story, range.End(), 1);
        TBTextUtils::DeleteText(story, range.Start() - 1, 1);
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

// Decides for the whole story whether the spline of one of its frames carries a hide or show
// action. If none does, ProcessTag does not ask for the spline of a marker, which would need the
// composed frame map. kFalse means there was no frame list to look at.
bool16 TBUpdateDocumentTagProcessor::ScanForShowHideActions(ITextModel* story)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames) return kFalse;
    IDataBase* db = ::GetDataBase(story);
    fShowHideEnabled = kFalse;
    for (int32 i = frames->GetFrameCount() - 1; i >= 0; --i) {
        const UID frame = frames->GetNthFrameUID(i);
        if (!frame.IsValid()) break;
        const UIDRef spline = SplineOfFrame(db, frame);
        if (spline == UIDRef::gNull) break;
        InterfacePtr<ITBPaginationPageItemAttributes> attributes(spline, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (attributes && HasShowHideEntry(attributes)) fShowHideEnabled = kTrue;
    }
    return kTrue;
}

// Holds one story at a time: the same story gets its cached entry back, another story replaces it
// whole. fLocked has one value per frame, in frame list order; a story without a frame list ends
// up with none and counts as having no locked frame. The returned reference is to the member, so
// it shows another story's data once FramesOf is called with one.
TBUpdateDocumentTagProcessor::StoryFrames& TBUpdateDocumentTagProcessor::FramesOf(ITextModel* story)
{
    const UIDRef ref = story->GetUIDRef();
    if (ref == fStoryFrames.fStory) return fStoryFrames;
    fStoryFrames = StoryFrames{ref, {}, kFalse, std::nullopt};
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    IDataBase* db = ::GetDataBase(story);
    for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) {
        fStoryFrames.fLocked.push_back(IsOnLockedLayer(UIDRef(db, frames->GetNthFrameUID(i))));
        if (fStoryFrames.fLocked.back()) fStoryFrames.fAnyLocked = kTrue;
    }
    return fStoryFrames;
}

// Calling FramesOf first makes sure the cached entry belongs to this story before its map is read
// or built. The map is built at first need and then shared by the lock check and the show/hide
// spline lookup.
const TBStoryFrameMap& TBUpdateDocumentTagProcessor::FrameMapOf(ITextModel* story)
{
    StoryFrames& frames = FramesOf(story);
    if (!frames.fMap) frames.fMap.emplace(story);
    return *frames.fMap;
}

bool16 TBUpdateDocumentTagProcessor::IsFieldOnLockedLayer(ITextModel* story, int32 position, int32 length)
{
    // Without a locked frame the story is not composed at all.
    if (!FramesOf(story).fAnyLocked) return kFalse;
    // The map picks the one frame that decides for the field, and its index is looked up in
    // fLocked. With locked values {no, yes, no} an index of 1 gives kTrue; -1, or 3 and above,
    // counts as not locked.
    const int32 judged = FrameMapOf(story).GetJudgedFrameIndex(position, length);
    const std::vector<bool16>& locked = fStoryFrames.fLocked;
    return judged >= 0 && judged < static_cast<int32>(locked.size()) ? locked[static_cast<size_t>(judged)] : kFalse;
}

UIDRef TBUpdateDocumentTagProcessor::GetSplineContaining(ITextModel* story, int32 position)
{
    if (!story) return UIDRef::gNull;
    const TBStoryFrameMap& map = FrameMapOf(story);
    const int32 index = map.GetFrameIndex(position);
    if (index < 0) return UIDRef::gNull;
    return SplineOfFrame(::GetDataBase(story), map.GetNthFrame(index).GetUID());
}

// Uses the spline and field noted so far, so callers run it before they overwrite or reset either.
// If no field of the spline got as far as being noted, nothing is shown or hidden.
void TBUpdateDocumentTagProcessor::ApplyPendingShowHideActions()
{
    if (fShowHideSpline == UIDRef::gNull) return;
    if (fShowHideField.GetProject() && fShowHideField.GetProduct() && fShowHideField.GetField())
        ApplyShowHideActions(fShowHideSpline, fShowHideField.GetProject(), fShowHideField.GetProduct());
}

// The actions are evaluated against a group, so the single record is wrapped as the one selected
// product of a temporary group. Gives kTrue only if a hide or show was carried out; a failed
// evaluation changes nothing.
bool16 TBUpdateDocumentTagProcessor::ApplyShowHideActions(const UIDRef& spline, ITBProject* project, ITBRecord* record)
{
    if (!project || !record) return kFalse;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(spline, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return kFalse;

    Utils<ITBClassFactory> factory;
    // New wrappers start without references: the group is held here, the product by the
    // group once appended.
    ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(project);
    if (!group) return kFalse;
    group->AddRef();
    ITBProductGroupWrapper* product = factory->NewProductWrapper(project, record, kFalse);
    if (!product) {
        group->Release();
        return kFalse;
    }
    product->SetSelected(kTrue);
    product->SetIndexInParent(0);
    group->Append(product);

    K2Vector<int16> actions;
    PMString error;
    const int32 failed = attributes->EvaluateActions(group, actions, error);
    group->Release();
    if (failed != 0) return kFalse;

    bool16 acted = kFalse;
    // Carried out in order, so the last one decides: hide followed by show ends with the spline
    // shown.
    for (const int16 action : actions) {
        if (action == ITBPaginationPageItemAttributes::kHideAction) {
            ShowHideSpline(spline, kFalse);
            acted = kTrue;
        } else if (action == ITBPaginationPageItemAttributes::kShowAction) {
            ShowHideSpline(spline, kTrue);
            acted = kTrue;
        }
    }
    return acted;
}

void TBUpdateDocumentTagProcessor::ReapplyCellStyle(ITableModel* table, int32 row, int32 column, ITBRecord* record)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) return;
    // A style the cell cannot take leaves the cell as it was; the field is still updated.
    if (attributes->ReapplyCellStyle(table, GridAddress(row, column), record, nullptr, nullptr) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBUpdateDocumentTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

// Answers kTrue only when the manager reports an update. The manager is taken from the root object
// of the rule's own database, so it belongs to the document the rule lives in. A failure is logged
// if it carries a message and is not passed on.
bool16 TBUpdateDocumentTagProcessor::ProcessFormattingRule(const UIDRef& rule)
{
    // The main road's rules pass has updated the rules already and turns this off.
    if (!fUpdateRules) return kFalse;
    InterfacePtr<ITBRulePersistData> data(rule, IID_ITBRULEPERSISTDATA);
    if (!data || data->GetRuleName().empty()) return kFalse;
    IDataBase* db = rule.GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> manager(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!manager) return kFalse;
    UIDList rules(rule);
    bool16 updated = kFalse;
    PMString message;
    if (manager->UpdatePageItemIfNecesary(rules, updated, message, fStats) != kSuccess && !message.IsEmpty())
        LogMessage(message);
    return updated;
}

// Decides between refilling a table whole and leaving its cells to ProcessTag. kFalse is given
// once the table has been dealt with here; a check that does not fit gives kTrue, so the cells'
// own markers are still updated one by one.
bool16 TBUpdateDocumentTagProcessor::ProcessTable(ITableModel* table)
{
    // Answering true leaves the table to the walk: its cells' markers are updated one by one.
    // An update restricted to tabular-field criteria is about those cells, never whole tables.
    if (!table || HasTabularFieldCriteria()) return kTrue;
    Utils<ITBTableUtils> tables;
    InterfacePtr<ITextModel> story(tables ? tables->QueryTextModel(table) : nullptr);
    if (!story || TBTextUtils::IsTextModelLocked(story)) return kTrue;
    const int32 anchor = tables->GetAnchorIndex(table);
    // The table is judged by the layer of its anchor, one character long. A table without an
    // anchor is left to the walk, as is one on a locked layer; ProcessTag then makes its own layer
    // check for the fields in the cells.
    if (anchor < 0 || IsOnLockedLayer(story, anchor, 1)) return kTrue;

    InterfacePtr<ITBTablePopulationData> population;
    try {
        population.reset(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table));
    } catch (const TBError& failure) {
        LogMessage(PMString("Table population data cannot be read: ") + failure.GetErrorText());
        return kTrue;
    }
    if (!population || population->GetType() != ITBTablePopulationData::kTabularField) return kTrue;
    const ITBTablePopulationData::TabularFieldSettings source = population->GetTabularFieldSettings();
    if (FilteringByProject() && !IsUpdateProject(source.fDataSource)) return kTrue;
    if (IsFilteredUpdate() && !IsUpdateField(source.fDataSource, source.fRecord, source.fFieldName)) return kTrue;

    TBProjectRecordHelper reference;
    if (!reference.Initialise(source.fDataSource, source.fRecord, source.fFieldName, 0)) {
        LogMessage("Table's tabular field not found");
        return kTrue;
    }
    InterfacePtr<ITBUserDataProviderData> options(reference.GetProject(), IID_ITBUSERDATAPROVIDERDATA);
    // A data source without these options is treated as allowing the structure update; only an
    // explicit no sends the table to the cell walk.
    if (options && !options->GetUpdateTablesStructureForTabularFields()) return kTrue;
    if (source.fUpdateStrategy == ITBTablePopulationData::kRecreateTable ||
        source.fUpdateStrategy == ITBTablePopulationData::kPopulatePrototype)
        return kTrue;

    int32 status = 0;
    PMString errorText;
    InterfacePtr<ITBTabularData> data(reference.GetField()->QueryTabularData(
        reference.GetProject(), reference.GetRecord(), status, errorText, kTrue));
    if (!data || status != 0) {
        LogMessage(PMString("Table's tabular data cannot be made: ") + errorText);
        return kTrue;
    }

    if (source.fUpdateStrategy == ITBTablePopulationData::kPopulateFromFormattingRule) {
        // This strategy gives kFalse whether or not the replacement worked: the cells are not
        // walked even when the rule is missing, which is reported instead. A replacement counts as
        // one updated field, whatever the table's size.
        if (population->ReplaceAndPopulateFR(table, source.fRuleName, data)) {
            if (fStats) fStats->FieldsUpdated(1);
            fStoryChanged = kTrue;
            LogMessage("Table replaced through its formatting rule");
        } else {
            if (fStats) fStats->AddInvalidOrMissingTableRule(WideString(source.fRuleName));
            LogMessage(PMString("Table's formatting rule not found: ") + source.fRuleName);
        }
        return kFalse;
    }

    // A population that fails half way is taken back whole, and the cells are then walked.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBUpdateFieldKey"));
    int32 populated = 0;
    int32 result = 1;
    try {
        result = data->PopulateTable(table, population, kTrue, populated);
    } catch (const TBError& failure) {
        LogMessage(PMString("Table repopulation failed: ") + failure.GetErrorText());
        return kTrue;
    }
    // A table whose every row collapsed away is gone: that is the data's answer too.
    if (result != 0 && result != kTBTableCollapsedErr) {
        LogMessage("Table repopulation failed");
        return kTrue;
    }
    sequence.SetState(kSuccess);
    // Adds the number PopulateTable reported: 12 populated raise the statistics by 12, where the
    // rule strategy above adds 1.
    if (fStats) fStats->FieldsUpdated(populated);
    fStoryChanged = kTrue;
    LogMessage("Table repopulated from its tabular field");
    return kFalse;
}

void TBUpdateDocumentTagProcessor::PreProcessStory(const UIDRef&)
{
    // Starting each story empty makes FramesOf read the frames and layers again, even if the same
    // story is walked twice in a row and changed in between.
    fStoryFrames = StoryFrames();
    LogMessage("PreProcessStory");
}

void TBUpdateDocumentTagProcessor::PostProcessStory(const UIDRef&)
{
    LogMessage("PostProcessStory");
}

void TBUpdateDocumentTagProcessor::PreProcessStoryRange(const UIDRef&, int32, int32)
{
    // Tracks one range only: ProcessTag and ProcessTable set it when they change something, and
    // PostProcessStoryRange reads it to decide on pagination.
    fStoryChanged = kFalse;
}

void TBUpdateDocumentTagProcessor::PostProcessStoryRange(const UIDRef& story, int32, int32)
{
    fScanPending = kTrue;
    if ((fWantPaginationRules && fStoryChanged) || fForcePaginationRules) {
        // A story goes in once, however many of its ranges changed. The first one starts the list
        // from its reference, which also fixes the database that the later UIDs are added under.
        if (fPaginationStories.IsEmpty())
            fPaginationStories = UIDList(story);
        else if (fPaginationStories.Location(story.GetUID()) < 0)
            fPaginationStories.Append(story.GetUID());
    }
    // The last spline has no following marker to trigger its actions, so they run here. The resets
    // come after, as they clear what the call needs and keep a spline of this range from being
    // taken up in the next.
    ApplyPendingShowHideActions();
    fShowHideSpline = UIDRef::gNull;
    fShowHideField.Reset();
}

bool16 TBUpdateDocumentTagProcessor::RequiresRuleSetProcessing()
{
    return fReapplyRuleSets;
}

bool16 TBUpdateDocumentTagProcessor::ProcessRuleSetStory(ITextModel*, RangeData*)
{
    return kFalse;
}

bool16 TBUpdateDocumentTagProcessor::ShouldProcessIndividualTags(ITextModel*)
{
    return kTrue;
}

// Works through the stories PostProcessStoryRange collected, so it has an effect only after ranges
// have been walked. The two flags are read again for each story: switching both off in between
// skips the stories already collected.
bool16 TBUpdateDocumentTagProcessor::ApplyPaginationRules()
{
    bool16 result = kFalse;
    for (int32 i = 0; i < fPaginationStories.Length(); ++i) {
        if (!fWantPaginationRules && !fForcePaginationRules) continue;
        result = ApplyPaginationRulesToTextModel(fPaginationStories.GetRef(i));
    }
    return result;
}

bool16 TBUpdateDocumentTagProcessor::ApplyPaginationRulesToTextModel(const UIDRef& storyRef)
{
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    if (!story) return kTrue;
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames) return kTrue;
    IDataBase* db = storyRef.GetDataBase();
    // Several frames may share a spline, and the rules run once per spline: frames in splines 7, 7
    // and 9 give the list 7, 9. Frames without a spline are left out. The list is finished before
    // the first rule runs, so no rule acts while the frame list is being read.
    UIDList splines(fPaginationStories.GetDataBase());
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
        const UIDRef spline = SplineOfFrame(db, frames->GetNthFrameUID(i));
        if (spline == UIDRef::gNull) continue;
        if (splines.Location(spline.GetUID()) < 0) splines.Append(spline.GetUID());
    }
    ApplyPostPaginationRules(splines);
    return kFalse;
}

void TBUpdateDocumentTagProcessor::ApplyPostPaginationRules(const UIDList& splines)
{
    for (int32 i = 0; i < splines.Length(); ++i) ApplyPostPaginationRules(splines.GetRef(i));
}

void TBUpdateDocumentTagProcessor::ImageBoxUpdated(const UIDRef&)
{
    if (fStats) fStats->FieldUpdated();
}

// For a total of 5, a call with 0 opens the bar, 1 to 4 move it and 5 closes it. Without an open
// bar the steps in between do nothing.
void TBUpdateDocumentTagProcessor::ProgressCallback(int32 done, int32 total)
{
    if (done == 0) {
        CreateProgressBar(total);
    } else if (done == total) {
        DestroyProgressBar();
    } else if (fProgressBar) {
        fProgressBar->SetPosition(done);
    }
}

void TBUpdateDocumentTagProcessor::CreateProgressBar(int32 total)
{
    // Closing the old bar first keeps two from being up together, as the assignment below would
    // build the new one before freeing the old.
    DestroyProgressBar();
    fProgressBar = std::make_unique<RangeProgressBar>(PMString("0x53500kTBUpdatingFieldsStringKey"), 0, total, kFalse,
                                                      kFalse, nullptr, 0);
}

void TBUpdateDocumentTagProcessor::DestroyProgressBar()
{
    fProgressBar.reset();
}

// Runs the rules once for the frame, with a wrapper for the tagged record and field if the frame's
// own tag resolves, otherwise with none.
void TBUpdateDocumentTagProcessor::ApplyPostPaginationRules(const UIDRef& frame)
{
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) {
        LogMessage("Pagination rules are not available: no product templates");
        return;
    }
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) return;
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    TBProjectRecordHelper reference;
    if (data && reference.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0)) {
        InterfacePtr<ITBProductGroupWrapperFactory> factory(reference.GetProject(), IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        // The factory's Query call hands over a reference, so it is released after use; a missing
        // factory or wrapper leads to the same null that untagged frames get.
        ITBProductGroupWrapper* wrapper =
            factory ? factory->QueryWrapperForRecordAndField(reference.GetRecord(), reference.GetField()) : nullptr;
        style->ApplyPostPaginationRules(hierarchy, wrapper, nullptr);
        if (wrapper) wrapper->Release();
        return;
    }
    style->ApplyPostPaginationRules(hierarchy, nullptr, nullptr);
}

// Failure shows up in two ways, a kFalse answer or a TBError, and both end in one log entry under
// the definition's name. Other exceptions pass through and, by unwinding ProcessTag, abort the
// field's sequence. ProcessTag calls this after the markers are written, so that applying them
// does not replace the data stored here.
void TBUpdateDocumentTagProcessor::StoreRuleFieldData(const InDesign::TextRange& range, ITBFieldDefinition* definition,
                                                      ITBProject* project, ITBRecord* record, ITBField* field,
                                                      TBFieldContentContext& context)
{
    // Data that cannot be stored only means the field is placed again next time: the update
    // goes on with the other fields.
    PMString error;
    try {
        Utils<ITBTagUtils> tags;
        if (tags && tags->InsertFormattingRuleFieldMarkerData(range, definition, project, record, field, &context))
            return;
        error = PMString("The formatting rule data could not be stored", PMString::kDontTranslateDuringCall);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    }
    LogError(definition->GetName(), error);
}
