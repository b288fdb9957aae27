/*
 * Carries out the buttons of the information dialog. AutoAttach subscribes to the widgets of one
 * table, and Update finds the project through the dialog's target view, then picks the action by
 * widget ID. Actions that change the data end by having the controller fill the dialog again
 * through Reinitialise, while showing a set of records or deleting the project closes it. Nothing
 * is kept between messages; view and project are looked up anew each time.
 */
#include "TBUIInformationDialogObserver.h"

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBTagUtils.h"
#include "ITBUIDataProvider.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIInformationDialogController.h"
#include "TBUIInformationDialogIDs.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Boss.h"
#include "commands/ICommand.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/ISubject.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"
#include "user/SDKFileSaveChooser.h"

#include <string>
#include <vector>

REGISTER_IMPLEMENTATION(TBUIInformationDialogObserver, kTBUIInformationDialogObserverImpl)

namespace {

// A field the user changed (pasted, edited, marked), as it was before a synchronisation.
struct InfoObsUserEdit {
    // Copies of the texts, not pointers to records or fields, so the list stays usable whatever
    // the synchronisation does to those objects.
    PMString fKey;
    PMString fField;
    PMString fContent;
};

std::vector<InfoObsUserEdit> InfoObsUserEdits(ITBRecordList* records)
{
    std::vector<InfoObsUserEdit> edits;
    for (ITBRecord* record : *records) {
        // The test on the whole record spares walking the fields of records the user never
        // touched.
        if (!record || !record->AnyFieldsUpdatedByUser()) continue;
        for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            if (field && field->UpdatedByUser())
                edits.push_back({record->GetUniqueIdentifier(), field->GetName(), field->GetContent()});
        }
    }
    return edits;
}

// "TB-200 Name, TB-300 Price": the edits whose fields now hold other content, or are gone.
PMString InfoObsTakenBack(ITBProject* project, const std::vector<InfoObsUserEdit>& edits)
{
    // Asked for again after the synchronisation. If there is no list, no field can be found and
    // every edit is named.
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    PMString named;
    for (const InfoObsUserEdit& edit : edits) {
        // A missing record leads to a null field, so a record that is gone is reported in the same
        // way as a field that is gone or changed.
        ITBRecord* record = records ? records->GetByUniqueIdentifier(edit.fKey) : nullptr;
        ITBField* field = record ? record->GetFieldByName(edit.fField) : nullptr;
        // Content counts, not the marking: a price the user set to 12 is named if the source
        // brought 10, but passed over if the source also holds 12.
        if (field && field->GetContent() == edit.fContent) continue;
        if (!named.IsEmpty()) named.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        named.Append(edit.fKey);
        named.Append(PMString(" ", PMString::kDontTranslateDuringCall));
        named.Append(edit.fField);
    }
    named.SetTranslatable(kFalse);
    return named;
}

// A widget to listen to and the interface on which its changes are announced; attaching and
// detaching have to use the same pair.
struct InfoObsWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};

// Read by both AutoAttach and AutoDetach, which keeps the two in step. A new button needs a row
// here and a branch in Update. The provider option is watched as a tri-state control, the others
// as boolean ones.
const InfoObsWatched kInfoObsWidgets[] = {
    {TBUIInfo::kShowUpdated, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kShowDeleted, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kShowInserted, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kSynchronize, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kSynchronizeWithDocument, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kShowDifferences, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kShowPlaced, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kEditConfiguration, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kPurge, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kReport, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kSaveViewDefaults, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kDeleteProject, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kProviderOption, IID_ITRISTATECONTROLDATA},
    {TBUIInfo::kApplyParameters, IID_IBOOLEANCONTROLDATA},
    {TBUIInfo::kPackage, IID_IBOOLEANCONTROLDATA},
};

// The result is the number of the button pressed, counted from 1. Callers go on only with 1, the
// Yes button, so any other answer changes nothing.
int16 InfoObsAskYesNo(const PMString& message, int16 icon)
{
    return CAlert::ModalAlert(message, PMString("Yes"), PMString("No"), PMString(), 1, icon);
}

// The pointer returned is borrowed: the InterfacePtr gives up its reference on return, so callers
// must not release it and should use it only within the current call.
IDialog* InfoObsDialogOf(const IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog.get();
}

// A project without parameter data counts as having none, so EditConfiguration can compare before
// and after without a special case.
int32 InfoObsParameterCount(ITBProject* project)
{
    InterfacePtr<ITBUserDataProviderData> parameters(project, IID_ITBUSERDATAPROVIDERDATA);
    return parameters ? parameters->GetParameterCount() : 0;
}

}  // namespace

void TBUIInformationDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const InfoObsWatched& watched : kInfoObsWidgets) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
}

// Mirrors AutoAttach row by row; a widget attached there but left out here would keep this
// observer subscribed.
void TBUIInformationDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const InfoObsWatched& watched : kInfoObsWidgets) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

// Goes through the controller's whole initialisation, so the layout and the parameter rows are
// redone along with the counts. A dialog that is no longer open is left alone.
void TBUIInformationDialogObserver::Reinitialise()
{
    IDialog* dialog = InfoObsDialogOf(this);
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    if (dialog && controller && dialog->IsOpen()) controller->InitializeDialogFields(dialog->GetContext());
}

void TBUIInformationDialogObserver::Close()
{
    IDialog* dialog = InfoObsDialogOf(this);
    if (dialog && dialog->IsOpen()) dialog->Close();
}

// Messages pass through a row of filters: the provider option, which reacts to both states, then
// presses only, then the buttons that open a view and close the dialog, and last the actions on
// the project.
void TBUIInformationDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    using namespace TBUIInfo;
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    IPMUnknown* target = TBUIInformationDialogController::TargetOf(this);
    InterfacePtr<ITBDSVUtils> viewUtils(target, IID_ITBDSVUTILS);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    if (!widget || !viewUtils || !workspace) return;
    InterfacePtr<ITBProject> project(viewUtils->QueryProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    // Also covers a null project, which would give null records, so the branches below use the
    // project unchecked.
    if (!records || !provider || !controller) return;
    const WidgetID id = widget->GetWidgetID();
    const bool16 pressed = message == kTrueStateMessage;
    // Has to stand before the test for a press, because switching the option off must be saved as
    // well as switching it on.
    if (id == kProviderOption) {
        SetProviderOption(project, pressed);
        return;
    }
    if (!pressed) return;
    if (id == kApplyParameters) {
        ApplyParameters(project);
        return;
    }
    // One button and the three numbers it hands to ShowMe. Each row of the table sets one of them
    // and passes -1 for the other two.
    struct Shown {
        WidgetID fWidget;
        int16 fStatus, fPlaced, fErrors;
    };
    static const Shown kShown[] = {{kShowUpdated, 2, -1, -1},
                                   {kShowDeleted, 8, -1, -1},
                                   {kShowInserted, 4, -1, -1},
                                   {kShowPlaced, -1, 2, -1},
                                   {kShowDifferences, -1, -1, 2}};
    for (const Shown& shown : kShown) {
        if (id != shown.fWidget) continue;
        Utils<ITBDSVUtilities> views;
        if (views) views->ShowMe(project, shown.fStatus, shown.fPlaced, shown.fErrors);
        // The view asked for replaces this dialog, so there is nothing to fill again and the
        // function returns at once.
        Close();
        return;
    }
    // May be null; just the two synchronising branches use it, and each checks it first.
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (id == kSynchronize) {
        if (!projectUtils) return;
        // The forced refresh takes the data source's values, over the user's own edits too:
        // those it took back are named, so that no edit goes without a word.
        const std::vector<InfoObsUserEdit> edits = InfoObsUserEdits(records.get());
        // Has to stay between collecting the edits and comparing them: collected afterwards, the
        // list would hold the new contents and no loss could be found.
        projectUtils->ProcessSynchroniseCommand(0, ITBProject::eForceRefresh, 1);
        const PMString takenBack = InfoObsTakenBack(project.get(), edits);
        if (!takenBack.IsEmpty()) {
            PMString message("0x53500kTBInfoDialogEditsTakenBackKey");
            // Translation comes first, since the place for the names is in the translated text and
            // not in the key.
            message.Translate();
            StringUtils::ReplaceStringParameters(&message, takenBack);
            message.SetTranslatable(kFalse);
            CAlert::InformationAlert(message);
        }
        const UIDRef front = TBUIInformationDialogController::FrontDocumentRef();
        Utils<ITBUtils> utils;
        if (front.GetDataBase() && utils) utils->AutoCheckForErrorsIfNeeded(front);
        // Comes last, so the dialog shows the counts as the synchronisation left them.
        Reinitialise();
    } else if (id == kSynchronizeWithDocument) {
        if (!projectUtils) return;
        // The controller turns this button on only when there was a front document at
        // initialisation; the reference is fetched afresh here.
        projectUtils->NewSynchroniseWithDocument(TBUIInformationDialogController::FrontDocumentRef());
        projectUtils->RedrawDSVs(32);
        Reinitialise();
    } else if (id == kEditConfiguration) {
        EditConfiguration(project);
    } else if (id == kSaveViewDefaults) {
        PMString error;
        // The view is passed by reference, which is why the controller shows this button only for
        // a view in a database. A failure without a text of its own gets a general one.
        if (project->SaveViewDefaults(::GetUIDRef(target), error) != kSuccess)
            CAlert::ErrorAlert(error.IsEmpty() ? PMString("0x53500kTBSaveViewDefaultsFailedKey") : error);
    } else if (id == kDeleteProject) {
        DeleteProject(project);
    } else if (id == kPurge) {
        Purge(project);
    } else if (id == kReport) {
        Report();
    } else if (id == kPackage) {
        Utils<ITBUIDialogs> dialogs;
        if (dialogs) dialogs->PackageProject(project);
    }
}

