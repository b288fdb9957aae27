/*
 * Serves the record panel's menu: UpdateActionStates enables and names the items, and DoAction
 * runs the chosen one. Both first store the widget the menu came from in fWidget, because
 * FindRecordPanel starts its search there and the project, the current field row and the search
 * results are all reached through the panel it finds. The panel knows its project by name only, so
 * each action looks the project up again. Most of the actions then hand the work to
 * ITBProjectUtils or to a suite of the current selection, after testing once more what they need.
 */
#include "TBUIRecordPanelActionComponent.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDisplayTagsData.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "ITBUpdateSuite.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelTableEventHander.h"
#include "actions/IActionStateList.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelActionComponent, kTBUIRecordPanelActionComponentImpl)

namespace {

enum : uint32 {
    kRecordPanelSynchroniseAction = 0x8ccc6,
    kRecordPanelUpdateDocumentAction = 0x8ccc7,
    kRecordPanelMarkersAction = 0x8ccc8,
    kRecordPanelFieldOptionsAction = 0x8ccc9,
    kRecordPanelUpdateSelectionAction = 0x8ccca,
    kRecordPanelInsertFieldAction = 0x8cccb,
    kRecordPanelCopyAndRepeatAction = 0x8cccc,
    kRecordPanelDataSourceDialogAction = 0x8cccd,
    kRecordPanelReservedAction = 0x8ccce,
    kRecordPanelAdoptAllAction = 0x146c2a,
    kRecordPanelAdoptAction = 0x146c2b,
    kRecordPanelAnotherPanelAction = 0x146c56,
    kRecordPanelRemoveMarkersAction = 0x146c89,
    kRecordPanelRemoveSelectionMarkersAction = 0x146c8a,
    kRecordPanelTaggedDocumentAction = 0x146ca6,
};

// Asks the active selection for a suite. The result is null when the selection utilities are
// missing or the selection offers no such suite, so callers test it before use.
template <class Suite>
InterfacePtr<Suite> RecordPanelQuerySuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<Suite>(selection ? selection->template QueryActiveSuite<Suite>() : nullptr);
}

InterfacePtr<IWorkspace> RecordPanelWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

InterfacePtr<IDocument> RecordPanelFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IDocument>(layout ? layout->QueryFrontDocument() : nullptr);
}

// Folds a missing document and an invalid UID into the null reference, so callers need only test
// GetDataBase().
UIDRef RecordPanelDocumentRef(IDocument* document)
{
    if (!document) return UIDRef();
    const UIDRef ref = ::GetUIDRef(document);
    return ref.GetUID() == kInvalidUID ? UIDRef() : ref;
}

// The host reference of the project object; null when it has none.
UIDRef RecordPanelProjectRef(ITBProject* project)
{
    if (!project) return UIDRef();
    const UIDRef ref = ::GetUIDRef(project);
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID ? ref : UIDRef();
}

InterfacePtr<ITBProjectUtils> RecordPanelProjectUtils(ITBProject* project)
{
    return InterfacePtr<ITBProjectUtils>(project, IID_ITBPROJECTUTILS);
}

// Falls back to 0 without the panel utilities; otherwise the key state's number is used directly
// as the enum value.
eApplyPaginationRulesPrefs RecordPanelPaginationChoice()
{
    Utils<ITBUIPanelUtilities> panels;
    return static_cast<eApplyPaginationRulesPrefs>(panels ? panels->GetModifierKeyState() : 0);
}

bool16 RecordPanelShouldDownload(ITBProject* project)
{
    Utils<ITBImageURLCaching> caching;
    return caching ? caching->ShouldDownloadURLBasedImageContent(project) : kFalse;
}

// "Yes" and "No", the first the default: whether the user said yes.
bool RecordPanelConfirm(const char* key)
{
    // ModalAlert answers with the number of the button pressed, 1 being Yes, so every other answer
    // counts as no.
    return CAlert::ModalAlert(PMString(key), PMString("Yes"), PMString("No"), PMString(), 1, 4) == 1;
}

