/*
 * Reacts to the dialog's buttons, radios and lists while it is open. Update sorts the messages: a
 * pressed button or radio runs its action, a changed list refreshes its row through
 * TBUIFilterDialogRows. The number of conditions is changed here directly in the working copy,
 * while their contents stay in the widgets until the controller reads them. Closing from here goes
 * around the controller's validation, so the confirmation flag alone tells the opener whether to
 * use the copy.
 */
#include "TBUIFilterDialogObserver.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBUIUtils.h"
#include "TBUIFilterDialogController.h"
#include "TBUIFilterDialogRows.h"
#include "TBUIID.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogController.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIFilterDialogObserver, kTBUIFilterDialogObserverImpl)

namespace {

// The IDs shared with the controller and the row helpers are declared there again, so a changed ID
// has to change in each place.
constexpr WidgetID kFilterObsAdd{0x8cc1f};
constexpr WidgetID kFilterObsRemove{0x8cc20};
constexpr WidgetID kFilterObsSearchEntireYes{0x8cc21};
constexpr WidgetID kFilterObsSearchEntireNo{0x8cc22};
constexpr WidgetID kFilterObsAltRadio{0xE54A4};
constexpr WidgetID kFilterObsConditionsGroup{0x8cc39};
constexpr WidgetID kFilterObsSaveAs{0x8cc3d};
constexpr WidgetID kFilterObsDelete{0x8cc3f};

// A widget with the data interface whose changes are observed; attaching and detaching must name
// the same pair.
struct FilterObsWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};

// One list serves both AutoAttach and AutoDetach, so whatever is attached is also detached.
// Buttons report through the boolean interface, radios through the tristate one, lists through the
// string list one.
std::vector<FilterObsWatched> FilterObsWatchedWidgets()
{
    std::vector<FilterObsWatched> watched = {
        {kFilterObsAdd, IID_IBOOLEANCONTROLDATA},         {kFilterObsRemove, IID_IBOOLEANCONTROLDATA},
        {kFilterObsSaveAs, IID_IBOOLEANCONTROLDATA},      {kFilterObsDelete, IID_IBOOLEANCONTROLDATA},
        {kFilterObsSearchEntireYes, IID_ITRISTATECONTROLDATA}, {kFilterObsSearchEntireNo, IID_ITRISTATECONTROLDATA},
        {kFilterObsAltRadio, IID_ITRISTATECONTROLDATA},
    };
    // Hidden rows are watched from the start as well, so showing a row later needs no new
    // attachment.
    for (int32 row = 0; row < TBUIFilterDialogRows::kRowCount; ++row) {
        watched.push_back({TBUIFilterDialogRows::FieldList(row), IID_ISTRINGLISTCONTROLDATA});
        watched.push_back({TBUIFilterDialogRows::TextOperators(row), IID_ISTRINGLISTCONTROLDATA});
        watched.push_back({TBUIFilterDialogRows::NumberOperators(row), IID_ISTRINGLISTCONTROLDATA});
    }
    return watched;
}

int16 FilterObsAskYesNo(const char* key, int16 icon)
{
    // Returns the number of the button pressed, with Yes as 1 and as the default. Callers go on
    // only with 1, so any other answer counts as No.
    return CAlert::ModalAlert(PMString(key), PMString("Yes"), PMString("No"), PMString(), 1, icon);
}

}  // namespace

void TBUIFilterDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const FilterObsWatched& watched : FilterObsWatchedWidgets())
        AttachToWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIFilterDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const FilterObsWatched& watched : FilterObsWatchedWidgets())
        DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIFilterDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // The subject is the widget that changed; its ID decides what to do, and a subject without a
    // control view is ignored.
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!utils || !widget) return;
    const WidgetID id = widget->GetWidgetID();
    const bool pressed = message == kTrueStateMessage;
    if (id == kFilterObsAdd || id == kFilterObsRemove || id == kFilterObsSaveAs || id == kFilterObsDelete ||
        id == kFilterObsSearchEntireYes || id == kFilterObsSearchEntireNo || id == kFilterObsAltRadio) {
        // A radio that is switched off also sends a message; acting on that one would undo what
        // the newly chosen radio has just set.
        if (!pressed) return;
        if (id == kFilterObsAdd) AddCondition();
        if (id == kFilterObsRemove) RemoveCondition();
        if (id == kFilterObsSearchEntireYes || id == kFilterObsSearchEntireNo || id == kFilterObsAltRadio) {
            // The conditions are usable with either search radio and disabled by the third one.
            // Save As goes by another rule: it is disabled by the No radio alone, so No leaves the
            // conditions enabled but Save As disabled.
            utils->EnableWidget(kFilterObsConditionsGroup, id != kFilterObsAltRadio);
            utils->EnableWidget(kFilterObsSaveAs, id != kFilterObsSearchEntireNo);
        }
        if (id == kFilterObsSaveAs) {
            PMString saveAs("0x53500kTBSaveAsButtonKey");
            const PMString shown = utils->GetText(kFilterObsSaveAs);
            // Compared before Translate changes `saveAs` in place: the button's text may come back
            // as the key or as the translation, and both mean Save As. Any other text is the
            // Remove... button of the table mode.
            const bool isSaveAs = shown.IsEqual(saveAs);
            saveAs.Translate();
            if (isSaveAs || shown.IsEqual(saveAs))
                SaveAsSubset();
            else
                RemoveFromTable();
        }
        if (id == kFilterObsDelete) DeleteSubset();
        return;
    }
    // Gives -1 for widgets outside the rows, such as those the base class handles.
    const int32 row = TBUIFilterDialogRows::RowOf(id);
    if (row < 0) return;
    // Of a row's four widgets only the three lists are watched, so if it is not the field list it
    // is one of the operator lists.
    if (id == TBUIFilterDialogRows::FieldList(row))
        TBUIFilterDialogRows::UpdateOperatorLists(this, row, kTrue);
    else
        TBUIFilterDialogRows::UpdateValueState(this, row);
}

void TBUIFilterDialogObserver::AddCondition()
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    if (!filter || filter->GetParameterCount() >= TBUIFilterDialogRows::kRowCount) return;
    // A count of 0 is taken as 1, since one row is on screen anyway: adding to an empty filter
    // gives 2, adding to 3 gives 4.
    const int32 count = (filter->GetParameterCount() < 1 ? 1 : filter->GetParameterCount()) + 1;
    // Stored before the button update, which reads the count back from the filter.
    filter->SetParameterCount(count);
    TBUIFilterDialogRows::LayoutFilterDialog(this, static_cast<int16>(count));
    TBUIFilterDialogRows::UpdateConditionButtons(this);
}

// Takes away the last row, whichever one the user was working in, and leaves at least one. The
// hidden widgets keep their contents, so adding a row again brings the old condition back.
void TBUIFilterDialogObserver::RemoveCondition()
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    if (!filter || filter->GetParameterCount() <= 1) return;
    const int32 count = filter->GetParameterCount() - 1;
    filter->SetParameterCount(count);
    TBUIFilterDialogRows::LayoutFilterDialog(this, static_cast<int16>(count));
    TBUIFilterDialogRows::UpdateConditionButtons(this);
}

