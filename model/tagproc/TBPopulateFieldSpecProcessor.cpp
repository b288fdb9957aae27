/*
 * Each call handles one placeholder: it finds the wrapper level for the field name, takes project,
 * record and field from that level, then fills, empties or leaves the placeholder. The settings
 * are read in the constructor and stay fixed for the object's life. Text markers and tagged frames
 * run inside an abortable command sequence whose final state decides whether the changes stay: 0
 * keeps them, 1 takes them back. Form fields have no such sequence and clear the global error code
 * when a step fails. fProcessedTag is set once a text marker is handled to its end, and later
 * calls don't reset it.
 */
#include "TBPopulateFieldSpecProcessor.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBPreferences.h"
#include "TBProjectRecordHelper.h"
#include "TBRuleFieldData.h"
#include "TBRunMessages.h"
#include "TBStringUtils.h"
#include "TBTabularData.h"
#include "TBTextCommandPostProcess.h"
#include "TBTextCommandPostProcessDisabler.h"
#include "TBTextCommandPreProcessDisabler.h"
#include "TBTextUtils.h"

#include "ITBSplinePopulationData.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "layout/IBehaviorList.h"
#include "layout/IFormFieldUtils.h"
#include "layout/IFormFieldValue.h"
#include "layout/IGotoURLBehaviorData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

namespace {

// Takes over the reference that a Query call returns, so the command is released on each path and
// callers can pass the result straight in. A null command counts as a failure, just like one that
// doesn't process.
bool ProcessAndForget(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return false;
    if (Utils<ITBCommands>()->ProcessCommand(command) == kSuccess) return true;
    return false;
}

bool HasProjectManager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>()) ? true : false;
}

// Without a preferences store, or when the read doesn't return 1, the answer is kFalse:
// placeholders of unknown fields are then emptied, not kept.
bool16 ReadIgnoreUnknownFields()
{
    if (InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>()); store) {
        bool16 value = kFalse;
        if (store->GetKeyValueAsBool(PMString("IgnoreUnknownFields"), value, PMString("Tabrova")) == 1)
            return value ? kTrue : kFalse;
    }
    return kFalse;
}

// Head of a chain of the live scopes on this thread, linked through fOuter; null when there is
// none. A scope opened on one thread isn't seen by fillers made on another.
thread_local TBPopulateFieldSpecProcessor::PassSettings* gInnermostPass = nullptr;

const TBPopulateFieldSpecProcessor::PassSettings* InnermostPass()
{
    return gInnermostPass;
}

}  // namespace

// The store is read here even when an outer scope is alive, so a nested scope can hold a newer
// value than the one around it. The initialiser saves the old head in fOuter before the body
// replaces it.
TBPopulateFieldSpecProcessor::PassSettings::PassSettings()
    : fIgnoreUnknownFields(ReadIgnoreUnknownFields()), fOuter(gInnermostPass)
{
    gInnermostPass = this;
}

// Putting the saved head back is right only when scopes end in the reverse order of their creation
// and on the same thread, as local variables do. Ending an outer scope first would leave the chain
// pointing at a dead object.
TBPopulateFieldSpecProcessor::PassSettings::~PassSettings()
{
    gInnermostPass = fOuter;
}

TBPopulateFieldSpecProcessor::TBPopulateFieldSpecProcessor(ITBProductGroupWrapper* wrapper, int16 placedCountMode)
    : TBPopulateFieldSpecProcessor(wrapper, PMString(), placedCountMode)
{
}

TBPopulateFieldSpecProcessor::TBPopulateFieldSpecProcessor(ITBProductGroupWrapper* wrapper,
                                                           const PMString& tabularCellID, int16 placedCountMode)
    : fProductGroupWrapper(wrapper), fPlacedCountMode(placedCountMode), fTabularCellID(tabularCellID)
{
    // Paired with the Release in the destructor; both skip a null wrapper.
    if (fProductGroupWrapper) fProductGroupWrapper->AddRef();
    Initialise();
}

TBPopulateFieldSpecProcessor::~TBPopulateFieldSpecProcessor()
{
    if (fProductGroupWrapper) fProductGroupWrapper->Release();
}

