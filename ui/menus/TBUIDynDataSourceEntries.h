#pragma once
// Which name belongs to which generated action ID of the new data source submenu: the
// data provider and template names of its "new" items, and the full pathed names of the
// data sources it lists. Process-wide, replaced by each rebuild of the menu, read by its
// action component when an item is chosen. Lookups answer the first entry of an ID.

#include "base/PMString.h"
#include "objectmodel/IDs.h"

class TBUIDynDataSourceEntries {
public:
    static void ClearDataSourceMenuEntries();
    static void AddNewItemEntry(ActionID action, const PMString& name);
    static void AddDataSourceEntry(ActionID action, const PMString& name);
    // 1 and the entry's name when the ID is listed; 0, `name` untouched, when not.
    static int32 FindNewItemEntry(ActionID action, PMString& name);
    static int32 FindDataSourceEntry(ActionID action, PMString& name);
};