void TBUIInformationDialogObserver::DeleteProject(ITBProject* project)
{
    // The question names what goes: the data source and its files.
    PMString question("0x53500kTBDeleteProjectWarningKey");
    question.Translate();
    PMString name = project->GetProjectName();
    // A name is user text; it must go into the question as it is, even if it happens to match a
    // string key.
    name.SetTranslatable(kFalse);
    StringUtils::ReplaceStringParameters(&question, name);
    question.SetTranslatable(kFalse);
    if (InfoObsAskYesNo(question, 2) != 1) return;
    PMString error;
    const int32 result = project->Delete(error);
    // Zero means success. The dialog then closes and does not read the project again.
    if (result == 0) {
        Close();
        return;
    }
    // The data source is still there: say why, and keep the dialog on it.
    CAlert::ErrorAlert(error.IsEmpty() ? PMString("0x53500kTBDeleteProjectFailedKey") : error);
}

// Works in two stages, each with its own question: first the deleted records leave the project,
// then the page items of the front document that held nothing else may go. Answering No to the
// second leaves the first done.
void TBUIInformationDialogObserver::Purge(ITBProject* project)
{
    if (InfoObsAskYesNo(PMString("0x53500kTBInfoDialogPurgeConfirmTextKey"), 4) != 1) return;
    UIDRef projectRef = ::GetUIDRef(project);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> purge(commands ? commands->QueryTBPurgeDeletedCmd(projectRef) : nullptr);
    if (!purge || commands->ProcessCommand(purge, kFalse, nullptr) != kSuccess) return;
    // The counts are refreshed before the second question, so the dialog behind it already shows
    // the purged project, and stays right if one of the returns below is taken.
    Reinitialise();
    const UIDRef front = TBUIInformationDialogController::FrontDocumentRef();
    Utils<ITBUtils> utils;
    if (!front.GetDataBase() || !utils) return;
    int32 count = 0;
    const PMString name = project->GetProjectName();
    // With kTrue the call only counts, for the question; the same call with kFalse further down
    // removes. Both get the same document and name, so the number asked about matches the items
    // removed.
    utils->RemovePageItemsThatContainOnlyDeletedRecords(front, name, count, kTrue);
    if (count <= 0) return;
    PMString question("0x53500kTBInfoDialogPurgePageItemsKey");
    question.Translate();
    StringUtils::ReplaceStringParameters(&question,
                                         PMString(std::to_string(count).c_str(), PMString::kDontTranslateDuringCall));
    if (InfoObsAskYesNo(question, 4) != 1) return;
    // One undo step takes back every page item removed.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    int32 removed = 0;
    // Runs even if no sequence could be started; only the closing call depends on having one.
    utils->RemovePageItemsThatContainOnlyDeletedRecords(front, name, removed, kFalse);
    if (sequence) CmdUtils::EndCommandSequence(sequence);
}

