/*
 * Turns action IDs from the menus into updates between the front document and the data sources, in
 * either direction. Perform picks the case; the short ones run in place and the longer ones go to
 * the static methods below it. These find their project through the panel the component is
 * handling, the selected fields, the selected view or the project manager, and return without
 * acting when it can't be found. No state is kept between calls: the document, the modifier keys
 * and the project are looked up afresh for each request. The actual work is done by
 * ITBProjectUtils or ITBDSVUtils.
 */
#include "TBUIUpdateActions.h"

#include "TBUIActionComponent.h"
#include "TBUIDataSourceBatch.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

namespace {

// The configuration files whose change on disk since the load stops a synchronisation.
constexpr int32 kUpdateActionsFieldsFile = 2;
constexpr int32 kUpdateActionsDatasourceFile = 3;

eApplyPaginationRulesPrefs UpdateActionsPagination() { return TBUIUpdateActions::GetPaginationChoice(); }

// Derived from the pagination choice, not from a separate key test, so the two values passed to
// UpdateDocumentAll rest on the same key state.
bool16 UpdateActionsShiftHeld() { return UpdateActionsPagination() != kDontApplyPaginationRules ? kTrue : kFalse; }

bool16 UpdateActionsDownloadImages(ITBProject* project) { return TBUIUpdateActions::ShouldDownloadImages(project); }

InterfacePtr<ITBProjectManager> UpdateActionsProjectManager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

// Only an answer of exactly 1 for either file counts as changed; any other result lets the caller
// go on.
bool UpdateActionsConfigurationChanged(const ITBProject* project)
{
    return project->HasConfigurationFileChangedSinceLoad(kUpdateActionsFieldsFile) == 1 ||
           project->HasConfigurationFileChangedSinceLoad(kUpdateActionsDatasourceFile) == 1;
}

void UpdateActionsAutoCheck(const UIDRef& document)
{
    if (Utils<ITBUtils> utils; utils) utils->AutoCheckForErrorsIfNeeded(document);
}

}  // namespace

// The key state is cast straight to the enum, so the enum's values must keep matching the numbers
// GetModifierKeyState returns. Without the panel utilities the choice is 0, as if no key were
// held.
eApplyPaginationRulesPrefs TBUIUpdateActions::GetPaginationChoice()
{
    Utils<ITBUIPanelUtilities> panels;
    return static_cast<eApplyPaginationRulesPrefs>(panels ? panels->GetModifierKeyState() : 0);
}

// Answers kFalse when the image caching utility is not available, so the update still runs,
// without downloads.
bool16 TBUIUpdateActions::ShouldDownloadImages(ITBProject* project)
{
    Utils<ITBImageURLCaching> cache;
    return cache && cache->ShouldDownloadURLBasedImageContent(project) ? kTrue : kFalse;
}

// True means that the action belongs here, not that it succeeded: a case that finds no panel,
// project or document still answers true, so the caller doesn't offer the action elsewhere.
bool TBUIUpdateActions::Perform(TBUIActionComponent& component, ActionID action)
{
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    switch (action.Get()) {
        case 0x8ccf4:
            UpdateAll(true);
            return true;
        case 0x8ccf3:
            UpdateAll(false);
            return true;
        case 0x8cc3a:
            UpdateFromPanel(component);
            return true;
        // Works on the records selected in the panel, so it needs the panel's own view utilities
        // as well as the project, which is only used to decide on image downloads.
        case 0x8cc3b: {
            InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils());
            InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
            if (utils && project)
                utils->UpdateDocumentWithPanelSelection(front, UpdateActionsDownloadImages(project),
                                                        UpdateActionsPagination());
            return true;
        }
        case 0x8cc3e:
            UpdateSelectionFromPanel(component);
            return true;
        case 0x8cc4a:
        case 0x8cc4f:
            UpdateSelectedFields();
            return true;
        // Both actions write from the document to the panel's project and share its lookup;
        // 0x8cc3f takes the whole document and 0x8cc44 only the selection.
        case 0x8cc3f:
        case 0x8cc44: {
            InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
            InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
            if (!projectUtils) return true;
            if (action.Get() == 0x8cc3f)
                projectUtils->UpdateFromDocumentAll(front, kTrue);
            else
                projectUtils->UpdateFromDocumentSelection(front);
            return true;
        }
        case 0x8cc40:
            if (InterfacePtr<ITBDSVUtils> utils(component.QueryCurrentPanelDSVUtils()); utils)
                utils->UpdateSelectionFromDocument(front);
            return true;
        // The views are redrawn after the synchronisation, so that they show its outcome.
        case 0x8cc38:
            if (InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils()); projectUtils) {
                projectUtils->NewSynchroniseWithDocument(front);
                projectUtils->RedrawDSVs(32);
            }
            return true;
        // This one goes through the project manager instead of a panel, so it needs no panel but
        // does need a front document with a database.
        case 0x8cc4d:
            if (InterfacePtr<ITBProjectManager> manager = UpdateActionsProjectManager(); manager && front.GetDataBase())
                manager->DoSynchroniseAll(front);
            return true;
        case 0x8ccfc:
            SynchroniseSelected();
            return true;
        case 0x8cc07:
            SynchroniseWithChecks(component);
            return true;
        case 0x8cc06:
            UpdateDataSource(component);
            return true;
        default:
            return false;
    }
}

