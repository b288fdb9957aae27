#pragma once
// The owner-drawn tables of the combined data source dialogs as the dialogs reach them: a
// table widget's model and control, the set-up they share and the redraw after a change.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"

class ITBUIUtils;

struct ExtDlgTable {
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    explicit operator bool() const { return fModel && fController; }
};

// The table widget `id` of the dialog `utils` belongs to; empty parts when it is missing.
ExtDlgTable ExtDlgFindTable(ITBUIUtils* utils, const WidgetID& id);
// The set-up the tables share, up to their columns: no rows, nothing selected, scrolled to
// the start, framed on all four sides.
void ExtDlgPrepareTable(ITBUIUtils* utils, const ExtDlgTable& table, const WidgetID& tableID, const WidgetID& barID,
                        int32 columns);
void ExtDlgRedraw(const ExtDlgTable& table);
