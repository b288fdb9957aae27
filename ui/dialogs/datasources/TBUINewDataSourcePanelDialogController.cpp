/*
 * Lists the workspace's data sources, proposes a panel name, checks what was entered and has the
 * chosen data source create the panel. InitializeDialogFields fills and preselects,
 * ValidateDialogFields returns the widget at fault or kInvalidWidgetID to accept, and
 * ApplyDialogFields reads both widgets again. The object keeps nothing between these calls: the
 * widgets hold the state, and the data source is carried by its name.
 */
#include "TBUINewDataSourcePanelDialogController.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/K2Vector.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUINewDataSourcePanelDialogController, kTBUINewDataSourcePanelDialogControllerImpl)

namespace {

PMString NewPanelMessage(const char* text)
{
    return TBUIUntranslated(PMString(text, PMString::kDontTranslateDuringCall));
}

// The name of the data source the front data source panel shows; empty without one.
PMString NewPanelFrontDataSource()
{
    Utils<ITBUIPanelUtilities> panels;
    UIDRef view;
    if (!panels || !panels->GetFrontDSVUIDRef(view) || !view.GetDataBase()) return PMString();
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    return project ? project->GetProjectName() : PMString();
}

}  // namespace

void TBUINewDataSourcePanelDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils) return;
    utils->ClearList(kTBUINewDataSourcePanelSourceWidgetID);
    // A project that does not give its interface adds no name, so a position in this list need not
    // be the manager's index. ApplyDialogFields looks the project up by name and does not depend
    // on it.
    K2Vector<PMString> names;
    for (int32 i = 0; manager && i < manager->CountProjects(); ++i)
        if (InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT); project)
            names.push_back(TBUIUntranslated(project->GetProjectName()));
    utils->AddStrings(kTBUINewDataSourcePanelSourceWidgetID, names, kFalse);
    // Leaves the list without a selection, which ValidateDialogFields meets as an index below 0.
    if (names.empty()) return;
    const PMString front = NewPanelFrontDataSource();
    // Stays 0 when no name matches, as when no panel is in front. With the names A, B, C and a
    // front panel on B the loop sets 1.
    int32 chosen = 0;
    for (int32 i = 0; i < static_cast<int32>(names.size()); ++i)
        if (names[static_cast<size_t>(i)] == front) chosen = i;
    utils->SelectIndex(kTBUINewDataSourcePanelSourceWidgetID, chosen, kTrue, kFalse);
    Utils<ITBDSVUtilities> views;
    const PMString& source = names[static_cast<size_t>(chosen)];
    utils->SetUntranslatedText(kTBUINewDataSourcePanelNameWidgetID,
                               TBUIUntranslated(views ? views->GetUniqueDSVName(source) : source), kTrue);
}

WidgetID TBUINewDataSourcePanelDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Accepts, as no widget can be read; ApplyDialogFields makes the same test and then does
    // nothing.
    if (!utils) return kInvalidWidgetID;
    if (utils->GetSelectedIndex(kTBUINewDataSourcePanelSourceWidgetID) < 0) {
        CAlert::WarningAlert(NewPanelMessage("The workspace has no open data source to open a panel on."));
        return kTBUINewDataSourcePanelSourceWidgetID;
    }
    const PMString name = utils->GetText(kTBUINewDataSourcePanelNameWidgetID);
    // A name of blanks would show as no name in the panel's tab and the Window menu.
    PMString trimmed = name;
    // Only the copy is stripped. The tests below and the new panel get the name with its blanks as
    // typed.
    trimmed.StripWhiteSpace();
    if (trimmed.IsEmpty()) {
        CAlert::WarningAlert(NewPanelMessage("Give the new panel a name."));
        return kTBUINewDataSourcePanelNameWidgetID;
    }
    // The panel's name is an item of the Window menu, where ":" divides a path.
    if (name.Contains(PMString(":"))) {
        CAlert::WarningAlert(NewPanelMessage("A panel's name cannot hold a colon (\":\")."));
        return kTBUINewDataSourcePanelNameWidgetID;
    }
    if (Utils<ITBDSVUtilities> views; views && views->DoesNamedDSVExist(name)) {
        CAlert::WarningAlert(PMString("0x53500kTBPanelAlreadyExiststTextKey"));
        return kTBUINewDataSourcePanelNameWidgetID;
    }
    return kInvalidWidgetID;
}

void TBUINewDataSourcePanelDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils || !manager) return;
    const PMString source = TBUIUntranslated(utils->GetSelectedString(kTBUINewDataSourcePanelSourceWidgetID));
    InterfacePtr<ITBProject> project(manager->QueryProjectByName(source, 0));
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    // A name that finds no project leaves projectUtils null and yields an empty reference, so a
    // data source that is gone and a NewDSV that fails end in the same alert.
    const UIDRef view =
        projectUtils
            ? projectUtils->NewDSV(TBUIUntranslated(utils->GetText(kTBUINewDataSourcePanelNameWidgetID)), kTrue, 1)
            : UIDRef();
    if (view.GetUID() == kInvalidUID) CAlert::ErrorAlert(NewPanelMessage("The panel could not be opened."));
}