void RecordPanelErrorIfAny(const PMString& error)
{
    if (!error.IsEmpty()) CAlert::ErrorAlert(error);
}

// The first record whose index is `index`, else the record at that position.
ITBRecord* RecordPanelRecordByIndex(ITBRecordList* records, int32 index)
{
    // A record's index can differ from its position. If positions 0, 1 and 2 hold the indexes 2, 0
    // and 1, asking for 0 returns the record at position 1. Asking for 0, 1 and 2 in turn
    // therefore walks the records in index order.
    for (int32 i = 0; i < records->Length(); ++i)
        if (ITBRecord* record = records->GetAt(i); record && record->GetIndex() == index) return record;
    // Reached only when no record carries the index, which is then taken as a position: among
    // indexes 5, 6 and 7, asking for 0 gives the first record.
    return records->GetAt(index);
}

}  // namespace

// Starts at the widget because more than one record panel can be open, and the action must reach
// the one its menu belongs to. The panel manager is asked only when that search finds nothing.
IControlView* TBUIRecordPanelActionComponent::FindRecordPanel() const
{
    // The record panel that holds the widget the menu came from.
    InterfacePtr<IControlView> start(fWidget, IID_ICONTROLVIEW);
    for (IControlView* view = start.get(); view;) {
        // The view itself is tested first, then everything below it, then its parent. The widget
        // may thus lie inside the panel, be the panel, or sit in another branch under a common
        // ancestor.
        if (view->GetWidgetID() == kTBUIRecordPanelWidgetID) return view;
        InterfacePtr<IPanelControlData> children(view, IID_IPANELCONTROLDATA);
        if (IControlView* below = children ? children->FindWidget(kTBUIRecordPanelWidgetID) : nullptr) return below;
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> up(parent ? static_cast<IControlView*>(parent->QueryParentFor(IID_ICONTROLVIEW))
                                             : nullptr);
        view = up.get();
    }
    // With no widget, or none that leads to a record panel, the panel registered under the widget
    // ID is taken. The result is null when there is none, or no session.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    return panels ? panels->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID) : nullptr;
}

// The panel's string data holds the project's name, and the project is looked up by it on each
// call. An empty or missing name gives null. The caller owns the reference returned and holds it
// in an InterfacePtr.
ITBProject* TBUIRecordPanelActionComponent::QueryRecordPanelProject() const
{
    InterfacePtr<IStringData> name(FindRecordPanel(), IID_ISTRINGDATA);
    InterfacePtr<ITBProjectManager> projects(RecordPanelWorkspace(), IID_ITBPROJECTMANAGER);
    if (!name || !projects || name->Get().IsEmpty()) return nullptr;
    return projects->QueryProjectByName(name->Get(), 1);
}