// Cancelling the file chooser ends it silently, and so does success. Only a report that could not
// be written brings up a message, which names the chosen path.
void TBUIInformationDialogObserver::Report()
{
    const UIDRef front = TBUIInformationDialogController::FrontDocumentRef();
    if (!front.GetDataBase()) return;
    SDKFileSaveChooser chooser;
    PMString title("0x53500kTBSavePanelMenuNameKey");
    title.Translate();
    chooser.SetTitle(title);
    chooser.AddFilter(0x123, PMString("0x53500kTBInfoDlReportTextFileTypeKey"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    Utils<ITBTagUtils> tags;
    // A missing tag utility and a failed write both fall through to the error message below.
    if (tags && tags->ReportTags(front, chooser.GetIDFile(), kFalse)) return;
    PMString message("0x53500kTBInfoDialogReportNotWrittenKey");
    message.Translate();
    PMString path = chooser.GetPath();
    path.SetTranslatable(kFalse);
    StringUtils::ReplaceStringParameters(&message, path);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

void TBUIInformationDialogObserver::EditConfiguration(ITBProject* project)
{
    IDialog* dialog = InfoObsDialogOf(this);
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    if (!dialog || !controller) return;
    InterfacePtr<ITBUIDataProvider> ui(project, IID_ITBUIDATAPROVIDER);
    // Can be reached by a press, since the controller leaves the button on for a project without
    // this interface.
    if (!ui) {
        CAlert::ErrorAlert(PMString("Missing UI Plug-in", PMString::kDontTranslateDuringCall));
        return;
    }
    // Taken before the editor opens, because afterwards the old number could not be recovered.
    const int32 before = InfoObsParameterCount(project);
    // If either file has changed since it was loaded, the editor is not opened and the user is
    // told; the configuration in memory stays as it is.
    if (project->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eFieldsFile) ||
        project->HasConfigurationFileChangedSinceLoad(ITBProjectManager::eDatasourceFile)) {
        CAlert::ErrorAlert(PMString("0x53500kTBConfigurationChangedStringKey"));
        return;
    }
    ui->EditConfiguration();
    const int32 after = InfoObsParameterCount(project);
    // Rows need a new layout if there were or are parameters: going from 2 to 0 has to hide them,
    // from 0 to 2 to show them. With 0 both times the layout stands, and only the specifier below
    // is refreshed.
    if (before > 0 || after > 0) controller->InitializeDialogFields(dialog->GetContext());
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (provider && utils) utils->SetUntranslatedText(TBUIInfo::kSpecifier, provider->GetSpecifier(), kTrue);
}

// Collects the rows from the widgets, writes them into the project's parameters, synchronises with
// them and fills the dialog again. The order matters, as the synchronisation works on the project
// and not on the widgets.
void TBUIInformationDialogObserver::ApplyParameters(ITBProject* project)
{
    using namespace TBUIInfo;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    PMString values[kMaxCustomParameters];
    for (int32 r = 0; r < kMaxCustomParameters; ++r) {
        InterfacePtr<IControlView> box(utils->QueryWidget(ParameterValue(r)));
        if (!box) continue;
        // ResizeDialog leaves either the box or the list visible in each row, so a hidden box
        // means the value was chosen from the list.
        values[r] = box->IsVisible() ? utils->GetText(ParameterValue(r)) : utils->GetText(ParameterList(r));
    }
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBUserDataProviderData> parameters(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!projectUtils || !parameters) return;
    // Bounded by both numbers: with 2 parameters rows 2 and 3 are ignored, and with 6 the last two
    // keep their values because they have no row.
    for (int32 r = 0; r < parameters->GetParameterCount() && r < kMaxCustomParameters; ++r) {
        ITBUserDataProviderData::Parameter parameter;
        // Read, changed and written back whole, so the name and the original value survive. The
        // original value may hold the query that fills the row's list next time.
        parameters->GetParameter(r, parameter);
        parameter.fValue = values[r];
        parameter.fValue.SetTranslatable(kFalse);
        parameters->SetParameter(r, parameter);
    }
    // The key is read at this moment, so Option or Alt has to be held while the button's message
    // is handled; without it the type is eReplace.
    const ITBProject::eSynchronizeType type =
        IsOptionAltKeyPressed() ? ITBProject::eNormal : ITBProject::eReplace;
    const UIDRef front = TBUIInformationDialogController::FrontDocumentRef();
    Utils<ITBUtils> tbUtils;
    // The synchronisation stands first in the condition so that it runs in every case; the
    // document check follows only if it succeeds and there is a front document.
    if (projectUtils->ProcessSynchroniseCommand(0, type, 1) && front.GetDataBase() && tbUtils)
        tbUtils->AutoCheckForErrorsIfNeeded(front);
    Reinitialise();
}

// The provider takes the new state first and the project is saved after it. If saving fails, the
// user is told but the provider keeps the new state.
void TBUIInformationDialogObserver::SetProviderOption(ITBProject* project, bool16 on)
{
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!provider) return;
    provider->SetProviderOption(on);
    PMString error;
    if (project->Save(8, error, 0) != 0) CAlert::ErrorAlert(error);
}
