// Content between a panel and a document: the document updated from the panel's selection or
// one field, the data taken back from edited document content, selected document text
// marked up as a field, and the panel selection's markers removed.

#include "TBDSVUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBTableSelection.h"
#include "TBUpdateDocumentStats.h"

#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <new>

namespace {

// Tells CAlert which warning a user's "don't show again" choice belongs to, so the value should
// stay the same and not be shared with another alert.
constexpr int32 kTBWarnAttemptedKeyUpdateAlertID = 0x53506;
// Every part of the project's data.
constexpr int32 kSaveEverything = 0xFFFF;

// The methods that call this return on false without an alert, so an update asked for with no
// document open simply does nothing.
bool IsUsableDocument(const UIDRef& document)
{
    return document.GetDataBase() && document.GetUID() != kInvalidUID;
}

// Called last by its users, after the change it has to judge. UpdateDocumentTabularData calls it
// inside its undo step, so undoing the update also undoes what the check recorded.
void CheckForErrors(const UIDRef& document)
{
    if (Utils<ITBUtils> utils; utils) utils->AutoCheckForErrorsIfNeeded(document);
}

// `work` as one undo step named `name`. A pass that throws leaves no half-changed document
// and no sequence open behind it: what it did is rolled back and the user is told why.
// False when it threw.
template <class Work>
bool RunAsOneStep(const PMString& name, Work work)
{
    // Declared outside the inner block because the text must outlive the sequence: the block's end
    // closes the sequence, and only then is the alert shown.
    PMString failure;
    {
        // Starts out as failed, so leaving the block by any path that has not reached
        // SetState(kSuccess) takes the changes back.
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(name);
        try {
            work();
            sequence.SetState(kSuccess);
            // The sequence is closed as successful while this returns, so a caller that sees true
            // can show its own message with the step already complete.
            return true;
        } catch (const TBError& error) {
            failure = error.GetErrorText();
        } catch (const std::bad_alloc&) {
            failure = TBError(kTBNotEnoughMemoryErr).GetErrorText();
        } catch (...) {
            // The last resort for exceptions of other types: nothing is known about them, so the
            // error text is built from this place in the source. No exception thrown by the work
            // leaves this function.
            failure = TBError(__FILE__, __LINE__).GetErrorText();
        }
        // The failure is dealt with here, so the global error code is cleared; left set, it could
        // make later, unrelated commands fail. The rollback does not depend on it, since the
        // sequence keeps its own kFailure state.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // Shown once the changes are taken back, so that the document under the alert is the
    // one the user keeps.
    failure.SetTranslatable(kFalse);
    CAlert::ErrorAlert(failure);
    return false;
}

// Every selected field of the tree takes `content`, the children of unselected groups too.
void CopyToAllSelectedFields(ITBProductGroupWrapper* wrapper, const PMString& content)
{
    if (!wrapper) return;
    if (wrapper->GetSelected()) {
        for (int32 i = 0; i < wrapper->CountSelectedFields(); ++i) {
            ITBField* field = wrapper->GetNthSelectedField(i);
            if (!field) continue;
            // Project and record are asked for by field name, for each field, rather than once for
            // the wrapper. A field for which either is missing is passed over and the walk goes
            // on.
            ITBProject* project = wrapper->GetProjectForField(field->GetName());
            ITBRecord* record = wrapper->GetRecordForField(field->GetName());
            if (project && record) project->UpdateFieldContent(record, field, content);
        }
    }
    // Runs whether or not this wrapper is selected. With an unselected group holding two selected
    // records, the group itself writes nothing and both records are still reached.
    for (int32 i = 0; i < wrapper->Length(); ++i) CopyToAllSelectedFields(wrapper->GetByIndex(static_cast<uint32>(i)), content);
}

}  // namespace

// Writing back is saved at once; a save that fails is shown, not taken for success.
void TBDSVUtils::SaveAfterWriteBack(ITBProject* project, int32 flags)
{
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    if (!highLevel) return;
    PMString message;
    // Either sign counts as failure: a code other than kSuccess, or a message despite kSuccess. A
    // save returning kSuccess with a message shows that message; a failed save with an empty one
    // shows the general text below.
    if (highLevel->DoSave(flags, message) != kSuccess || !message.IsEmpty()) {
        if (message.IsEmpty()) message = PMString("0x53500kTBWriteBackNotSavedKey");
        CAlert::ErrorAlert(message);
    }
}

void TBDSVUtils::UpdateDocumentWithPanelSelection(const UIDRef& document, int16 downloadImages,
                                                  eApplyPaginationRulesPrefs pagination)
{
    InterfacePtr<ITBProject> project(QueryProject());
    if (!project || !IsUsableDocument(document)) return;
    // Tabular selections take precedence: when there are any, the rest of the panel selection is
    // not updated and downloadImages has no effect. Otherwise the whole selection goes through the
    // tag utilities as one wrapper tree.
    if (HaveTabularSelections()) {
        // Selected cells of tabular fields update alone: only those cells, no images, no rules.
        TBRefCountedList<ITBTabularData> cells;
        GetTabularSelections(cells, 0);
        UpdateDocumentTabularData(document, cells, pagination);
    } else {
        InterfacePtr<ITBProductGroupWrapper> wrapper(QueryProductGroupWrapper(1));
        Utils<ITBTagUtils> tags;
        if (!wrapper || !tags) return;
        tags->UpdateDocumentWithWrapperContents(document, project->GetProjectName(), wrapper, downloadImages,
                                                pagination, 0);
    }
    // Reached after both branches, even when the tabular update was rolled back, because that
    // method shows its own error and returns normally. Only the early returns above skip the
    // script event.
    project->ExecuteScriptEvent(PMString("PostUpdateDocument"), nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr);
}

void TBDSVUtils::UpdateDocument(const UIDRef& document)
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    Utils<ITBUtils> utils;
    // A null project yields a null projectUtils, so this test also covers the uses of project
    // below.
    if (!projectUtils || !utils) return;
    Utils<ITBImageURLCaching> images;
    const bool16 download = images && images->ShouldDownloadURLBasedImageContent(project) ? kTrue : kFalse;
    // Every field of the project's data sources, as the document update of the whole
    // workspace does it.
    utils->UpdateDocumentSelection(project, document, projectUtils->GetApplyFormattingRulesPrefs(),
                                   kDontApplyPaginationRules, kTrue, kFalse, download);
}

