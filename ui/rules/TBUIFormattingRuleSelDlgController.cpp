/*
 * Supplies the object classes behind the formatting rule dialog and registers them with the object
 * model. The creator opens the dialog from its resource and names the panels it holds, and the
 * panel creator names the resource of the general panel. One provider class serves both the dialog
 * and its panels by looking at the object it sits on. On cancel, the controller leaves a flag in
 * the rule data.
 */
#include "TBUIFormattingRuleSelDlgController.h"

#include "ITBUIFormattingRuleSelDlgData.h"
#include "TBUIFormattingRuleSelDlgData.h"
#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgController, kTBUIFormattingRuleSelDlgControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgData, kTBUIFormattingRuleSelDlgDataImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgCreator, kTBUIFormattingRuleSelDlgCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleGeneralPanelCreator, kTBUIFormattingRuleGeneralPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulePanelsProvider, kTBUIFormattingRulePanelsProviderImpl)

void TBUIFormattingRuleSelDlgController::UserCancelled()
{
    CSelectableDialogController::UserCancelled();
    // The dialog's object is the container widget that carries the rule's data.
    InterfacePtr<ITBUIFormattingRuleSelDlgData> data(this, IID_ITBUIFORMATTINGRULESELDLGDATA);
    // The flag is set after the base class has handled the cancel, and only if the object carries
    // the rule data.
    if (data) data->SetCancelled(kTrue);
}

IDialog* TBUIFormattingRuleSelDlgCreator::CreateDialog()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    // The result is nil when the session, the application or the dialog manager can't be reached,
    // so a caller has to test it.
    return dialogs ? dialogs->CreateNewDialog(
                         RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIFormattingRuleSelDlgRsrcID),
                         IDialog::kMovableModal)
                   : nullptr;
}

RsrcID TBUIFormattingRuleSelDlgCreator::GetOrderedPanelsRsrcID() const
{
    return kTBUIFormattingRuleSelDlgPanelsRsrcID;
}

void TBUIFormattingRuleSelDlgCreator::GetOrderedPanelIDs(K2Vector<ClassID>& classes) const
{
    // The list is emptied first, so entries the caller left in it don't turn up as panels.
    classes.clear();
    classes.push_back(kTBUIFormattingRuleGeneralPanelBoss);
}

RsrcID TBUIFormattingRuleGeneralPanelCreator::GetPanelRsrcID() const
{
    return kTBUIFormattingRuleGeneralPanelRsrcID;
}

ServiceID TBUIFormattingRulePanelsProvider::GetServiceID() const
{
    // The same implementation answers for two kinds of object: the dialog's class gets the
    // selectable dialog service, any other class the panels service.
    return ::GetClass(this) == kTBUIFormattingRuleSelDlgBoss ? kSelectableDialogService
                                                            : kTBUIFormattingRulePanelsServiceID;
}
