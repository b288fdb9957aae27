// The project utilities' document operations: the document updated from the project, the
// project updated from the document, and the document's content adopted into the project.

#include "TBProjectUtils.h"

#include "ITBDebugUtils.h"
#include "ITBForeignLinkMigration.h"
#include "ITBDocumentRuns.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProjectHighLevel.h"
#include "ITBScriptLabelUpdate.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTextUtils.h"
#include "ITBUpdateSuite.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDocumentUpdate.h"
#include "TBError.h"
#include "TBProject.h"
#include "TBTabularFieldUpdateCriteria.h"
#include "TBUpdateDocumentStats.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBVersionData.h"
#include "TBRefCountedPtr.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <memory>
#include <optional>

namespace {

// Tests the reference alone: it must have a database and a UID other than kInvalidUID. It does not
// look at the object behind the UID, so a caller that needs a real document still has to query for
// one, as UpdateDocumentAll does.
bool IsValidDocument(const UIDRef& document)
{
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}

// Runs one of the project's script events with at most the document filled in. The pre events go
// through PreEventAllows, which acts on the returned error. The post events drop it, so a failing
// post script does not undo or report anything here.
TBError RunEvent(ITBProject* project, const char* name, UIDRef* document = nullptr)
{
    return project->ExecuteScriptEvent(PMString(name), nullptr, nullptr, document, nullptr, nullptr, nullptr);
}

// A pre event that refuses is shown and stops what it precedes.
bool PreEventAllows(ITBProject* project, const char* name, UIDRef* document = nullptr)
{
    // Only kSuccess lets the operation go on. Any other code, kCancel included, shows its text
    // here, because this path does not use the filter in ShowFailure.
    const TBError pre = RunEvent(project, name, document);
    if (pre.GetErrorCode() == kSuccess) return true;
    CAlert::ErrorAlert(pre.GetErrorText());
    return false;
}

// Saves the snapshot and formatted-content cache the write-back changed. A failure is
// always logged, and shown when `show` says.
void SaveWrittenBack(ITBProjectHighLevel* highLevel, bool16 show)
{
    PMString message;
    // The outcome is read from the message alone: an empty one counts as a successful save and
    // ends the function without a log entry or an alert.
    highLevel->DoSave(TBProject::eRecords | TBProject::eFormattedContent, message);
    if (message.IsEmpty()) return;
    Utils<ITBDebugUtils> debug;
    if (debug)
        debug->SuperLog(ITBDebugUtils::kLogError, "Saving the data source failed: %s\n",
                        message.GetUTF8String().c_str());
    if (show) CAlert::ErrorAlert(message);
}

// Shows an error unless there is nothing to tell the user: success, the user's own cancel and
// kTBSilentErr pass without an alert.
void ShowFailure(const TBError& error)
{
    const int32 code = error.GetErrorCode();
    if (code == kSuccess || code == kCancel || code == kTBSilentErr) return;
    CAlert::ErrorAlert(error.GetErrorText());
}

// The tag processor framework's services; without them the operation fails with an
// internal error rather than doing nothing.
Utils<ITBDocumentRuns> DocumentRuns()
{
    // This throws instead of returning an empty service, so each caller in this file fetches it
    // inside a try block whose handler passes the TBError to ShowFailure.
    Utils<ITBDocumentRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    return runs;
}

Utils<ITBTagProcessorFactory> TagProcessors()
{
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    return factory;
}

}  // namespace

// Updates the whole document for all names in the project name list, between the pre and post
// events. The second bool16 is unnamed and has no effect.
void TBProjectUtils::UpdateDocumentAll(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                                       eApplyFormattingRulesPrefs formattingRules, bool16 showStatistics, bool16,
                                       bool16 checkImageMetadata)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    if (!PreEventAllows(project, "PreUpdateDocument")) return;
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    // The document and its story list are queried only as a precondition; the update itself gets
    // the UIDRef. If either is absent, the method ends here, after the pre event and without the
    // post event.
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!highLevel || !doc || !stories) return;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    TBDocumentUpdate::RunDocumentUpdate(document, names, paginationRules, formattingRules, showStatistics,
                                        checkImageMetadata);
    RunEvent(project, "PostUpdateDocument");
}

// Does for the selection what UpdateDocumentAll does for the document and sends the same two
// events. The formatting rules are not a parameter here: they come from
// GetApplyFormattingRulesPrefs at the time of the call.
void TBProjectUtils::UpdateDocumentSelection(const UIDRef& document, eApplyPaginationRulesPrefs paginationRules,
                                             bool16 showStatistics, bool16, bool16 checkImageMetadata)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    if (!PreEventAllows(project, "PreUpdateDocument")) return;
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    Utils<ITBTextUtils> text;
    // The suite is only tested for presence, since RunSelectionUpdate is not given it. Without
    // text utilities or a suite nothing is updated and no post event runs.
    InterfacePtr<ITBUpdateSuite> suite(text ? text->QueryOvtarUpdateSuite() : nullptr);
    if (!highLevel || !suite) return;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    TBDocumentUpdate::RunSelectionUpdate(document, names, GetApplyFormattingRulesPrefs(), paginationRules,
                                         showStatistics, checkImageMetadata);
    RunEvent(project, "PostUpdateDocument");
}

