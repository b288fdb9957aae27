/*
 * Routes marker and field adoption commands to the objects that carry them out. Perform maps the
 * action IDs to static methods; some IDs share a method, and two pairs differ only in the flag
 * they pass. Commands on the document's selection go through the tag processor suite and ask its
 * matching Can method first, while the others work on the front document or on the panel's view,
 * project or table. Both ways of adopting fields through the project end by synchronising the data
 * sources when content tracking is on.
 */
#include "TBUIMarkerAdoptionActions.h"

#include "TBUIActionComponent.h"

#include "ITBCommands.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBDisplayTagsData.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBTextUtils.h"
#include "ITBUIDialogs.h"
#include "TBRefCountedList.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

namespace {

// The suite is asked for afresh by each command because it follows the active selection. The
// result can be null, so callers test it before use.
InterfacePtr<ITBGenericTagProcessorSuite> MarkerActionsQuerySuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<ITBGenericTagProcessorSuite>(
        selection ? selection->QueryActiveSuite<ITBGenericTagProcessorSuite>() : nullptr);
}

// Only "Yes" goes on.
bool MarkerActionsConfirm(const char* key)
{
    return CAlert::ModalAlert(PMString(key), PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestionIcon) ==
           1;
}

// A missing session or workspace carries through as null, which callers must test for.
InterfacePtr<ITBPreferences> MarkerActionsQueryPreferences()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return InterfacePtr<ITBPreferences>(workspace, IID_ITBPREFERENCES);
}

// With content tracking on, every data source follows what the adoption changed.
void MarkerActionsSynchroniseAllIfTracking(ITBPreferences* preferences)
{
    if (!preferences || !preferences->IsContentTracking()) return;
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Synchronising is done against the front document, so it is skipped when none is open.
    if (front.GetDataBase() && manager) manager->DoSynchroniseAll(front);
}

}  // namespace

bool TBUIMarkerAdoptionActions::Perform(TBUIActionComponent& component, ActionID action)
{
    switch (action.Get()) {
        case 0x8ccbe:
            RemoveMarkersFromSelection(kTrue);
            return true;
        case 0x8ccf5:
            RemoveMarkersFromSelection(kFalse);
            return true;
        case 0x8ccbc:
            RemoveAllMarkers();
            return true;
        case 0x8ccbd:
            RemovePanelSelectionMarkers(component);
            return true;
        // Three commands can share one method because ToggleMarkers works out the direction from
        // the stored setting, not from the action.
        case 0x8cc2f:
        case 0x8cc4c:
        case 0x146cfe:
            ToggleMarkers();
            return true;
        case 0x8ccbf:
            ConvertToFieldSpecifiers();
            return true;
        case 0x8cc5b:
            MarkupPanelSelection();
            return true;
        case 0x8ccd5:
            AdoptSelection();
            return true;
        case 0x8ccf9:
        case 0x8ccfa:
            // The two actions differ only in `all`, which picks the wording of the question and is
            // passed on to the project.
            AdoptFields(component, action.Get() == 0x8ccf9 ? kTrue : kFalse);
            return true;
        case 0x146c72:
            AdoptPanelSelectionFields(component);
            return true;
        case 0x146c19:
            ReplaceFields();
            return true;
        default:
            return false;
    }
}

void TBUIMarkerAdoptionActions::RemoveMarkersFromSelection(bool16 confirm)
{
    InterfacePtr<ITBGenericTagProcessorSuite> suite = MarkerActionsQuerySuite();
    if (!suite || !suite->CanRemoveFieldMarkersFromDocumentSelection()) return;
    // With `confirm` the user is asked and alerts raised during the removal still show; without it
    // the removal runs with alerts turned off.
    if (confirm) {
        if (!MarkerActionsConfirm("0x53500kTBRemoveFieldMarkersConfirmationStringKey")) return;
        suite->RemoveFieldMarkers();
        return;
    }
    // The switch holds for the whole application, so nothing may return between here and the last
    // line. The earlier value is put back instead of kTrue, so alerts that were already off stay
    // off.
    const bool16 shown = CAlert::GetShowAlerts();
    CAlert::SetShowAlerts(kFalse);
    suite->RemoveFieldMarkers();
    CAlert::SetShowAlerts(shown);
}

void TBUIMarkerAdoptionActions::RemoveAllMarkers()
{
    // Opened before anything else so that the marker removal and the zero-width removal fall into
    // one named sequence and are undone together.
    CmdUtils::SequenceContext sequence(PMString("0x53500kTBRemoveFieldMarkersKey"));
    // The key counts as held when the item was chosen, not once the question is answered.
    const bool16 alsoZeroWidth = IsOptionAltKeyPressed();
    if (!MarkerActionsConfirm("0x53500kTBRemoveFieldMarkersConfirmationStringKey")) return;
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    Utils<ITBTagUtils> tags;
    if (tags) tags->DoRemoveFieldMarkers(front, kTrue);
    if (!alsoZeroWidth) return;
    Utils<ITBTextUtils> text;
    // Queried only on the Alt path: the marker removal takes the reference, but the text utility
    // needs the document interface.
    InterfacePtr<IDocument> document(front, IID_IDOCUMENT);
    if (text && document) text->RemoveAllZeroWidthCharacters(document.get());
}

void TBUIMarkerAdoptionActions::RemovePanelSelectionMarkers(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
    if (!utils) return;
    // Asked only once a view is known to be there, so the user is not questioned about a command
    // that cannot run.
    if (!MarkerActionsConfirm("0x53500kTBRemoveFieldMarkersConfirmationStringKey")) return;
    utils->DoRemoveFieldMarkersFromPanelSelection(TBUIActionComponent::GetFrontDocumentUIDRef());
}

