/*
 * Builds the workspace overview from the project manager: the folder's path, then one text line
 * for each data source. OverviewLine gathers a project's name, provider and counts, and
 * OverviewCount words each count. The lines follow the manager's indexes one to one, because the
 * dialog's observer uses the chosen row as such an index. InitializeDialogFields also serves as
 * the refresh after the information dialog, so it can run several times on one dialog.
 */
#include "TBUIWorkspaceOverviewDialogController.h"

#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIWorkspaceOverviewDialogController, kTBUIWorkspaceOverviewDialogControllerImpl)

namespace {

PMString OverviewText(const std::string& text)
{
    return TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall));
}

std::string OverviewCount(int32 count, const char* what)
{
    // 1 gives "1 record", while 0 and 2 give "0 records" and "2 records". The plural is a bare s,
    // so the word passed in must form it that way.
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// A data source's line; the line keeps its place when the data source cannot be read, so that
// the list's positions stay those of the project manager.
std::string OverviewLine(const UIDRef& reference)
{
    InterfacePtr<ITBProject> project(reference.GetDataBase() ? InterfacePtr<ITBProject>(reference, IID_ITBPROJECT)
                                                             : InterfacePtr<ITBProject>());
    if (!project) return "(a data source that cannot be read)";
    PMString kind;
    project->GetProviderName(kind);
    // The record and field lists are asked of the project itself; one it does not offer counts as
    // 0.
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    K2Vector<PMString> panels;
    project->GetDSVNames(panels);
    return project->GetProjectName().GetUTF8String() + " (" + kind.GetUTF8String() +
           "): " + OverviewCount(records ? records->Length() : 0, "record") + ", " +
           OverviewCount(fields ? fields->Length() : 0, "field") + ", " +
           OverviewCount(static_cast<int32>(panels.size()), "panel");
}

}  // namespace

void TBUIWorkspaceOverviewDialogController::InitializeDialogFields(IActiveContext* context)
{
    // The observer's refresh passes a null context, so the context is handed to the base class and
    // not used here.
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // A refresh starts from an empty list; without this the old lines would still be there.
    // Without a manager the list stays empty.
    utils->ClearList(kTBUIWorkspaceOverviewSourcesWidgetID);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    K2Vector<PMString> lines;
    if (manager) {
        PMString folder;
        manager->GetPathToRootStorage(folder);
        utils->SetUntranslatedText(kTBUIWorkspaceOverviewFolderWidgetID, TBUIUntranslated(folder), kTrue);
        for (int32 i = 0; i < manager->CountProjects(); ++i)
            lines.push_back(OverviewText(OverviewLine(manager->GetProjectByIndex(i))));
    }
    utils->AddStrings(kTBUIWorkspaceOverviewSourcesWidgetID, lines, kFalse);
    // A refresh moves the choice back to the first line too, whichever was chosen before.
    if (!lines.empty()) SetSelectedIndex(kTBUIWorkspaceOverviewSourcesWidgetID, 0);
    // Set in both directions, as a refresh may find the last data source gone.
    utils->EnableWidget(kTBUIWorkspaceOverviewInformationWidgetID, !lines.empty());
}
