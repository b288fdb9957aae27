#pragma once
// Keeps which groups of a panel table were expanded across a rebuild of its rows, by
// their lower-cased keys, and which records had which fields opened under them, by the
// records' keys; opens the groups that hold given records.

#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <unordered_set>
#include <utility>

class ITBProject;
class ITBRecord;
class ITBTableController;
class TBTableRow;

class TBGroupStateSaver {
public:
    void RegisterExpansion(const PMString& key);
    void Save(ITBTableController* controller);
    // Expands, in saved order, the first not yet expanded group of each saved key, then
    // opens the saved fields again.
    void Restore(ITBProject* project, ITBTableController* controller);
    // Opens the saved fields under the first record row of each saved record that does not
    // show fields already; fields the record no longer has are passed over.
    void RestoreComponents(ITBProject* project, ITBTableController* controller);
    void Expose(ITBTableController* controller, const TBRefCountedList<ITBRecord>& records);

    const K2Vector<PMString>& GetExpandedGroups() const { return fExpandedGroups; }
    using OpenFields = std::pair<PMString, K2Vector<PMString>>;
    const K2Vector<OpenFields>& GetExpandedRecords() const { return fExpandedRecords; }

private:
    // The groups `opened` (which showed no rows of theirs) get their rows shown after them.
    static void ExposeOpenedGroups(ITBTableController* controller, const std::unordered_set<const TBTableRow*>& opened);

    K2Vector<PMString> fExpandedGroups;
    K2Vector<OpenFields> fExpandedRecords;
};