void TBDSVUtils::UpdateDocumentTabularData(const UIDRef& document, TBRefCountedList<ITBTabularData>& cells,
                                           eApplyPaginationRulesPrefs pagination)
{
    InterfacePtr<ITBProject> project(QueryProject());
    if (!IsUsableDocument(document) || !project) return;
    // Kept outside the step so that the counts gathered by the passes are still there for the
    // message once the step is closed.
    TBUpdateDocumentStats stats;
    const bool done = RunAsOneStep(PMString("0x53500kTBUpdateDocumentMenuNameKey"), [&] {
        Utils<ITBDocumentRuns> runs;
        // Thrown inside the step on purpose: RunAsOneStep turns it into an error alert and returns
        // false, so no update message follows.
        if (!runs) throw TBError(__FILE__, __LINE__);
        runs->RunUpdatePasses(document, cells, pagination, &stats);
        CheckForErrors(document);
    });
    if (done) CAlert::InformationAlert(stats.GetDocumentMessage());
}

void TBDSVUtils::UpdateDocumentTabularField(const UIDRef& document, const PMString& fieldName,
                                            const PMString& childFieldName)
{
    if (!IsUsableDocument(document)) return;
    TBRefCountedList<ITBTabularData> tables;
    GetTabularDataForFieldAndChildField(fieldName, childFieldName, tables);
    // With no matching tables the method ends quietly; going on would open an undo step and report
    // statistics for an update of nothing.
    if (tables.Length() > 0) UpdateDocumentTabularData(document, tables, kDontApplyPaginationRules);
}

void TBDSVUtils::GetTabularDataForFieldAndChildField(const PMString& fieldName, const PMString& childFieldName,
                                                     TBRefCountedList<ITBTabularData>& out)
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return;
    for (ITBRecord* record : *records) {
        ITBField* field = record ? record->GetFieldByName(fieldName) : nullptr;
        if (!field) continue;
        int32 status = 0;
        PMString error;
        // The table is built for this record and held by the InterfacePtr. A nonzero status skips
        // the record, and its error text is not shown, so one unreadable table does not stop the
        // others.
        InterfacePtr<ITBTabularData> table(field->QueryTabularData(project, record, status, error, 0));
        if (!table || status != 0) continue;
        // Clipping has to come before the row count: a table that has rows, but none left for the
        // child field, must not be added. The list is appended to and never cleared here, so
        // entries the caller put in stay.
        table->ClipToField(childFieldName);
        if (table->RowCount() > 0) out.Append(table);
    }
}

void TBDSVUtils::UpdateDocumentFromField(const UIDRef& document, const PMString& fieldName)
{
    if (!IsUsableDocument(document)) return;
    InterfacePtr<ITBProject> project(QueryProject());
    Utils<ITBTagUtils> tags;
    if (!project || !tags) return;
    Utils<ITBImageURLCaching> images;
    const int16 download = images && images->ShouldDownloadURLBasedImageContent(project) ? 1 : 0;
    tags->UpdateSingleField(document, project->GetProjectName(), fieldName, download, kDontApplyPaginationRules, 0);
}

