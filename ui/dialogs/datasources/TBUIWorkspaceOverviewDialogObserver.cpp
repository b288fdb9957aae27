/*
 * Opens the information dialog for the row chosen in the overview's list and then refills the
 * overview. AutoAttach and AutoDetach tie the observer to the information button, and Update does
 * the work in a fixed order: read the row, check it, show the dialog, refresh through the
 * controller on the same boss.
 */
#include "TBUIWorkspaceOverviewDialogObserver.h"

#include "ITBProjectManager.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "ui/IListBoxController.h"

REGISTER_IMPLEMENTATION(TBUIWorkspaceOverviewDialogObserver, kTBUIWorkspaceOverviewDialogObserverImpl)

void TBUIWorkspaceOverviewDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        AttachToWidget(kTBUIWorkspaceOverviewInformationWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIWorkspaceOverviewDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        DetachFromWidget(kTBUIWorkspaceOverviewInformationWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIWorkspaceOverviewDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);

    // A press of the button arrives as kTrueStateMessage; other messages and other widgets end
    // here, after the base class has had them.
    if (!view || change != kTrueStateMessage || view->GetWidgetID() != kTBUIWorkspaceOverviewInformationWidgetID)
        return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBUIDialogs> dialogs;
    InterfacePtr<IControlView> sources(utils ? utils->QueryWidget(kTBUIWorkspaceOverviewSourcesWidgetID) : nullptr);
    InterfacePtr<IListBoxController> list(sources, IID_ILISTBOXCONTROLLER);
    // -1 covers a list that cannot be reached, and the range test below turns it away.
    const int32 chosen = list ? list->GetSelected() : -1;
    // The overview is modeless, so data sources may have gone since the list was filled: row 2
    // with two data sources left stops here.
    if (!manager || !dialogs || chosen < 0 || chosen >= manager->CountProjects()) return;
    // The row can be used as the manager's index because the controller adds a line for every
    // project, even one it cannot read.
    dialogs->ShowSelectedProjectDialog(manager->GetProjectByIndex(chosen));
    // The data source may have been renamed, configured or deleted there.
    if (InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER); controller)
        controller->InitializeDialogFields(nullptr);
}
