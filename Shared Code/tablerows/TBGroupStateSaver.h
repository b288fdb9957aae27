#pragma once
// Keeps which groups of a panel table were expanded across a rebuild of its rows, by
// their lower-cased keys, and opens the groups that hold given records.

#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProject;
class ITBRecord;
class ITBTableController;

class TBGroupStateSaver {
public:
    void RegisterExpansion(const PMString& key);
    void Save(ITBTableController* controller);
    // Expands, in saved order, the first not yet expanded group of each saved key.
    void Restore(ITBProject* project, ITBTableController* controller);
    void Expose(ITBTableController* controller, const TBRefCountedList<ITBRecord>& records);

    const K2Vector<PMString>& GetExpandedGroups() const { return fExpandedGroups; }

private:
    K2Vector<PMString> fExpandedGroups;
};