void TBUIMarkerAdoptionActions::ToggleMarkers()
{
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    InterfacePtr<IDocument> document(front, IID_IDOCUMENT);
    // The setting is kept in the document's own workspace, so the toggle affects the front
    // document alone and does nothing when none is open.
    const UIDRef workspace = document ? document->GetDocWorkSpace() : UIDRef();
    if (!workspace.GetDataBase() || workspace.GetUID() == kInvalidUID) return;
    InterfacePtr<ITBDisplayTagsData> display(workspace, IID_ITBDISPLAYTAGSDATA);
    if (!display) return;
    // Hidden turns to shown, and any other value turns to hidden.
    const auto option = display->Get() == ITBDisplayTagsData::kMarkersHidden ? ITBDisplayTagsData::kMarkersShown
                                                                             : ITBDisplayTagsData::kMarkersHidden;
    // The change is made by a command and not written through `display`, which serves only for
    // reading the present value.
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBSetTagsViewingPrefsCmd(option, front) : nullptr);
    // A command can only have come from `commands`, so testing it covers both pointers.
    if (command) commands->ProcessCommand(command.get());
}

void TBUIMarkerAdoptionActions::ConvertToFieldSpecifiers()
{
    InterfacePtr<ITBGenericTagProcessorSuite> suite = MarkerActionsQuerySuite();
    if (suite && suite->CanConvertToFieldSpecifiers()) suite->ConvertToFieldSpecifiers();
}

void TBUIMarkerAdoptionActions::MarkupPanelSelection()
{
    // The table comes from the view utilities and not from the component, so this command is not
    // tied to the panel that the request came from.
    Utils<ITBDSVUtilities> views;
    InterfacePtr<ITBTableController> table(views ? views->QueryTableControllerWithSelection() : nullptr);
    InterfacePtr<ITBDSVUtils> utils(table, IID_ITBDSVUTILS);
    if (utils) utils->MarkupSelection(0);
}

void TBUIMarkerAdoptionActions::AdoptSelection()
{
    Utils<ITBDSVUtilities> views;
    TBRefCountedList<ITBRecord> records;
    UIDRef projectRef;
    UIDRef viewRef;
    // Exactly one record must be selected. None, two or more, and a failed lookup all end in the
    // same message, and GetAt(0) below depends on this test.
    if (!views || !views->GetSelectedProducts(records, projectRef, viewRef) || records.Length() != 1) {
        CAlert::ErrorAlert(PMString("0x53500kTBUIAdoptSelectionSelectSingleRecordKey"));
        return;
    }
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    InterfacePtr<ITBGenericTagProcessorSuite> suite = MarkerActionsQuerySuite();
    if (!project || !suite) return;
    // The suite is given the project's name and the record's identifier, not the objects
    // themselves.
    if (suite->CanAdoptSelection())
        suite->AdoptSelection(project->GetProjectName(), records.GetAt(0)->GetUniqueIdentifier());
}

void TBUIMarkerAdoptionActions::AdoptFields(const TBUIActionComponent& component, bool16 all)
{
    // The preferences matter only for the synchronising at the end, yet without them the command
    // stops before asking anything.
    InterfacePtr<ITBPreferences> preferences = MarkerActionsQueryPreferences();
    if (!preferences) return;
    // Read before the question, since the key may be let go while the alert is up.
    const bool16 skipUnmatched = IsOptionAltKeyPressed();
    if (!MarkerActionsConfirm(all ? "0x53500kTBAdoptFieldsAllConfirm" : "0x53500kTBAdoptFieldsConfirm")) return;
    InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
    if (!projectUtils) return;
    projectUtils->AdoptFields(TBUIActionComponent::GetFrontDocumentUIDRef(), skipUnmatched, all, kTrue, kTrue, nullptr);
    // Has to follow the adoption, as the data sources are to pick up what it changed.
    MarkerActionsSynchroniseAllIfTracking(preferences.get());
}

void TBUIMarkerAdoptionActions::AdoptPanelSelectionFields(const TBUIActionComponent& component)
{
    InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
    InterfacePtr<ITBPreferences> preferences = MarkerActionsQueryPreferences();
    if (!utils || !preferences) return;
    // Held in a plain pointer and released by hand at the end, so no return may be added between
    // the null test and that Release.
    ITBProductGroupWrapper* wrapper = utils->QueryProductGroupWrapper(1);
    if (!wrapper) return;
    InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
    if (projectUtils) {
        // Unlike AdoptFields, this asks no question and reads no key: unmatched fields are skipped
        // and `all` is set every time, with the wrapper in place of the null passed there.
        projectUtils->AdoptFields(TBUIActionComponent::GetFrontDocumentUIDRef(), kTrue, kTrue, kTrue, kTrue, wrapper);
        MarkerActionsSynchroniseAllIfTracking(preferences.get());
    }
    wrapper->Release();
}

void TBUIMarkerAdoptionActions::ReplaceFields()
{
    InterfacePtr<ITBGenericTagProcessorSuite> suite = MarkerActionsQuerySuite();
    if (!suite || !suite->CanReplaceFields()) return;
    Utils<ITBDSVUtilities> views;
    UIDRef project;
    UIDRef view;
    // Neither reference is used afterwards; the call makes sure that something is selected in a
    // panel before the dialog opens.
    if (!views || !views->GetSelectedProjectAndDSV(project, view)) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    if (Utils<ITBUIDialogs> dialogs; dialogs) dialogs->ShowReplaceFieldsDialog();
}
