// The record panel follows what the user looks at besides the document selection: the
// records a data source panel selected (in the record numbers mode) and the data source most
// used on the spread in the front layout view (with its check box on).

#include "ITBDSVUtilities.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBUIRecordPanelSearchResults.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBProjectProductField.h"
#include "TBUIID.h"
#include "TBUIRecordPanelObserver.h"
#include "TBUIRecordRanges.h"
#include "base/K2Vector.h"
#include "drawing/DrawingIDs.h"
#include "drawing/ILayoutControlData.h"
#include "layout/ISpread.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ITriStateControlData.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Both pointers are borrowed: no reference is taken, so an entry must not outlive the objects it
// names.
struct RecordPanelTakenRecord {
    ITBRecord* fRecord;
    ITBProject* fProject;
};

// The records taken, each once, in the order met.
class RecordPanelTaken {
public:
    void Add(ITBRecord* record, ITBProject* project)
    {
        // The insertion succeeds only the first time a record is met, so A, B, A gives A, B, and a
        // record keeps the project it was first met with.
        if (fListed.insert(record).second) fRecords.push_back({record, project});
    }
    // Open to changes so that the caller can drop entries. `fListed` does not follow such changes:
    // a dropped record could not be added again.
    std::vector<RecordPanelTakenRecord>& Records() { return fRecords; }

private:
    std::vector<RecordPanelTakenRecord> fRecords;
    std::unordered_set<const ITBRecord*> fListed;
};

// Every selected node's records with their projects, in the order met.
void RecordPanelCollectSelectedRecords(ITBProductGroupWrapper* node, RecordPanelTaken& out)
{
    if (!node) return;
    if (node->GetSelected())
        for (int32 i = 0; i < node->GetNumberOfFields(); ++i) {
            ITBRecord* record = node->GetRecordForFieldByIndex(static_cast<uint32>(i));
            ITBProject* project = node->GetProjectForFieldByIndex(static_cast<uint32>(i));
            if (record && project) out.Add(record, project);
        }
    // The children are visited even when the node itself is not selected, since a selected node
    // may lie below one that is not.
    for (ITBProductGroupWrapper* child : *node) RecordPanelCollectSelectedRecords(child, out);
}

// Every node's records of the project named `name`, selected or not.
void RecordPanelCollectRecordsOfProject(ITBProductGroupWrapper* node, const PMString& name, RecordPanelTaken& out)
{
    if (!node) return;
    for (int32 i = 0; i < node->GetNumberOfFields(); ++i) {
        ITBRecord* record = node->GetRecordForFieldByIndex(static_cast<uint32>(i));
        ITBProject* project = node->GetProjectForFieldByIndex(static_cast<uint32>(i));
        // Projects are compared by name, not by pointer.
        if (record && project && project->GetProjectName() == name) out.Add(record, project);
    }
    for (ITBProductGroupWrapper* child : *node) RecordPanelCollectRecordsOfProject(child, name, out);
}

}  // namespace

