/*
 * Links the document's selection with the data source panels, in both directions. One way, the
 * records behind the selected fields are gathered per data source and shown in a view named after
 * it. The other way, the records selected in a panel become the new targets of the document's
 * links. Selection views are not remembered anywhere here: they are found again by owner and name,
 * so SelectionViewName must give the same result for creating and for finding. Perform is the
 * entry for menu actions, and most failed lookups end without a message.
 */
#include "TBUISelectionViewActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSV.h"
#include "ITBDSVBossList.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBRefCountedList.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

#include <algorithm>
#include <vector>

namespace {

// Gives the active selection's suite, or an empty pointer when the service or the suite is
// missing. Callers have to test it.
template <class Suite>
InterfacePtr<Suite> SelectionViewActionsSuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<Suite>(selection ? selection->template QueryActiveSuite<Suite>() : nullptr);
}

InterfacePtr<IWorkspace> SelectionViewActionsWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

// One data source's records behind the selected fields, each once, in the order first met.
struct SelectionViewActionsGroup {
    // Borrowed: the project comes from the selected fields, which stay alive in
    // ShowSelectionInSelectionViews for as long as its groups do.
    ITBProject* fProject;
    InterfacePtr<ITBRecordList> fRecords;
};

}  // namespace

// A project named "Catalog" gives "Catalog Selection". `project` must not be null;
// FindSelectionView tests it before calling.
PMString TBUISelectionViewActions::SelectionViewName(ITBProject* project)
{
    PMString name(project->GetProjectName());
    name.Append(PMString(" Selection", PMString::kDontTranslateDuringCall));
    name.SetTranslatable(kFalse);
    return name;
}

UIDRef TBUISelectionViewActions::FindSelectionView(ITBProject* project)
{
    if (!project) return UIDRef();
    InterfacePtr<ITBDSVBossList> views(SelectionViewActionsWorkspace(), IID_ITBDSVBOSSLIST);
    if (!views) return UIDRef();
    const PMString wanted = SelectionViewName(project);
    for (int32 index = 0; index < views->Length(); ++index) {
        const UIDRef view = views->GetByIndex(index);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
        if (!utils || !name) continue;
        InterfacePtr<ITBProject> owner(utils->QueryProject());
        // Both tests are needed. The owner separates two data sources with the same name, and the
        // name separates the selection view from the data source's other views. The first match
        // wins.
        if (owner.get() == project && name->Get() == wanted) return view;
    }
    // An empty reference, one without a database, means not found; callers test GetDataBase().
    return UIDRef();
}