void TBUIFilterDialogObserver::SaveAsSubset()
{
    InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
    // ValidateConditions belongs to this dialog's controller class and not to the general
    // interface, hence the cast.
    auto* filterController = dynamic_cast<TBUIFilterDialogController*>(controller.get());
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    if (!filterController || !filter) return;
    // Besides checking, this reads the widgets into the working copy, so the clone made further
    // down has the current input.
    if (filterController->ValidateConditions().IsValid()) return;

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* nameDialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType,
                                                                      kTBUINameSubsetDialogResourceID),
                                                             IDialog::kMovableModal)
                                  : nullptr;
    IControlView* namePanel = nameDialog ? nameDialog->GetDialogPanel() : nullptr;
    InterfacePtr<IDialogController> nameController(namePanel, IID_IDIALOGCONTROLLER);
    InterfacePtr<ITBDSVFilter> named(namePanel, IID_ITBDSVFILTER);
    InterfacePtr<IUIDData> listData(namePanel, IID_IUIDDATA);
    InterfacePtr<IIntData> nameConfirmed(namePanel, IID_IINTDATA);
    InterfacePtr<ITBDSVFilterList> list(TBUIFilterDialogRows::QueryFilterList(this));
    if (!nameController || !named || !listData || !nameConfirmed || !list) {
        if (nameDialog) nameDialog->Close();
        return;
    }
    // The name dialog gets a copy of its own, so cancelling it leaves the filter being edited as
    // it was.
    named->Clone(filter);
    listData->Set(TBUIFilterDialogRows::GetViewRef(this));
    nameConfirmed->Set(0);
    nameDialog->Open();
    nameDialog->WaitForDialog();
    if (nameConfirmed->Get() == 0) return;

    filter->SetName(named->GetName());
    Utils<ITBCommands> commands;
    if (!commands) return;
    InterfacePtr<ICommand> store;
    // A negative index means the name is free and a new subset is made; a name already in the list
    // replaces that subset, but only after a Yes.
    if (list->GetIndexByName(filter->GetName()) < 0)
        store.reset(commands->QueryTBDSVNewFilterCmd(list, filter));
    else if (FilterObsAskYesNo("0x53500kTBSubsetAlreadyExistsKey", 4) == 1)
        store.reset(commands->QueryTBDSVUpdateFilterCmd(list, filter));
    else
        return;
    // A refused subset (the list full, say) shows the model's message; the dialog stays.
    if (!store || commands->ProcessCommand(store, kTrue, nullptr) != kSuccess) return;

    InterfacePtr<IBoolData> ownFilter(this, IID_IBOOLDATA);
    // From here on the dialog edits the stored subset: a later OK updates it in the list instead
    // of just applying the filter.
    if (ownFilter) ownFilter->Set(kFalse);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    // Shows the change just made: the subset's name in the title and the delete button.
    controller->InitializeDialogFields(dialog ? dialog->GetContext() : nullptr);
}

void TBUIFilterDialogObserver::DeleteSubset()
{
    if (FilterObsAskYesNo("0x53500kTBConfirmDeleteThisSubsetKey", 4) != 1) return;
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilterList> list(TBUIFilterDialogRows::QueryFilterList(this));
    Utils<ITBCommands> commands;
    if (!filter || !list || !commands) return;
    // The subset is found by name. That works because the name cannot be edited in this dialog,
    // and Save As sets it to the one it stored.
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(list, filter->GetName()));
    if (!remove || commands->ProcessCommand(remove, kTrue, nullptr) != kSuccess) return;
    // Closed with the flag still 0, so the opener does not apply the deleted subset to the view.
    CloseFilterDialog();
}

void TBUIFilterDialogObserver::RemoveFromTable()
{
    if (FilterObsAskYesNo("0x53500kTBRemoveFilterFromTableStringKey", 1) != 1) return;
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    if (!filter || !confirmed) return;
    filter->Reset();
    // The emptied copy is what goes back to the table.
    confirmed->Set(1);
    // The flag has to be set before this, as the opener reads it as soon as the dialog is gone.
    // Closing directly also skips ApplyDialogFields, which would read the old conditions from the
    // widgets back into the emptied filter.
    CloseFilterDialog();
}

void TBUIFilterDialogObserver::CloseFilterDialog()
{
    // QueryParentFor hands over an untyped pointer with a reference, so it is cast to the
    // interface asked for and owned by the smart pointer.
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    if (dialog) dialog->Close();
}
