#include "TBDocumentUpdate.h"

#include "ITBDocumentUpdatePasses.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBTagProcessorRuns.h"
#include "ITBTextUtils.h"
#include "ITBUpdateSuite.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUpdateDocumentStats.h"

#include "base/UID.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <optional>

namespace {

bool IsValidDocument(const UIDRef& document)
{
    return document.GetDataBase() != nullptr && document.GetUID() != kInvalidUID;
}

// Cancels and failures already reported are never shown again.
void ShowError(const TBError& error)
{
    const int32 code = error.GetErrorCode();
    if (code == kSuccess || code == kCancel || code == kTBSilentErr) return;
    CAlert::ErrorAlert(error.GetErrorText());
}

TBError FireScriptEvent(ITBProject* project, const char* eventName)
{
    return project->ExecuteScriptEvent(PMString(eventName), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The document that holds what is selected: the database's root.
UIDRef DocumentOf(const UIDRef& selection)
{
    IDataBase* db = selection.GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

bool IsContentCreationCustomField(const ITBField* field)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition && definition->IsCustomField() &&
           definition->GetCustomFieldUpdateType() == ITBFieldDefinition::kCustomFieldUpdateOnContentCreation;
}

// The record list of `project`, made and registered when the project is new to the lists;
// nil only when no list object can be made.
ITBRecordList* RecordListFor(ITBProject* project, K2Vector<ITBProject*>& projects,
                             TBRefCountedList<ITBRecordList>& recordLists)
{
    const int32 at = projects.Location(project);
    if (at >= 0) return recordLists.GetAt(static_cast<uint32>(at));
    InterfacePtr<ITBRecordList> created(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!created) return nullptr;
    // Both lists grow together so that a position means the same data source in each.
    recordLists.Append(created.get());
    projects.push_back(project);
    return created.get();
}

}  // namespace

void TBDocumentUpdate::UpdateDocumentSelection(ITBProject* project, const UIDRef& document,
                                               eApplyFormattingRulesPrefs formattingRules,
                                               eApplyPaginationRulesPrefs paginationRules, bool16 updateFlag,
                                               bool16 downloadImages)
{
    if (!IsValidDocument(document)) return;
    K2Vector<PMString> names;
    if (project) {
        const TBError pre = FireScriptEvent(project, "PreUpdateDocument");
        if (pre.GetErrorCode() != kSuccess) {
            ShowError(pre);
            return;
        }
        InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
        if (!highLevel) return;
        highLevel->GetProjectNameList(names);
    }
    // What is neither a document nor a page item offers nothing to update.
    if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT) && !InterfacePtr<IHierarchy>(document, IID_IHIERARCHY))
        return;

    if (InterfacePtr<IDocument>(document, IID_IDOCUMENT))
        RunDocumentUpdate(document, names, paginationRules, formattingRules, kTrue, downloadImages);
    else
        RunSelectionUpdate(document, names, formattingRules, paginationRules, updateFlag, downloadImages);
    if (project) FireScriptEvent(project, "PostUpdateDocument");
}

void TBDocumentUpdate::RunDocumentUpdate(const UIDRef& document, const K2Vector<PMString>& names,
                                         eApplyPaginationRulesPrefs paginationRules,
                                         eApplyFormattingRulesPrefs formattingRules, bool16 showStatistics,
                                         bool16 checkImageMetadata)
{
    std::optional<TBUpdateDocumentStats> stats;
    if (showStatistics) stats.emplace();
    try {
        Utils<ITBDocumentUpdatePasses> passes;
        if (!passes) throw TBError(__FILE__, __LINE__);
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        passes->RunDocumentPasses(document, names, paginationRules, formattingRules, checkImageMetadata,
                                  stats ? &*stats : nullptr);
        // Inside the step: the check recounts every placement, and undoing the update must
        // give back the counts it began with.
        AutoCheckForErrorsIfNeeded(document);
        sequence.SetState(kSuccess);
    } catch (const TBError& error) {
        ShowError(error);
        return;
    } catch (...) {
        ShowError(TBError(__FILE__, __LINE__));
        return;
    }
    if (stats) CAlert::InformationAlert(stats->GetDocumentMessage());
}

