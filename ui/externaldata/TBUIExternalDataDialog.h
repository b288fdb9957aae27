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
class TBTableRow;
class TBUIExternalDataPanelTableRow;
class TBUIRelationshipTableRow;

class TBUIExternalDataDialog : public TBUIDialog {
public:
    explicit TBUIExternalDataDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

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

    // Editing the members and the relationships (TBUIExternalDataDialogEditing.cpp).
    void UpdateButtonStates();
    bool OpenDataSourceEditDialog(int32 mode, PMString& name, PMString& keyPrefix, PMString& fieldPrefix,
                                  bool16& autoSync);
    void AddDataSource();
    void EditDataSource();
    void DeleteDataSources();
    void RemoveRelationshipsOf(const PMString& name);
    bool RemoveRelationship(TBUIRelationshipTableRow* row);
    bool RemoveSubtree(TBUIRelationshipTableRow* row);
    void DeleteRelationships();
    bool AddRelationship(TBUIRelationshipTableRow* parent, TBUIExternalDataPanelTableRow* dataSourceRow);
    void EditSelectedRelationship();
    bool EditRelationship(TBUIRelationshipTableRow* row);
    void RefreshPrefixes(TBUIRelationshipTableRow* row);
    TBUIExternalDataPanelTableRow* FindDataSourceRow(const PMString& name) const;
    TBUIRelationshipTableRow* FindRelationshipRow(int32 rowID) const;
    // The one selected row of the table, nil with none or several.
    TBTableRow* GetSelectedRow(const WidgetID& table) const;
    // The conditions of every relationship that name a field by `from` name it by `to`.
    void RenameFieldPrefix(const PMString& from, const PMString& to);
};
