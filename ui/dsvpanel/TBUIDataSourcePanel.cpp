/*
 * Builds a modeless dialog from the panel resource, writes the view's name into the dialog panel
 * and, where present, its table, and then opens it. The names go in before opening because the
 * widgets look up their view by them.
 */
#include "TBUIDataSourcePanel.h"

#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/RsrcSpec.h"

namespace TBUIDataSourcePanel {

IDialog* Open(const PMString& viewName)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    if (!dialogs) return nullptr;
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(
        RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIDataSourcePanelRsrcID), IDialog::kModeless));
    if (!dialog) return nullptr;
    // The smart pointer takes over the raw pointer without adding a reference, so this one
    // balances its release on the failing returns below. On success forget() passes it to the
    // caller, who must release it.
    dialog->AddRef();
    InterfacePtr<ITextControlData> name(dialog->GetDialogPanel(), IID_ITEXTCONTROLDATA);
    if (!name) return nullptr;
    // The panel's widgets find their view by this name.
    name->SetString(viewName, kFalse, kFalse);
    InterfacePtr<IPanelControlData> widgets(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ITextControlData> tableName(widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr,
                                             IID_ITEXTCONTROLDATA);
    // A missing table is tolerated, unlike a missing name on the panel itself, which gives up the
    // opening.
    if (tableName) tableName->SetString(viewName, kFalse, kFalse);
    if (!dialog->Open()) return nullptr;
    return dialog.forget();
}

}  // namespace TBUIDataSourcePanel