// Null when the panel can't be found or holds no search results. As with the project, the caller
// takes over the reference.
ITBUIRecordPanelSearchResults* TBUIRecordPanelActionComponent::QuerySearchResults() const
{
    InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(FindRecordPanel(),
                                                             IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
    return holder ? holder->QuerySearchResults() : nullptr;
}

// Goes from the panel to its table widget and on to the table's controller, then leaves it to the
// table's event handler to say which row is current. Record and field come back as plain pointers
// that the callers don't release; callers set them to null beforehand, so that they can be tested
// afterwards.
bool16 TBUIRecordPanelActionComponent::GetCurrentFieldRow(ITBRecord** record, ITBField** field) const
{
    InterfacePtr<IPanelControlData> widgets(FindRecordPanel(), IID_IPANELCONTROLDATA);
    IControlView* table = widgets ? widgets->FindWidget(kTBUIRecordPanelTableWidgetID) : nullptr;
    InterfacePtr<ITBTableControllerAccess> access(table, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    return TBUIRecordPanelTableEventHander::GetCurrentField(model, record, field);
}

// Takes the dialog as a pointer to a member of ITBUIDialogs, so that the project lookup and its
// check stand in one place. Nothing is shown when the project has no database reference.
void TBUIRecordPanelActionComponent::ShowProjectDialog(int32 (ITBUIDialogs::*show)(const UIDRef&))
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    const UIDRef ref = RecordPanelProjectRef(project);
    Utils<ITBUIDialogs> dialogs;
    if (ref.GetDataBase() && dialogs) (dialogs.get()->*show)(ref);
}

// A document and a current record are needed in every case, and the selection must accept the
// operation.
bool16 TBUIRecordPanelActionComponent::CanCopyAndRepeat(bool16 hasDocument, ITBProject* project,
                                                        ITBRecord* record) const
{
    if (!hasDocument || !record) return kFalse;
    // Called from a widget, the command also needs the panel's project and its search results;
    // without a widget these two are not asked for.
    if (fWidget) {
        InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
        if (!project || !results) return kFalse;
    }
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    return suite && suite->CanCopyAndRepeat() ? kTrue : kFalse;
}

void TBUIRecordPanelActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                        IPMUnknown* widget)
{
    // Has to come before the first lookup: FindRecordPanel reads fWidget, and a widget left from
    // an earlier menu could lead to another panel.
    fWidget = widget;
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    if (!states || !RecordPanelWorkspace()) return;
    // Project, record, field and document are found once, and all the items are judged by the same
    // values.
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    const bool16 found = GetCurrentFieldRow(&record, &field);
    const bool document = front != nullptr;
    const bool hasProject = project != nullptr;

    for (int32 n = 0; n < states->Length(); ++n) {
        bool enabled = true;
        switch (states->GetNthAction(n).Get()) {
            case kRecordPanelSynchroniseAction:
            case kRecordPanelDataSourceDialogAction:
            case kRecordPanelAnotherPanelAction:
                enabled = hasProject;
                break;
            case kRecordPanelUpdateDocumentAction:
            case kRecordPanelReservedAction:
            case kRecordPanelAdoptAllAction:
            case kRecordPanelAdoptAction:
                enabled = hasProject && document;
                break;
            // Any open document enables the item. Its name is changed only when the document
            // workspace has the display setting: a value other than zero offers to hide the
            // markers, zero to show them.
            case kRecordPanelMarkersAction: {
                enabled = document;
                InterfacePtr<ITBDisplayTagsData> display(front ? front->GetDocWorkSpace() : UIDRef(),
                                                         IID_ITBDISPLAYTAGSDATA);
                if (display)
                    states->SetNthActionName(n, PMString(display->Get() ? "0x53500kTBHideMarkersMenuNameKey"
                                                                        : "0x53500kTBShowMarkersMenuNameKey"));
                break;
            }
            case kRecordPanelFieldOptionsAction:
                enabled = hasProject && record && field;
                break;
            // Depends on the text selection alone; the panel's project plays no part in whether
            // the item is enabled.
            case kRecordPanelUpdateSelectionAction: {
                Utils<ITBTextUtils> text;
                InterfacePtr<ITBUpdateSuite> suite(text ? text->QueryOvtarUpdateSuite() : nullptr);
                enabled = suite && suite->CanUpdate();
                break;
            }
            // Needs both sides: a current field row in the panel to insert from, and a selection
            // that can take a product. InsertField makes the same tests again before it acts.
            case kRecordPanelInsertFieldAction: {
                auto suite = RecordPanelQuerySuite<ITBSelectionSuite>();
                enabled = hasProject && found && field && suite && suite->CanInsertProduct();
                break;
            }
            // The conditions depend on whether a widget is known, so they are kept in
            // CanCopyAndRepeat.
            case kRecordPanelCopyAndRepeatAction:
                enabled = CanCopyAndRepeat(document, project, record);
                break;
            case kRecordPanelRemoveMarkersAction:
                enabled = document;
                break;
            case kRecordPanelRemoveSelectionMarkersAction: {
                auto suite = RecordPanelQuerySuite<ITBGenericTagProcessorSuite>();
                enabled = suite && suite->CanRemoveFieldMarkersFromDocumentSelection();
                break;
            }
            case kRecordPanelTaggedDocumentAction:
                enabled = document && record;
                break;
            // An action without a case of its own keeps the initial value and is enabled.
            default:
                break;
        }
        states->SetNthActionState(n, enabled ? kEnabledAction : kDisabledAction);
    }
}

