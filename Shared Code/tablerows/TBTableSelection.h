#pragma once
// A panel table's selection carried across a rebuild of its rows by value: the selected
// records, the keys of the selected groups and the selected column indexes.

#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBRecord;
class ITBTableController;
class TBGroupRow;
class TBTableRow;

class TBTableSelection {
public:
    // `includeGroupRecords` also keeps every record below a selected group.
    int32 Save(ITBTableController* controller, int16 includeGroupRecords);
    void Set(const K2Vector<TBTableRow*>& rows, int16 includeGroupRecords);
    // Selects the saved columns, groups (by key) and records (by object) in the new rows;
    // answers the row count.
    int32 Apply(ITBTableController* controller) const;
    void GetGroups(ITBTableController* controller, K2Vector<TBGroupRow*>& out, int16 recursive) const;

    const TBRefCountedList<ITBRecord>& GetRecords() const { return fRecords; }
    int16 HasGroups() const { return fHasGroups; }
    int16 HasChildRecords() const { return fHasChildRecords; }

private:
    TBRefCountedList<ITBRecord> fRecords;
    K2Vector<PMString> fGroupKeys;
    K2Vector<int32> fColumns;
    int16 fHasGroups = 0;
    int16 fHasChildRecords = 0;
};