// Visits the open projects by index and runs one of two operations on each inside the batch. A
// project that can't be used is skipped, and the others still run.
void TBUIUpdateActions::UpdateAll(bool snapshots)
{
    InterfacePtr<ITBProjectManager> manager = UpdateActionsProjectManager();
    if (!manager) return;
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    // The keys are read once, before the loop: updates can take long, and releasing Shift halfway
    // must not make later data sources behave differently from earlier ones.
    const eApplyPaginationRulesPrefs pagination = UpdateActionsPagination();
    const bool16 shift = UpdateActionsShiftHeld();
    TBUIDataSourceBatch batch;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        const UIDRef ref = manager->GetProjectByIndex(i);
        InterfacePtr<ITBProjectUtils> projectUtils(ref, IID_ITBPROJECTUTILS);
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        // Snapshots need only the project utilities. A document update also needs the project
        // itself, for the image download choice.
        if (!projectUtils || (!snapshots && !project)) continue;
        // The lambda refers to this turn's pointers by reference, so it must not be kept beyond
        // the turn.
        batch.Run(project.get(), [&] {
            if (snapshots)
                projectUtils->UpdateSnapshot(front);
            else
                projectUtils->UpdateDocumentAll(front, pagination, projectUtils->GetApplyFormattingRulesPrefs(), 1,
                                                shift, UpdateActionsDownloadImages(project));
        });
    }
    // Has to follow the loop, when the outcome for all the projects is known.
    batch.Report();
}

// Updates the whole document from the one project behind the current panel, with the same
// arguments UpdateAll uses, but outside a batch, so the project's own alerts are not held back.
void TBUIUpdateActions::UpdateFromPanel(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProject> project(projectUtils, IID_ITBPROJECT);
    if (!projectUtils || !project) return;
    projectUtils->UpdateDocumentAll(TBUIActionComponent::GetFrontDocumentUIDRef(), UpdateActionsPagination(),
                                    projectUtils->GetApplyFormattingRulesPrefs(), 1, UpdateActionsShiftHeld(),
                                    UpdateActionsDownloadImages(project));
}

// Differs from UpdateFromPanel in touching only the document selection. The third argument is 1
// when the request came from a widget and 0 when it did not.
void TBUIUpdateActions::UpdateSelectionFromPanel(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProject> project(projectUtils, IID_ITBPROJECT);
    if (!projectUtils || !project) return;
    projectUtils->UpdateDocumentSelection(TBUIActionComponent::GetFrontDocumentUIDRef(), UpdateActionsPagination(),
                                          component.GetInvokingWidget() ? 1 : 0, UpdateActionsDownloadImages(project),
                                          0);
}