ErrorCode TBDocumentUpdate::RunSelectionUpdate(const UIDRef& document, const K2Vector<PMString>& names,
                                               eApplyFormattingRulesPrefs formattingRules,
                                               eApplyPaginationRulesPrefs paginationRules, bool16 showStatistics,
                                               bool16 downloadImages)
{
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBUpdateSuite> suite(text ? text->QueryOvtarUpdateSuite() : nullptr);
    if (!suite) return kFailure;
    try {
        TBAbortableCmdSequenceContext sequence(kFailure);
        sequence.SetName(PMString("0x53500kTBUpdateDocumentMenuNameKey"));
        suite->DownloadImages(downloadImages);
        if (suite->Update(names, paginationRules, formattingRules, showStatistics) != kSuccess) {
            // Said in the summary; what comes after the aborted step must not fail for it.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return kFailure;
        }
        AutoCheckForErrorsIfNeeded(DocumentOf(document));
        sequence.SetState(kSuccess);
    } catch (const TBError& error) {
        ShowError(error);
        return kFailure;
    } catch (...) {
        ShowError(TBError(__FILE__, __LINE__));
        return kFailure;
    }
    return kSuccess;
}

void TBDocumentUpdate::AutoCheckForErrorsIfNeeded(const UIDRef& document)
{
    if (!IsValidDocument(document)) return;
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return;
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences || !preferences->IsAutoCheckForErrors()) return;
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!manager) return;
    manager->NewSynchroniseWithDocument(document);
}

PMString TBDocumentUpdate::GetMostUsedDataSourceOnSpread(ISpread* spread)
{
    InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
    if (!hierarchy) return PMString();
    UIDList frames(::GetDataBase(spread));
    hierarchy->GetDescendents(&frames, IID_IGRAPHICFRAMEDATA, kFalse);
    Utils<ITBTagProcessorRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    PMString name;
    if (runs->GetMostUsedDataSource(frames, name) != kSuccess) return PMString();
    return name;
}

void TBDocumentUpdate::FindProjectsAndRecordsFromWrapper(ITBProductGroupWrapper* wrapper,
                                                         K2Vector<ITBProject*>& projects,
                                                         TBRefCountedList<ITBRecordList>& recordLists)
{
    if (!wrapper) return;
    const int32 fieldCount = wrapper->GetNumberOfFields();
    for (int32 i = 0; i < fieldCount; ++i) {
        const uint32 index = static_cast<uint32>(i);
        if (!IsContentCreationCustomField(wrapper->GetFieldByIndex(index))) continue;
        ITBProject* project = wrapper->GetProjectForFieldByIndex(index);
        ITBRecord* record = wrapper->GetRecordForFieldByIndex(index);
        if (!project || !record) continue;
        ITBRecordList* records = RecordListFor(project, projects, recordLists);
        if (records && records->IndexOf(record) < 0) records->Append(record);
    }
    for (int32 i = 0; i < wrapper->Length(); ++i)
        FindProjectsAndRecordsFromWrapper(wrapper->GetByIndex(static_cast<uint32>(i)), projects, recordLists);
}

void TBDocumentUpdate::UpdateContentCreationCustomFields(ITBProductGroupWrapper* wrapper)
{
    K2Vector<ITBProject*> projects;
    TBRefCountedList<ITBRecordList> recordLists;
    FindProjectsAndRecordsFromWrapper(wrapper, projects, recordLists);
    for (int32 i = 0; i < projects.Length(); ++i) {
        ITBRecordList* records = recordLists.GetAt(static_cast<uint32>(i));
        if (records) projects[i]->RebuildContentCreationCustomFields(records->begin(), records->end());
    }
}