// Stores the widget again instead of relying on UpdateActionStates, so the action works on the
// panel of this very request.
void TBUIRecordPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    fWidget = widget;
    if (!RecordPanelWorkspace()) return;
    switch (action.Get()) {
        case kRecordPanelSynchroniseAction:
            Synchronise();
            return;
        case kRecordPanelUpdateDocumentAction:
            UpdateDocument();
            return;
        case kRecordPanelMarkersAction:
            ToggleMarkers();
            return;
        case kRecordPanelFieldOptionsAction:
            FieldOptions();
            return;
        case kRecordPanelUpdateSelectionAction:
            UpdateSelection();
            return;
        case kRecordPanelInsertFieldAction:
            InsertField();
            return;
        case kRecordPanelCopyAndRepeatAction:
            CopyAndRepeat();
            return;
        case kRecordPanelDataSourceDialogAction:
            ShowProjectDialog(&ITBUIDialogs::ShowRecordPanelProjectDialog);
            return;
        case kRecordPanelAdoptAllAction:
            AdoptFields(kTrue);
            return;
        case kRecordPanelAdoptAction:
            AdoptFields(kFalse);
            return;
        case kRecordPanelAnotherPanelAction:
            OpenAnotherPanel();
            return;
        case kRecordPanelRemoveMarkersAction:
            RemoveAllMarkers();
            return;
        case kRecordPanelRemoveSelectionMarkersAction:
            RemoveSelectionMarkers();
            return;
        case kRecordPanelTaggedDocumentAction:
            if (Utils<ITBUIDialogs> dialogs; dialogs) {
                InterfacePtr<ITBProject> project(QueryRecordPanelProject());
                const UIDRef ref = RecordPanelProjectRef(project);
                if (ref.GetDataBase()) dialogs->ShowCreateMergedDocumentDialog(ref);
            }
            return;
        default:
            return;
    }
}

// Brings the project up to date first, then removes its deleted records, then matches it with the
// front document, and finally fetches images. The later steps work on what the earlier ones leave
// behind, so their order matters.
void TBUIRecordPanelActionComponent::Synchronise()
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    auto utils = RecordPanelProjectUtils(project);
    if (!utils) return;
    utils->ProcessSynchroniseCommand(1, ITBProject::eNormal, 1);
    utils->ProcessPurgeDeletedCommand();
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    const UIDRef document = RecordPanelDocumentRef(front);
    // The document is optional: with none open this step is left out and the images are still
    // fetched.
    if (document.GetDataBase()) utils->NewSynchroniseWithDocument(document);
    Utils<ITBImageURLCaching> caching;
    if (!caching) return;
    // The list of URLs must be built before the download that uses it, and both belong between
    // BeginSession and EndSession.
    caching->BeginSession();
    caching->BuildListOfUniqueImageURLs(project);
    caching->DownloadImages(1);
    caching->EndSession(0, 1);
}

// Updates the whole document from this panel's project, and does nothing unless both exist. The
// pagination choice and the Shift state are read at the moment of the call.
void TBUIRecordPanelActionComponent::UpdateDocument()
{
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    const UIDRef document = RecordPanelDocumentRef(front);
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    auto utils = RecordPanelProjectUtils(project);
    if (!document.GetDataBase() || !utils) return;
    utils->UpdateDocumentAll(document, RecordPanelPaginationChoice(), utils->GetApplyFormattingRulesPrefs(), 1,
                             IsShiftKeyPressed(), RecordPanelShouldDownload(project));
}

void TBUIRecordPanelActionComponent::ToggleMarkers()
{
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    InterfacePtr<ITBDisplayTagsData> display(front ? front->GetDocWorkSpace() : UIDRef(), IID_ITBDISPLAYTAGSDATA);
    Utils<ITBCommands> commands;
    if (!display || !commands) return;
    // Picks the opposite of the current setting; any value other than hidden becomes hidden.
    const auto option = display->Get() == ITBDisplayTagsData::kMarkersHidden ? ITBDisplayTagsData::kMarkersShown
                                                                             : ITBDisplayTagsData::kMarkersHidden;
    // The new setting goes through a command on the document instead of being written to the
    // display data directly.
    InterfacePtr<ICommand> command(commands->QueryTBSetTagsViewingPrefsCmd(option, RecordPanelDocumentRef(front)));
    if (command) CmdUtils::ProcessCommand(command);
}

