/*
 * Fills the dialog's text fields from the project that the boss's UID data names, then lets the
 * base class initialize. The fields are set together or not at all: one absent interface skips the
 * whole block, while the base call still runs. ShowSpecifier later rewrites just the specifier
 * field, for a caller that has edited the configuration.
 */
#include "TBUITinyInformationDialogController.h"

#include "ITBDataProvider.h"
#include "ITBUIDataProvider.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBUIID.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUITinyInformationDialogController, kTBUITinyInformationDialogControllerImpl)

namespace {

// Works on a copy because the argument is const. With translation off, a project name that happens
// to look like a string key is shown as it stands.
PMString TinyInfoUntranslated(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

}  // namespace

void TBUITinyInformationDialogController::InitializeDialogFields(IActiveContext* context)
{
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    if (data) {
        const UIDRef reference = data->Get();
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        // A reference without a database is not queried; the project pointer then stays empty.
        InterfacePtr<ITBProject> project(reference.GetDataBase() ? InterfacePtr<ITBProject>(reference, IID_ITBPROJECT)
                                                                 : InterfacePtr<ITBProject>());
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        // The project has no test of its own: records and provider were both queried through it,
        // so their presence stands for it when its name is read below.
        if (workspace && records && provider && panel) {
            SetTextControlData(kTBUITinyInfoSpecifierWidgetID, TinyInfoUntranslated(provider->GetSpecifier()), kTrue,
                               kTrue);
            SetTextControlData(kTBUITinyInfoNameWidgetID, TinyInfoUntranslated(project->GetProjectName()), kTrue,
                               kTrue);
            PMString count;
            count.AppendNumber(records->Length());
            SetTextControlData(kTBUITinyInfoRecordCountWidgetID, TinyInfoUntranslated(count), kTrue, kTrue);
            // A provider without a configuration dialog of its own: the button says why it is off.
            InterfacePtr<ITBUIDataProvider> ui(project, IID_ITBUIDATAPROVIDER);
            PMString reason;
            // CanEditConfiguration hands back the reason through its argument. That text is
            // translated before it is marked untranslatable, as the other order would show the
            // bare key. Without this interface the button stays as it was.
            if (ui && !ui->CanEditConfiguration(reason)) {
                if (IControlView* edit = panel->FindWidget(kTBUITinyInfoEditButtonWidgetID)) edit->Disable();
                reason.Translate();
                SetTextControlData(kTBUITinyInfoEditButtonWidgetID, TinyInfoUntranslated(reason), kTrue, kTrue);
            }
        }
    }
    CDialogController::InitializeDialogFields(context);
}

void TBUITinyInformationDialogController::ShowSpecifier(const PMString& specifier)
{
    SetTextControlData(kTBUITinyInfoSpecifierWidgetID, TinyInfoUntranslated(specifier), kTrue, kTrue);
}
