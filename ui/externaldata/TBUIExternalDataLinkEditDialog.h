#pragma once
// The condition edit dialog: edits one node of a relationship's join condition tree, either
// an and/or group or a comparison of a member's field with another member's field or with a
// value. The operators offered follow the left field's type; a comparison against a value by
// size needs a number (for a date-time field: a date the field reads).
//
// Named values: "condition" (the shared node, written in place on OK) and "hierarchy" (the
// members of the join: the left field comes from the first, the right from all).

#include "TBUIDialog.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBUIUtils;

class TBUIExternalDataLinkEditDialog : public TBUIDialog {
public:
    explicit TBUIExternalDataLinkEditDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The operator codes offered for a field of `fieldType`, in the order shown.
    static K2Vector<int32> OperatorCodes(int32 fieldType);

private:
    // The qualified names of the members' fields (each member's sorted by name): those of the
    // first member that has a configuration only, or of all. Answers how many members gave any.
    int32 CollectFields(K2Vector<PMString>& list, bool firstOnly) const;
    // The member whose field prefix begins `name`, and the field's name after it.
    void SplitFieldName(const PMString& name, PMString& dataSource, PMString& field) const;
    static bool FillList(ITBUIUtils* utils, const WidgetID& widget, const K2Vector<PMString>& list,
                         const PMString& wanted);
    static void BuildOperatorList(ITBUIUtils* utils, int32 fieldType, PMString wanted);
    void UpdateRightSide(ITBUIUtils* utils);
    static void OperatorChanged(ITBUIUtils* utils);
    void ShowGroups(ITBUIUtils* utils, int32 type);
    void LeftFieldChanged(ITBUIUtils* utils);
    void Relayout();
    // Whether the model reads `value` as a date of the left field (date-time fields only).
    bool IsDateOfLeftField(ITBUIUtils* utils, const PMString& value) const;
};