// Starts from the selection instead of a panel: it collects the selected fields, reduces them to
// their projects and updates the selection once per project. It passes 0 where
// UpdateSelectionFromPanel passes the image download choice.
void TBUIUpdateActions::UpdateSelectedFields()
{
    const UIDRef front = TBUIActionComponent::GetFrontDocumentUIDRef();
    if (!front.GetDataBase()) return;
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (!suite || suite->CanGetSelectedFields() != 1) return;
    K2Vector<TBProjectProductField> fields;
    if (suite->GetSelectedFields(PMString(), fields) != kSuccess) return;
    // Keeps projects in order of first appearance and drops fields without one. Fields from
    // projects A, B, A and none give the list A, B, so A updates the selection once, not twice.
    std::vector<ITBProject*> projects;
    for (const TBProjectProductField& field : fields)
        if (field.GetProject() && std::find(projects.begin(), projects.end(), field.GetProject()) == projects.end())
            projects.push_back(field.GetProject());
    const eApplyPaginationRulesPrefs pagination = UpdateActionsPagination();
    // The fields hold their projects for as long as the loop runs.
    for (ITBProject* project : projects)
        if (InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS); projectUtils)
            projectUtils->UpdateDocumentSelection(front, pagination, 0, 0, 0);
}

// Uses the project of the selected data source view, not the panel's, and runs without the key
// field and configuration checks of SynchroniseWithChecks.
void TBUIUpdateActions::SynchroniseSelected()
{
    Utils<ITBDSVUtilities> views;
    UIDRef projectRef, viewRef;
    if (!views || !views->GetSelectedProjectAndDSV(projectRef, viewRef)) {
        CAlert::ErrorAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    InterfacePtr<ITBProjectUtils> projectUtils(projectRef, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    projectUtils->ProcessSynchroniseCommand(1, ITBProject::eNormal, 1);
    UpdateActionsAutoCheck(TBUIActionComponent::GetFrontDocumentUIDRef());
}

// Everything that can stop the synchronisation is tested before anything changes: first the key
// fields, then the configuration files. After that come the dependencies, the project itself and
// the error check of the front document, in that order.
void TBUIUpdateActions::SynchroniseWithChecks(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProjectUtils> projectUtils(component.QueryCurrentPanelProjectUtils());
    InterfacePtr<ITBProject> project(projectUtils, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!projectUtils || !project || !definitions) return;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        // Only the combination is refused. A custom field that is no key passes, and so does a key
        // field that is not custom.
        if (definition && definition->IsKeyField() && definition->IsCustomField()) {
            CAlert::ErrorAlert(TBUIUntranslated(PMString("Cannot synchronize a data source with a custom key field")));
            return;
        }
    }
    // The question appears only if a file has changed, since the second test runs only when the
    // first is true. Yes is button 1; any other answer abandons the synchronisation.
    if (UpdateActionsConfigurationChanged(project) &&
        CAlert::ModalAlert(PMString("0x53500kTBConfigurationChangedReloadStringKey"), PMString("Yes"), PMString("No"),
                           PMString(), 1, CAlert::kQuestionIcon) != 1)
        return;
    projectUtils->SynchronizeDependancies();
    projectUtils->ProcessSynchroniseCommand(1, ITBProject::eNormal, 1);
    UpdateActionsAutoCheck(TBUIActionComponent::GetFrontDocumentUIDRef());
}

// Writes the panel project's data back to its source. Unlike SynchroniseWithChecks it offers no
// choice when the configuration files have changed: it reports that and stops.
void TBUIUpdateActions::UpdateDataSource(const TBUIActionComponent& component)
{
    InterfacePtr<ITBProject> project(component.QueryCurrentPanelProject());
    if (!project) return;
    if (UpdateActionsConfigurationChanged(project)) {
        CAlert::ErrorAlert(PMString("0x53500kTBConfigurationChangedStringKey"));
        return;
    }
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    // The model shows nothing of a failed write-back: its message is the only word of it.
    PMString message;
    if (projectUtils->UpdateDataSource(1, message) == kSuccess) return;
    // A failure that comes without a text gets a general message, so that the user is told in
    // either case.
    if (message.empty()) message = PMString("0x53500kTBUpdateDataSourceFailedKey");
    CAlert::ErrorAlert(message);
}
