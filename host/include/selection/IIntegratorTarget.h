#pragma once
// The integrator of an abstract selection boss: which concrete suites serve the selection
// for one interface. Concrete bosses are listed in one order, layout, then text, then table
// cells, then default, and only those the selection has (a selection is one kind at a
// time, so there is at most one of the host's own). The forwarding templates walk the
// list from the last entry to the first.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "selection/SelectionIDs.h"

#include <vector>

class IIntegratorTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTEGRATORTARGET;

    // The concrete suites answering `iid`, each with a reference.
    virtual std::vector<InterfacePtr<IPMUnknown>> GetConcreteSuites(PMIID iid) const = 0;
};