// Runs once per filler, so a PassSettings scope opened after the filler was made has no effect on
// it. Without a wrapper or a root project the data counts as not combined.
void TBPopulateFieldSpecProcessor::Initialise()
{
    const PassSettings* pass = InnermostPass();
    fIgnoreUnknownFields = pass ? pass->fIgnoreUnknownFields : ReadIgnoreUnknownFields();
    ITBProject* root = fProductGroupWrapper ? fProductGroupWrapper->GetRootProject() : nullptr;
    fCombinedProject = root && root->IsCombined() ? kTrue : kFalse;
}

ITBProductGroupWrapper* TBPopulateFieldSpecProcessor::FindLevel(const PMString& fieldName) const
{
    if (!fProductGroupWrapper) return nullptr;
    if (fCombinedProject) return FindRealFieldLevel(fieldName);
    // Nothing checks here that the first record has the field, so callers must still test what
    // GetFieldByName returns.
    return fProductGroupWrapper->GetFirstRecordWrapper();
}

ITBProductGroupWrapper* TBPopulateFieldSpecProcessor::FindRealFieldLevel(const PMString& fieldName) const
{
    if (!fWrapperUtils) fWrapperUtils.emplace();
    // A missing utility interface throws instead of returning null, because null reads as "field
    // not found" and would get the placeholder emptied.
    if (!*fWrapperUtils) throw TBError(__FILE__, __LINE__);
    return (*fWrapperUtils)->FindWrapperContaintingRealField(fProductGroupWrapper, fieldName);
}

// The result is kTrue on each path, even when the marker's changes were undone; ProcessedTag()
// tells whether a marker was handled. A length under 2 is turned away because the range needs one
// character for the start marker and one for the end marker.
bool16 TBPopulateFieldSpecProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    // Without a product there is nothing to fill a specifier with.
    if (!fProductGroupWrapper || !story || !startMarker || length < 2) return kTrue;
    if (!ShouldUpdateTextModel(story) || !startMarker->IsUpdatableStartMarker()) return kTrue;
    if (!HasProjectManager()) return kTrue;
    // The old field's placed count is given back and the new one's taken in one step: a
    // marker that stops half-way keeps its count and its content.
    TBAbortableCmdSequenceContext sequence(1);
    // The sequence starts in state 1, so an early false or an exception from HandleMarker needs no
    // extra step to be undone.
    if (HandleMarker(story, start, length, startMarker)) sequence.SetState(0);
    return kTrue;
}