// Opens the options of the current row's field. When the dialog is accepted, the formatted content
// is rebuilt, the project saved and the views refreshed, in that order, so that the rebuilt
// content is what gets saved and shown.
void TBUIRecordPanelActionComponent::FieldOptions()
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    // The order of the tests matters: the field is set by GetCurrentFieldRow and must be known not
    // to be null before its definition is asked for.
    if (!definitions || !GetCurrentFieldRow(&record, &field) || !field || !field->GetFieldDefinition()) return;
    Utils<ITBUIDialogs> dialogs;
    // Any answer but kSuccess, such as a cancelled dialog, leaves before the content is rebuilt or
    // saved.
    if (!dialogs ||
        dialogs->ShowFieldOptionsDialog(project, definitions, field->GetFieldDefinition(), {}, field, record) != kSuccess)
        return;
    project->RecreateFormattedContent(0);
    PMString error;
    // A failed save is reported if it has a message, but doesn't end the method: the views are
    // refreshed all the same, as the definitions in memory may have changed.
    if (project->Save(0x104, error, 0) != 0) RecordPanelErrorIfAny(error);
    if (auto utils = RecordPanelProjectUtils(project)) utils->RedrawDSVs(32);
    // The record panel's own table is notified separately, through its subject, with the table
    // controller interface as the protocol.
    InterfacePtr<IPanelControlData> widgets(FindRecordPanel(), IID_IPANELCONTROLDATA);
    InterfacePtr<ISubject> subject(widgets ? widgets->FindWidget(kTBUIRecordPanelTableWidgetID) : nullptr,
                                   IID_ISUBJECT);
    if (subject) subject->Change(MessageID(0), IID_ITBTABLECONTROLLER, this);
}

// The counterpart of UpdateDocument for the selection only. It takes the same pagination and
// download choices, but not the formatting rules or the Shift state.
void TBUIRecordPanelActionComponent::UpdateSelection()
{
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    const UIDRef document = RecordPanelDocumentRef(front);
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    auto utils = RecordPanelProjectUtils(project);
    if (!document.GetDataBase() || !utils) return;
    utils->UpdateDocumentSelection(document, RecordPanelPaginationChoice(), 1, RecordPanelShouldDownload(project), 0);
}

void TBUIRecordPanelActionComponent::InsertField()
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    auto suite = RecordPanelQuerySuite<ITBSelectionSuite>();
    // The tests of UpdateActionStates are repeated because the selection or the current row may
    // have changed since the menu was drawn up.
    if (!project || !GetCurrentFieldRow(&record, &field) || !field || !suite || !suite->CanInsertProduct()) return;
    PMString error;
    // Only a failure that brings a message is shown.
    if (suite->InsertProduct(project, record, field, PMString(), error) != kSuccess) RecordPanelErrorIfAny(error);
}

// Gathers the products in one group, then has the selection copied and repeated for them. While a
// search is active the group comes from its hits; otherwise it holds all the project's records.
void TBUIRecordPanelActionComponent::CopyAndRepeat()
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<IBoolData> searching(results, IID_IBOOLDATA);
    Utils<ITBClassFactory> factory;
    if (!project || !records || !factory) return;
    ITBProductGroupWrapper* made = nullptr;
    // A search flag that isn't null was obtained from the results, so the results can be used here
    // without a test of their own.
    if (searching && searching->Get()) {
        // One product per hit: a record with two matching fields comes twice.
        made = results->QueryProductGroupWrapper(project);
    } else if ((made = factory->NewGroupWrapper(0)) != nullptr) {
        // Gives this branch a reference of its own, as the query in the other branch does, so that
        // the wrapper below can treat both alike.
        made->AddRef();
        // Records are added by their index, not by their place in the list, so the repeated copies
        // follow the index order.
        for (int32 i = 0; i < records->Length(); ++i)
            if (ITBRecord* record = RecordPanelRecordByIndex(records, i))
                made->Append(factory->NewProductWrapper(project, record, 0));
    }
    if (!made) return;
    // Takes over the reference already held, with kFalse so that no further one is added, and
    // releases it when the method ends, whether or not the copy is made.
    const TBRefCountedPtr<ITBProductGroupWrapper> wrapper(made, kFalse);
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (suite && suite->CanCopyAndRepeat()) suite->CopyAndRepeat(made);
}

