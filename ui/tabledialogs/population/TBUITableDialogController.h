#pragma once
// The table dialog (340): how the selected table is populated (design-driven, from an XSL
// transform, from a tabular field, or any other script text) and its width options. It edits
// a working population data on its boss, read from the table's script label at opening and
// stored back on OK as one undoable label change; the view it is for is its UID data.

#include "ui/CDialogController.h"

#include "base/PMString.h"
#include "base/K2Vector.h"

class ITBTablePopulationData;
class ITBUIUtils;

class TBUITableDialogController : public CDialogController {
public:
    explicit TBUITableDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Refuses a minimum width above the maximum, on the maximum's box.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

    // Reads every widget into the working copy and writes its script; a script that can't be
    // written is told and the previous one stays.
    void CollectDialogFields();
    // Fills `list` with the view's field names and selects `name`, appended after "-" when
    // the view lacks it.
    void FillFieldList(const WidgetID& list, const PMString& name);
    void GetViewFieldNames(K2Vector<PMString>& names) const;

    // Enables and shows the options panel of `kind` (0 to 3), hides the other three.
    static void ShowKindPanel(ITBUIUtils* utils, int32 kind);
    // The tabular strategy's widgets for its `entry`.
    static void ShowStrategy(ITBUIUtils* utils, int32 entry);
    // The working copy on the dialog's boss, add-refed.
    ITBTablePopulationData* QueryWorkingCopy() const;
};