// The order matters: read the old marker, give back its count, fill the range, rewrite or delete
// the markers, take the new count. The old names must be read first, since rewriting the markers
// replaces them.
bool TBPopulateFieldSpecProcessor::HandleMarker(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker)
{
    // The markers take one character at each end. With start 10 and length 7 the content is the 5
    // characters from 11 to 15, and the end marker sits at 16.
    const int32 innerStart = start + 1;
    const int32 innerLength = length - 2;
    // This is kFalse only when there is something between the markers and it is special characters
    // alone; such content is neither replaced nor deleted below. An empty inside gives kTrue, so a
    // bare marker pair does get filled.
    const bool16 hasContent =
        innerLength > 0 && TBTextUtils::RangeContainsOnlySpecialChars(story, innerStart, innerLength) ? kFalse : kTrue;
    const PMString fieldName = startMarker->GetFieldName();
    ITBProductGroupWrapper* level = FindLevel(fieldName);
    ITBProject* project = level ? level->GetProjectForField(fieldName) : nullptr;
    ITBRecord* record = level ? level->GetRecordForField(fieldName) : nullptr;
    ITBField* field = level ? level->GetFieldByName(fieldName) : nullptr;
    TBFieldContentContext context(story, start, project, record, field);
    // A copy taken before the tabular branch below can give the context a new command; both the
    // decrement and the increment of the placed count use this copy.
    const PMString command = context.GetCommand();
    const UIDRef document(story->GetUIDRef().GetDataBase(), story->GetUIDRef().GetDataBase()->GetRootUID());

    // A field the new product lacks, with unknown fields ignored, keeps its marker and so its
    // link: its count stays with it.
    if (!field && fIgnoreUnknownFields) {
        fProcessedTag = kTrue;
        return true;
    }
    // Mode 1 governs only the giving back; the increment at the end doesn't look at it. A
    // specifier holds no count, hence the IsFieldMarker test.
    if (TBPreferences::IsTaggingAndTracking() && !TBTextCommandPostProcess::IsSuspended() &&
        startMarker->IsFieldMarker() && fPlacedCountMode == 1) {
        TBProjectRecordHelper old;
        // If the old names no longer resolve there is no count to give back, and the fill goes on.
        if (old.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), fieldName, 0)) {
            if (!ProcessAndForget(Utils<ITBCommands>()->QueryTBDecrementPlacedCountCmd(
                    document, old.GetProject(), old.GetRecord(), old.GetField(), command.empty() ? nullptr : &command)))
                return false;
        }
    }

    Utils<ITBTextMarkers> markers;
    if (!markers) return false;
    if (!field) {
        // Emptied for want of the field: the run's caller says which.
        PMString note("0x53500kTBTemplateFieldNotInDataKey");
        // The text is translated before the field name goes in, and marked untranslatable
        // afterwards, so that the finished message isn't looked up as a key again.
        note.Translate();
        TBStringUtils::Replace(note, PMString("~1", PMString::kDontTranslateDuringCall), fieldName);
        note.SetTranslatable(kFalse);
        TBRunMessages::Note(note);
        const bool16 tagging = TBPreferences::IsTagging();
        const PMString projectName = project ? project->GetProjectName() : PMString();
        const PMString key = record ? record->GetUniqueIdentifier() : PMString();
        if (tagging) {
            // The pair becomes a field marker with error 1, which keeps the field name in the
            // document although its content goes. Both ends are set before the deletion, while
            // start + length - 1 is still the end marker's place.
            markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, key, fieldName, 1,
                                        1);
            markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eFieldEnd, projectName, key,
                                        fieldName, 1, 1);
            if (hasContent && innerLength > 0) TBTextUtils::DeleteText(story, innerStart, innerLength);
        } else {
            TBTextCommandPreProcessDisabler preOff;
            TBTextCommandPostProcessDisabler postOff;
            if (hasContent) {
                TBTextUtils::DeleteText(story, start, length);
            } else {
                // The end marker goes first: deleting at 10 before 16 would move the end marker to
                // 15.
                TBTextUtils::DeleteText(story, start + length - 1, 1);
                TBTextUtils::DeleteText(story, start, 1);
            }
        }
        fProcessedTag = kTrue;
        return true;
    }

    ITBFieldDefinition* definition = field->GetFieldDefinition();
    // Returning false here also takes back the decrement made above.
    if (!definition) return false;
    const PMString projectName = project ? project->GetProjectName() : PMString();
    const PMString key = record ? record->GetUniqueIdentifier() : PMString();
    bool16 keepMarkers = TBPreferences::IsTagging() && definition->GetTextOptions().GetTagged() ? kTrue : kFalse;
    // State 1 stands when the content is left alone; PopulateFieldContent replaces it otherwise,
    // and state 2 is written to the markers as error 1.
    int32 docState = 1;
    // From here on, positions come from this range and not from start and length, because the
    // filled text can be longer or shorter than the old one.
    InDesign::TextRange range(story, innerStart, innerLength);
    if (hasContent) {
        // In a table cell the command is first recomputed for that cell. The context gets it
        // before the fill so that the content follows the cell's command, and the marker stores it
        // in packed form.
        if (!fTabularCellID.empty() && !command.empty()) {
            PMString cellCommand = TBTabularData::_GetComputedFieldCommand(command, fTabularCellID);
            context.ApplyNewCommand(project, record, cellCommand);
            TBRuleFieldData data;
            data.SetCommand(WideString(cellCommand.Units()));
            const PMString packed = data.GetAsString();
            if (!packed.empty()) markers->SetAdditionalMarkerData(story, start, packed);
        }
        bool16 changed = kFalse;
        bool16 placedAsTable = kFalse;
        docState = PopulateFieldContent(range, project, record, field, startMarker, kFalse, changed, &context,
                                        placedAsTable, nullptr);
        // Content placed as a table loses its markers, and therefore takes no placed count either.
        if (keepMarkers && placedAsTable) keepMarkers = kFalse;
    }
    if (range.Length() > 0 && !definition->GetTextOptions().GetLanguage().empty())
        TBTextUtils::ApplyLanguage(definition, story, range.Start(), range.Length(), nullptr);
    if (keepMarkers) {
        const int16 error = docState == 2 ? 1 : 0;
        // The markers lie just outside the range: for a fill from 11 up to 20 they are at 10 and
        // 20. Without a record the pair is written as a specifier again, so it remains a
        // placeholder.
        markers->ApplyCharAttribute(story, range.Start() - 1,
                                    record ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eSpecifierStart,
                                    projectName, key, field->GetName(), error, 1);
        markers->ApplyCharAttribute(story, range.End(),
                                    record ? ITBTagBoundsAttrData::eFieldEnd : ITBTagBoundsAttrData::eSpecifierEnd,
                                    projectName, key, field->GetName(), error, 1);
        // This comes after the markers are rewritten, since the rule's data belongs to the marker
        // of the filled range.
        if (definition->GetType() == ITBFieldDefinition::kFormattingRule) {
            InDesign::TextRange filled(story, range.Start(), range.Length());
            Utils<ITBTagUtils>()->InsertFormattingRuleFieldMarkerData(filled, definition, project, record, field,
                                                                      &context);
        }
    } else {
        TBTextCommandPreProcessDisabler preOff;
        // End before start again, so that range.Start() - 1 still points at the start marker for
        // the second deletion.
        TBTextUtils::DeleteText(story, range.End(), 1);
        TBTextUtils::DeleteText(story, range.Start() - 1, 1);
    }
    field->SetDocState(static_cast<ITBField::eDocState>(docState));
    // A count is taken only for a placement that stays tagged to a record. If that fails, the
    // whole marker is undone, fill included.
    if (keepMarkers && TBPreferences::IsTaggingAndTracking() && record && !TBTextCommandPostProcess::IsSuspended()) {
        if (!ProcessAndForget(Utils<ITBCommands>()->QueryTBIncrementPlacedCountCmd(
                document, project, record, field, command.empty() ? nullptr : &command)))
            return false;
    }
    fProcessedTag = kTrue;
    return true;
}

