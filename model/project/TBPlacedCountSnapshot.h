#pragma once
// The placed counts of the fields of every open data source, taken before a recount sets
// them all anew outside any command. Handing the recount's differences to the placed-count
// commands afterwards puts them into the open undo step: undoing it gives back the counts the
// step began with, redoing it the recounted ones.

#include "base/BaseTypes.h"

#include <unordered_map>

class ITBField;
class ITBProjectManager;
class UIDRef;

class TBPlacedCountSnapshot {
public:
    explicit TBPlacedCountSnapshot(const ITBProjectManager* manager);

    // Every field whose count differs from the one taken is set back to it and moved to its
    // recounted value by placed-count commands on the database of `document`.
    void CommitDifferences(const UIDRef& document) const;

private:
    const ITBProjectManager* fManager;
    std::unordered_map<ITBField*, int32> fCounts;  // the fields counted, by their count
};