// Updates the fields of one wrapper. It sends no script events, and it throws a TBError again
// after showing it, so a caller must be ready to catch it and must not show it a second time.
void TBProjectUtils::UpdateDocument(const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                    bool16 checkImageMetadata, bool16 showStatistics)
{
    if (!wrapper || !IsValidDocument(document)) return;
    // The statistics exist only when they are asked for; otherwise the passes receive a null
    // pointer and no summary is shown at the end.
    std::optional<TBUpdateDocumentStats> stats;
    if (showStatistics) stats.emplace();
    try {
        // The passes find the wrapper's fields through the document's placement index.
        DocumentRuns()->RunUpdatePasses(document, wrapper, checkImageMetadata, kFalse, kTrue, kDontApplyPaginationRules,
                                        stats ? &*stats : nullptr);
    } catch (const TBError& error) {
        // The caller's sequence decides what becomes of a half-done update.
        ShowFailure(error);
        throw;
    }
    // Reached only when the passes ran through. A thrown error skips both the summary and the
    // automatic error check.
    if (stats) CAlert::InformationAlert(stats->GetDocumentMessage());
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(document);
}

// Builds a wrapper for the record and field and hands it to the overload above, adding the script
// events which that one leaves out.
void TBProjectUtils::UpdateDocument(const UIDRef& document, ITBRecord* record, ITBField* field,
                                    bool16 checkImageMetadata, bool16 showStatistics)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(this, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!IsValidDocument(document) || !project || !factory) return;
    // The event takes a pointer to a mutable UIDRef, so it gets a copy. The update below uses the
    // caller's own reference, whatever the script does with the copy.
    UIDRef eventDocument = document;
    if (!PreEventAllows(project, "PreUpdateDocument", &eventDocument)) return;
    InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForRecordAndField(record, field));
    if (!wrapper) return;
    try {
        UpdateDocument(document, wrapper, checkImageMetadata, showStatistics);
    } catch (const TBError&) {
        // Shown already.
    }
    // A TBError from the update ends in the handler above, so the post event runs after a failed
    // update too. It is skipped when the pre event refuses or no wrapper can be made.
    RunEvent(project, "PostUpdateDocument");
}

// Returns 0 when the fields were updated or there was nothing to do, and 1 when the document or
// project is invalid or a TBError stopped the work. The unnamed string is ignored.
int32 TBProjectUtils::UpdateTabularFields(const UIDRef& document, const K2Vector<TBTabularFieldUpdateCriteria>& criteria,
                                          const PMString&)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return 1;
    // No criteria match no field; the processor would take an empty list as no filter.
    if (criteria.empty()) return 0;
    try {
        const Utils<ITBDocumentRuns> runs = DocumentRuns();
        // The sequence starts out as failed and is marked successful only after the last pass. If
        // ProcessFrames throws, for example, SetState is never reached and the sequence closes
        // with kFailure.
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        // The frames are collected before the text walk, so the frame pass at the end works on the
        // list as it stood before the stories were changed.
        const UIDList frames = runs->CollectFrames(document);
        const std::unique_ptr<ITBTagProcessor> update(TagProcessors()->NewTabularFieldUpdater(criteria));
        Utils<ITBTextUtils> walks;
        if (!walks) throw TBError(__FILE__, __LINE__);
        // A story with a rule set applied, and what it holds, is its rule set's to rebuild:
        // the update processor would walk its markers one by one, so the walk leaves it out.
        walks->ProcessAllDocumentStories(document, update.get(), [&update, &walks](ITextModel* story) {
            // The query returns the topmost rule set story for this story, or null when there is
            // none. Only in the null case is the story walked, along with its frames and tables.
            InterfacePtr<ITextModel> ruleSetStory(walks->QueryTopmostRuleSetStory(story));
            if (!ruleSetStory)
                walks->ProcessTextModel(story, update.get(), ITBTextUtils::eFrames | ITBTextUtils::eTables);
        });
        runs->ProcessFrames(frames, update.get());
        sequence.SetState(kSuccess);
    } catch (const TBError& error) {
        ShowFailure(error);
        return 1;
    }
    // The try block has ended by now, so the command sequence is closed before the check for
    // errors starts.
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(document);
    return 0;
}

