#pragma once
// The combined data source dialog (resource 524): the name and data source field name of a
// combined data source, its member data sources and the tree of relationships joining them.
// Filled from the project's external data when it opens; on OK the entries are checked, then
// written into the external data and the project saved, and a failed save puts back what the
// external data held, keeping the dialog open.

#include "ITBExternalDataManager.h"
#include "TBUIDialog.h"
#include "base/PMString.h"

#include <vector>

class ITBProject;
class ITBUIUtils;

class TBUIExternalDataDialog : public TBUIDialog {
public:
    explicit TBUIExternalDataDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;

    // The member data sources the user deleted since the dialog last filled its tables; the
    // next confirmation removes them from the external data. One list for every instance:
    // the dialog is modal.
    static std::vector<PMString>& PendingDeletions();

    // The first of the default name, then the default name with "(1)" to "(998)", that no data
    // source of the workspace has; empty when every one is taken.
    static PMString ProposeName();

private:
    // What the external data held before a confirmation wrote into it.
    struct Snapshot {
        struct Member {
            ITBExternalDataManager::SourcePtr fSource;
            PMString fName, fKeyPrefix, fFieldPrefix;
            bool16 fSynchronizeAutomatically = kFalse;
        };
        PMString fDataSourceFieldName;
        std::vector<Member> fMembers;
        std::vector<ITBExternalDataManager::LinkPtr> fLinks;
    };

    ITBProject* QueryProject() const;
    void FillDataSourcesTable(ITBExternalDataManager* manager);
    void FillRelationshipsTable(ITBExternalDataManager* manager);
    bool16 WriteConfiguration(ITBExternalDataManager* manager);
    WidgetID SaveConfiguration(ITBProject* project, ITBExternalDataManager* manager, const PMString& name);
    static Snapshot TakeSnapshot(const ITBExternalDataManager* manager);
    static void Restore(ITBExternalDataManager* manager, const Snapshot& snapshot);
};
