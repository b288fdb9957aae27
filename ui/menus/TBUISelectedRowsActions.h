#pragma once
// The main action component's actions on the rows selected in a data source panel, from
// wherever they are chosen: the panel that holds the selection is asked of the views service,
// never taken from the request's widget. The front document updated with the selection
// silently, table cells picked up by the key field, the data source's dialog, the selection
// inserted, one record's XML tags, and the field dialog of the selected cells.

#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUISelectedRowsActions {
public:
    // Performs `action` when it is one of these and answers true; false, with nothing done,
    // for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    static void UpdateDocumentSilently();
    static void PickUpCellsByKeyField();
    static void ShowProjectDialog();
    static void InsertSelection();
    static void UpdateXMLTagsOfRecord();
    static void ShowFieldDialog();
};