// Writes the document's content back into the project in three steps: tagged stories and frames,
// then script labels, then the save. A TBError in the first step is shown but does not stop the
// later ones, so what was written up to then is still saved. showErrors governs only the alert for
// a failed save.
void TBProjectUtils::UpdateFromDocumentAll(const UIDRef& document, bool16 showErrors)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    if (!PreEventAllows(project, "PreUpdateSnapshot")) return;
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    try {
        // The processor rebuilds what the written fields compute when it goes: before the
        // save, once.
        const Utils<ITBDocumentRuns> runs = DocumentRuns();
        // The scope of this pointer matters: the processor is destroyed when the try block ends,
        // and so before SaveWrittenBack below. Keeping it alive longer would put its rebuilding
        // after the save, and the computed values would miss it.
        const std::unique_ptr<ITBTagProcessor> writeBack(TagProcessors()->NewWriteBack(names));
        Utils<ITBTextUtils> walks;
        if (!walks) throw TBError(__FILE__, __LINE__);
        walks->ProcessAllDocumentStories(document, writeBack.get());
        runs->ProcessFrames(document, writeBack.get());
    } catch (const TBError& error) {
        ShowFailure(error);
    }
    // A missing label service is shown as an internal error. If the service is there but reports a
    // failure, the global error code is set back to kSuccess, so that it does not stand in the way
    // of the save that follows.
    if (Utils<ITBScriptLabelUpdate> labels; !labels)
        ShowFailure(TBError(__FILE__, __LINE__));
    else if (labels->ProcessDocument(document) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    SaveWrittenBack(highLevel, showErrors);
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(document);
    RunEvent(project, "PostUpdateSnapshot");
}

// The selection's counterpart to UpdateFromDocumentAll, with the work done by the update suite. It
// is stricter about failure: if there is no suite or UpdatePanel does not return kSuccess, nothing
// is saved and no post event runs.
void TBProjectUtils::UpdateFromDocumentSelection(const UIDRef& document)
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    if (!PreEventAllows(project, "PreUpdateSnapshot")) return;
    InterfacePtr<ITBProjectHighLevel> highLevel(this, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBUpdateSuite> suite(text ? text->QueryOvtarUpdateSuite() : nullptr);
    if (!suite || suite->UpdatePanel(names) != kSuccess) return;
    SaveWrittenBack(highLevel, kTrue);
    TBDocumentUpdate::AutoCheckForErrorsIfNeeded(document);
    RunEvent(project, "PostUpdateSnapshot");
}

// Write-back of the whole document in which a failed save is only logged. A refusing pre event and
// errors from the write-back itself still bring up an alert.
void TBProjectUtils::UpdateSnapshot(const UIDRef& document)
{
    UpdateFromDocumentAll(document, kFalse);
}

// Runs the adoption of XML tags as one named command sequence. The second bool16 is unnamed and
// has no effect.
void TBProjectUtils::AdoptXMLTags(const UIDRef& document, bool16 allLayers, bool16, ITBProductGroupWrapper* wrapper,
                                  const IDFile& script) const
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    try {
        // The service is fetched before the sequence is opened, so if it is missing the method
        // fails without having started a sequence.
        const Utils<ITBDocumentRuns> runs = DocumentRuns();
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBAdoptFieldsCmdName"));
        runs->AdoptXMLTags(document, project, allLayers ? 1 : 0, wrapper, script);
        sequence.SetState(kSuccess);
    } catch (const TBError& error) {
        ShowFailure(error);
    }
}

// Adopts the document's fields in one command sequence: foreign links are migrated first, then the
// stories are walked, then the frames. A TBError in any of these leaves the sequence marked as
// failed and returns before the version data is refreshed.
void TBProjectUtils::AdoptFields(const UIDRef& document, bool16 skipUnmatchedFields, bool16 allLayers, bool16 ask,
                                 bool16 create, ITBProductGroupWrapper* wrapper) const
{
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!IsValidDocument(document) || !project) return;
    try {
        const Utils<ITBDocumentRuns> runs = DocumentRuns();
        const Utils<ITBTagProcessorFactory> processors = TagProcessors();
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBAdoptFieldsCmdName"));
        Utils<ITBForeignLinkMigration> foreignLinks;
        if (!foreignLinks) throw TBError(__FILE__, __LINE__);
        // The migration comes before the adopter is made and run, so the walk meets the document
        // with its links already migrated. Both belong to the same sequence and share its final
        // state.
        foreignLinks->MigrateLinks(document, project->GetProjectName(), allLayers ? 1 : 0);
        const std::unique_ptr<ITBTagProcessor> processor(processors->NewFieldAdopter(
            project, skipUnmatchedFields ? 1 : 0, allLayers ? 1 : 0, wrapper, ask ? 1 : 0, create ? 1 : 0));
        Utils<ITBTextUtils> walks;
        if (!walks) throw TBError(__FILE__, __LINE__);
        walks->ProcessAllDocumentStories(document, processor.get());
        // The frame pass is given the document and not a list collected earlier, so it starts from
        // the document as the story walk left it. UpdateTabularFields does the opposite.
        runs->ProcessFrames(document, processor.get());
        sequence.SetState(kSuccess);
    } catch (const TBError& error) {
        ShowFailure(error);
        return;
    }
    // Only a successful adoption gets this far. The refresh happens outside the sequence, and only
    // for a document that has version data and is versioned.
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (versions && versions->IsVersioned()) versions->Process_RefreshInternalData();
}
