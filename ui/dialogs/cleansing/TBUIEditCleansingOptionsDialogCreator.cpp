/*
 * These classes supply the dialog, its panels and the service IDs that connect them. The dialog
 * creator opens the dialog from its view resource and lists the panel classes in order, each panel
 * creator only names its resource, and the provider answers for dialog and panels alike.
 */
#include "TBUIEditCleansingOptionsDialogCreator.h"

#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIEditCleansingOptionsDialogCreator, kTBUIEditCleansingOptionsDialogCreatorImpl)
REGISTER_IMPLEMENTATION(PlainTextPanelCreator, kTBUIPlainTextPanelCreatorImpl)
REGISTER_IMPLEMENTATION(RegexTextPanelCreator, kTBUIRegexTextPanelCreatorImpl)
REGISTER_IMPLEMENTATION(Regex2TextPanelCreator, kTBUIRegex2TextPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIEditCleansingOptionProvider, kTBUIEditCleansingOptionProviderImpl)

IDialog* TBUIEditCleansingOptionsDialogCreator::CreateDialog()
{
    // A missing session, application or dialog manager passes down as null, and the caller gets a
    // null dialog.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    return dialogs ? dialogs->CreateNewDialog(
                         RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIEditCleansingOptionDialogRsrcID),
                         IDialog::kMovableModal)
                   : nullptr;
}

RsrcID TBUIEditCleansingOptionsDialogCreator::GetOrderedPanelsRsrcID() const
{
    return kTBUIEditCleansingOptionOrderedPanelsRsrcID;
}

void TBUIEditCleansingOptionsDialogCreator::GetOrderedPanelIDs(K2Vector<ClassID>& classes) const
{
    // The order is a contract with the observer, which reads list index 1 as regex and 2 as
    // version 2. Clearing first keeps earlier entries from shifting those places.
    classes.clear();
    classes.push_back(kTBUIPlainTextPanelBoss);
    classes.push_back(kTBUIRegexTextPanelBoss);
    classes.push_back(kTBUIRegex2TextPanelBoss);
}

RsrcID PlainTextPanelCreator::GetPanelRsrcID() const
{
    return kTBUIPlainTextPanelRsrcID;
}

RsrcID RegexTextPanelCreator::GetPanelRsrcID() const
{
    return kTBUIRegexTextPanelRsrcID;
}

RsrcID Regex2TextPanelCreator::GetPanelRsrcID() const
{
    return kTBUIRegex2TextPanelRsrcID;
}

ServiceID TBUIEditCleansingOptionProvider::GetServiceID() const
{
    // The boss class decides: every boss but the dialog's gets the service ID that the controller
    // hands to the switcher for loading panels.
    return ::GetClass(this) == kTBUIEditCleansingOptionDialogBoss ? kSelectableDialogService
                                                                  : kTBUIEditCleansingOptionServiceID;
}
