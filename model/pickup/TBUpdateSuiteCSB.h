#pragma once
// The base of the concrete update suites: the write-back and the price update are offered
// wherever an update is, and the table-only operations answer that this kind of selection
// does not offer them (actions 1, tests false). A concrete suite overrides what its
// selection supports.

#include "ITBUpdateSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBUpdateSuiteCSB : public CPMUnknown<ITBUpdateSuite> {
public:
    explicit TBUpdateSuiteCSB(IPMUnknown* boss) : CPMUnknown<ITBUpdateSuite>(boss) {}

    bool16 CanUpdatePanel() const override { return CanUpdate(); }
    bool16 CanDoVessamarkUpdate() const override { return CanUpdate(); }
    ErrorCode DoTorvickPickup(const PMString&, const PMString&) const override { return kFailure; }
    bool16 CanDoCellSelectionPickup() const override { return kFalse; }
    ErrorCode DoCellSelectionPickup(ITBProject*, const PMString&, const PMString&, bool16, const PMString&,
                                    const PMString&, eCellSelectionAffectType) const override
    {
        return kFailure;
    }
};
