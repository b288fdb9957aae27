#pragma once
// The join conditions dialog of one relationship of a combined data source: which member is
// joined, whether it is joined or not, and the tree of and/or groups and comparisons it is
// joined by, shown as indented rows. Nodes are added and edited in the condition edit dialog;
// the tree is rebuilt from the rows on OK.
//
// Named values: "selectedDS" (in and out), "allDS" (in), "hierarchy" (in, its first entry
// replaced in place by the chosen member when a condition is added) and "condition" (the
// root in; a new root out).

#include "TBUIDialog.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

#include <memory>

class ITBTableController;
class ITBUIUtils;
class TBUIExternalDataLinksPanelTableRow;
class TBUIRelationshipCondition;

class TBUIExternalDataLinksEditDialog : public TBUIDialog {
public:
    using Row = TBUIExternalDataLinksPanelTableRow;
    using Node = TBUIRelationshipCondition;

    explicit TBUIExternalDataLinksEditDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The key the join type pop-up shows for `code`, and the code of a shown key.
    static PMString JoinTypeKey(int32 code);
    static int32 JoinTypeCode(const PMString& key);

private:
    K2Vector<PMString> GetDataSourceNames() const;
    void SetUpConditionsTable();
    int32 LoadConditionRows();
    void AppendConditionRows(ITBTableController* model, const Node& node, int32 level, int32& counter);
    ITBTableController* QueryConditionsTableModel() const;
    int32 CountTableRows() const;
    Row* GetFirstSelectedRow(int32* count = nullptr) const;
    void UpdateButtonStates();
    void JoinDataSourceChanged();
    void ConditionsModeChanged();
    void AddRootCondition();
    void ResetConditionsModeIfEmpty();
    void AddConditionAndRefresh(int32 type);
    bool AddCondition(int32 type);
    std::shared_ptr<Node> RunNewConditionDialog(int32 type);
    void EditSelectedCondition();
    void EditConditionRow(Row* row);
    void RunEditConditionDialog(Row* row);
    void DeleteSelectedConditions();
    bool DeleteConditionRow(Row* row);
    void DeleteChildRows(Row* row);
    bool RemoveConditionRow(Row* row, bool refresh);
    void DeleteTableRows(int32 keep);
    void RenumberRows(bool refresh);
    void RefreshConditionsTable();
    void SelectOnlyRow(Row* row);
    Row* FindRowByConditionID(int32 id) const;
    Row* GetNthChildRow(int32 parentID, int32 n) const;
    int32 CountChildRows(int32 parentID, bool recursive) const;
    static int32 RowIndex(ITBTableController* model, const Row* row);
    static std::unique_ptr<Node> ConditionFromRow(const Row& row);
    static void CopyConditionToRow(const Node& node, Row& row);
    void BuildConditionTree();
    // Runs dialog 530 on `node` with `hierarchy`; whether the user confirmed.
    bool RunConditionDialog(const std::shared_ptr<Node>& node, const std::shared_ptr<void>& hierarchy,
                            const std::string& hierarchyType);

    PMString fSelectedDS;
};
