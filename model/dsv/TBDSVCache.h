#pragma once
// ITBDSVCache on the view boss: holds the cache's state, 0 when created; the rows are not
// cached yet.

#include "ITBDSVCache.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVCache : public CPMUnknown<ITBDSVCache> {
public:
    explicit TBDSVCache(IPMUnknown* boss);

    void SetState(int16 state) override { fState = state; }
    int16 GetState() const override { return fState; }

private:
    int16 fState = 0;
};