// Makes the records of the data source panel the hits of this panel, as if their numbers had been
// searched for. It collects the records, switches the data source, refills the hit list and writes
// the numbers into the search box. It does nothing outside the record numbers mode.
void TBUIRecordPanelObserver::TakeOverPanelSelection()
{
    if (GetSearchMode() != kTBUIRecordPanelRecordNumbersWidgetID) return;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIRecordPanelSearchResults> results(QuerySearchResults());
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    Utils<ITBDSVUtilities> views;
    if (!manager || !results || !utils || !views) return;
    UIDRef projectRef;
    UIDRef viewRef;
    {
        ITBProductGroupWrapper* found = views->QueryProductGroupWrapper(projectRef, viewRef, 1);
        if (!found) return;
        // The wrapper is reference counted by hand: released when the taking over is done.
        struct Release {
            ITBProductGroupWrapper* fWrapper;
            ~Release() { fWrapper->Release(); }
        } release{found};
        InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
        if (!project) return;
        RecordPanelTaken collected;
        std::vector<RecordPanelTakenRecord>& taken = collected.Records();
        PMString name;
        InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
        // A project with sub-projects can deliver records of several projects, so only the
        // selected nodes count here. Otherwise all of the project's own records are taken,
        // selected or not.
        if (highLevel && highLevel->CountSubProjects() > 0) {
            RecordPanelCollectSelectedRecords(found, collected);
            if (!taken.empty()) {
                // The panel shows one data source at a time, so the first record's project
                // decides: from P, Q, P the two records of P stay. The pointer is copied
                // beforehand because the removal moves the elements about.
                ITBProject* first = taken.front().fProject;
                name = first->GetProjectName();
                taken.erase(std::remove_if(taken.begin(), taken.end(),
                                           [first](const auto& record) { return record.fProject != first; }),
                            taken.end());
            }
        } else {
            name = project->GetProjectName();
            RecordPanelCollectRecordsOfProject(found, name, collected);
        }
        // The name is still empty when no selected node gave a record. No project is then looked
        // up, and the hit list and the numbers below end up empty.
        SelectDataSource(name);
        results->Clear();
        SetSearchActive(kTrue);
        std::vector<int32> numbers;
        for (const RecordPanelTakenRecord& record : taken) {
            results->AddRecordHit(record.fRecord);
            // Indexes count from 0 but the search box shows numbers from 1: the record at index 0
            // appears as 1.
            numbers.push_back(record.fRecord->GetIndex() + 1);
        }
        utils->SetText(kTBUIRecordPanelSearchWidgetID, TBUIRecordRanges::FormatRuns(numbers), kFalse);
    }
    // Comes after the inner block, so the wrapper is already released when the hit is shown.
    UpdateHitNavigator();
    ShowCurrentHit();
}

void TBUIRecordPanelObserver::FollowSpread()
{
    if (ShouldFollowSpread()) SwitchToSpreadDataSource();
}

// Following gives way to what the user has asked for: the check box must be on, and there must be
// no selected fields in the selection mode, or no search text in the other modes.
bool16 TBUIRecordPanelObserver::ShouldFollowSpread() const
{
    InterfacePtr<ITriStateControlData> box(FindWidget(kTBUIRecordPanelFollowSpreadWidgetID), IID_ITRISTATECONTROLDATA);
    if (!box || !box->IsSelected()) return kFalse;
    const WidgetID mode = GetSearchMode();
    if (!mode.IsValid()) return kFalse;
    if (mode == kTBUIRecordPanelSelectionWidgetID) {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ITBSelectionSuite> suite(selection ? selection->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
        if (!suite) return kFalse;
        // A selection that cannot give fields counts as one without fields, so the spread is
        // followed; having no suite at all stops the following.
        if (!suite->CanGetSelectedFields()) return kTrue;
        K2Vector<TBProjectProductField> fields;
        suite->GetSelectedFields(PMString(), fields);
        return fields.empty() ? kTrue : kFalse;
    }
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!utils) return kFalse;
    // Text made of white space alone counts as empty.
    return utils->GetTrimmedText(kTBUIRecordPanelSearchWidgetID, PMString::kLeadingAndTrailingWhiteSpace).IsEmpty();
}

// Goes from the watched layout view to its spread and asks which data source is used most there.
void TBUIRecordPanelObserver::SwitchToSpreadDataSource()
{
    InterfacePtr<ILayoutControlData> layout(fWatchedView, IID_ILAYOUTCONTROLDATA);
    // A missing layout gives an empty reference and so no spread, which the one test below covers.
    InterfacePtr<ISpread> spread(layout ? layout->GetSpreadRef() : UIDRef(), IID_ISPREAD);
    Utils<ITBUtils> tbUtils;
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!spread || !tbUtils || !utils) return;
    const PMString name = tbUtils->GetMostUsedDataSourceOnSpread(spread);
    // Leaving when the name is already selected avoids running the search again for a spread with
    // the same data source.
    if (name.IsEmpty() || name == utils->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID)) return;
    SelectDataSource(name);
    // Must follow SelectDataSource, as it reads the choice back from the menu before it searches
    // and shows the hit.
    HandleDataSourceChoice();
}
