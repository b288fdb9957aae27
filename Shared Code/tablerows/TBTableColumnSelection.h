#pragma once
// The selected columns of a panel table by field name, so that the selection follows a
// column that moved or outlives one that was hidden.

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBTableController;

class TBTableColumnSelection {
public:
    explicit TBTableColumnSelection(ITBTableController* controller) { Save(controller, 0); }
    void Save(ITBTableController* controller, int16 checkAll);
    void Restore(ITBTableController* controller) const;

private:
    K2Vector<PMString> fNames;
    int16 fAllSelected = 0;
};