void TBDSVUtils::UpdateSelectionFromDocument(const UIDRef& document)
{
    if (!IsUsableDocument(document)) return;
    InterfacePtr<ITBProject> project(QueryProject());
    if (!project) return;
    InterfacePtr<ITBProductGroupWrapper> wrapper(QueryProductGroupWrapper(1));
    Utils<ITBTagUtils> tags;
    if (!wrapper || !tags) return;
    tags->UpdateFromDocument(document, wrapper);
    // Saved before the error check, so the data taken from the document is already stored when the
    // check runs.
    SaveAfterWriteBack(project, kSaveEverything);
    CheckForErrors(document);
}

void TBDSVUtils::UpdateFieldFromDocument(const UIDRef& document, const PMString& fieldName)
{
    if (!IsUsableDocument(document)) return;
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<ITBTableController> table(QueryTableController());
    // Without highLevel, SaveAfterWriteBack would return without saving, so the method stops here
    // before any data is changed.
    if (!highLevel || !table) return;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(this, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    // The wrapper is made from the field's name, not from the panel's selection as in
    // UpdateSelectionFromDocument; from here on both methods take the same path.
    InterfacePtr<ITBProductGroupWrapper> wrapper(factory ? factory->QueryWrapperForField(fieldName) : nullptr);
    Utils<ITBTagUtils> tags;
    if (!wrapper || !tags) return;
    tags->UpdateFromDocument(document, wrapper);
    SaveAfterWriteBack(project, kSaveEverything);
    CheckForErrors(document);
}

void TBDSVUtils::MarkupSelection(int16 mode)
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProductGroupWrapperFactory> factory(this, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!project || !factory) return;
    InterfacePtr<ITBProductGroupWrapper> wrapper(factory->QueryWrapperForSelection(0, 0));
    ITBProductGroupWrapper* record = FindFirstSelectedRecord(wrapper);
    // The first selected field of the first selected record stands for the selection: its
    // definition decides the key test, and in mode 1 its content is what the other fields receive.
    ITBField* field = record ? record->GetNthSelectedField(0) : nullptr;
    if (!field) return;
    if (mode == 1) {
        const ITBFieldDefinition* definition = field->GetFieldDefinition();
        if (!definition) return;
        // A key names its record: document text never replaces it.
        if (definition->IsKeyField()) {
            CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBWarnAttemptedKeyUpdate"),
                                                  kTBWarnAttemptedKeyUpdateAlertID);
            return;
        }
    }
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (!suite || suite->MarkupAsField(wrapper, mode) != kSuccess) return;
    // Must follow MarkupAsField, as it spreads the content the field holds after the markup. Other
    // modes leave the remaining selected fields as they are.
    if (mode == 1) CopyToAllSelectedFields(wrapper, field->GetContent());
    SaveAfterWriteBack(project, kSaveAfterMarkup);
    // No document is passed in, so the check goes to the front one and is left out when there is
    // none.
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    if (front.GetDataBase()) CheckForErrors(front);
}

bool16 TBDSVUtils::CanRemoveFieldMarkersFromPanelSelection() const
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return kFalse;
    TBTableSelection selection;
    // The selection is saved into a local object only to see which records it covers; nothing is
    // applied back to the table.
    selection.Save(table, 1);
    return selection.GetRecords().Length() > 0 ? kTrue : kFalse;
}

void TBDSVUtils::DoRemoveFieldMarkersFromPanelSelection(const UIDRef& document) const
{
    // The result is not needed, since a failure has already been shown. The lookups sit inside the
    // step so that an exception from them is caught too; a missing wrapper or service ends the
    // step with nothing done.
    RunAsOneStep(PMString("0x53500kTBRemoveFieldMarkersKey"), [&] {
        InterfacePtr<ITBProductGroupWrapper> wrapper(QueryProductGroupWrapper(1));
        Utils<ITBTagUtils> tags;
        if (wrapper && tags) tags->DoRemoveFieldMarkers(document, wrapper);
    });
}

bool16 TBDSVUtils::Reveal(const UIDRef& document, const PMString& projectName, const PMString& recordKey,
                          const PMString& fieldName, const PMString& text, int16 errorsOnly)
{
    if (!IsUsableDocument(document)) return kFalse;
    Utils<ITBDocumentRuns> runs;
    // Unlike an unusable document, which gives kFalse, a missing service throws, and here no step
    // catches it: the caller has to.
    if (!runs) throw TBError(__FILE__, __LINE__);
    return runs->RevealField(document, projectName, recordKey, fieldName, text, errorsOnly);
}
