#pragma once
// Keeps a panel table's group expansion, row selection and column selection across a
// rebuild of its rows: saved when made, put back (groups, then rows, then columns) when
// it goes out of scope.

#include "ITBRecord.h"
#include "TBGroupStateSaver.h"
#include "TBTableColumnSelection.h"
#include "TBTableSelection.h"

class ITBDSVUtils;
class ITBTableController;

class TBDSVTableStateKeeper {
public:
    TBDSVTableStateKeeper(ITBDSVUtils* utils, int16 keepGroups, int16 keepSelection, int16 keepColumns);
    ~TBDSVTableStateKeeper();
    TBDSVTableStateKeeper(const TBDSVTableStateKeeper&) = delete;
    TBDSVTableStateKeeper& operator=(const TBDSVTableStateKeeper&) = delete;

private:
    // Borrowed: the view keeps its controller.
    ITBTableController* fController = nullptr;
    ITBDSVUtils* fUtils;
    TBGroupStateSaver fGroups;
    TBTableSelection fSelection;
    TBTableColumnSelection fColumns;
    int16 fKeepGroups;
    int16 fKeepSelection;
    int16 fKeepColumns;
};