// kTrue means the picture was imported or the frame was left alone. kFalse comes back for a failed
// import and also for a frame that was emptied as intended, so it can't be read as an error.
bool16 TBPopulateFieldSpecProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag || !tag->IsFieldOrSpecifier() || tag->GetFieldName().empty()) return kTrue;
    const PMString fieldName = tag->GetFieldName();
    ITBProductGroupWrapper* level = FindLevel(fieldName);
    ITBRecord* record = level ? level->GetRecordForField(fieldName) : nullptr;
    ITBField* field = level ? level->GetFieldByName(fieldName) : nullptr;
    ITBProject* project = level ? level->GetProjectForField(fieldName) : nullptr;
    if (field) {
        // Starts as kept; a failed import switches it to 1, which also takes back the URL changes
        // made in between.
        TBAbortableCmdSequenceContext sequence(0);
        // The import gets the root project of the level when no project is known for the field.
        if (!project) project = level->GetRootProject();
        Utils<ITBImageFieldImport> import;
        const int16 imported = import ? import->ImportPicture(frame, project, record, field, nullptr, nullptr,
                                                              &fTabularCellID, level, 0, nullptr)
                                      : 0;
        ProcessGotoURLBehaviour(frame, record, field);
        if (imported) return kTrue;
        sequence.SetState(1);
        return kFalse;
    }
    if (fIgnoreUnknownFields) return kTrue;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    // Starts as failed, the reverse of the import branch: the deletion stays only if the tag
    // update after it works too.
    TBAbortableCmdSequenceContext sequence(1);
    UIDRef content;
    if (graphics->GetContentUIDRef(frame, content)) graphics->DeleteGraphic(frame);
    bool done = true;
    if (TBPreferences::IsTagging()) {
        // The record can exist although it lacks the field. The frame is then tied to the new
        // record under the old field name; without a record its tag keeps the old names.
        if (record) {
            const PMString projectName = project ? project->GetProjectName() : tag->GetProjectName();
            done = ProcessAndForget(Utils<ITBCommands>()->QueryTBSetPageItemDataCmd(
                frame, projectName, record->GetUniqueIdentifier(), fieldName, 0));
        }
        if (done && TBPreferences::IsTaggingAndTracking())
            done = ProcessAndForget(Utils<ITBCommands>()->QueryTBSetPageItemErrorCmd(frame, ITBPageItemData::kPageItemErrorDiffers));
    } else {
        done = ProcessAndForget(Utils<ITBCommands>()->QueryClearPageItemDataCmd(frame));
    }
    if (!done) {
        // The error code is cleared so that this frame's failure doesn't block later commands; the
        // sequence, still in state 1, puts the graphic back.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    sequence.SetState(0);
    return kFalse;
}