// One method serves both adopt actions: `all` chooses the question put to the user and is passed
// on to the project utilities.
void TBUIRecordPanelActionComponent::AdoptFields(bool16 all)
{
    InterfacePtr<ITBPreferences> preferences(RecordPanelWorkspace(), IID_ITBPREFERENCES);
    if (!preferences) return;
    // Read before the question, which the user may take time over.
    const bool16 alt = IsOptionAltKeyPressed();
    if (!RecordPanelConfirm(all ? "0x53500kTBAdoptFieldsAllConfirm" : "0x53500kTBAdoptFieldsConfirm")) return;
    // Project and document are looked up after the user has agreed, so they are the current ones
    // at that moment.
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    auto utils = RecordPanelProjectUtils(project);
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    const UIDRef document = RecordPanelDocumentRef(front);
    if (!utils || !document.GetDataBase()) return;
    utils->AdoptFields(document, alt, all, 1, 1, nullptr);
}

void TBUIRecordPanelActionComponent::OpenAnotherPanel()
{
    InterfacePtr<ITBProject> project(QueryRecordPanelProject());
    auto utils = RecordPanelProjectUtils(project);
    Utils<ITBUIPanelUtilities> panels;
    if (!utils || !panels) return;
    // The limit on panels is tested before the view is made, and the user is told when it has been
    // reached.
    if (!panels->CanCreatePanel()) {
        CAlert::InformationAlert(PMString("0x53500kTBTooManyPanelsKey"));
        return;
    }
    // The new view belongs to the same project and takes its name.
    utils->NewDSV(project->GetProjectName(), 1, 1);
}

// Removes the field markers from the whole document after a confirmation; with Option/Alt held it
// also removes the zero-width characters.
void TBUIRecordPanelActionComponent::RemoveAllMarkers()
{
    InterfacePtr<IDocument> front(RecordPanelFrontDocument());
    const UIDRef document = RecordPanelDocumentRef(front);
    if (!document.GetDataBase()) return;
    // One undo step takes the whole removal back.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    if (sequence) sequence->SetName(PMString("0x53500kTBRemoveFieldMarkersKey"));
    // Read before the question opens, since the key may be released by the time it is answered.
    const bool16 alt = IsOptionAltKeyPressed();
    // A refusal falls through instead of returning, because the command sequence begun above has
    // to be ended on either path.
    if (RecordPanelConfirm("0x53500kTBRemoveFieldMarkersConfirmationStringKey")) {
        Utils<ITBTagUtils> tags;
        if (tags) tags->DoRemoveFieldMarkers(document, kTrue);
        Utils<ITBTextUtils> text;
        // Runs after the markers are gone and inside the same sequence, so it is undone together
        // with their removal.
        if (alt && text) text->RemoveAllZeroWidthCharacters(front);
    }
    if (sequence) CmdUtils::EndCommandSequence(sequence);
}

void TBUIRecordPanelActionComponent::RemoveSelectionMarkers()
{
    auto suite = RecordPanelQuerySuite<ITBGenericTagProcessorSuite>();
    // Tested before the question, so the user isn't asked to confirm something the selection can't
    // do.
    if (!suite || !suite->CanRemoveFieldMarkers()) return;
    if (!RecordPanelConfirm("0x53500kTBRemoveFieldMarkersConfirmationStringKey")) return;
    suite->RemoveFieldMarkers();
}