// Works in three passes: empty the existing selection views, group the selected records by data
// source, then fill one view per group.
void TBUISelectionViewActions::ShowSelectionInSelectionViews()
{
    InterfacePtr<ITBSelectionSuite> suite = SelectionViewActionsSuite<ITBSelectionSuite>();
    if (!suite) return;
    InterfacePtr<IWorkspace> workspace = SelectionViewActionsWorkspace();
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects) return;

    // Covers all data sources, not just those in the selection, so one with nothing selected now
    // ends with an empty view instead of its former records.
    for (int32 index = 0; index < projects->CountProjects(); ++index) {
        InterfacePtr<ITBProject> project(projects->GetProjectByIndex(index), IID_ITBPROJECT);
        if (!project) continue;
        const UIDRef old = FindSelectionView(project);
        if (!old.GetDataBase() || old.GetUID() == kInvalidUID) continue;
        if (InterfacePtr<ITBDSV> view(old, IID_ITBDSV); view) view->Empty();
    }

    K2Vector<TBProjectProductField> fields;
    suite->GetSelectedFields(PMString(), fields);
    std::vector<SelectionViewActionsGroup> groups;
    std::vector<const ITBRecord*> taken;
    for (const TBProjectProductField& field : fields) {
        ITBRecord* record = field.GetProduct();
        ITBProject* project = field.GetProject();
        // Several fields of one record count once, compared by pointer. Fields of records r1, r1,
        // r2, r3, with r1 and r3 from P and r2 from Q, give the groups P: r1, r3 and Q: r2.
        if (!record || !project || std::find(taken.begin(), taken.end(), record) != taken.end()) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [project](const SelectionViewActionsGroup& g) { return g.fProject == project; });
        if (group == groups.end()) {
            InterfacePtr<ITBRecordList> list(
                static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
            // The record is not yet in `taken`, so its next field tries again to create the list.
            if (!list) continue;
            groups.push_back({project, std::move(list)});
            // push_back may move the vector's storage and make `group` invalid, so it is set again
            // to the new last element.
            group = groups.end() - 1;
        }
        group->fRecords->Append(record);
        taken.push_back(record);
    }

    for (SelectionViewActionsGroup& group : groups) {
        UIDRef view = FindSelectionView(group.fProject);
        // An existing view is reused. A new one gets the name that FindSelectionView looks for, so
        // the next call finds it instead of making another.
        if (!view.GetDataBase()) {
            InterfacePtr<ITBProjectUtils> utils(group.fProject, IID_ITBPROJECTUTILS);
            if (!utils) continue;
            view = utils->NewDSV(SelectionViewName(group.fProject), 0, 1);
        }
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        // A view that could not be made or has no utilities costs only its own group; the
        // remaining groups are still shown.
        if (!utils) continue;
        // The view is filled before it is drawn, and the caching comes last, when the records are
        // in place.
        utils->PopulateWith(group.fRecords.get(), 0, 0, 1, 0);
        utils->Draw();
        utils->CacheRecordsPermanently();
    }
}

// Takes the records from the panel and the links from the document: first through the active
// selection's suite, otherwise through the front document as a whole.
void TBUISelectionViewActions::RelinkToPanelRecords()
{
    Utils<ITBDSVUtilities> views;
    TBRefCountedList<ITBRecord> records;
    UIDRef projectRef, viewRef;
    if (!views || !views->GetSelectedProducts(records, projectRef, viewRef)) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    if (!project) return;
    if (InterfacePtr<ITBGenericTagProcessorSuite> suite = SelectionViewActionsSuite<ITBGenericTagProcessorSuite>();
        suite) {
        suite->ReplaceLinks(project->GetProjectName(), records, nullptr);
        // The suite and the fallback exclude each other, so the links are not replaced twice.
        return;
    }
    if (Utils<ITBTagUtils> tags; tags) {
        // The fallback gets a list of its own, separate from the one the selection lookup filled.
        const TBRefCountedList<ITBRecord> copy(records);
        tags->RelinkRecords(TBUIActionComponent::GetFrontDocumentUIDRef(), project->GetProjectName(), copy);
    }
}

bool TBUISelectionViewActions::Perform(TBUIActionComponent&, ActionID action)
{
    switch (action.Get()) {
        case 0x8cce1:
            ShowSelectionInSelectionViews();
            return true;
        case 0x8cce2: {
            Utils<ITBDSVUtilities> views;
            InterfacePtr<ITBTableController> table(views ? views->QueryTableControllerWithSelection() : nullptr);
            // The utilities are asked of the same object as the table controller, so the markup
            // applies to the view that holds the selection.
            if (InterfacePtr<ITBDSVUtils> utils(table, IID_ITBDSVUTILS); utils) utils->MarkupSelection(1);
            return true;
        }
        case 0x146c52:
            // The suite is asked first whether the selection allows this. If not, nothing happens,
            // yet the action still counts as handled.
            if (InterfacePtr<ITBSelectionSuite> suite = SelectionViewActionsSuite<ITBSelectionSuite>();
                suite && suite->CanSelectTextBetweenMarkers())
                suite->SelectTextBetweenMarkers();
            return true;
        case 0x146c53:
            RelinkToPanelRecords();
            return true;
        default:
            return false;
    }
}
