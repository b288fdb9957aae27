/*
 * Turns presses of the dialog's three buttons into actions on one project. AutoAttach and
 * AutoDetach subscribe to the buttons, Update picks the action by widget ID, and each action looks
 * the project up afresh through QueryInformationProject, so no project pointer is held between
 * presses. Editing ends by refreshing the controller's specifier field, and a confirmed deletion
 * ends by closing the dialog.
 */
#include "TBUITinyInformationDialogObserver.h"

#include "ITBDataProvider.h"
#include "ITBProject.h"
#include "ITBUIDataProvider.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "TBUITinyInformationDialogController.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUITinyInformationDialogObserver, kTBUITinyInformationDialogObserverImpl)

namespace {

// Attaching and detaching both walk this list, so a button added here is subscribed and released
// alike. It also needs a branch in Update.
constexpr WidgetID kTinyInfoButtons[] = {kTBUITinyInfoEditButtonWidgetID, kTBUITinyInfoDeleteButtonWidgetID,
                                         kTBUITinyInfoPackageButtonWidgetID};

}  // namespace

void TBUITinyInformationDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const WidgetID& button : kTinyInfoButtons) AttachToWidget(button, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUITinyInformationDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const WidgetID& button : kTinyInfoButtons) DetachFromWidget(button, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUITinyInformationDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    // A button reports its press as a change to the true state; other messages stop here after the
    // base class has seen them.
    if (!view || !controller || change != kTrueStateMessage) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kTBUITinyInfoEditButtonWidgetID)
        EditConfiguration();
    else if (id == kTBUITinyInfoDeleteButtonWidgetID)
        ConfirmAndDeleteProject();
    else if (id == kTBUITinyInfoPackageButtonWidgetID)
        PackageProject();
}

// The caller owns the reference returned: forget() gives it up without releasing it, and the
// callers here put it straight into an InterfacePtr. Null when there is no UID data or no
// database.
ITBProject* TBUITinyInformationDialogObserver::QueryInformationProject() const
{
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    const UIDRef reference = data ? data->Get() : UIDRef();
    if (!reference.GetDataBase()) return nullptr;
    InterfacePtr<ITBProject> project(reference, IID_ITBPROJECT);
    return project.forget();
}

void TBUITinyInformationDialogObserver::EditConfiguration()
{
    InterfacePtr<ITBProject> project(QueryInformationProject());
    InterfacePtr<ITBUIDataProvider> ui(project, IID_ITBUIDATAPROVIDER);
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!project || !ui || !provider) return;
    ui->EditConfiguration();
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    // ShowSpecifier belongs to the concrete controller class and not to IDialogController, hence
    // the cast. The specifier is read after the edit, so the field shows the new one.
    if (auto* own = dynamic_cast<TBUITinyInformationDialogController*>(controller.get()))
        own->ShowSpecifier(provider->GetSpecifier());
}

void TBUITinyInformationDialogObserver::ConfirmAndDeleteProject()
{
    InterfacePtr<ITBProject> project(QueryInformationProject());
    if (!project) return;
    // The question names the data source that goes.
    PMString question("0x53500kTBDeleteProjectWarningKey");
    question.Translate();
    std::string text = question.GetUTF8String();
    // Just the first "~1" is replaced: "Delete ~1?" with a project named Prices becomes "Delete
    // Prices?". Both characters are ASCII, so a search in UTF-8 bytes cannot hit the middle of a
    // longer character.
    if (const size_t at = text.find("~1"); at != std::string::npos)
        text.replace(at, 2, project->GetProjectName().GetUTF8String());
    // Answer 1 is the Yes button. Any other answer leaves both the project and the dialog as they
    // are.
    if (CAlert::ModalAlert(TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall)),
                           PMString("Yes"), PMString("No"), PMString(), 1, 2) != 1)
        return;
    PMString error;
    const int32 result = project->Delete(error);
    // The reference is given up here, before the alert and the closing of the dialog, so the
    // project is not kept alive by this method while they run.
    project.reset();
    // A refusal without a reason still says that the data source is there.
    if (result != 0 && result != 2) {
        // A reason from Delete is shown word for word; the fallback key stays translatable.
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error.IsEmpty() ? PMString("0x53500kTBDeleteProjectFailedKey") : error);
    }
    // Reached after every Yes, whatever Delete returned: the dialog closes after a failure too,
    // once the alert has been answered. Nothing of this object is used after Close.
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    if (dialog) dialog->Close();
}

void TBUITinyInformationDialogObserver::PackageProject()
{
    InterfacePtr<ITBProject> project(QueryInformationProject());
    Utils<ITBUIDialogs> dialogs;
    if (project && dialogs) dialogs->PackageProject(project);
}