// The frame's script label holds the instructions. A fixed value in it wins over a field name, and
// each path returns kTrue, so a form field that can't be filled doesn't stop the walk.
bool16 TBPopulateFieldSpecProcessor::ProcessFormField(const UIDRef& frame, IFormField*)
{
    InterfacePtr<ITBSplinePopulationData> population(
        static_cast<ITBSplinePopulationData*>(CreateObject(kTBSplinePopulationDataBoss, IID_ITBSPLINEPOPULATIONDATA)));
    InterfacePtr<IScript> script(frame, IID_ISCRIPT);
    InterfacePtr<IScriptLabel> labels(frame, IID_ISCRIPTLABEL);
    if (!population || !script || !labels) return kTrue;
    PMString label = labels->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey));
    label.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    if (label.empty()) return kTrue;
    population->SetPopulationString(label);
    try {
        PMString unused;
        if (population->Read(unused) != 0) return kTrue;
    } catch (const TBError&) {
        // A label that is no population data is someone else's: it stays as it is.
        return kTrue;
    }
    Utils<IFormFieldUtils> values;
    if (!values || !InterfacePtr<IFormFieldValue>(frame, IID_IFORMFIELDVALUE)) return kTrue;
    ITBSplinePopulationData::FormFieldOptions& options = population->GetFormFieldOptions();
    if (!options.fValue.empty()) {
        // The value is set only when it differs, which spares the document a needless change.
        if (!(values->GetValue(frame) == options.fValue) && values->SetValue(frame, options.fValue) != kSuccess)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }
    // Without a product there is no field content to show.
    if (options.fFieldName.empty() || !fProductGroupWrapper) return kTrue;
    // Unlike FindLevel this searches the wrapper tree even when the data source isn't combined.
    ITBProductGroupWrapper* level = FindRealFieldLevel(options.fFieldName);
    ITBField* field = level ? level->GetFieldByName(options.fFieldName) : nullptr;
    if (!field) return kTrue;
    const PMString content = field->GetFormattedContent();
    // An equal value ends the work before the label is rewritten, so the label goes on naming the
    // field without a fixed value.
    if (values->GetValue(frame) == content) return kTrue;
    if (values->SetValue(frame, content) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }
    // options refers into the population data, so Write packs the new value into the label text.
    // After a fill with "Blue" the label carries "Blue" as its fixed value, and the next pass
    // takes the branch above without looking the field up.
    options.fValue = content;
    PMString error;
    if (population->Write(error) != 0) return kTrue;
    if (Utils<ITBUtils> utils; utils && utils->SetScriptLabel(script, population->GetPopulationString()) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

// Changes the URL of Go To URL behaviours that are already there and adds none. A field without a
// hyperlink destination leaves them as they are.
bool16 TBPopulateFieldSpecProcessor::ProcessGotoURLBehaviour(const UIDRef& frame, ITBRecord* record, ITBField* field)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    const PMString destination = definition ? definition->GetHyperlinkDestination() : PMString();
    if (destination.empty()) return kTrue;
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    Utils<ITBTextUtils> text;
    if (!item || !layout || !text) return kTrue;
    // The behaviours belong to the form field that holds the frame (or is it).
    InterfacePtr<IBehaviorList> behaviours(
        static_cast<IBehaviorList*>(layout->QueryItemCarrying(item, IID_IBEHAVIORLIST)));
    if (!behaviours) return kTrue;
    IDataBase* db = frame.GetDataBase();
    for (int32 i = 0; i < behaviours->GetBehaviorCount(); ++i) {
        const UIDRef behaviour(db, behaviours->GetNthBehaviorUID(i));
        InterfacePtr<IGotoURLBehaviorData> current(behaviour, IID_IGOTOURLBEHAVIORDATA);
        // The list can hold other kinds of behaviour, which have no URL data and are passed over.
        if (!current) continue;
        InterfacePtr<ICommand> change(CmdUtils::CreateCommand(kChangeGotoURLBehaviorCmdBoss));
        InterfacePtr<IGotoURLBehaviorData> data(change, IID_IGOTOURLBEHAVIORDATA);
        if (!change || !data) continue;
        change->SetItemList(UIDList(behaviour));
        // The command's data starts as a copy of the current one, so that replacing the URL leaves
        // the behaviour's other settings unchanged.
        data->CopyFrom(current);
        PMString url;
        bool16 markup = kFalse;
        text->BuildHyperlinkComponent(record, field, destination, url, markup);
        url.SetTranslatable(kFalse);
        data->SetURL(url);
        CmdUtils::ProcessCommand(change);
    }
    return kTrue;
}
