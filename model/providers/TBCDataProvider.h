#pragma once
// The base of every data provider: what is the same for all providers. Concrete
// providers derive from it and add their own options.

#include "ITBDataProvider.h"
#include "objectmodel/CPMUnknown.h"

class TBCDataProvider : public CPMUnknown<ITBDataProvider> {
public:
    explicit TBCDataProvider(IPMUnknown* boss);

    // The base accepts no option of its own: it appends nothing.
    void GetAvailableOptions(K2Vector<Option>& options) override;
};
