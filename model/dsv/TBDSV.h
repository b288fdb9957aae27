#pragma once
// ITBDSV on the view boss: keeps no state; each operation delegates to its siblings.

#include "ITBDSV.h"
#include "objectmodel/CPMUnknown.h"

class TBDSV : public CPMUnknown<ITBDSV> {
public:
    explicit TBDSV(IPMUnknown* boss);

    void Initialise(bool16 synchroniseWithDocument) override;
    bool16 CanInitialise() override { return kTrue; }
};
