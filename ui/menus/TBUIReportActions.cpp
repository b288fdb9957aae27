/*
 * Runs the reports that can be chosen for the current panel. Perform turns an action ID into an
 * offset and picks the report; project and view come from the component's current panel, the
 * document is the front one. The record and tag reports need a panel project and quietly do
 * nothing without one, while the space usage report asks for neither panel nor project. The view
 * report has two paths: a plain report, or with Shift a CSV export whose save dialog starts from
 * DefaultCSVPath.
 */
#include "TBUIReportActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSVUtils.h"
#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBReports.h"
#include "ITBTagUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/ModifierKeys.h"

namespace {

constexpr uint32 kReportActionsFirst = 0x8ccdb;

// Gives an empty UIDRef when the panel has no project, so callers test GetDataBase() before they
// use the result.
UIDRef ReportActionsPanelProject(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    return project ? ::GetUIDRef(project) : UIDRef();
}

void ReportActionsViewRecords(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
    const UIDRef view = component.GetCurrentPanelDSVUIDRef();
    if (!utils || !view.GetDataBase()) return;
    const UIDRef project = ReportActionsPanelProject(component);
    if (!project.GetDataBase()) return;
    Utils<ITBReports> reports;
    if (!reports) return;
    if (!IsShiftKeyPressed()) {
        reports->ReportViewRecords(view, project, 1);
        return;
    }
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    Utils<ITBFileUtils> files;
    if (!preferences || !files) return;
    const PMString path = TBUIReportActions::DefaultCSVPath(preferences->GetProjectHome(), utils->GetName());
    // The key counts as held when the item was chosen, not once the file is named.
    const int16 formatted = IsOptionAltKeyPressed() ? 0 : 1;
    IDFile file;
    // The export runs only if the dialog returns true; otherwise file is not used.
    if (files->DoSaveAsTextFileDialog(path, file)) reports->ReportViewToCSVFile(view, file, formatted);
}

}  // namespace

PMString TBUIReportActions::DefaultCSVPath(const PMString& workspaceFolder, const PMString& viewName)
{
    PMString path = workspaceFolder;
    PMString name = viewName;
    name.Append(".csv");
    Utils<ITBFileUtils> files;
    if (!files) return path;
    // BuildPath extends its second argument in place, so the folder has to go in before the file
    // name. For a view named Stock the path ends with the reports folder, then Stock.csv.
    files->BuildPath(PMString("Tabrova Zodi Reports", PMString::kDontTranslateDuringCall), path);
    files->BuildPath(name, path);
    return path;
}

void TBUIReportActions::Perform(const TBUIActionComponent& component, ActionID action)
{
    Utils<ITBReports> reports;
    switch (action.Get() - kReportActionsFirst) {
        case 0:
            if (const UIDRef project = ReportActionsPanelProject(component); project.GetDataBase() && reports)
                reports->ReportDatasourceRecords(project, 1);
            return;
        case 1:
            ReportActionsViewRecords(component);
            return;
        case 2:
            if (const UIDRef project = ReportActionsPanelProject(component); project.GetDataBase() && reports)
                reports->ReportDocumentTags(TBUIActionComponent::GetFrontDocumentUIDRef(), project, 1, nullptr);
            return;
        // This ID lies apart from the first three, at offset 0x22, so the label is written as a
        // difference. The text returned in ignored is not read.
        case 0x8ccfd - kReportActionsFirst:
            if (Utils<ITBTagUtils> tags; tags) {
                PMString ignored;
                tags->ReportSpaceUsage(TBUIActionComponent::GetFrontDocumentUIDRef(), ignored);
            }
            return;
        default:
            return;
    }
}
